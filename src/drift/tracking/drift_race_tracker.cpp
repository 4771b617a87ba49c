/*
 * Works in two steps per fixed tick: FixedTick latches the wheels and marks a tracking tick as
 * due, and LateFixedTick, once the collision reports are in, samples the car and closes the due
 * tick. Contacts, boundaries and bonus points gather in the open tick, which the crash tracker and
 * then the score tracker read as it closes. Score tracking and crash tracking are two bits of one
 * state: the first ends with the clock, the second goes on with the same car until it is
 * interrupted.
 */
#include "drift/tracking/drift_race_tracker.h"

#include <algorithm>
#include <limits>

#include "core/log.h"
#include "drift/track/drift_track_utils.h"
#include "drift/tracking/drift_tracked_car.h"
#include "engine/physics/collider.h"
#include "engine/runtime/scene_object.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRaceConfig.h"
#include "wire/DriftRaceTrackingPoint.h"
#include "wire/Tuple4Q.h"
#include "wire/codec.h"

using namespace network_driftConstants;
using DriftTrackUtils::kBoundariesTag;
using DriftTrackUtils::kHardObstaclesTag;
using DriftTrackUtils::TagOf;

namespace {

// Cuts towards zero, so 12.9 shows as 12 and the -1 of an interrupted run stays -1.
int Truncated(Fint v) {
  return static_cast<int>(v.ToDouble());
}

// 1 once the cooldown has run out, 0 while it is full.
float CooldownProgress(int32_t cooldown, int32_t max) {
  // A cooldown of 250 out of 1000 gives 0.75. `max` must be above zero, which the callers check
  // first.
  const float x = static_cast<float>(cooldown) / static_cast<float>(max);
  return x < 0 ? 1.0f : 1.0f - std::min(x, 1.0f);
}

}  // namespace

DriftRaceTracker::DriftRaceTracker() = default;
// Defined here because the header only forward-declares DriftTrackedCar, and destroying its
// unique_ptr needs the full type.
DriftRaceTracker::~DriftRaceTracker() = default;

// Outside score tracking this gives a spare tick that is not among the recorded ones, so the
// contact handlers can write their events without asking for the state.
TrackingTick& DriftRaceTracker::CurrentTick() {
  return IsScoreTracking() && ticks_ ? ticks_->Current() : untrackedTick_;
}

const TrackingTick& DriftRaceTracker::LastTick() const {
  return IsScoreTracking() && ticks_ ? ticks_->Previous() : untrackedTick_;
}

void DriftRaceTracker::StartTracking(std::unique_ptr<DriftTrackedCar> car,
                                     const wire::DriftRaceCarPoint& start,
                                     const wire::DriftRaceConfig& config,
                                     const DriftTickCounter* timer, const std::string& token,
                                     Callback<> carCrashed) {
  // A run still open is closed first, while car_ and timer_ are still its own: closing it takes a
  // last point from both.
  if (IsTracking()) InterruptTracking();
  car_ = std::move(car);
  timer_ = timer;
  // One starting point, one per tracking tick, one final point.
  const int capacity =
      token.empty() ? 0 : timer_->MaxFixedTicksCount() / TRACKING_TICK_INTERVAL + 2;
  // With 3000 fixed ticks and an interval of 10 there are 300 tracking ticks, so 302 points. A
  // remainder would leave the last fixed ticks without a regular tracking tick.
  Log::Assert(timer_->MaxFixedTicksCount() % TRACKING_TICK_INTERVAL == 0);
  ticks_ = std::make_unique<TrackingTicks>(capacity);
  carProximityToHardObstacles_ = 0;
  scoreTracker_.StartTracking(config);
  carCrashTracker_.StartTracking(car_.get(), std::move(carCrashed));
  state_ = Tracking;

  // The starting tick: the start point's position exactly, the car's own orientation, never
  // scored, with zero velocity.
  ticks_->StartTick(timer_->FixedTicksCount(), 0);
  TrackingTick& first = ticks_->Current();
  if (start.Position()) first.CarPosition = Vec3Fint(*start.Position());
  first.SetCarOrientation(QuatFint(car_->Rotation()));
  carWheelsAboveRoad_ = {};
  TrackCarWheelsAboveRoad();
  CountWheelsInto(first);
  ticks_->EndTick();
  // -1 stands for "not due": LateFixedTick closes the open tick only once FixedTick has stamped it
  // with the current count.
  ticks_->StartTick(-1, 0);
}

