/*
 * Watches two cars tick by tick and reports each one's finish time and its coming to a stop.
 * FixedTick derives accelerations from the speeds stored on the previous tick, checks for
 * finishes, and only then stores the new speeds. GetTime relies on that order, as it reads the
 * fields while the finish callback's arguments are built. A car is looked up again after a
 * callback, which may have removed it.
 */
#include "race/rules/finish_checker_on_tick.h"

#include "engine/runtime/scene_object.h"
#include "engine/vehicle/vehicle.h"
#include "race/rules/race_state_hash.h"

#include <cmath>
#include <limits>

REFLECT(FinishCheckerOnTick, Component, FIELD(distance));

namespace {
// The engine's float epsilon: the smallest positive single-precision value.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
}  // namespace

void FinishCheckerOnTick::Init(RacingCar* car1, RacingCar* car2,
                               Callback<RacingCar*, float> finishCallback,
                               Callback<RacingCar*> stoppedCallback) {
  endRace1_ = endRace2_ = false;
  finishCallback_ = std::move(finishCallback);
  onCarStopped_ = std::move(stoppedCallback);
  car1_ = car1;
  car2_ = car2;
  raceStarted_ = false;
  inited_ = true;
}

void FinishCheckerOnTick::FixedTick(int raceTick) {
  RacingCar* car1 = car1_.get();
  // The first car is required, and without it even the tick count stays as it was. The second is
  // optional.
  if (!car1) return;
  RacingCar* car2 = car2_.get();
  currFixedTick_ = raceTick;
  const float dt = vehicle::kFixedStep;
  accelDt1_ = (car1->BodyVelocityX() - speed1_) / dt;
  if (car2) accelDt2_ = (car2->BodyVelocityX() - speed2_) / dt;
  if (!endRace1_ && car1->TrackPosition() >= distance) {
    // Set before the callback, so the finish is reported once although the car stays beyond the
    // line on later ticks.
    endRace1_ = true;
    finishCallback_.Fire(car1, GetTime(1));
  }
  // The callback may have ended the race and its cars.
  car2 = car2_.get();
  if (car2 && !endRace2_ && car2->TrackPosition() >= distance) {
    endRace2_ = true;
    finishCallback_.Fire(car2, GetTime(2));
  }
  if ((car1 = car1_.get())) speed1_ = car1->BodyVelocityX();
  if ((car2 = car2_.get())) speed2_ = car2->BodyVelocityX();
  if (!raceStarted_) {
    // Until a car has exceeded 10, no stop is reported; otherwise cars waiting at the start would
    // count as stopped.
    raceStarted_ = speed1_ > 10 || speed2_ > 10;
    return;
  }
  if (car1 && speed1_ < kEpsilon && !car1Stopped_) {
    car1Stopped_ = true;
    onCarStopped_.Fire(car1);
  }
  if (car2 && speed2_ < kEpsilon && !car2Stopped_) {
    car2Stopped_ = true;
    onCarStopped_.Fire(car2);
  }
}

float FinishCheckerOnTick::GetTime(int car) const {
  RacingCar* c = (car == 1 ? car1_ : car2_).get();
  if (!c) return 0;
  float d = distance - c->TrackPosition();
  float v = car == 1 ? speed1_ : speed2_;
  float a = car == 1 ? accelDt1_ : accelDt2_;
  float t;
  if (std::fabs(a) > kEpsilon) {
    // Solves d = v*t + a*t*t/2 for t. Past the line d is negative, so t takes the overshoot back
    // off the tick's time. In the branch without acceleration, 0.5 m beyond at a speed of 50 gives
    // -0.01 s.
    t = (std::sqrt(v * v + 2 * a * d) - v) / a;
  } else {
    t = d / v;
  }
  float total = (t + vehicle::kFixedStep * static_cast<float>(currFixedTick_)) * 1000.0f;
  // Rounds to whole milliseconds: 12.3456 s becomes 12345.6, then 12346, then 12.346 s.
  return std::nearbyint(total) / 1000.0f;
}

float FinishCheckerOnTick::GetTimeBeforeFinishApproximate(int car) const {
  RacingCar* c = (car == 1 ? car1_ : car2_).get();
  float v = car == 1 ? speed1_ : speed2_;
  if (!c || std::fabs(v) <= kEpsilon) {
    // A missing or motionless car has no arrival time, and the largest float also avoids dividing
    // by zero.
    return std::numeric_limits<float>::max();
  }
  // Measures from the car's front to this object's position at constant speed: 20 m at 40 gives
  // 0.5 s.
  float x = GameObject() ? GameObject()->Position().x : distance;
  return (x - c->FrontX()) / v;
}

float FinishCheckerOnTick::Car1Position() const {
  RacingCar* c = car1_.get();
  return c ? c->TrackPosition() : 0;
}

float FinishCheckerOnTick::Car2Position() const {
  RacingCar* c = car2_.get();
  return c ? c->TrackPosition() : 0;
}

// Covers the values carried from tick to tick and the finish distance; the callbacks and car
// references stay out.
uint64_t FinishCheckerOnTick::StateHash() const {
  RaceStateHash h;
  h.Add(currFixedTick_).Add(endRace1_).Add(endRace2_).Add(speed1_).Add(speed2_);
  h.Add(accelDt1_).Add(accelDt2_).Add(raceStarted_).Add(car1Stopped_).Add(car2Stopped_);
  h.Add(distance);
  return h.Value();
}
