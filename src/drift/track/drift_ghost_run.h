#pragma once

// A recorded run for a rival that no one drives: a car that sets off from a start point and
// drifts round the circuit's centre line, sliding its tail out in the bends and banking a score
// for them, as one tick record per fixed race tick (50 a second). Offline mode races it as the
// recorded opponent of a live drift race.
//
//   std::vector<Ptr<wire::DriftTickData>> run = DriftGhostRun(wire::RaceTrack::DockDay, start, 60);
//
// The same track, start and length always give the same run. Empty for a track that is no
// drift track.

#include <vector>

#include "engine/runtime/object.h"
#include "wire/RaceTrack.h"

namespace wire {
class DriftRaceCarPoint;
class DriftTickData;
}  // namespace wire

// A start on the centre line `ahead` metres past the one given, facing along the track; none
// for a track that is no drift track.
Ptr<wire::DriftRaceCarPoint> DriftGhostStart(wire::RaceTrack track,
                                             const Ptr<wire::DriftRaceCarPoint>& start,
                                             float ahead);

std::vector<Ptr<wire::DriftTickData>> DriftGhostRun(wire::RaceTrack track,
                                                    const Ptr<wire::DriftRaceCarPoint>& start,
                                                    int seconds);
