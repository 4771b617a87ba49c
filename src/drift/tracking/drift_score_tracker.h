#pragma once

// The drift score of a run, from its tracking ticks: the drift calculator scores slip angle,
// speed and proximity to hard obstacles with a multiplier that grows while the drift lasts,
// the flight calculator scores time in the air, and the score tracker adds them and the bonus
// points into a running score, takes it away on a penalty and banks it into the total once
// the player has stopped scoring for a while.
//
//   DriftScoreTracker scores;
//   scores.StartTracking(*config);          // every parameter from the server's configuration
//   each fixed tick:    scores.LateFixedTick();
//   each tracking tick: scores.Tick(tick);  // after crash detection marked the tick
//   Fint total = scores.TotalScore();
//
// Every step is Fint arithmetic in a fixed order, because the server replays the same steps on
// the tracking points and must reach the same total. Milliseconds step by 20 per fixed tick.

#include <array>
#include <memory>

#include "engine/runtime/delegate.h"
#include "wire/fint.h"

namespace wire {
class DriftRaceConfig;
}
class TrackingTick;

// What the Scoring event tells (its float: the bonus score, or the bonus multiplier).
enum class DriftScoringType {
  DriftHighSpeed = 0,
  DriftSlipAngle = 1,
  DriftClippingPoint = 2,
  PerfectDrift = 3,
  AnyStarting = 4,
  BonusScoreCollected = 5,
  BonusScoreMultiplierCollected = 6,
  AllLost = 7,
  TotalScoreAccumulated = 8,
};

class ScoreCalculator {
 public:
  virtual ~ScoreCalculator() = default;
  virtual bool IsScoring() const = 0;
  virtual Fint Score() const = 0;
  virtual Fint ScoreMultiplier() const = 0;
  virtual void Reset() = 0;
  virtual void LateFixedTick() = 0;
  virtual void Tick(TrackingTick& tick) = 0;
};

class DriftCalculator : public ScoreCalculator {
 public:
  explicit DriftCalculator(const wire::DriftRaceConfig& config);

  bool IsScoring() const override { return isScoring_; }
  Fint Score() const override { return score_; }
  Fint ScoreMultiplier() const override { return scoreMultiplier_; }
  void Reset() override;
  void LateFixedTick() override;
  void Tick(TrackingTick& tick) override;

  Fint MinScoreMultiplier() const { return minScoreMultiplier_; }
  Fint MaxScoreMultiplier() const { return maxScoreMultiplier_; }
  Fint DeltaScoreMultiplier() const { return deltaScoreMultiplier_; }
  Fint MinCarSpeed() const { return minCarSpeed_; }

  // The three terms summed since the last reset, for display.
  Fint AngleScore, SpeedScore, ProximityScore;
  int32_t ScoreMultiplierCooldown = 0;       // ms
  int32_t StartScoreMultiplierCooldown = 0;  // ms
  int32_t Time = 0;                          // ms drifted without a break
  // One minus the cosine of the slip angle (0 no slip .. 1 at 90°), as the server computes it.
  Fint SinAngle;

 private:
  void UpdateScoring(bool scoring);
  void UpdateScoreMultiplier(Fint delta);

  int32_t maxCarWheelsAboveRoad_;
  Fint minCarSpeed_, cosMinAngle_, scoreCarSpeedMultiplier_, scoreAngleMultiplier_,
      scoreProximityMultiplier_;
  int32_t minScoreMultiplierTime_, deltaScoreMultiplierCooldown_;
  Fint deltaScoreMultiplier_, maxScoreMultiplier_, minScoreMultiplier_;

  bool isScoring_ = false;
  Fint score_, scoreMultiplier_, startScoreMultiplier_, endScoreMultiplier_;
  int32_t scoreMultiplierInterval_ = 1;
};

class FlightCalculator : public ScoreCalculator {
 public:
  explicit FlightCalculator(const wire::DriftRaceConfig& config);

  bool IsScoring() const override { return isScoring_; }
  Fint Score() const override { return score_; }
  Fint ScoreMultiplier() const override { return scoreMultiplier_; }
  void Reset() override;
  void LateFixedTick() override { Time += 20; }
  void Tick(TrackingTick& tick) override;

  int32_t Time = 0;  // ms, counted on every fixed tick and cleared on the ground

 private:
  void UpdateScoring(bool scoring);

  Fint scoreMultiplier_, minCarSpeed_;
  int32_t minTime_;
  bool isScoring_ = false;
  Fint score_;
};

class DriftScoreTracker {
 public:
  DriftScoreTracker();
  ~DriftScoreTracker();

  // New calculators from the configuration, scoring reset and the total back to zero.
  void StartTracking(const wire::DriftRaceConfig& config);
  // Every fixed tick while score tracking runs.
  void LateFixedTick();
  // Every tracking tick.
  void Tick(TrackingTick& tick);
  // Banks the running score.
  void AccumulateTotalScore();
  void ResetScoring();
  // Resets the scoring and leaves the total at -1: the run was cut short.
  void InterruptTracking();

  Fint Score() const { return score_; }
  Fint ScoreMultiplier() const { return scoreMultiplier_; }
  int32_t ScorePenaltyCooldown() const { return scorePenaltyCooldown_; }
  Fint TotalScore() const { return totalScore_; }
  void SetTotalScore(Fint v) { totalScore_ = v; }
  int32_t TotalScoreAccumulationCooldown() const { return totalScoreAccumulationCooldown_; }
  int32_t MaxTotalScoreAccumulationCooldown() const { return maxTotalScoreAccumulationCooldown_; }
  bool HasScoringProgress() const { return score_ > Fint::Zero || scoreMultiplier_ > Fint::One; }
  bool IsStarted() const { return drift_ != nullptr; }
  // Valid once started.
  const DriftCalculator& GetDriftCalculator() const { return *drift_; }
  const FlightCalculator& GetFlightCalculator() const { return *flight_; }

  Event<DriftScoringType, float> Scoring;

 private:
  void Raise(DriftScoringType type, float value = 0) { Scoring.Fire(type, value); }

  std::unique_ptr<DriftCalculator> drift_;
  std::unique_ptr<FlightCalculator> flight_;
  std::array<ScoreCalculator*, 2> calculators_{};
  bool isScoring_ = false;
  Fint score_;
  Fint scoreMultiplier_ = Fint::One;
  int32_t scorePenaltyCooldown_ = 0, maxScorePenaltyCooldown_ = 0;
  Fint totalScore_;
  int32_t totalScoreAccumulationCooldown_ = 0, maxTotalScoreAccumulationCooldown_ = 0;
  std::array<bool, 3> wasDriftProgress_{};
  Fint driftHighSpeed_, driftSinSlipAngle_, driftProximityClippingPoint_;
};
