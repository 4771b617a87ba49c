// The state animator on a screen: shows and hides through its states, blends between two
// states, loops, and calls back for unknown states; a screen without the states fades.
#include "ui/widgets/planimator.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings/options.h"
#include "engine/audio/audio_clip.h"
#include "engine/camera/clip_player.h"
#include "engine/runtime/resources.h"
#include "platform/data_folders.h"
#include "ui/canvas/canvas_group.h"
#include "ui/screens/screen_controller.h"
#include "ui/ui_test_fixture.h"

namespace {

class PopScreen : public PlanimatedScreen {
  REFLECTED;
};
REFLECT(PopScreen, PlanimatedScreen);

// Plays "hide" later in the frame in which "show" reached its end, as a caller reacting to
// something else in that frame (a screen that hides the loading overlay) would.
class HideLateInTheFrame : public Component {
  REFLECTED;

 public:
  Ref<Planimator> planimator;
  Callback<> onHidden;
  bool played = false;
  void LateUpdate() override {
    Planimator* p = planimator.get();
    if (played || !p || p->Enabled() || !p->Playing()) return;
    played = true;
    p->Play("hide", onHidden);
  }
};
REFLECT(HideLateInTheFrame, Component);

class PlanimatorTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Write("test/Screen-Pop.yaml",
          "components:\n"
          "  UiRect: {anchor: center, size: [800, 400]}\n"
          "  UiPlate: {fill: panel}\n"
          "  CanvasGroup: {}\n"
          "  PopScreen: {}\n"
          "  Planimator:\n"
          "    States:\n"
          "      - {Name: show, clip: ui/anim/popup_in, RangeEnd: 8, RangeDuration: 0.26}\n"
          "      - {Name: hide, clip: ui/anim/popup_out, BlendDuration: 0.1, RangeEnd: 4, "
          "RangeDuration: 0.14}\n"
          "      - {Name: pulse, clip: ui/anim/popup_out, Loop: true, RangeEnd: 4, "
          "RangeDuration: 0.14}\n");
  }
};

TEST_F(PlanimatorTest, AScreenShowsAndHidesThroughItsStates) {
  PopScreen* s = Ui().Open<PopScreen>();
  CanvasGroup* g = s->GetComponent<CanvasGroup>();
  Frame();
  EXPECT_LT(g->Alpha(), 0.5f);
  int frames = 0;
  ASSERT_TRUE(Until([&] {
    ++frames;
    return s->Shown();
  }));
  EXPECT_GE(frames, 15);  // 0.26 s of show at 60 frames a second
  EXPECT_FLOAT_EQ(g->Alpha(), 1);
  s->CloseScreen();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<PopScreen>(); }));
  EXPECT_TRUE(Ui().IsInputEnabled());
}

TEST_F(PlanimatorTest, APlayInTheFrameAStateEndedStillCallsThatStateBack) {
  PopScreen* s = Ui().Open<PopScreen>();
  ASSERT_TRUE(Until([&] { return s->Shown(); }));
  Planimator* p = s->GetPlanimator();
  int shown = 0, hidden = 0;
  Ptr<HideLateInTheFrame> late = s->GameObject()->AddComponent<HideLateInTheFrame>();
  late->planimator = p;
  late->onHidden = {{p, [&] { ++hidden; }}};
  p->Play("show", {{p, [&] { ++shown; }}});
  ASSERT_TRUE(Until([&] { return late->played; }));
  EXPECT_EQ(shown, 1);
  ASSERT_TRUE(Until([&] { return hidden == 1; }));
  Frames(3);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(hidden, 1);
}

