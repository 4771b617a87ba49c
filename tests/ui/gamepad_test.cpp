// Screens driven by a pad: a virtual pad of SDL's own moves the selection with the cross,
// presses the selected control with A and goes back with B; the pad's button marks show only
// while the pad is the input in use.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/input/gamepad_input.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_styled.h"
#include "ui/binding/toolkit_navigation.h"
#include "ui/screens/screen_controller.h"
#include "ui/ui_test_fixture.h"
#include "ui/virtual_pad.h"
#include "ui/widgets/button_highlighter.h"
#include "ui/widgets/small_widgets.h"

namespace {

class PadScreen : public ScreenController {
  REFLECTED;
};
class PadBelowScreen : public ScreenController {
  REFLECTED;
};
REFLECT(PadScreen, ScreenController);
REFLECT(PadBelowScreen, ScreenController);

class ScreensPadTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    for (const char* s : {"Pad", "PadBelow"}) {
      Write(
          std::string("test/Screen-") + s + ".yaml",
          std::string("components:\n  UiRect: {anchor: stretch}\n  UiPlate: {fill: backdrop}\n  ") +
              s +
              "Screen: {}\nchildren:\n"
              "  - {name: Button-Top, use: ui/kit/button, anchor: top, pos: [0, 300], text: Top}\n"
              "  - {name: Button-Low, use: ui/kit/button, anchor: top, pos: [0, 500], text: "
              "Low}\n");
    }
    pad_ = std::make_unique<ui::testing::VirtualPad>(*input_, runtime_);
  }
  void TearDown() override {
    pad_ = nullptr;
    GamepadInput::ResetForTests();
    UiScreensTest::TearDown();
  }
  void PadFrame() { pad_->Frame(); }
  void Press(SDL_GameControllerButton b) { pad_->Press(b); }
  std::unique_ptr<ui::testing::VirtualPad> pad_;
};

TEST_F(ScreensPadTest, TheCrossMovesAPressesAndBGoesBack) {
  ASSERT_EQ(input_->JoystickNames().size(), 1u);
  PadBelowScreen* below = Ui().Open<PadBelowScreen>();
  ASSERT_TRUE(Until([&] { return below->Shown(); }));
  PadScreen* s = Ui().Open<PadScreen>();
  ASSERT_TRUE(Until([&] { return s->Shown(); }));
  SceneObject* top = s->GameObject()->Find("Button-Top");
  SceneObject* low = s->GameObject()->Find("Button-Low");
  int presses = 0;
  low->GetComponent<UiButton>()->clicked += {s, [&] { ++presses; }};
  Ui().InputModule()->SetSelected(top);
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(Ui().InputModule()->Selected(), low);
  EXPECT_EQ(low->GetComponent<UiStyled>()->State(), "focus");
  Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(presses, 1);
  Press(SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(Until([&] { return below->Shown(); }));
  EXPECT_FALSE(Ui().DoesScreenExist<PadScreen>());
}

TEST_F(ScreensPadTest, PadMarksShowOnlyWhileThePadIsTheInputInUse) {
  PadScreen* s = Ui().Open<PadScreen>();
  ASSERT_TRUE(Until([&] { return s->Shown(); }));
  SceneObject* top = s->GameObject()->Find("Button-Top");
  auto* trigger = s->GameObject()->Find("Button-Low")->AddComponent<ButtonTrigger>().get();
  ButtonHighlighter* frame = Ui().InputModule()->buttonHighlighter.get();
  ASSERT_NE(frame, nullptr);
  SceneObject* help = frame->helpIcon->GameObject();
  auto marksShown = [&] {
    return help->ActiveInHierarchy() && trigger->Icon() && trigger->Icon()->ActiveInHierarchy();
  };

  // Keys choose a control with the pad plugged in but untouched: no pad marks.
  Ui().InputModule()->SetSelected(top);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  PadFrame();
  ASSERT_TRUE(frame->GameObject()->ActiveInHierarchy());
  EXPECT_FALSE(help->ActiveSelf());
  EXPECT_EQ(trigger->Icon(), nullptr);

  // The pad moves the choice: both marks show, with pictures the game has.
  Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  PadFrame();
  ASSERT_TRUE(marksShown());
  EXPECT_EQ(frame->HelpIcon(), "gamepad-A");
  const std::string& picture = trigger->Icon()->GetComponent<UiPicture>()->Picture();
  EXPECT_NE(picture.find("gamepad-A"), std::string::npos) << picture;
  EXPECT_NE(resources_->Pictures().Get(picture, 52).kind, UiPictureEntry::Kind::None) << picture;

  // The mouse takes over, then the pad again, then keys.
  Frame({Mouse(SDL_MOUSEMOTION, {200, 200})});
  Frame({Mouse(SDL_MOUSEMOTION, {210, 200})});
  EXPECT_FALSE(help->ActiveSelf());
  EXPECT_FALSE(trigger->Icon()->ActiveSelf());
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  PadFrame();
  EXPECT_TRUE(marksShown());
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  EXPECT_FALSE(help->ActiveSelf());
  EXPECT_FALSE(trigger->Icon()->ActiveSelf());

  // Unplugged after its last press: the marks go once the pad is found missing.
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  PadFrame();
  EXPECT_TRUE(marksShown());
  pad_->Detach();
  EXPECT_TRUE(Until([&] { return !help->ActiveSelf() && !trigger->Icon()->ActiveSelf(); }));
}

// A tutorial that limits the pad to its targets puts the frame on the first one at once.
TEST_F(ScreensPadTest, ATutorialsTargetsTakeTheFrameAtOnceWithAPad) {
  PadScreen* s = Ui().Open<PadScreen>();
  ASSERT_TRUE(Until([&] { return s->Shown(); }));
  SceneObject* low = s->GameObject()->Find("Button-Low");
  CanvasInputModule* input = Ui().InputModule();
  input->SetRestrictedNavigationTargets({low});
  EXPECT_EQ(input->RestrictedFocused(), low);
  ButtonHighlighter* frame = input->buttonHighlighter.get();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->CurrentItem(), low);
  PadFrame();
  EXPECT_TRUE(frame->GameObject()->ActiveInHierarchy());
  input->ClearRestrictedNavigationTargets();
  EXPECT_FALSE(frame->GameObject()->ActiveSelf());
}

}  // namespace

