// The countdown label against a server clock that the test moves by hand.
#include "ui/widgets/timer.h"

#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_test_fixture.h"

namespace {

// Checks a countdown label by moving a fake server clock and calling the timer's Update by hand,
// so nothing waits on real time. The clock replaces Settings before the Timer component is added,
// and every test then reads the label's text and the ending counters. Those counters are kept
// apart: one counts the callback handed to Init, the other the timer's own event. A running
// countdown is checked from the first Advance on, not straight after Init.
class ClockSettings : public Settings {
 public:
  int64_t nowMs = 1'700'000'000'000;
  int64_t CurrentServerTime() const override { return nowMs; }
};

class TimerTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    clock_ = New<ClockSettings>();
    DependencyInjector::ReplaceComponent<Settings>(clock_);
    object_ = SceneObject::Create("Timer");
    object_->AddComponent<UiRect>();
    label_ = object_->AddComponent<UiText>().get();
    timer_ = object_->AddComponent<Timer>().get();
    timer_->separateByComon = true;
    timer_->timeFormat = DateUtils::TimeFormat::HMS;
    timer_->OnTimerEnded += {timer_, [this] { ++events_; }};
  }
  void TearDown() override {
    object_ = nullptr;
    UiScreensTest::TearDown();
  }
  int32_t Now() const { return static_cast<int32_t>(clock_->nowMs / 1000); }
  // Runs one Update however far the clock moves, so Advance(5000) is a single jump and Advance(0)
  // just draws the first value.
  void Advance(int64_t ms) {
    clock_->nowMs += ms;
    timer_->Update();
  }
  Callback<> CountEnd() {
    return {{timer_, [this] { ++ends_; }}};
  }

  Ptr<ClockSettings> clock_;
  Ptr<SceneObject> object_;
  UiText* label_ = nullptr;
  Timer* timer_ = nullptr;
  int ends_ = 0, events_ = 0;
};

TEST_F(TimerTest, CountsDownOncePerServerSecondThenEndsOnce) {
  timer_->Init(Now() + 2, CountEnd(), "Ended", "", std::nullopt);
  EXPECT_TRUE(timer_->Ticking());
  Advance(0);
  const std::string first = label_->text;
  EXPECT_EQ(first, DateUtils::FormatTime(2, DateUtils::TimeFormat::HMS, true));
  // This marker shows whether Update wrote to the label: a rewrite within the same second would
  // replace it.
  label_->SetText("untouched");
  Advance(300);  // the same server second: no rewrite
  EXPECT_EQ(label_->text, "untouched");
  Advance(1000);
  EXPECT_EQ(label_->text, DateUtils::FormatTime(1, DateUtils::TimeFormat::HMS, true));
  Advance(1000);  // zero is shown as a normal second
  EXPECT_EQ(label_->text, DateUtils::FormatTime(0, DateUtils::TimeFormat::HMS, true));
  EXPECT_EQ(ends_, 0);
  // The clock is now 3.3 s past the start with the end at 2 s, so the timer has gone below zero.
  // One step earlier, at 2.3 s, whole seconds still left zero.
  Advance(1000);
  EXPECT_EQ(label_->text, "Ended");
  EXPECT_FALSE(timer_->Ticking());
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(events_, 1);
  Advance(5000);
  EXPECT_EQ(ends_, 1);
  // An unpaused timer past its end ends again.
  timer_->UnPause();
  Advance(1000);
  EXPECT_EQ(ends_, 2);
}

TEST_F(TimerTest, DisabledPastAndZeroEndings) {
  timer_->Init("Sale: ", 0, CountEnd(), "Ended", "No sale", std::nullopt);
  EXPECT_EQ(label_->text, "Sale: No sale");
  EXPECT_FALSE(timer_->Ticking());

  // An end already passed shows the ended text at once, without callback or event.
  timer_->Init(Now() - 1, CountEnd(), "Ended", "", std::nullopt);
  // The prefix from the earlier Init stays, although this overload takes none.
  EXPECT_EQ(label_->text, "Sale: Ended");
  EXPECT_FALSE(timer_->Ticking());
  Advance(2000);
  EXPECT_EQ(ends_ + events_, 0);

  // Without the ended text the label ends on zero.
  timer_->hasEndedText = false;
  timer_->Init(Now(), CountEnd(), "Ended", "", std::nullopt);
  Advance(1000);
  EXPECT_EQ(label_->text, DateUtils::FormatTime(0, DateUtils::TimeFormat::HMS, true));
  EXPECT_EQ(ends_, 1);
}

// The fixture's timeFormat is HMS, yet a missing format gives the minutes key: the choice follows
// Init's argument, not that field.
TEST_F(TimerTest, DefaultEndedKeyFollowsTheGivenFormat) {
  struct Case {
    std::optional<DateUtils::TimeFormat> format;
    std::string key;
  } cases[] = {{DateUtils::TimeFormat::HMS, "labelTimerSec"},
               {DateUtils::TimeFormat::DHMS, "labelTimerSec"},
               {DateUtils::TimeFormat::HM, "labelTimerMin"},
               {std::nullopt, "labelTimerMin"}};
  for (const Case& c : cases) {
    timer_->Init(Now() + 10, {}, "", "", c.format);
    EXPECT_EQ(timer_->TimerEndedText(), LocalizationExtensions::Localize(c.key, 0)) << c.key;
  }
}

TEST_F(TimerTest, StopAndClearForgetsTheCountdownAndKeepsSubscribers) {
  timer_->showTimerIcon = true;
  timer_->Init(Now() + 5, CountEnd(), "Ended", "", std::nullopt);
  Advance(0);
  // An rfind from position 0 can match only at the very start, so this asks for a leading icon.
  EXPECT_EQ(label_->text.rfind("<sprite name=\"timer\">", 0), 0u);
  timer_->StopAndClear();
  EXPECT_EQ(label_->text, "");
  EXPECT_EQ(timer_->EndTime(), 0);
  Advance(10000);
  EXPECT_EQ(ends_, 0);
  EXPECT_EQ(timer_->OnTimerEnded.HandlerCount(), 1u);
}

}  // namespace
