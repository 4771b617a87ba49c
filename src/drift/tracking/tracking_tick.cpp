/*
 * Keeps the state of one tracking tick and turns a sequence of ticks into compact points that hold
 * only what changed. The caller runs StartTick, fills in the current tick and then calls EndTick,
 * which encodes it against the previous one. Two tick objects swap roles throughout, so a tick
 * that must last longer has to be copied. All differences are raw Fint values, which lets
 * DriftVerifier::DeltaDecode restore them exactly.
 */
#include "drift/tracking/tracking_tick.h"

#include "core/log.h"
#include "drift/tracking/drift_score_tracker.h"
#include "wire/DriftRaceTrackingPoint.h"
#include "wire/DriftRaceTrackingPointDebug.h"
#include "wire/Tuple4Q.h"

using namespace network_driftConstants;

// Copies plain values, so the snapshot stays as it was while the tracker moves on. The tracker
// must have been started, or there are no calculators to read.
void TrackingTick::DebugData::Reset(const DriftScoreTracker& tracker) {
  Score = tracker.Score();
  TotalScore = tracker.TotalScore();
  ScorePenaltyCooldown = tracker.ScorePenaltyCooldown();
  TotalScoreAccumulationCooldown = tracker.TotalScoreAccumulationCooldown();
  const DriftCalculator& drift = tracker.GetDriftCalculator();
  DriftScore = drift.Score();
  DriftScoreMultiplier = drift.ScoreMultiplier();
  DriftTime = drift.Time;
  DriftScoreMultiplierCooldown = drift.ScoreMultiplierCooldown;
  const FlightCalculator& flight = tracker.GetFlightCalculator();
  FlightScore = flight.Score();
  FlightScoreMultiplier = flight.ScoreMultiplier();
  FlightTime = flight.Time;
}

// Tick objects are reused, so values left here would leak into a later tick. The wheel count
// starts at zero even when trackingTypes already has wheel flags; AddCarWheelAboveRoad brings it
// up to date.
void TrackingTick::Reset(int64_t trackingTypes) {
  TrackingTypes = trackingTypes;
  FixedTicksCount = -1;
  CarWheelsCountAboveRoad = 0;
  CarPosition = Vec3Fint::Zero;
  CarRotation = QuatFint::Zero;
  CarForward = Vec3Fint::Zero;
  carVelocity_ = Vec3Fint::Zero;
  carSpeed_ = Fint::Zero;
  CarProximityToHardObstacles = Fint::Zero;
  BonusPointsIds = 0;
  BonusScore = 0;
  BonusScoreMultiplier = Fint::Zero;
  HasScorePenalty = false;
}

// Both operands are Fint, so the fraction survives: 500 ms would give 0.5, where integer division
// would give 0.
Fint TrackingTick::DeltaTimeInSeconds() {
  return Fint(TRACKING_TICK_DELTA_TIME) / Fint(1000);
}

// The speed is stored along with the velocity and must be renewed with it, or CarSpeed would
// describe an earlier velocity.
void TrackingTick::SetCarVelocity(const Vec3Fint& v) {
  carVelocity_ = v;
  carSpeed_ = Vec3Fint::Magnitude(v);
}

void TrackingTick::SetCarOrientation(const QuatFint& q) {
  CarRotation = q;
  // The products take the doubled component, as the server does; doubling afterwards would
  // change the lowest bit.
  const Fint x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
  // This is the local z axis turned by the rotation, and it expects a unit quaternion. No rotation
  // (w = 1) gives (0, 0, 1); a quarter turn about y (y and w about 0.7071) gives about (1, 0, 0).
  CarForward = {q.x * z2 + q.w * y2, q.y * z2 - q.w * x2, Fint::One - (q.x * x2 + q.y * y2)};
}

