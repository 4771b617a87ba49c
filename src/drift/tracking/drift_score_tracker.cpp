/*
 * Turns tracking ticks into a pending score and banks it into the total once the car has gone long
 * enough without scoring. The drift and flight calculators give points for one tick at a time,
 * which are multiplied and added to the pending score together with bonus points. A penalty
 * collision or a crash drops the pending score and bars both calculators for a while. Cooldowns
 * run in LateFixedTick on the state the last Tick left, and Tick takes the decisions.
 */
#include "drift/tracking/drift_score_tracker.h"

#include <cmath>

#include "core/log.h"
#include "drift/tracking/tracking_tick.h"
#include "wire/DriftRaceConfig.h"

using namespace network_driftConstants;

namespace {

// Degrees to radians exactly as the server takes them.
constexpr double kDegToRad = 0.017453292519943295;

Fint Thousandths(int32_t v) {
  return Fint::FromFixedFloat(v);
}
Fint CosOfDegrees(int32_t degrees) {
  return Fint(std::cos(degrees * kDegToRad));
}
Fint SinOfDegrees(int32_t degrees) {
  return Fint(std::sin(degrees * kDegToRad));
}

}  // namespace

// ---- DriftCalculator ----

DriftCalculator::DriftCalculator(const wire::DriftRaceConfig& c)
    : maxCarWheelsAboveRoad_(c.DriftMaxCarWheelsAboveRoad()),
      minCarSpeed_(Thousandths(c.DriftMinCarSpeed())),
      cosMinAngle_(CosOfDegrees(c.DriftMinAngle())),
      scoreCarSpeedMultiplier_(Thousandths(c.DriftScoreCarSpeedMultiplier())),
      scoreAngleMultiplier_(Thousandths(c.DriftScoreAngleMultiplier())),
      scoreProximityMultiplier_(Thousandths(c.DriftScoreProximityMultiplier())),
      minScoreMultiplierTime_(c.DriftMinScoreMultiplierTime()),
      deltaScoreMultiplierCooldown_(c.DriftDeltaScoreMultiplierCooldown()),
      deltaScoreMultiplier_(Thousandths(c.DriftDeltaScoreMultiplier())),
      maxScoreMultiplier_(Thousandths(c.DriftMaxScoreMultiplier())),
      minScoreMultiplier_(Fint::Min(Fint::One, maxScoreMultiplier_)) {
  // The server uses a configuration as it comes; these only help find a bad one.
  Log::Assert(maxCarWheelsAboveRoad_ >= 0 && maxCarWheelsAboveRoad_ <= 2);
  Log::Assert(minCarSpeed_ > Fint::Zero && cosMinAngle_ > Fint::Zero && cosMinAngle_ < Fint::One);
  Log::Assert(deltaScoreMultiplierCooldown_ > 0 && maxScoreMultiplier_ > Fint::One);
  Reset();
}

void DriftCalculator::Reset() {
  isScoring_ = false;
  Time = 0;
  SinAngle = score_ = SpeedScore = AngleScore = ProximityScore = Fint::Zero;
  scoreMultiplier_ = startScoreMultiplier_ = minScoreMultiplier_;
  scoreMultiplierInterval_ = 1;
  // Bands are one whole step wide, the last cut short by the maximum: from 1 to 3.5 they are 1 to
  // 2, 2 to 3 and 3 to 3.5.
  endScoreMultiplier_ = Fint::Min(minScoreMultiplier_ + Fint::One, maxScoreMultiplier_);
  ScoreMultiplierCooldown = StartScoreMultiplierCooldown = deltaScoreMultiplierCooldown_;
}

// The tick's score has to go to zero here, because DriftScoreTracker::Tick adds each calculator's
// score without asking whether it is scoring. The angle, speed and proximity sums stay until
// Reset.
void DriftCalculator::UpdateScoring(bool scoring) {
  isScoring_ = scoring;
  if (scoring) return;
  // The multiplier, its band and its cooldown stay.
  Time = 0;
  SinAngle = Fint::Zero;
  score_ = Fint::Zero;
}

