#pragma once

// What the server does with a reported drift run, on the client: the scoring re-run over the
// run's tracking points alone (positions and rotations delta-decoded, velocities taken from
// the positions, wheel, collision and bonus events from the points), for developers checking
// a run the server refused and for tests that a run re-scores to what the client reported.
//
//   std::vector<TrackingTick> ticks = DriftVerifier::DebugDetails(*details);
//   details->RaceDetails()->TotalScore()   // now the re-scored total
//
// As a component of a developer's verification scene (`strevo --scene DriftVerifier`), it
// reads a drift scene and a verification record from compact-protocol files under the assets
// (`sceneThrift`, `detailsThrift`), shows the scene's roads in green, its obstacles in red and
// its boundaries in blue as plain boxes, re-scores the run and puts a box of the car's size at
// the first tick. The right and left arrow keys step through the ticks; the overlay text shows
// the tick's number and its collision, crash, penalty and wheel flags. Without files it does
// nothing; a file that cannot be read is logged and left out.
//
// The static operations run on any thread and share no state; the component is main-thread.

#include <string>
#include <vector>

#include "drift/tracking/tracking_tick.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "wire/fint.h"

class UiText;
namespace wire {
class DriftScene;
class DriftVerificationDetails;
class Tuple4Q;
}  // namespace wire

class DriftVerifier : public Component {
  REFLECTED;

 public:
  // Re-scores the details' race with their configuration and bonus points; replaces the race's
  // tracking points with the re-encoded ones and its total score with the re-scored one, and
  // returns a copy of every tick with its scoring snapshot. Nothing without a race or a
  // configuration.
  static std::vector<TrackingTick> DebugDetails(wire::DriftVerificationDetails& details);

  // The previous value with each component set in the delta moved by the delta's raw value;
  // the previous value itself without a delta.
  static Vec3Fint DeltaDecode(const Vec3Fint& previous, const wire::Tuple4Q* delta);
  static QuatFint DeltaDecode(const QuatFint& previous, const wire::Tuple4Q* delta);

  // Resource paths of the two records in the compact protocol; either may be empty.
  std::string sceneThrift, detailsThrift;
  // Where the flags of the current tick are written; may be unset.
  Ref<UiText> overlay;

  // Builds from records in place of the files: the scene's boxes when `scene` is given, the
  // re-scored ticks and the car box when `details` is. Called by Awake with the files' records.
  void Build(const wire::DriftScene* scene, wire::DriftVerificationDetails* details);
  // Moves to a tick when it exists and places the car box there.
  void ShowTick(int index);

  const std::vector<TrackingTick>& Ticks() const { return ticks_; }
  int TickIndex() const { return tickIndex_; }
  SceneObject* Car() const { return car_.get(); }
  // The overlay's lines for the current tick.
  std::string OverlayText() const;

  void Awake() override;
  void Update() override;

 private:
  std::vector<TrackingTick> ticks_;
  int tickIndex_ = 0;
  Ref<SceneObject> car_;
};