// A wheel that is off the road in one fixed tick stays flagged until CountWheelsInto takes the
// flags, so a short hop between two tracking ticks still counts.
void DriftRaceTracker::TrackCarWheelsAboveRoad() {
  if (!car_) return;
  for (int i = 0; i < CAR_WHEELS_COUNT; ++i) {
    bool& flag = carWheelsAboveRoad_[static_cast<size_t>(i)];
    if (!flag && car_->WheelAboveRoad(i)) flag = true;
  }
}

void DriftRaceTracker::CountWheelsInto(TrackingTick& tick) {
  for (int i = 0; i < CAR_WHEELS_COUNT; ++i) {
    if (carWheelsAboveRoad_[static_cast<size_t>(i)]) tick.AddCarWheelAboveRoad(i);
  }
  carWheelsAboveRoad_ = {};
}

void DriftRaceTracker::FixedTick() {
  if (IsScoreTracking()) {
    TrackCarWheelsAboveRoad();
    const int count = timer_->FixedTicksCount();
    // Marks the tick as due.
    if (count % TRACKING_TICK_INTERVAL == 0) ticks_->Current().FixedTicksCount = count;
  }
  if (state_ == CarCrashTracking) {
    // After the finish crashes are still caught, every fixed tick.
    TrackCarWheelsAboveRoad();
    CountWheelsInto(untrackedTick_);
    carCrashTracker_.Tick(untrackedTick_, FIXED_TICK_DELTA_TIME);
  }
}

void DriftRaceTracker::LateFixedTick() {
  if (!IsScoreTracking()) return;
  // The cooldowns move before the tick closes, so one that runs out in this fixed tick already
  // takes effect in it.
  scoreTracker_.LateFixedTick();
  if (car_) {
    carProximityToHardObstacles_ =
        std::max(carProximityToHardObstacles_, car_->CalculateProximityToHardObstacles());
  }
  const int count = timer_->FixedTicksCount();
  if (ticks_->Current().FixedTicksCount == count) {
    Tick();
    ticks_->StartTick(-1, 0);
  }
  if (count >= timer_->MaxFixedTicksCount()) {
    // The pending score is banked before the final point is taken, so a penalty found on that
    // point can no longer wipe it.
    scoreTracker_.AccumulateTotalScore();
    FinishScoreTracking();
  }
}

// The order matters: the wheels go in first because both trackers read their count, and the crash
// tracker runs before the score tracker because the penalty or crash it adds must drop the score
// in this same tick. The crash callback therefore runs before this tick is scored.
void DriftRaceTracker::Tick() {
  TrackingTick& c = ticks_->Current();
  const TrackingTick& p = ticks_->Previous();
  if (car_) {
    c.CarPosition = Vec3Fint(car_->Position());
    c.SetCarOrientation(QuatFint(car_->Rotation()));
  }
  // Velocity comes from the two recorded positions, not from the physics body: 3 m over a 200 ms
  // tick gives 15 m/s.
  c.SetCarVelocity((c.CarPosition - p.CarPosition) / TrackingTick::DeltaTimeInSeconds());
  CountWheelsInto(c);
  c.CarProximityToHardObstacles =
      Fint::Clamp(Fint(static_cast<double>(carProximityToHardObstacles_)), Fint::Zero, Fint::One);
  // The value was the highest since the last tracking tick, so the next one has to start from
  // nothing.
  carProximityToHardObstacles_ = 0;
  carCrashTracker_.Tick(c, TRACKING_TICK_DELTA_TIME);
  scoreTracker_.Tick(c);
  ticks_->EndTick();
}

