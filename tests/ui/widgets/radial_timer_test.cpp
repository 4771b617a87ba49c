/*
 * Drives a countdown ring and its label from a settings object whose server time is set by hand,
 * so time passes for the timer when nowMs moves and a runtime frame follows.
 */
#include "ui/widgets/radial_timer.h"

#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_arc.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"

namespace {

class ClockSettings : public Settings {
 public:
  int64_t CurrentServerTime() const override { return nowMs; }
  int64_t nowMs = 1'000'000;
};

TEST(RadialTimerTest, TicksOnTheServerClockAndStopsAtZero) {
  ui::testing::UiFixture f;
  auto clock = New<ClockSettings>();
  DependencyInjector::ReplaceComponent<Settings>(clock);
  auto o = f.Element("Timer", f.root(), Anchor::center, {0, 0}, {100, 100});
  auto* ring = o->AddComponent<UiArc>().get();
  auto label = f.Element("Label", o.get(), Anchor::center, {0, 0}, {100, 40});
  auto* text = label->AddComponent<UiText>().get();
  auto* timer = o->AddComponent<RadialTimer>().get();
  timer->timerFiller = ring;
  timer->timerText = text;
  // 2 of 4 seconds are left, so the ring spans 360 * 2 / 4 = 180 degrees.
  timer->Init(2, 4);
  EXPECT_FLOAT_EQ(ring->Sweep(), 180);
  EXPECT_EQ(text->text, "2");
  f.runtime().Frame();
  EXPECT_EQ(timer->TimeLeft(), 2);  // the clock's second has not changed
  // Three steps for two seconds left: the third shows that the count stops at 0.
  for (int i = 0; i < 3; ++i) {
    clock->nowMs += 1000;
    f.runtime().Frame();
  }
  EXPECT_EQ(timer->TimeLeft(), 0);
  EXPECT_EQ(text->text, "0");
  EXPECT_FLOAT_EQ(ring->Sweep(), 0);
  timer->Init(3, 0);  // no total: an empty ring
  EXPECT_FLOAT_EQ(ring->Sweep(), 0);
  DependencyInjector::ClearCache();
}

}  // namespace