void DriftCalculator::LateFixedTick() {
  if (!IsScoring()) return;
  Time += FIXED_TICK_DELTA_TIME;
  // The first raise needs a drift of the minimum time. Once the multiplier is above its minimum, a
  // new drift moves the cooldown at once, and at the maximum it stands still.
  if ((Time >= minScoreMultiplierTime_ || scoreMultiplier_ > minScoreMultiplier_) &&
      scoreMultiplier_ < maxScoreMultiplier_) {
    ScoreMultiplierCooldown -= FIXED_TICK_DELTA_TIME;
  }
}

// The conditions are checked in stages, and the first that fails clears the drift's time and score
// and ends the tick. The sums and the multiplier's cooldown are touched only when all of them
// hold.
void DriftCalculator::Tick(TrackingTick& t) {
  // A collected multiplier bonus raises the multiplier even without a drift.
  if (t.BonusScoreMultiplier != Fint::Zero) UpdateScoreMultiplier(t.BonusScoreMultiplier);

  UpdateScoring(!t.HasScorePenalty && t.CarWheelsCountAboveRoad <= maxCarWheelsAboveRoad_ &&
                t.CarSpeed() >= minCarSpeed_);
  if (!IsScoring()) return;

  // Direction of travel against heading, in the horizontal plane.
  Vec3Fint v = t.CarVelocity();
  Vec3Fint f = t.CarForward;
  // Both vectors are copies, so the tick keeps its height components. A car moving straight up or
  // down has no horizontal direction left, and normalizing fails.
  v.y = Fint::Zero;
  f.y = Fint::Zero;
  UpdateScoring(v.TryNormalize() && f.TryNormalize());
  if (!IsScoring()) return;

  // At least the minimum angle and under 90°: sliding backwards does not score.
  const Fint c = Vec3Fint::Dot(v, f);
  // A larger angle has a smaller cosine. With a minimum of 10° the limit is about 0.985: a slip of
  // 5° (0.996) fails, 30° (0.866) scores and 100° (negative) fails.
  UpdateScoring(c > Fint::Zero && c <= cosMinAngle_);
  if (!IsScoring()) return;

  // This is one minus the cosine, so a cosine of 0.8 gives 0.2, and the value grows as the car
  // turns further sideways.
  SinAngle = Fint::One - Fint::Min(c, Fint::One);
  // The rates are per fixed tick, hence the factor for the fixed ticks in one tracking tick. Keep
  // the order of the products, as fixed-point rounding depends on it.
  const Fint a = (SinAngle * scoreAngleMultiplier_) * TRACKING_TICK_INTERVAL;
  AngleScore += a;
  // Speed counts squared: twice the speed brings four times the points.
  const Fint s =
      ((t.CarSpeed() * t.CarSpeed()) * scoreCarSpeedMultiplier_) * TRACKING_TICK_INTERVAL;
  SpeedScore += s;
  const Fint x =
      (t.CarProximityToHardObstacles * scoreProximityMultiplier_) * TRACKING_TICK_INTERVAL;
  ProximityScore += x;
  score_ = a + s + x;

  // The raised multiplier already counts for this tick's score.
  if (ScoreMultiplierCooldown <= 0) UpdateScoreMultiplier(deltaScoreMultiplier_);
}

// Serves both timed raises and bonuses, and either one restarts the cooldown in full. The band
// only moves up here; a negative delta lowers the multiplier but leaves the band and its slower
// cooldown.
void DriftCalculator::UpdateScoreMultiplier(Fint delta) {
  scoreMultiplier_ =
      Fint::Clamp(scoreMultiplier_ + delta, minScoreMultiplier_, maxScoreMultiplier_);
  // A large bonus can cross several bands, hence a loop; it ends because the multiplier was
  // clamped to the maximum, where the last band stops. With bands from 1 and a base cooldown of
  // 1000 ms, going from 2 to 2.5 enters the second band and sets 2000 ms.
  while (scoreMultiplier_ > endScoreMultiplier_) {
    startScoreMultiplier_ = endScoreMultiplier_;
    scoreMultiplierInterval_ += 1;
    endScoreMultiplier_ = Fint::Min(startScoreMultiplier_ + Fint::One, maxScoreMultiplier_);
  }
  // Each whole band climbs proportionally slower; what went below zero is dropped.
  ScoreMultiplierCooldown = StartScoreMultiplierCooldown =
      static_cast<int32_t>(static_cast<uint32_t>(scoreMultiplierInterval_) *
                           static_cast<uint32_t>(deltaScoreMultiplierCooldown_));
}