#include "engine/ui/toolkit/tk_slider.h"
#include "engine/ui/toolkit/tk_widget.h"

namespace {

// The second stick moves the highlighted slider of the horizontal kind by its x, whichever way
// the slider fills; letting go stops it.
TEST_F(ScreensPadTest, TheSecondStickMovesAHorizontalSliderThatFillsAnyWay) {
  PadScreen* s = Ui().Open<PadScreen>();
  ASSERT_TRUE(Until([&] { return s->Shown(); }));
  for (TkSliderDirection d : {TkSliderDirection::left_to_right, TkSliderDirection::right_to_left,
                              TkSliderDirection::bottom_to_top}) {
    auto o = SceneObject::Create("Slider-Volume", s->GameObject());
    auto fill = SceneObject::Create("Fill", o.get());
    auto* fg = fill->AddComponent<TkWidget>().get();
    fg->SetDimensions(200, 20);
    auto* slider = o->AddComponent<TkSlider>().get();
    slider->direction = d;
    slider->foreground = fg;
    auto* item = o->AddComponent<ToolkitNavigationSliderHorizontal>().get();
    item->sendOnPress = false;
    PadFrame();
    slider->SetValue(0.5f);
    item->Highlight(true);
    pad_->SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    PadFrame();
    EXPECT_NE(slider->Value(), 0.5f) << static_cast<int>(d);
    pad_->SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    const float held = slider->Value();
    PadFrame();
    PadFrame();
    EXPECT_EQ(slider->Value(), held) << static_cast<int>(d);
    item->Highlight(false);
    Destroy(o.get());
  }
}

// A slider whose bar fills by its width is moved by the same share of its track wherever it
// stands, and one at 0, whose bar has no width left, still comes up.
TEST_F(ScreensPadTest, TheSecondStickMovesASliderByItsWholeTrackEvenFromZero) {
  PadScreen* s = Ui().Open<PadScreen>();
  ASSERT_TRUE(Until([&] { return s->Shown(); }));
  auto o = SceneObject::Create("Slider-Music", s->GameObject());
  auto fill = SceneObject::Create("Fill", o.get());
  auto* fg = fill->AddComponent<TkWidget>().get();
  fg->SetDimensions(200, 20);
  auto* slider = o->AddComponent<TkSlider>().get();
  slider->foreground = fg;
  auto* item = o->AddComponent<ToolkitNavigationSliderHorizontal>().get();
  item->sendOnPress = false;
  PadFrame();
  item->Highlight(true);
  std::vector<float> steps;
  for (float from : {0.0f, 0.25f, 0.75f}) {
    slider->SetValue(from);
    pad_->SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    PadFrame();
    pad_->SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    PadFrame();
    steps.push_back(slider->Value() - from);
  }
  EXPECT_GT(steps[0], 0) << "a slider at 0 stays there";
  EXPECT_NEAR(steps[1], steps[0], 1e-4f);
  EXPECT_NEAR(steps[2], steps[0], 1e-4f);
  item->Highlight(false);
}

}  // namespace
