/*
 * Contact and trigger reports fill two sets of collider identities, one for contacts the car rests
 * on and one for the out-of-bounds volumes it is in. Tick reads those sets, runs the timers and
 * gives the verdict. A crash wipes sets and timers, marks the tick and fires the callback. The car
 * is borrowed, and without one no contact counts as resting.
 */
#include "drift/tracking/drift_car_crash_tracker.h"

#include <cmath>
#include <limits>

#include "core/log.h"
#include "drift/track/drift_track_utils.h"
#include "drift/tracking/drift_tracked_car.h"
#include "drift/tracking/tracking_tick.h"
#include "engine/physics/collider.h"
#include "engine/runtime/scene_object.h"

using namespace network_driftConstants;
using DriftTrackUtils::kBoundariesTag;
using DriftTrackUtils::kHardObstaclesTag;
using DriftTrackUtils::kRoadTag;
using DriftTrackUtils::kSoftObstaclesTag;
using DriftTrackUtils::TagOf;

namespace {

// z² + (x² + y²), in float, as the server's reference does.
float SqrLength(glm::vec3 v) {
  return v.z * v.z + (v.x * v.x + v.y * v.y);
}

}  // namespace

DriftCarCrashTracker::DriftCarCrashTracker() {
  ClearTracking();
}

void DriftCarCrashTracker::StartTracking(DriftTrackedCar* car, Callback<> carCrashed) {
  ClearTracking();
  car_ = car;
  carCrashed_ = std::move(carCrashed);
}

void DriftCarCrashTracker::FinishTracking() {
  ClearTracking();
  car_ = nullptr;
  carCrashed_.Clear();
}

void DriftCarCrashTracker::ClearTracking() {
  overturnTime_ = stuckGearTime_ = stuckReverseGearTime_ = 0;
  stuckOverturnIds_.clear();
  sunkenIds_.clear();
}

void DriftCarCrashTracker::HandleCarCollisionExit(const Collision& collision) {
  HandleContactExit(collision.collider);
}
void DriftCarCrashTracker::HandleCarTriggerExit(Collider& other) {
  HandleTriggerExit(&other);
}

// A report above either speed limit empties the whole set, not just this collider's entry, since a
// moving car rests on nothing. Repeated reports of one collider leave a single entry.
void DriftCarCrashTracker::HandleContactStay(std::string_view tag, const void* collider) {
  if (tag != kRoadTag && tag != kSoftObstaclesTag && tag != kHardObstaclesTag) return;
  const bool resting =
      car_ && SqrLength(car_->BodyVelocity()) <= STUCK_OVERTURN_SQR_MAX_SPEED &&
      SqrLength(car_->BodyAngularVelocity()) <= STUCK_OVERTURN_SQR_MAX_ANGULAR_SPEED;
  if (resting) {
    stuckOverturnIds_.insert(collider);
    Log::Assert(stuckOverturnIds_.size() < 100);
  } else {
    stuckOverturnIds_.clear();
  }
}

void DriftCarCrashTracker::HandleContactExit(const void* collider) {
  if (!stuckOverturnIds_.empty()) stuckOverturnIds_.erase(collider);
}

void DriftCarCrashTracker::HandleTriggerStay(std::string_view tag, const void* trigger) {
  if (tag != kBoundariesTag) return;
  sunkenIds_.insert(trigger);
  Log::Assert(sunkenIds_.size() < 10);
}

void DriftCarCrashTracker::HandleTriggerExit(const void* trigger) {
  if (!sunkenIds_.empty()) sunkenIds_.erase(trigger);
}

void DriftCarCrashTracker::Tick(TrackingTick& tick, int32_t deltaTime) {
  const bool crashed = !sunkenIds_.empty() || Overturned(tick, deltaTime) || Stuck(deltaTime);
  if (!crashed) return;
  // Cleared before the callback, so timing starts from zero again and a volume counts anew only
  // when another stay report names it.
  ClearTracking();
  tick.AddCarCrash();
  carCrashed_.Fire();
}

// A tick without a resting contact, or with a wheel that stayed down, starts the time over. At 200
// ms a tick the time reaches 1000, and so passes 999, on the fifth tick.
bool DriftCarCrashTracker::Overturned(TrackingTick& tick, int32_t deltaTime) {
  if (stuckOverturnIds_.empty() || tick.CarWheelsCountAboveRoad < CAR_WHEELS_COUNT) {
    overturnTime_ = 0;
    return false;
  }
  // An overturned car is penalised before the crash fires.
  tick.AddScorePenaltyCollision();
  overturnTime_ += deltaTime;
  return overturnTime_ > OVERTURN_MIN_DURATION - 1;
}

// Forward and reverse time add up separately and need not be unbroken: ticks without throttle or
// in gear 0 leave both as they are, while a lost contact, a dead engine or the handbrake zeroes
// both. With 1000 ms forward and 800 ms in reverse the car is not stuck yet.
bool DriftCarCrashTracker::Stuck(int32_t deltaTime) {
  Log::Assert(deltaTime < 1000);
  // No positive float is below the smallest denormal, so this holds for exactly zero.
  const bool handbrakeOff =
      car_ && std::abs(car_->Handbrake()) < std::numeric_limits<float>::denorm_min();
  if (stuckOverturnIds_.empty() || !car_ || !car_->IsEngineWorks() || !handbrakeOff) {
    stuckGearTime_ = stuckReverseGearTime_ = 0;
    return false;
  }
  if (car_->Accelerate() > 0) {
    const int gear = car_->Gear();
    if (gear >= 1)
      stuckGearTime_ += deltaTime;
    else if (gear < 0)
      stuckReverseGearTime_ += deltaTime;
  }
  return stuckGearTime_ > STUCK_MIN_GEAR_DURATION - 1 &&
         stuckReverseGearTime_ > STUCK_MIN_GEAR_DURATION - 1;
}