// ---- FlightCalculator ----

FlightCalculator::FlightCalculator(const wire::DriftRaceConfig& c)
    : scoreMultiplier_(Thousandths(c.FlightScoreMultiplier())),
      minCarSpeed_(Thousandths(c.FlightMinCarSpeed())),
      minTime_(c.FlightMinTime()) {
  Log::Assert(minTime_ >= TRACKING_TICK_DELTA_TIME);
  Reset();
}

void FlightCalculator::Reset() {
  isScoring_ = false;
  Time = 0;
  score_ = Fint::Zero;
}

void FlightCalculator::UpdateScoring(bool scoring) {
  isScoring_ = scoring;
  if (!scoring) score_ = Fint::Zero;
}

// Time is zeroed only when the flight conditions fail. A flight that is merely too short yet keeps
// its time and gives no points.
void FlightCalculator::Tick(TrackingTick& t) {
  // Every wheel left the road at some fixed tick since the previous tracking tick.
  UpdateScoring(!t.HasScorePenalty && !t.HasCarCollision() &&
                t.CarWheelsCountAboveRoad >= CAR_WHEELS_COUNT && t.CarSpeed() >= minCarSpeed_);
  if (!IsScoring()) {
    Time = 0;
    return;
  }
  UpdateScoring(Time >= minTime_);
  if (!IsScoring()) return;
  // At 20 m/s and ten fixed ticks per tracking tick this gives 200 points before the multiplier.
  score_ = t.CarSpeed() * TRACKING_TICK_INTERVAL;
}

// ---- DriftScoreTracker ----

DriftScoreTracker::DriftScoreTracker() = default;
DriftScoreTracker::~DriftScoreTracker() = default;

void DriftScoreTracker::StartTracking(const wire::DriftRaceConfig& c) {
  drift_ = std::make_unique<DriftCalculator>(c);
  flight_ = std::make_unique<FlightCalculator>(c);
  calculators_ = {drift_.get(), flight_.get()};
  maxScorePenaltyCooldown_ = c.ScorePenaltyCollisionCooldown();
  maxTotalScoreAccumulationCooldown_ = c.TotalScoreAccumulationCooldown();
  // Has to follow the two maximums above, since it fills the accumulation cooldown from one of
  // them, and the new calculators, which it resets through calculators_.
  ResetScoring();
  totalScore_ = Fint::Zero;
  driftHighSpeed_ = Thousandths(c.DriftHighSpeed());
  driftSinSlipAngle_ = SinOfDegrees(c.DriftSlipAngle());
  driftProximityClippingPoint_ = Thousandths(c.DriftProximityClippingPoint());
}

// Drops everything pending but leaves the banked total alone. It also lifts a running penalty, so
// a caller that wants one must set it afterwards.
void DriftScoreTracker::ResetScoring() {
  for (ScoreCalculator* calculator : calculators_) {
    if (calculator) calculator->Reset();
  }
  isScoring_ = false;
  score_ = Fint::Zero;
  scoreMultiplier_ = Fint::One;
  scorePenaltyCooldown_ = 0;
  totalScoreAccumulationCooldown_ = maxTotalScoreAccumulationCooldown_;
  wasDriftProgress_ = {};
}

void DriftScoreTracker::InterruptTracking() {
  ResetScoring();
  totalScore_ = Fint(-1);
}

