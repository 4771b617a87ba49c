#pragma once

// Decides when the player's drift car has crashed: it fell into an out-of-bounds volume, it lies
// overturned for a second, or it rests against something while the player has tried a second
// of forward and a second of reverse in vain. A crash marks the tracking tick (a penalty for
// the score) and calls the race back, which puts the car on a respawn point.
//
//   crashes.StartTracking(&car, {this, &Race::Respawn});
//   crashes.Tick(tick, 200);   // every tracking tick while scoring; every fixed tick (20) after
//
// The contacts come from the car's collision and trigger reports through the race tracker.

#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "engine/runtime/delegate.h"

class Collider;
struct Collision;
class DriftTrackedCar;
class TrackingTick;

class DriftCarCrashTracker {
 public:
  static constexpr float STUCK_OVERTURN_SQR_MAX_SPEED = 0.5f;          // (m/s)²
  static constexpr float STUCK_OVERTURN_SQR_MAX_ANGULAR_SPEED = 6.0f;  // (rad/s)²
  static constexpr int32_t OVERTURN_MIN_DURATION = 1000;               // ms
  static constexpr int32_t STUCK_MIN_GEAR_DURATION = 1000;             // ms

  DriftCarCrashTracker();

  // `car` must outlive the tracking (until FinishTracking).
  void StartTracking(DriftTrackedCar* car, Callback<> carCrashed);
  void FinishTracking();
  // `deltaTime` in ms.
  void Tick(TrackingTick& tick, int32_t deltaTime);

  void HandleCarCollisionExit(const Collision& collision);
  void HandleCarTriggerExit(Collider& other);
  // By the other object's tag and the collider's identity: the race tracker has read the tag
  // already when a contact or a trigger stays.
  void HandleContactStay(std::string_view tag, const void* collider);
  void HandleContactExit(const void* collider);
  void HandleTriggerStay(std::string_view tag, const void* trigger);
  void HandleTriggerExit(const void* trigger);

  size_t RestingContacts() const { return stuckOverturnIds_.size(); }

 private:
  void ClearTracking();
  bool Overturned(TrackingTick& tick, int32_t deltaTime);
  bool Stuck(int32_t deltaTime);

  DriftTrackedCar* car_ = nullptr;
  Callback<> carCrashed_;
  int32_t overturnTime_ = 0, stuckGearTime_ = 0, stuckReverseGearTime_ = 0;
  std::unordered_set<const void*> stuckOverturnIds_, sunkenIds_;
};
