// The emoji above a car: still ones go after three seconds, animated ones at their end, a kind
// without pictures shows nothing, and every emoji set is told.
#include "race/emojis/smile_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"

namespace {

// Runs an emoji display on a virtual clock, so its durations are checked frame by frame without
// real waiting. Tests set an emoji, let frames pass, then compare two results: what the display
// shows, and the kinds its event reported, collected in order in told_.
class SmileControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_.SetVirtualClock(true, 1'000'000);
    runtime_.NewScene("Race");
    Ptr<SceneObject> o = SceneObject::Create("Smile");
    smile_ = o->AddComponent<SmileController>().get();
    smile_->picture = SceneObject::Create("Picture", o.get())->AddComponent<UiPicture>().get();
    // The pack argument is dropped, so told_ records kinds only, including the None that reports a
    // hiding.
    smile_->OnOpponentSmileUsed +=
        {smile_, [this](std::optional<wire::EmojiPackType>, SmileType t) { told_.push_back(t); }};
    runtime_.Frame();
  }
  void TearDown() override { DependencyInjector::ClearCache(); }
  // Steps 60 frames a second and drops any fraction of a frame: 2.5 gives 150 frames, 0.15 gives
  // 9.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) runtime_.Frame();
  }

  Runtime runtime_;
  // A bare pointer: SetUp releases its own reference to the object on return, so the scene has to
  // keep it alive.
  SmileController* smile_ = nullptr;
  std::vector<SmileType> told_;
};

TEST_F(SmileControllerTest, AStillEmojiGoesAfterThreeSecondsAndSaysSo) {
  smile_->SetEmoji(std::nullopt, SmileType::Fun, {"Emojis/fun"});
  EXPECT_EQ(smile_->CurrentSmile(), SmileType::Fun);
  EXPECT_EQ(smile_->ShownPicture(), "Emojis/fun");
  Seconds(2.5f);
  EXPECT_TRUE(smile_->SmileShown());
  // Now 3.5 s in total, so the two checks bracket the three-second limit.
  Seconds(1.0f);
  EXPECT_FALSE(smile_->SmileShown());
  EXPECT_EQ(told_, (std::vector<SmileType>{SmileType::Fun, SmileType::None}));
}

TEST_F(SmileControllerTest, AKindWithoutPicturesShowsNothingAndNoneHidesAtOnce) {
  smile_->SetEmoji(std::nullopt, SmileType::Angry, {});
  EXPECT_FALSE(smile_->SmileShown());
  EXPECT_TRUE(told_.empty());
  smile_->SetEmoji(std::nullopt, SmileType::Sad, {"a", "b", "c"});
  EXPECT_EQ(smile_->CurrentSmile(), SmileType::Sad);
  // No frame runs before the next check, so the hiding must happen inside this call.
  smile_->SetEmoji(std::nullopt, SmileType::None, {});
  EXPECT_FALSE(smile_->SmileShown());
  EXPECT_EQ(told_, (std::vector<SmileType>{SmileType::Sad, SmileType::None}));
}

TEST_F(SmileControllerTest, AnAnimatedEmojiEndsWithItsFramesWithoutBeingTold) {
  smile_->SetEmoji(std::nullopt, SmileType::Mockery, {"a", "b", "c"});
  Seconds(0.1f);
  EXPECT_TRUE(smile_->SmileShown());
  Seconds(2.0f);
  EXPECT_FALSE(smile_->SmileShown());
  // Unlike a still emoji's end, no None follows here.
  EXPECT_EQ(told_, (std::vector<SmileType>{SmileType::Mockery}));
}

TEST_F(SmileControllerTest, AStillEmojiReplacingAnAnimatedOneStaysItsThreeSeconds) {
  smile_->SetEmoji(std::nullopt, SmileType::Mockery, {"a", "b", "c"});
  Seconds(0.1f);
  smile_->SetEmoji(std::nullopt, SmileType::Fun, {"Emojis/fun"});
  // The animation would have ended and hidden the display by now.
  Seconds(2.5f);
  EXPECT_EQ(smile_->CurrentSmile(), SmileType::Fun);
  EXPECT_EQ(smile_->ShownPicture(), "Emojis/fun");
  // 3.5 s after the still emoji was set; the single None below belongs to it, none to the
  // animation it replaced.
  Seconds(1.0f);
  EXPECT_FALSE(smile_->SmileShown());
  EXPECT_EQ(told_, (std::vector<SmileType>{SmileType::Mockery, SmileType::Fun, SmileType::None}));

  // The animated one sent again plays through its frames and goes.
  smile_->SetEmoji(std::nullopt, SmileType::Mockery, {"a", "b", "c"});
  // It starts from the first picture again, not from where it was cut off.
  EXPECT_EQ(smile_->ShownPicture(), "a");
  Seconds(0.15f);
  EXPECT_EQ(smile_->ShownPicture(), "b");
  Seconds(2.0f);
  EXPECT_FALSE(smile_->SmileShown());
}

}  // namespace
