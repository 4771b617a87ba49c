/*
 * Lets a test play a drift race with no physics or real time. The test edits a FakeCarState,
 * FakeTrackedCar passes the current values on through the DriftTrackedCar interface, and
 * TrackerDriver moves the FakeClock and the tracker forward together. The car and the driver hold
 * only references, so the state, clock and tracker must outlive them.
 */
#pragma once
// A car and a race clock that tests set by hand, for the drift trackers.

#include <array>

#include "drift/tracking/drift_race_tracker.h"
#include "drift/tracking/drift_tracked_car.h"
#include "offline/races/offline_drift_manager.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRaceConfig.h"
#include "wire/Tuple4Q.h"

struct FakeCarState {
  glm::vec3 position{0};
  // glm takes w first, so this is the identity rotation.
  glm::quat rotation{1, 0, 0, 0};
  std::array<bool, 4> wheelAboveRoad{};
  float proximity = 0;
  bool engine = true;
  float handbrake = 0;
  double throttle = 0;
  int gear = 1;
  glm::vec3 velocity{0}, angularVelocity{0};
};

// Reads a state the test keeps and changes.
class FakeTrackedCar : public DriftTrackedCar {
 public:
  explicit FakeTrackedCar(FakeCarState& s) : s_(s) {}
  glm::vec3 Position() const override { return s_.position; }
  glm::quat Rotation() const override { return s_.rotation; }
  // The index is not checked: i must be 0 to 3.
  bool WheelAboveRoad(int i) const override { return s_.wheelAboveRoad[static_cast<size_t>(i)]; }
  float CalculateProximityToHardObstacles() override { return s_.proximity; }
  bool IsEngineWorks() const override { return s_.engine; }
  float Handbrake() const override { return s_.handbrake; }
  double Accelerate() const override { return s_.throttle; }
  int Gear() const override { return s_.gear; }
  glm::vec3 BodyVelocity() const override { return s_.velocity; }
  glm::vec3 BodyAngularVelocity() const override { return s_.angularVelocity; }

 private:
  FakeCarState& s_;
};

class FakeClock : public DriftTickCounter {
 public:
  // Fifty fixed ticks make a second, so a 60 second race has a max of 3000.
  explicit FakeClock(int seconds) : max(seconds * 50) {}
  int FixedTicksCount() const override { return count; }
  int MaxFixedTicksCount() const override { return max; }
  int count = 0, max;
};

inline Ptr<wire::DriftRaceCarPoint> StartPointAt(glm::vec3 p) {
  auto point = New<wire::DriftRaceCarPoint>();
  point->SetPosition(FintExtensions::ToTuple4Q(p));
  point->SetEulerAngles(FintExtensions::ToTuple4Q({0, 0, 0}));
  return point;
}

// Drives a tracker through fixed ticks as the race does: count, track, end of tick.
struct TrackerDriver {
  DriftRaceTracker& tracker;
  FakeClock& clock;
  void Step() {
    // Counting comes first, so code reading a new clock during the first FixedTick sees 1, not 0.
    // Nothing here stops the count at max.
    ++clock.count;
    tracker.FixedTick();
    tracker.LateFixedTick();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
};
