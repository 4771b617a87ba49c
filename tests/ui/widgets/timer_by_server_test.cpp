/*
 * Runs a countdown to a given second of server time, with a settings object in place of the real
 * clock. A test starts the timer, then At sets the clock and runs one frame, in which the timer
 * refreshes its label or raises its end event. The event handler counts into ended_, which tells a
 * single end from a repeated one.
 */
#include "ui/widgets/timer_by_server.h"

#include <gtest/gtest.h>

#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "platform/data_folders.h"
#include "platform/temp_folder.h"
#include "player/settings.h"

namespace {

class ClockSettings : public Settings {
 public:
  int64_t nowMs = 0;
  int64_t CurrentServerTime() const override { return nowMs; }
};

class TimerByServerTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::SetCurrentFolders({folder_.path(), folder_.path() / "cache"});
    DependencyInjector::ClearCache();
    clock_ = New<ClockSettings>();
    DependencyInjector::ReplaceComponent<Settings>(clock_);
    auto object = SceneObject::Create("Timer");
    label_ = object->AddComponent<UiText>();
    timer_ = object->AddComponent<TimerByServer>();
    timer_->timerLabel = label_;
    timer_->TimerEnded += {Keep{New<Object>()}, [this] { ++ended_; }};
  }
  void TearDown() override { DependencyInjector::ClearCache(); }
  void At(int64_t seconds) {
    clock_->nowMs = seconds * 1000;
    runtime_.Frame();
  }

  testing_support::TempFolder folder_;
  Runtime runtime_;
  Ptr<ClockSettings> clock_;
  Ref<UiText> label_;
  Ref<TimerByServer> timer_;
  int ended_ = 0;
};

TEST_F(TimerByServerTest, CountsDownOncePerSecondAndEndsOnce) {
  timer_->StartTimer(1000);
  At(961);  // second-of-minute 1
  std::string first = label_->text;
  EXPECT_FALSE(first.empty());
  // A marker text shows whether the timer writes the label again, which comparing equal times
  // could not.
  label_->SetText("untouched");
  clock_->nowMs = 961'500;
  runtime_.Frame();
  EXPECT_EQ(label_->text, "untouched");  // same second: no refresh
  At(962);
  EXPECT_NE(label_->text, "untouched");
  EXPECT_EQ(ended_, 0);
  // The second frame past the end must not raise the event again.
  At(1001);
  At(1002);
  EXPECT_EQ(ended_, 1);
  EXPECT_TRUE(timer_->IsEnded());
}

TEST_F(TimerByServerTest, APassedMomentEndsAtTheFirstFrameAndStopIsQuiet) {
  // The clock still reads 0 here, so the end is first noticed in the frame at 1001.
  timer_->StartTimer(500);
  At(1001);
  EXPECT_EQ(ended_, 1);
  timer_->StartTimer(2000);
  timer_->StopTimer();
  At(2001);
  EXPECT_EQ(ended_, 1);
}

}  // namespace