void DriftScoreTracker::LateFixedTick() {
  if (scorePenaltyCooldown_ > 0) scorePenaltyCooldown_ -= FIXED_TICK_DELTA_TIME;
  // Runs only while an unbanked score waits and the last tracking tick added nothing to it.
  if (!isScoring_ && HasScoringProgress()) {
    totalScoreAccumulationCooldown_ -= FIXED_TICK_DELTA_TIME;
  }
  for (ScoreCalculator* calculator : calculators_) {
    if (calculator) calculator->LateFixedTick();
  }
}

void DriftScoreTracker::Tick(TrackingTick& t) {
  if (!drift_) return;
  // Taken before anything changes, so the events below can tell a score that is lost or begun in
  // this tick from one that was already so.
  const bool hadProgress = HasScoringProgress();
  isScoring_ = false;

  // The early return also drops the bonus points gathered in this tick. The penalty time is set
  // after the reset, which would otherwise zero it.
  if (t.HasScorePenaltyCollision() || t.HasCarCrash()) {
    ResetScoring();
    scorePenaltyCooldown_ = maxScorePenaltyCooldown_;
    t.AddScorePenalty();
    if (hadProgress) Raise(DriftScoringType::AllLost);
    return;
  }
  // Still under a penalty: nothing drifts or flies, though bonus points count.
  if (scorePenaltyCooldown_ > 0) t.AddScorePenalty();

  // Each calculator's points are multiplied in the tick that earns them, so a later raise does not
  // change points already in the score.
  Fint increment = Fint(t.BonusScore);
  for (ScoreCalculator* calculator : calculators_) {
    calculator->Tick(t);
    increment += calculator->Score() * calculator->ScoreMultiplier();
  }
  score_ += increment;
  scoreMultiplier_ = drift_->ScoreMultiplier();
  isScoring_ = increment > Fint::Zero;

  if (!hadProgress && HasScoringProgress()) Raise(DriftScoringType::AnyStarting);

  if (t.BonusPointsIds != 0) {
    if (t.BonusScore != 0 && score_ > Fint::Zero) {
      Raise(DriftScoringType::BonusScoreCollected, static_cast<float>(t.BonusScore));
    }
    if (t.BonusScoreMultiplier != Fint::Zero && scoreMultiplier_ > Fint::One) {
      Raise(DriftScoringType::BonusScoreMultiplierCollected, t.BonusScoreMultiplier.ToFloat());
    }
  }

  if (isScoring_ && drift_->IsScoring()) {
    const bool reached[3] = {t.CarSpeed() >= driftHighSpeed_,
                             drift_->SinAngle >= driftSinSlipAngle_,
                             t.CarProximityToHardObstacles >= driftProximityClippingPoint_};
    // Each mark is announced once until the next reset. The one that completes the set raises
    // PerfectDrift in place of its own event. The cast ties the order of `reached` to the first
    // three values of DriftScoringType.
    for (int i = 0; i < 3; ++i) {
      if (wasDriftProgress_[static_cast<size_t>(i)] || !reached[i]) continue;
      wasDriftProgress_[static_cast<size_t>(i)] = true;
      const bool perfect = wasDriftProgress_[0] && wasDriftProgress_[1] && wasDriftProgress_[2];
      Raise(perfect ? DriftScoringType::PerfectDrift : static_cast<DriftScoringType>(i));
    }
  }

  // Scoring again refills the cooldown. With 1000 ms, the score is banked on the fifth tracking
  // tick in a row without points.
  if (isScoring_ || !HasScoringProgress()) {
    totalScoreAccumulationCooldown_ = maxTotalScoreAccumulationCooldown_;
  } else if (totalScoreAccumulationCooldown_ <= 0) {
    AccumulateTotalScore();
  }
}

// The score is added before the reset zeroes it, and the event comes last, so listeners find the
// new total.
void DriftScoreTracker::AccumulateTotalScore() {
  totalScore_ += score_;
  ResetScoring();
  Raise(DriftScoringType::TotalScoreAccumulated);
}