// In a full run this point follows the last regular one at the same fixed tick, which is why
// StartTracking reserves two extra. The state bit goes last, and clearing it turns Tracking (3)
// into CarCrashTracking (2).
void DriftRaceTracker::FinishScoreTracking() {
  // The final point, at the fixed tick the run stopped at.
  ticks_->Current().FixedTicksCount = timer_ ? timer_->FixedTicksCount() : 0;
  Tick();
  timer_ = nullptr;
  state_ = static_cast<TrackerState>(state_ & ~ScoreTracking);
}

void DriftRaceTracker::FinishCarCrashTracking() {
  // The crash tracker holds a bare pointer to the car, so it must let go before the car is
  // destroyed.
  carCrashTracker_.FinishTracking();
  car_.reset();
  state_ = static_cast<TrackerState>(state_ & ~CarCrashTracking);
}

void DriftRaceTracker::InterruptScoreTracking() {
  if (!IsScoreTracking()) return;
  scoreTracker_.InterruptTracking();
  FinishScoreTracking();
}

void DriftRaceTracker::InterruptTracking() {
  if (state_ == None) return;
  InterruptScoreTracking();
  if (IsCarCrashTracking()) FinishCarCrashTracking();
}

// The bonus waits in the open tick and is scored when that tick closes; outside score tracking it
// is dropped.
void DriftRaceTracker::AddBonusPoint(const DriftBonus& bonus) {
  if (!IsScoreTracking()) return;
  ticks_->Current().AddBonusPoint(bonus.id, bonus.score, bonus.multiplier);
}

// A contact of any tag marks a collision, which rules out flight points for the tick; only a hard
// obstacle also brings the penalty that wipes the pending score.
void DriftRaceTracker::HandleContactEnter(std::string_view tag) {
  TrackingTick& t = CurrentTick();
  t.AddCarCollision();
  if (tag == kHardObstaclesTag) t.AddScorePenaltyCollision();
}

// A lasting contact is entered again on each report, so it marks the later ticks it reaches into
// and not just the one in which it began.
void DriftRaceTracker::HandleContactStay(std::string_view tag, const void* collider) {
  carCrashTracker_.HandleContactStay(tag, collider);
  HandleContactEnter(tag);
}

void DriftRaceTracker::HandleBoundary(std::string_view tag) {
  if (tag == kBoundariesTag) CurrentTick().AddScorePenaltyCollision();
}

void DriftRaceTracker::HandleBoundaryStay(std::string_view tag, const void* trigger) {
  carCrashTracker_.HandleTriggerStay(tag, trigger);
  HandleBoundary(tag);
}

void DriftRaceTracker::HandleCarCollisionEnter(const Collision& c) {
  HandleContactEnter(TagOf(c.collider));
}
void DriftRaceTracker::HandleCarCollisionStay(const Collision& c) {
  HandleContactStay(TagOf(c.collider), c.collider);
}
void DriftRaceTracker::HandleCarCollisionExit(const Collision& c) {
  carCrashTracker_.HandleCarCollisionExit(c);
}
void DriftRaceTracker::HandleCarTriggerEnter(Collider& other) {
  HandleBoundary(TagOf(&other));
}
void DriftRaceTracker::HandleCarTriggerStay(Collider& other) {
  HandleBoundaryStay(TagOf(&other), &other);
}
void DriftRaceTracker::HandleCarTriggerExit(Collider& other) {
  carCrashTracker_.HandleCarTriggerExit(other);
}

// The ticks are kept after tracking ends, so the points can be fetched until the next
// StartTracking replaces them.
std::vector<Ptr<wire::DriftRaceTrackingPoint>> DriftRaceTracker::CreateTrackingPoints() const {
  std::vector<Ptr<wire::DriftRaceTrackingPoint>> copies;
  if (!ticks_ || ticks_->NumberOfPoints() == 0) return copies;
  for (const Ptr<wire::DriftRaceTrackingPoint>& p : ticks_->GetTrackingPoints()) {
    copies.push_back(wire::Clone(p));
  }
  return copies;
}

void DriftRaceTracker::TickDebug(bool isDebug) {
  if (!isDebug || !scoreTracker_.IsStarted()) return;
  TrackingTick& t = CurrentTick();
  if (!t.Debug) t.Debug = std::make_shared<TrackingTick::DebugData>();
  t.Debug->Reset(scoreTracker_);
}

