// The screen fade's states and colour, the hint's show and hide, aspect-ratio classes and
// presses simulated on the kit's controls.
#include "ui/screens/screen_helpers.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "ui/animation/tweens.h"
#include "ui/canvas/canvas_group.h"

namespace {

// Components are put on bare scene objects in code, driven through their own calls and checked by
// state, colour, alpha or counts. The fade and hint tests advance time only by calling Frames or
// runtime_.Frame, so their outcome depends on how many frames pass between calls. The press test
// runs no frames, and the aspect-ratio test needs no fixture because it only passes sizes to a
// function.
class ScreenHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override { runtime_.SetVirtualClock(true); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime_.Frame();
  }
  // Outlives the scene objects: a test's Ptr locals are released when its body ends, before the
  // fixture's members are destroyed.
  Runtime runtime_;
};

TEST_F(ScreenHelpersTest, AFadeHoldsItsColourUntilToldAndTurnsBackFromWhereItIs) {
  Ptr<SceneObject> o = SceneObject::Create("Fade");
  o->AddComponent<UiRect>();
  o->AddComponent<UiPlate>();
  auto fade = o->AddComponent<ScreenFade>();
  int faded = 0, unfaded = 0;
  fade->onFadedCallback += {fade.get(), [&] { ++faded; }};
  fade->onUnFadedCallback += {fade.get(), [&] { ++unfaded; }};
  fade->StartEffect(true);
  Frames(60);
  EXPECT_EQ(fade->state(), ScreenFade::State::FadeWait);
  EXPECT_EQ(faded, 1);
  EXPECT_FLOAT_EQ(fade->CurrentColor().x, 0);
  // Waiting has no time limit here: 300 further frames leave the state alone until
  // StartUnfadeEffect is called.
  Frames(300);
  EXPECT_EQ(fade->state(), ScreenFade::State::FadeWait);
  fade->StartUnfadeEffect();
  Frames(14);  // half of the way back is held
  EXPECT_EQ(fade->state(), ScreenFade::State::FadeHalfOut);
  Frames(30);
  ASSERT_EQ(fade->state(), ScreenFade::State::FadeOut);
  // Must be above 0, the fully faded value, or the check after the restart could not tell turning
  // back from a jump to the end.
  float reached = fade->CurrentColor().x;
  EXPECT_GT(reached, 0);
  // Fading again turns back from the colour reached.
  fade->StartEffect(true);
  EXPECT_NEAR(fade->CurrentColor().x, reached, 0.05f);
  Frames(60);
  fade->StartUnfadeEffect();
  Frames(60);
  EXPECT_FALSE(fade->isActive());
  EXPECT_EQ(unfaded, 1);
  EXPECT_EQ(faded, 1);  // the handler was dropped after it ran
  EXPECT_EQ(o->GetComponent<UiPlate>()->Color().rgba & 0xFF, 0u);
}

TEST_F(ScreenHelpersTest, AHintHiddenWhileFadingInTurnsBackAndOtherwiseHidesItself) {
  Ptr<SceneObject> o = SceneObject::Create("Hint");
  o->AddComponent<UiRect>();
  auto group = o->AddComponent<CanvasGroup>();
  auto tween = o->AddComponent<AutoAlphaCanvas>();
  tween->runOnStart = false;
  tween->time = 0.2f;
  auto hint = o->AddComponent<Hint>();
  hint->hideDelay = 1;
  runtime_.Frame();
  hint->Show();
  Frames(3);
  hint->Show();  // not restarted
  hint->Hide();
  // Hide is what empties the hint here, not the delay: further down, 30 frames after a Show with
  // no Hide, the alpha is still 1.
  Frames(30);
  EXPECT_EQ(hint->GetState(), Hint::State::Hidden);
  EXPECT_FLOAT_EQ(group->Alpha(), 0);
  hint->Show();
  Frames(30);
  EXPECT_FLOAT_EQ(group->Alpha(), 1);
  Frames(90);
  EXPECT_EQ(hint->GetState(), Hint::State::Hidden);
  EXPECT_FLOAT_EQ(group->Alpha(), 0);
}

TEST(AspectRatio, ClassesInTheirOrder) {
  using AspectRatioManager::AspectRatio;
  // Ratios match within a tolerance: 854/480 is about 1.779 against 1.778 for 16:9. It has to stay
  // narrow, as 1024/600 (1.707) and 800/480 (1.667) are separate classes. 2340/1080 (2.167) fits
  // none.
  struct {
    float w, h;
    AspectRatio want;
  } cases[] = {{1920, 1080, AspectRatio::Ar_16_9},
               {854, 480, AspectRatio::Ar_16_9},
               {1280, 800, AspectRatio::Ar_16_10},
               {1024, 768, AspectRatio::Ar_4_3},
               {960, 640, AspectRatio::Ar_3_2},
               {800, 480, AspectRatio::Ar_WVGA_800_480},
               {1024, 600, AspectRatio::Ar_WSVGA_1024_600},
               {2340, 1080, AspectRatio::Unknown}};
  for (const auto& c : cases) {
    EXPECT_EQ(AspectRatioManager::Classify(c.w, c.h), c.want) << c.w << "x" << c.h;
  }
}

TEST_F(ScreenHelpersTest, SimulatedPressesClickAndExplicitNeighboursWin) {
  Ptr<SceneObject> a = SceneObject::Create("A");
  a->AddComponent<UiRect>();
  auto button = a->AddComponent<UiButton>();
  int clicks = 0;
  button->clicked += {button.get(), [&] { ++clicks; }};
  SelectableExtensions::SimulatePress(button.get());
  EXPECT_EQ(clicks, 1);
  // Passing true holds the click back, so the count stays 1; false clicks just as leaving the
  // argument out does.
  SelectableExtensions::SimulatePress(button.get(), true);
  EXPECT_EQ(clicks, 1);
  SelectableExtensions::SimulatePress(button.get(), false);
  EXPECT_EQ(clicks, 2);
  Ptr<SceneObject> b = SceneObject::Create("B");
  b->AddComponent<UiRect>();
  auto other = b->AddComponent<UiButton>();
  button->explicit_navigation = true;
  button->nav_down = b.get();
  // The larger part of the direction picks the link: {0.2, -1} is mostly down and finds nav_down,
  // while {1, 0.5} is mostly right, where no link is set, and gives null.
  EXPECT_EQ(SelectableExtensions::FindNextSelectable(button.get(), {0.2f, -1}), other.get());
  EXPECT_EQ(SelectableExtensions::GetExplicitSelectable(button.get(), {1, 0.5f}), nullptr);
}

}  // namespace
