// Screens driven by a pad: a virtual pad of SDL's own moves the selection with the cross,
// presses the selected control with A and goes back with B.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_styled.h"
#include "ui/ui_test_fixture.h"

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
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_TRUE(input_->OpenDevices());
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
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Gamepad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    joystick_ = SDL_JoystickOpen(index_);
    PadFrame();
  }
  void TearDown() override {
    if (joystick_) SDL_JoystickClose(joystick_);
    SDL_JoystickDetachVirtual(index_);
    UiScreensTest::TearDown();
  }
  // One frame with whatever the pad layer reports.
  void PadFrame() {
    input_->BeginFrame();
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) input_->HandleEvent(e);
    input_->Update(1 / 60.0f);
    runtime_.Frame();
  }
  void Press(SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(joystick_, b, 1);
    PadFrame();
    SDL_JoystickSetVirtualButton(joystick_, b, 0);
    PadFrame();
  }
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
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

}  // namespace