void TrackingTick::AddCarWheelAboveRoad(int wheel) {
  // An index outside the range would set a flag that belongs to something other than a wheel.
  // Where the assertion does not stop the program, the tick is left unchanged.
  if (wheel < 0 || wheel >= CAR_WHEELS_COUNT) {
    Log::AssertFormat(false, "Unexpected wheel {0}", wheel);
    return;
  }
  AddTrackingType(static_cast<Type>(int(Type::CAR_FRONT_LEFT_WHEEL_ABOVE_ROAD) + wheel));
  // Counted afresh from the flags, not incremented, so adding a wheel twice does no harm. With
  // wheels 0 and 2 already flagged, adding wheel 0 again gives 2.
  int count = 0;
  for (int w = 0; w < CAR_WHEELS_COUNT; ++w) {
    if (ContainsFlag(TrackingTypes, int(Type::CAR_FRONT_LEFT_WHEEL_ABOVE_ROAD) + w)) ++count;
  }
  CarWheelsCountAboveRoad = count;
}

// An id counts once per tick, however often it is reported. Multipliers of different bonuses are
// added, not multiplied: 0.5 and 0.25 give 0.75.
void TrackingTick::AddBonusPoint(int id, int32_t score, Fint multiplier) {
  if (ContainsFlag(BonusPointsIds, id)) return;
  BonusPointsIds = AddFlag(BonusPointsIds, id);
  BonusScore += score;
  BonusScoreMultiplier += multiplier;
}

TrackingTicks::TrackingTicks(int capacity)
    : current_(std::make_unique<TrackingTick>()), previous_(std::make_unique<TrackingTick>()) {
  Log::Assert(capacity < 10000);
  // A negative capacity passes the assertion above, and cast to size_t it would ask reserve for an
  // enormous size.
  if (capacity < 0) capacity = 0;
  points_.reserve(static_cast<size_t>(capacity));
  for (int i = 0; i < capacity; ++i) points_.push_back(New<wire::DriftRaceTrackingPoint>());
  // Two tuples for each point, because EndTick takes at most one for the position and one for the
  // rotation.
  tuplePool_.reserve(static_cast<size_t>(capacity) * 2);
  for (int i = 0; i < capacity * 2; ++i) tuplePool_.push_back(New<wire::Tuple4Q>());
}

TrackingTicks::~TrackingTicks() = default;

void TrackingTicks::StartTick(int32_t fixedTicksCount, int64_t trackingTypes) {
  // The swap has to come before the reset: the last tick becomes the previous one, and the older
  // tick is the one wiped. A reference from Current() therefore sees its tick reset at the second
  // StartTick after it.
  std::swap(current_, previous_);
  current_->Reset(trackingTypes);
  current_->FixedTicksCount = fixedTicksCount;
}

void TrackingTicks::EndTick() {
  // With a capacity of zero nothing is recorded.
  if (points_.empty()) return;
  Log::AssertFormat(static_cast<size_t>(numberOfPoints_) < points_.size(), "{0} {1}",
                    numberOfPoints_, points_.size());
  // Where the checks are not built, more ticks than planned get new points rather than failing.
  if (static_cast<size_t>(numberOfPoints_) >= points_.size()) {
    points_.push_back(New<wire::DriftRaceTrackingPoint>());
  }
  wire::DriftRaceTrackingPoint& point = *points_[static_cast<size_t>(numberOfPoints_++)];
  const TrackingTick& c = *current_;
  const TrackingTick& p = *previous_;
  // Fields with nothing to tell stay unset. The decoder reads an absent delta as no change.
  if (c.TrackingTypes > 0) point.SetTrackingTypes(c.TrackingTypes);
  if (c.BonusPointsIds > 0) point.SetBonusPointIds(c.BonusPointsIds);
  if (Ptr<wire::Tuple4Q> d = DeltaEncode(c.CarPosition, p.CarPosition)) point.SetCarPosition(d);
  if (Ptr<wire::Tuple4Q> d = DeltaEncode(c.CarRotation, p.CarRotation)) point.SetCarRotation(d);
  if (c.CarProximityToHardObstacles > Fint::Zero) {
    point.SetCarProximityToHardObstacles(c.CarProximityToHardObstacles.Raw());
  }
}

