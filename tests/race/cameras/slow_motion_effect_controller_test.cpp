// The photo finish's slow motion: it waits for the last second before the line, follows the
// curve down, holds the picture for the freeze time in real time whatever the time scale, and
// gives the race its normal pace back.
#include "race/cameras/slow_motion_effect_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/runtime.h"

namespace {

TEST(SlowMotionEffectControllerTest, SlowsIntoTheLineHoldsInRealTimeAndRunsOn) {
  Runtime runtime;
  runtime.SetVirtualClock(true);
  runtime.NewScene("Race");
  SlowMotionEffectController effect(nullptr, 0.5f, AnimationCurve::Linear(0, 1, 1, 0.05f));
  std::vector<bool> told;
  auto pause = [&](bool held) { told.push_back(held); };
  using State = SlowMotionEffectController::State;
  effect.Advance(1.5f, pause);
  EXPECT_EQ(effect.CurrentState(), State::TrackCarsAndMove);
  effect.Advance(0.9f, pause);
  EXPECT_EQ(effect.CurrentState(), State::SlowMotionFadeIn);
  runtime.Frame();
  effect.Advance(0.5f, pause);
  EXPECT_NEAR(runtime.TimeScale(), 0.525, 1e-4);
  effect.Advance(0.00005f, pause);
  EXPECT_EQ(effect.CurrentState(), State::SlowMotionPause);
  EXPECT_NEAR(runtime.TimeScale(), SlowMotionEffectController::kHeldTimeScale, 1e-9);
  // Half a second of real time at 60 frames a second, the game clock all but stopped.
  int frames = 0;
  while (effect.CurrentState() == State::SlowMotionPause && frames < 120) {
    runtime.Frame();
    effect.Advance(0.00005f, pause);
    ++frames;
  }
  EXPECT_GE(frames, 29);
  EXPECT_LE(frames, 32);
  ASSERT_FALSE(told.empty());
  EXPECT_TRUE(told.back());
  EXPECT_EQ(std::count(told.begin(), told.end(), true), 1);
  EXPECT_EQ(effect.CurrentState(), State::SlowMotionFadeOut);
  effect.Advance(0, pause);
  EXPECT_EQ(effect.CurrentState(), State::TrackCars);
  EXPECT_EQ(runtime.TimeScale(), 1);
  // Nothing more happens after.
  effect.Advance(0, pause);
  EXPECT_EQ(runtime.TimeScale(), 1);
  EXPECT_EQ(std::count(told.begin(), told.end(), true), 1);
}

}  // namespace