TEST_F(PlanimatorTest, StatesBlendLoopAndUnknownOnesCallBack) {
  PopScreen* s = Ui().Open<PopScreen>();
  ASSERT_TRUE(Until([&] { return s->Shown(); }));
  Planimator* p = s->GetPlanimator();
  int missing = 0, done = 0;
  p->Play("nowhere", {{p, [&] { ++missing; }}});
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(p->GetStateIndex("hide"), 1);
  p->Play("hide", {{p, [&] { ++done; }}});
  Frame();
  // Part way through the blend the weights share the mixer.
  EXPECT_GT(p->StateWeight("hide"), 0);
  EXPECT_LT(p->StateWeight("hide"), 1);
  EXPECT_NEAR(p->MixerWeight(), 1, 1e-3);
  ASSERT_TRUE(Until([&] { return done == 1; }));
  EXPECT_FALSE(p->Playing());
  EXPECT_FLOAT_EQ(p->StateWeight("hide"), 1);
  // The same state again is no blend; PlayNoRepeat calls back at once.
  p->PlayNoRepeat("hide", {{p, [&] { ++done; }}});
  EXPECT_EQ(done, 2);
  p->Play("pulse", {{p, [&] { ++done; }}});
  Frames(120);
  EXPECT_TRUE(p->Playing());
  EXPECT_EQ(done, 2);
  p->Stop();
  EXPECT_EQ(done, 3);
  EXPECT_FALSE(p->Playing());
}

TEST_F(PlanimatorTest, SoundCuesPlayOncePerRunFromTheBlendAndTheRange) {
  std::filesystem::create_directories(root_ / "data/cache");
  platform::SetCurrentFolders({root_ / "data", root_ / "data/cache"});
  Options::SetIsSoundEnabled(true);
  PopScreen* s = Ui().Open<PopScreen>();
  ASSERT_TRUE(Until([&] { return s->Shown(); }));
  Planimator* p = s->GetPlanimator();
  PlanimatorState& pulse = p->States[2];
  pulse.BlendDuration = 0.1f;
  auto clip = Resources::Load<AudioClip>("Sounds/click");
  ASSERT_NE(clip, nullptr);
  pulse.AddBlendSound() = {1, 0.05f, clip, nullptr};
  pulse.AnimSounds = {{1, 0, clip, nullptr}, {1, 0.1f, clip, nullptr}};
  auto times = [&] {
    std::vector<float> out;
    if (const auto* played = p->PlayedCues())
      for (const AnimSound* c : *played) out.push_back(c->Time);
    return out;
  };
  p->Play("pulse");
  EXPECT_TRUE(times().empty()) << "nothing is due at the blend's start";
  Frames(4);  // past 0.05 s of the blend
  EXPECT_EQ(times(), std::vector<float>{0.05f});
  Frames(4);  // the blend is over: the range's cues, the first at once
  EXPECT_EQ(times(), std::vector<float>{0});
  Frames(6);
  EXPECT_EQ(times(), (std::vector<float>{0, 0.1f}));
  // The loop's next cycle plays them again.
  Frames(3);
  EXPECT_EQ(times(), std::vector<float>{0});
}

TEST_F(PlanimatorTest, ScrollingShowsTheChosenStateAndRangesFollowTheClip) {
  PopScreen* s = Ui().Open<PopScreen>();
  ASSERT_TRUE(Until([&] { return s->Shown(); }));
  Planimator* p = s->GetPlanimator();
  p->SetAnimation("hide");
  EXPECT_EQ(p->animIndex, 1);
  p->SetAnimation("nowhere");
  EXPECT_EQ(p->animIndex, 1);
  p->PlayByScroll(0.5f);
  EXPECT_TRUE(p->IsCurrentState("hide"));
  EXPECT_FLOAT_EQ(p->StateWeight("hide"), 1);
  p->animIndex = 9;
  p->PlayByScroll(0.5f);  // warns and leaves the pose
  EXPECT_TRUE(p->IsCurrentState("hide"));

  PlanimatorState state = p->States[1];  // RangeEnd 4 over 0.14 s
  EXPECT_FLOAT_EQ(state.EvaluateFrame(0.07f), 2);
  EXPECT_FLOAT_EQ(state.EvaluateFrame(1), 4);
  EXPECT_FLOAT_EQ(state.FromTime01(2), 0.14f);
  EXPECT_TRUE(state.CustomRange());
  state.DefaultRange();
  EXPECT_FALSE(state.CustomRange());
  EXPECT_EQ(state.RangeEnd, state.FrameCount());
  state.RangeStart = -3;
  state.RangeEnd = state.FrameCount() + 5;
  state.ValidateRange();
  EXPECT_EQ(state.RangeStart, 0);
  EXPECT_EQ(state.RangeEnd, state.FrameCount());
  state.SetClip(nullptr);
  EXPECT_EQ(state.RangeDuration, 0);
  EXPECT_FLOAT_EQ(state.EvaluateFrame(0.1f), 0);
}

}  // namespace
