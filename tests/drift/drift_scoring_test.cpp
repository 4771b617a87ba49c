// The drift score of tracking ticks: the drift and flight terms, the multiplier's climb, the
// penalties, the banking and the events the HUD shows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drift/tracking/drift_score_tracker.h"
#include "drift/tracking/tracking_tick.h"
#include "offline/races/offline_drift_manager.h"
#include "wire/DriftRaceConfig.h"

namespace {

using Type = wire::DriftRaceTrackingType;

// The minimum speed is in thousandths of a metre per second. At 10 m/s the 20 m/s drifts below
// qualify and the 5 m/s one does not; a test that needs other limits changes its config before
// tracking starts.
Ptr<wire::DriftRaceConfig> Config() {
  Ptr<wire::DriftRaceConfig> c = OfflineDriftRaceConfig::Create();
  c->SetDriftMinCarSpeed(10000);  // 10 m/s
  return c;
}

// A tick of a car going `speed` m/s at `angle` degrees from its heading (+z), horizontally.
TrackingTick Drifting(float speed, float angleDegrees, float proximity = 0) {
  TrackingTick t;
  const double a = angleDegrees * 0.017453292519943295;
  // The velocity turns from +z towards +x while the heading stays on +z, so the angle passed in is
  // the slip angle itself; past 90° the z part is negative and the car slides backwards.
  t.SetCarVelocity({Fint(speed * std::sin(a)), Fint::Zero, Fint(speed * std::cos(a))});
  t.CarForward = {Fint::Zero, Fint::Zero, Fint::One};
  t.CarProximityToHardObstacles = Fint(static_cast<double>(proximity));
  return t;
}

// Keeps the types of the scoring events in the order they were raised and drops their amounts, so
// tests can compare whole sequences.
struct Recorder : Object {
  std::vector<DriftScoringType> events;
  void On(DriftScoringType type, float) { events.push_back(type); }
};

struct ScoreRun {
  explicit ScoreRun(const Ptr<wire::DriftRaceConfig>& config = Config()) {
    // Tracking starts before the recorder subscribes, so the list holds only what the ticks raise.
    scores.StartTracking(*config);
    scores.Scoring += {recorder, &Recorder::On};
  }
  // One tracking tick: ten fixed ticks' timers, then the tick.
  void Tick(TrackingTick t) {
    // The timers run before the tick, 200 ms in all, so a cooldown has already fallen when the
    // tick is scored; the tick counts in the tests below rest on this order.
    for (int i = 0; i < 10; ++i) scores.LateFixedTick();
    scores.Tick(t);
    // Copied after scoring, because the tracker writes into the tick: a penalty it carries over
    // from an earlier tick shows here.
    last = t;
  }
  DriftScoreTracker scores;
  Ptr<Recorder> recorder = New<Recorder>();
  TrackingTick last;
};

TEST(DriftCalculator, ScoresSlipAngleSquaredSpeedAndProximity) {
  // 45° at 14.14 m/s: 0.2929 × 5 × 10 for the angle, 200 × 0.003 × 10 for the speed (a little
  // over 6 through the fixed-point speed), proximity × 30 × 10.
  struct Case {
    float proximity;
    double score, proximityTerm;
  };
  for (const Case& c : {Case{0, 20.657, 0}, Case{0.5f, 170.657, 150.0}}) {
    DriftCalculator drift(*Config());
    TrackingTick t;
    t.SetCarVelocity(Vec3Fint::FromInts(10, 0, 10));
    t.CarForward = Vec3Fint::FromInts(0, 0, 1);
    t.CarProximityToHardObstacles = Fint(static_cast<double>(c.proximity));
    drift.Tick(t);
    EXPECT_TRUE(drift.IsScoring());
    // SinAngle holds one minus the cosine of the slip: 1 - 0.7071 = 0.2929, where the sine would
    // be 0.7071.
    EXPECT_NEAR(drift.SinAngle.ToDouble(), 0.2929, 1e-4);
    EXPECT_NEAR(drift.AngleScore.ToDouble(), 14.645, 1e-3);
    // 0.003 at 16 fractional bits is 197/65536, and 200 × 197/65536 × 10 = 6.012.
    EXPECT_NEAR(drift.SpeedScore.ToDouble(), 6.012, 1e-3);
    EXPECT_NE(drift.SpeedScore, Fint(6));
    EXPECT_EQ(drift.ProximityScore.ToDouble(), c.proximityTerm);
    EXPECT_NEAR(drift.Score().ToDouble(), c.score, 2e-3);
  }
}

TEST(DriftCalculator, TicksOutsideADriftScoreNothingButKeepTheMultiplier) {
  struct Case {
    const char* what;
    TrackingTick tick;
  };
  // Fast and steep enough to score, so the two lifted wheels alone must stop it; the penalised
  // tick below is built the same way.
  TrackingTick twoWheels = Drifting(20, 45);
  twoWheels.AddCarWheelAboveRoad(0);
  twoWheels.AddCarWheelAboveRoad(1);
  TrackingTick vertical;
  vertical.SetCarVelocity(Vec3Fint::FromInts(0, -20, 0));
  vertical.CarForward = Vec3Fint::FromInts(0, 0, 1);
  TrackingTick penalised = Drifting(20, 45);
  penalised.AddScorePenalty();
  const Case cases[] = {
      {"under the minimum angle", Drifting(20, 10)},
      {"sliding backwards", Drifting(20, 120)},
      {"two wheels off the road", twoWheels},
      {"falling straight down", vertical},
      {"too slow", Drifting(5, 45)},
      {"under a penalty", penalised},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriftCalculator drift(*Config());
    // A standing car cannot drift, so the bonus alone takes the multiplier from 1 to 1.5, a value
    // that a reset would visibly change.
    TrackingTick bonus = Drifting(0, 0);
    bonus.BonusScoreMultiplier = Fint(0.5);
    drift.Tick(bonus);  // a multiplier bonus lifts it without a drift
    const Fint multiplier = drift.ScoreMultiplier();
    EXPECT_EQ(multiplier, Fint(1.5));
    // Any time other than zero will do: it shows that the tick clears it.
    drift.Time = 400;
    TrackingTick t = c.tick;
    drift.Tick(t);
    EXPECT_FALSE(drift.IsScoring());
    EXPECT_EQ(drift.Score(), Fint::Zero);
    EXPECT_EQ(drift.Time, 0);
    EXPECT_EQ(drift.ScoreMultiplier(), multiplier);
  }
}

TEST(DriftScoreTracker, TheMultiplierClimbsByATenthPerStepAndStopsAtItsMaximum) {
  ScoreRun run;
  std::vector<int64_t> steps;
  for (int i = 0; i < 200; ++i) {
    run.Tick(Drifting(20, 45));
    const int64_t m = run.scores.ScoreMultiplier().Raw();
    // Only changes are recorded, and the starting value of 1 is not one of them.
    if (steps.empty() ? m != Fint::One.Raw() : m != steps.back()) steps.push_back(m);
  }
  ASSERT_FALSE(steps.empty());
  int64_t previous = Fint::One.Raw();
  for (size_t i = 0; i < steps.size(); ++i) {
    // In raw units 65536 is 1, so 6554 is a tenth rounded up and 131072 is 2. Nine steps reach
    // 124522; a tenth full one would give 131076, so it is cut to the maximum.
    const int64_t expected = std::min<int64_t>(previous + 6554, 131072);
    EXPECT_EQ(steps[i], expected) << i;
    previous = steps[i];
  }
  EXPECT_EQ(steps.back(), 131072);
  // The first step waits 2 s of drifting, the band [1, 2] never moves on.
  EXPECT_EQ(steps.size(), 10u);
}

TEST(DriftScoreTracker, APenaltyTakesTheRunAndBlocksTheNextFourTicks) {
  ScoreRun run;
  run.Tick(Drifting(20, 45));
  // There must be something to lose: AllLost is raised only when the run has progress, as the idle
  // run at the end shows.
  ASSERT_GT(run.scores.Score(), Fint::Zero);
  TrackingTick hit = Drifting(20, 45);
  hit.AddScorePenaltyCollision();
  run.Tick(hit);
  EXPECT_EQ(run.scores.Score(), Fint::Zero);
  EXPECT_TRUE(run.last.HasScorePenalty);
  EXPECT_EQ(run.recorder->events.back(), DriftScoringType::AllLost);
  for (int i = 1; i <= 4; ++i) {
    run.Tick(Drifting(20, 45));
    // These ticks are built without a penalty, so the flag comes from the tracker. The fifth tick
    // after the hit is the first to score again.
    EXPECT_TRUE(run.last.HasScorePenalty) << i;
    EXPECT_EQ(run.scores.Score(), Fint::Zero) << i;
  }
  run.Tick(Drifting(20, 45));
  EXPECT_FALSE(run.last.HasScorePenalty);
  EXPECT_GT(run.scores.Score(), Fint::Zero);

  // Without progress a penalty raises nothing.
  ScoreRun idle;
  TrackingTick crash;
  crash.AddCarCrash();
  idle.Tick(crash);
  EXPECT_TRUE(idle.recorder->events.empty());
}

TEST(DriftScoreTracker, TheRunIsBankedAtTheTenthTickWithoutScoring) {
  ScoreRun run;
  for (int i = 0; i < 3; ++i) run.Tick(Drifting(20, 45));
  // Three ticks are 0.6 s of drifting, short of the multiplier's first step, so the banked total
  // can be compared with this plain score.
  const Fint score = run.scores.Score();
  // The first tick without scoring, then ten more of 200 ms each drain the 2 s.
  for (int i = 0; i <= 10; ++i) {
    // Checked before each tick: at i = 10 ten ticks without scoring have passed and the bank is
    // still empty, and the eleventh fills it.
    EXPECT_EQ(run.scores.TotalScore(), Fint::Zero) << i;
    run.Tick(Drifting(0, 0));
  }
  EXPECT_EQ(run.scores.TotalScore(), score);
  EXPECT_EQ(run.scores.Score(), Fint::Zero);
  EXPECT_EQ(run.scores.ScoreMultiplier(), Fint::One);
  EXPECT_EQ(run.recorder->events.back(), DriftScoringType::TotalScoreAccumulated);
}

TEST(DriftScoreTracker, ABonusScoreWithoutADriftCountsAndKeepsTheBankWaiting) {
  ScoreRun run;
  TrackingTick t = Drifting(0, 0);
  t.AddBonusPoint(3, 250, Fint::Zero);
  run.Tick(t);
  EXPECT_EQ(run.scores.Score(), Fint(250));
  // The bonus counts as scoring, so the wait before banking stands at its full length although the
  // car is not drifting.
  EXPECT_EQ(run.scores.TotalScoreAccumulationCooldown(),
            run.scores.MaxTotalScoreAccumulationCooldown());
  EXPECT_EQ(run.recorder->events,
            (std::vector<DriftScoringType>{DriftScoringType::AnyStarting,
                                           DriftScoringType::BonusScoreCollected}));
}

TEST(DriftScoreTracker, TheThirdOfSpeedAngleAndClippingIsAPerfectDriftOncePerRun) {
  Ptr<wire::DriftRaceConfig> config = Config();
  config->SetDriftSlipAngle(20);     // needs 1 - cos ≥ sin 20°: about 49° of slip
  config->SetDriftHighSpeed(15000);  // 15 m/s
  ScoreRun run(config);
  // At 60° one minus the cosine is 0.5, above sin 20° = 0.342, and 20 m/s is above 15, so this
  // tick meets two of the three conditions. The proximity of the second tick is the third, and the
  // third tick repeats it without a new event.
  run.Tick(Drifting(20, 60));
  run.Tick(Drifting(20, 60, 0.5f));
  run.Tick(Drifting(20, 60, 0.5f));
  EXPECT_EQ(run.recorder->events,
            (std::vector<DriftScoringType>{
                DriftScoringType::AnyStarting, DriftScoringType::DriftHighSpeed,
                DriftScoringType::DriftSlipAngle, DriftScoringType::PerfectDrift}));
  // 89° needs a cosine of at most raw 10.
  Ptr<wire::DriftRaceConfig> steep = Config();
  steep->SetDriftSlipAngle(89);
  ScoreRun strict(steep);
  strict.Tick(Drifting(20, 60));
  // The cosine of 60° is raw 32768, far above 10, so no slip angle event joins the single one.
  EXPECT_EQ(strict.recorder->events.size(), 1u);
}

TEST(FlightCalculator, ScoresFromTheThirdTickWithAllWheelsInTheAir) {
  ScoreRun run;
  std::vector<bool> scoring;
  for (int i = 0; i < 4; ++i) {
    TrackingTick t = Drifting(20, 0);
    for (int w = 0; w < 4; ++w) t.AddCarWheelAboveRoad(w);
    run.Tick(t);
    scoring.push_back(run.scores.GetFlightCalculator().IsScoring());
  }
  EXPECT_EQ(scoring, (std::vector<bool>{false, false, true, true}));
  // Two ticks have scored by now, yet the score is ten times one tick's speed: it belongs to the
  // latest tick and is not a sum.
  EXPECT_EQ(run.scores.GetFlightCalculator().Score(), run.last.CarSpeed() * 10);
  // Touching anything on the way ends it.
  TrackingTick bump = Drifting(20, 0);
  // All four wheels stay in the air, so only the collision can end the flight.
  for (int w = 0; w < 4; ++w) bump.AddCarWheelAboveRoad(w);
  bump.AddCarCollision();
  run.Tick(bump);
  EXPECT_FALSE(run.scores.GetFlightCalculator().IsScoring());
  EXPECT_EQ(run.scores.GetFlightCalculator().Time, 0);
}

TEST(DriftScoreTracker, ConfigAnglesBecomeTheServersFixedPointValues) {
  // The product is about 63302.9, so the conversion must round to the nearest raw value; cutting
  // it off would give 63302.
  EXPECT_EQ(Fint(std::cos(15 * 0.017453292519943295)).Raw(), 63303);
  EXPECT_EQ(Fint(std::sin(89 * 0.017453292519943295)).Raw(), 65526);
}

}  // namespace