// Returns only the points of ended ticks and leaves out the unused ones made in advance: 40 ended
// ticks of a capacity of 100 give 40 points.
std::vector<Ptr<wire::DriftRaceTrackingPoint>> TrackingTicks::GetTrackingPoints() const {
  Log::Assert(numberOfPoints_ > 0);
  return {points_.begin(), points_.begin() + numberOfPoints_};
}

// Uses up the prepared tuples first and allocates once they are gone, so running past the plan
// still works.
Ptr<wire::Tuple4Q> TrackingTicks::TakeTuple() {
  if (tuplePool_.empty()) return New<wire::Tuple4Q>();
  Ptr<wire::Tuple4Q> t = std::move(tuplePool_.back());
  tuplePool_.pop_back();
  return t;
}

// Null means that nothing changed. If only x moves, from raw 1000 to 1040, the tuple has X set to
// 40 while Y and Z stay unset.
Ptr<wire::Tuple4Q> TrackingTicks::DeltaEncode(const Vec3Fint& current, const Vec3Fint& previous) {
  if (current == previous) return nullptr;
  Ptr<wire::Tuple4Q> t = TakeTuple();
  if (current.x != previous.x) t->SetX((current.x - previous.x).Raw());
  if (current.y != previous.y) t->SetY((current.y - previous.y).Raw());
  if (current.z != previous.z) t->SetZ((current.z - previous.z).Raw());
  return t;
}

// The delta is a difference of components, not a relative rotation, so decoding needs only
// additions.
Ptr<wire::Tuple4Q> TrackingTicks::DeltaEncode(const QuatFint& current, const QuatFint& previous) {
  if (current == previous) return nullptr;
  Ptr<wire::Tuple4Q> t = TakeTuple();
  if (current.x != previous.x) t->SetX((current.x - previous.x).Raw());
  if (current.y != previous.y) t->SetY((current.y - previous.y).Raw());
  if (current.z != previous.z) t->SetZ((current.z - previous.z).Raw());
  if (current.w != previous.w) t->SetW((current.w - previous.w).Raw());
  return t;
}

// A tick without a snapshot leaves the point as it is. Fint values are written raw, so two runs
// can be compared down to the lowest bit.
void TrackingTicks::SetDebug(wire::DriftRaceTrackingPoint& point, const TrackingTick& tick) {
  if (!tick.Debug) return;
  const TrackingTick::DebugData& d = *tick.Debug;
  auto debug = New<wire::DriftRaceTrackingPointDebug>();
  debug->SetFixedTicksCount(tick.FixedTicksCount);
  debug->SetCarWheelsCountAboveRoad(static_cast<int8_t>(tick.CarWheelsCountAboveRoad));
  auto velocity = New<wire::Tuple4Q>();
  velocity->SetX(tick.CarVelocity().x.Raw());
  velocity->SetY(tick.CarVelocity().y.Raw());
  velocity->SetZ(tick.CarVelocity().z.Raw());
  debug->SetCarVelocity(velocity);
  debug->SetCarForward(tick.CarForward.ToTuple4Q());
  debug->SetCarSpeed(tick.CarSpeed().Raw());
  debug->SetScore(d.Score.Raw());
  debug->SetTotalScore(d.TotalScore.Raw());
  debug->SetScorePenaltyCollisionCooldown(d.ScorePenaltyCooldown);
  debug->SetTotalScoreAccumulationCooldown(d.TotalScoreAccumulationCooldown);
  debug->SetBonusScore(tick.BonusScore);
  debug->SetBonusScoreMultiplier(tick.BonusScoreMultiplier.Raw());
  debug->SetDriftScore(d.DriftScore.Raw());
  debug->SetDriftScoreMultiplier(d.DriftScoreMultiplier.Raw());
  debug->SetDriftTime(d.DriftTime);
  debug->SetDriftScoreMultiplierCooldown(d.DriftScoreMultiplierCooldown);
  debug->SetFlightScore(d.FlightScore.Raw());
  debug->SetFlightScoreMultiplier(d.FlightScoreMultiplier.Raw());
  debug->SetFlightTime(d.FlightTime);
  point.SetDebug(debug);
}
