#pragma once

// What the server does with a reported drift run, on the client: the scoring re-run over the
// run's tracking points alone (positions and rotations delta-decoded, velocities taken from
// the positions, wheel, collision and bonus events from the points), for developers checking
// a run the server refused and for tests that a run re-scores to what the client reported.
//
//   std::vector<TrackingTick> ticks = DriftVerifier::DebugDetails(*details);
//   details->RaceDetails()->TotalScore()   // now the re-scored total
//
// Main thread or any, no shared state.

#include <vector>

#include "drift/tracking/tracking_tick.h"
#include "wire/fint.h"

namespace wire {
class DriftVerificationDetails;
class Tuple4Q;
}  // namespace wire

namespace DriftVerifier {

// Re-scores the details' race with their configuration and bonus points; replaces the race's
// tracking points with the re-encoded ones and its total score with the re-scored one, and
// returns a copy of every tick with its scoring snapshot. Nothing without a race or a
// configuration.
std::vector<TrackingTick> DebugDetails(wire::DriftVerificationDetails& details);

// The previous value with each component set in the delta moved by the delta's raw value; the
// previous value itself without a delta.
Vec3Fint DeltaDecode(const Vec3Fint& previous, const wire::Tuple4Q* delta);
QuatFint DeltaDecode(const QuatFint& previous, const wire::Tuple4Q* delta);

}  // namespace DriftVerifier
