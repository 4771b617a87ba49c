#include "core/input/gamepad_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "ui/virtual_pad.h"

namespace {

// Keys stand in for the pad: each axis jumps to 1 while its key is held.
InputBindings Bindings() {
  return InputBindings::Parse(R"(
axes:
  - {name: JoystickRightTrigger, positive: t, sensitivity: 1000, gravity: 1000}
  - {name: UINavigationHorizontal, positive: right, sensitivity: 1000, gravity: 1000}
  - {name: UINavigationVertical, positive: up, sensitivity: 1000, gravity: 1000}
)",
                              "pad.yaml");
}

SDL_Event KeyEvent(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  return e;
}

class GamepadTest : public testing::Test {
 protected:
  GamepadTest() : input(Bindings()) {
    runtime.SetVirtualClock(true, 1700000000000);
    GamepadInput::ResetForTests();
  }
  ~GamepadTest() override { GamepadInput::ResetForTests(); }
  // One frame of 1/60 s with these events.
  void Frame(std::initializer_list<SDL_Event> events = {}) {
    runtime.Frame();
    input.BeginFrame();
    for (const auto& e : events) input.HandleEvent(e);
    input.Update(1.0f / 60);
  }
  Runtime runtime;
  Input input;
};

}  // namespace

TEST(Gamepad, LayoutByJoystickName) {
  using GamepadInput::TypeOfName;
  EXPECT_EQ(TypeOfName("Generic Gamepad", false), GamepadType::Android);
  EXPECT_EQ(TypeOfName("Microsoft X-Box 360 pad", false), GamepadType::Android);
  EXPECT_EQ(TypeOfName("XBOX Wireless Controller", true), GamepadType::Xbox);
  EXPECT_EQ(TypeOfName("gamepad", false), GamepadType::None);  // the word is case-sensitive
  EXPECT_EQ(TypeOfName("Keyboard", false), GamepadType::None);
  EXPECT_EQ(GamepadInput::GetSpriteName(GamepadInput::Button::A), "gamepad-A");
}

TEST_F(GamepadTest, TriggerGoesDownOnceAndNotAfterAGap) {
  auto& trigger = GamepadInput::GetRightTrigger();
  Frame();
  EXPECT_FALSE(trigger.GetDown());
  EXPECT_FALSE(trigger.GetUp());
  Frame({KeyEvent(SDL_SCANCODE_T, true)});
  EXPECT_TRUE(trigger.GetDown());
  EXPECT_FALSE(trigger.GetDown());  // a second poll in the same frame
  EXPECT_FALSE(trigger.GetUp());
  Frame();
  EXPECT_FALSE(trigger.GetDown());
  EXPECT_FALSE(trigger.GetUp());
  Frame({KeyEvent(SDL_SCANCODE_T, false)});
  EXPECT_FALSE(trigger.GetDown());
  EXPECT_TRUE(trigger.GetUp());

  Frame();
  EXPECT_FALSE(trigger.GetDown());
  Frame();
  Frame();
  Frame({KeyEvent(SDL_SCANCODE_T, true)});
  EXPECT_FALSE(trigger.GetDown());  // polled after a gap of frames
}

TEST_F(GamepadTest, HeldNavigationRepeatsAfterHalfASecondThenQuickly) {
  Frame({KeyEvent(SDL_SCANCODE_RIGHT, true)});
  std::vector<int> fired;
  for (int frame = 0; frame < 60; ++frame) {
    if (GamepadInput::UINavigation().x > 0.5f) fired.push_back(frame);
    Frame();
  }
  // At once, then from 0.5 s every 0.08 s (frames of 1/60 s).
  ASSERT_GE(fired.size(), 3u);
  EXPECT_EQ(fired[0], 0);
  EXPECT_EQ(fired[1], 30);
  EXPECT_EQ(fired[2] - fired[1], 5);
  Frame({KeyEvent(SDL_SCANCODE_RIGHT, false)});
  EXPECT_EQ(GamepadInput::UINavigation(), glm::vec2(0));
}

// The pad's presence follows the pads plugged in: one unplugged is gone on the next frame, not
// only at the next periodic look, and a fresh input without pads has none.
TEST_F(GamepadTest, APadUnpluggedIsNoLongerPresentOnTheNextFrame) {
  input.OpenDevices();
  EXPECT_FALSE(GamepadInput::IsPresent());
  ui::testing::VirtualPad pad(input, runtime);
  EXPECT_TRUE(GamepadInput::IsPresent()) << "the pad plugged in is not seen";
  {
    // Another input (the game's after a restart of its screens) knows no pad yet.
    Input other(Bindings());
    EXPECT_FALSE(GamepadInput::IsPresent()) << "an input without pads has one";
  }
  EXPECT_TRUE(GamepadInput::IsPresent());
  pad.Detach();
  EXPECT_FALSE(GamepadInput::IsPresent()) << "the pad unplugged is still present";
  EXPECT_EQ(GamepadInput::Type(), GamepadType::None);
}
