// The timing of the race result's entrance: its easing and the phases of a play.
#include "race/results/race_result_intro.h"

#include <gtest/gtest.h>

namespace {

using Ease = RaceResultIntro::Ease;
using Step = RaceResultIntro::Step;

TEST(RaceResultIntroTest, TheDefaultTimelineOfTwoCards) {
  auto intro = New<RaceResultIntro>();
  RaceResultIntro::Timeline t = intro->ComputeTimeline(2, 2, true);
  EXPECT_FLOAT_EQ(t.cardsEnd, 0.95f);
  EXPECT_FLOAT_EQ(t.carsPhase, 0.95f);
  EXPECT_FLOAT_EQ(t.differencePhase, 1.75f);
  EXPECT_FLOAT_EQ(t.carsEnd, 1.65f);
  EXPECT_FLOAT_EQ(t.introEnd, 2.05f);
  EXPECT_FLOAT_EQ(t.rewardsStart, 0.95f);
  // A loser's delay only counts when a winner is among the cars.
  intro->loserCarDelay = 0.4f;
  EXPECT_FLOAT_EQ(intro->ComputeTimeline(2, 2, true).carsEnd, 2.05f);
  EXPECT_FLOAT_EQ(intro->ComputeTimeline(2, 2, false).carsEnd, 1.65f);
  // No cards at all still runs the phases' own lengths.
  EXPECT_FLOAT_EQ(intro->ComputeTimeline(0, 0, false).cardsEnd, 0.45f);
}

TEST(RaceResultIntroTest, StepsEaseFromZeroToOneAndAZeroLengthStepJumps) {
  Step jump{0.3f, 0, Ease::Linear};
  EXPECT_EQ(jump.Evaluate(0.29f), 0);
  EXPECT_EQ(jump.Evaluate(0.3f), 1);
  EXPECT_FLOAT_EQ(jump.End(), 0.3f);

  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutCubic, Ease::OutQuart, Ease::OutBack,
                 Ease::InOutCubic, Ease::Custom}) {
    Step s{0, 1, e};
    EXPECT_NEAR(s.Apply(0), 0, 1e-6) << static_cast<int>(e);
    EXPECT_NEAR(s.Apply(1), 1, 1e-6) << static_cast<int>(e);
  }
  // OutBack overshoots on its way; the progress is clamped in time, not in value.
  Step back{0, 1, Ease::OutBack};
  EXPECT_GT(back.Apply(0.7f), 1);
  EXPECT_NEAR(Step({0, 1, Ease::OutCubic}).Evaluate(0.5f), 0.875f, 1e-6);
  EXPECT_NEAR(Step({0, 1, Ease::InOutCubic}).Apply(0.25f), 0.0625f, 1e-6);
  EXPECT_EQ(Step({0.5f, 1, Ease::Linear}).Evaluate(5), 1);
}

}  // namespace