// Don't keep the pointer across StartTracking, which builds new calculators.
const DriftCalculator* DriftRaceTracker::GetDriftCalculator() const {
  return scoreTracker_.IsStarted() ? &scoreTracker_.GetDriftCalculator() : nullptr;
}
const FlightCalculator* DriftRaceTracker::GetFlightCalculator() const {
  return scoreTracker_.IsStarted() ? &scoreTracker_.GetFlightCalculator() : nullptr;
}

bool DriftRaceTracker::IsCarDrifting() const {
  return IsScoreTracking() && scoreTracker_.GetDriftCalculator().IsScoring();
}
bool DriftRaceTracker::IsCarFlight() const {
  return IsScoreTracking() && scoreTracker_.GetFlightCalculator().IsScoring();
}
int DriftRaceTracker::CarWheelsCountAboveRoad() const {
  return IsScoreTracking() ? LastTick().CarWheelsCountAboveRoad : 0;
}
float DriftRaceTracker::CarSpeed() const {
  return IsScoreTracking() ? LastTick().CarSpeed().ToFloat() : 0;
}
float DriftRaceTracker::CarProximityToHardObstacles() const {
  return IsScoreTracking() ? LastTick().CarProximityToHardObstacles.ToFloat() : 0;
}
int DriftRaceTracker::Score() const {
  return Truncated(scoreTracker_.Score());
}
// Read without asking for the state, so the result is still there once the race is over.
int DriftRaceTracker::TotalScore() const {
  return Truncated(scoreTracker_.TotalScore());
}
float DriftRaceTracker::ScoreMultiplier() const {
  return scoreTracker_.ScoreMultiplier().ToFloat();
}
// When nothing is scored the threshold is the largest float, which no real car speed reaches.
float DriftRaceTracker::DriftMinSpeedMetersPerSecond() const {
  return IsScoreTracking() ? scoreTracker_.GetDriftCalculator().MinCarSpeed().ToFloat()
                           : std::numeric_limits<float>::max();
}
float DriftRaceTracker::DriftMaxScoreMultiplier() const {
  return IsScoreTracking() ? scoreTracker_.GetDriftCalculator().MaxScoreMultiplier().ToFloat() : 0;
}
int DriftRaceTracker::DriftSpeedScore() const {
  return IsScoreTracking() ? Truncated(scoreTracker_.GetDriftCalculator().SpeedScore) : 0;
}
int DriftRaceTracker::DriftAngleScore() const {
  return IsScoreTracking() ? Truncated(scoreTracker_.GetDriftCalculator().AngleScore) : 0;
}
int DriftRaceTracker::DriftProximityScore() const {
  return IsScoreTracking() ? Truncated(scoreTracker_.GetDriftCalculator().ProximityScore) : 0;
}
float DriftRaceTracker::TotalScoreAccumulationProgress() const {
  const int32_t max = scoreTracker_.MaxTotalScoreAccumulationCooldown();
  // A maximum below 1 would mean dividing by zero or by a negative cooldown.
  if (!IsScoreTracking() || max < 1) return 0;
  return CooldownProgress(scoreTracker_.TotalScoreAccumulationCooldown(), max);
}
float DriftRaceTracker::DriftScoreMultiplierCooldownProgress() const {
  if (!IsScoreTracking()) return 0;
  const DriftCalculator& d = scoreTracker_.GetDriftCalculator();
  if (d.StartScoreMultiplierCooldown < 1) return 0;
  return CooldownProgress(d.ScoreMultiplierCooldown, d.StartScoreMultiplierCooldown);
}
float DriftRaceTracker::DriftScoreMultiplierProgress() const {
  if (!IsScoreTracking()) return 0;
  const DriftCalculator& d = scoreTracker_.GetDriftCalculator();
  const double v =
      Fint::InverseLerp(d.MinScoreMultiplier(), d.MaxScoreMultiplier(), d.ScoreMultiplier()) +
      d.DeltaScoreMultiplier().ToDouble() * DriftScoreMultiplierCooldownProgress();
  return std::clamp(static_cast<float>(v), 0.0f, 1.0f);
}
