/*
 * Drives the input layer with hand-made SDL events and checks what a frame then reads: keys,
 * mouse, touches, text, named axes and pads. Events go in between BeginFrame and Update, and state
 * is read afterwards. Edges such as GetKeyDown belong to a single frame, so the number and order
 * of Frame calls matter. The key and pad axes are worked out from the rates and dead zones of a
 * small binding text. Pad tests take a longer way: they change virtual joysticks through SDL and
 * pump its event queue into the same Input.
 */
#include "engine/input/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The expected axis values below are worked out from these settings, so a changed rate or dead
// zone changes them too. On Steer the left key is the positive side. StickY names no dead zone and
// so gets the default one, while Trigger turns it off with 0.
InputBindings TestBindings() {
  return InputBindings::Parse(R"(
pad buttons: {a: 0, b: 1, x: 2, left shoulder: 4}
axes:
  - {name: Steer, positive: left, negative: right, sensitivity: 5, gravity: 5, snap: true}
  - {name: Slow, positive: up, sensitivity: 2, gravity: 4}
  - {name: Stick, pad: left x, dead: 0.2, positive: d, negative: a}
  - {name: StickY, pad: left y}
  - {name: Trigger, pad: right trigger, dead: 0}
  - {name: Wheel, mouse: wheel, scale: 0.5}
  - {name: Flipped, positive: w, invert: true}
)",
                              "test.yaml");
}

// Only the scancode says which key it is; the key symbol stays 0.
SDL_Event KeyEvent(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

// SDL gives finger positions as fractions of the window, measured from the upper left corner. The
// device id is the same for all, so fingerId alone tells fingers apart.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class InputTest : public testing::Test {
 protected:
  // Touch positions depend on this size: a finger at (0.25, 0.5) lands at (200, 300).
  InputTest() : input(TestBindings()) { input.SetScreenSize(800, 600); }

  // One frame: the events, then the axes advance by dt.
  void Frame(std::initializer_list<SDL_Event> events, float dt = 0.1f) {
    // Comes first, so that what the events set is still there to be read after Update.
    input.BeginFrame();
    for (const auto& e : events) input.HandleEvent(e);
    input.Update(dt);
  }

  Input input;
};

TEST(InputBindingsTest, ShippedFileHasEveryNamedAxis) {
  // Read from the source tree, so the test checks the real file and not a copy beside the binary.
  auto bindings =
      InputBindings::Load(std::string(STREVO_SOURCE_DIR) + "/assets/input/bindings.yaml");
  // EXPECT carries on after a failure, so one run lists all the names that are missing.
  for (const char* name : {"JoystickLeftTrigger",
                           "JoystickRightTrigger",
                           "JoystickLeftTriggerXBox",
                           "JoystickRightTriggerXBox",
                           "UINavigationHorizontal",
                           "UINavigationVertical",
                           "UINavigationHorizontalXBox",
                           "UINavigationVerticalXBox",
                           "UINavigation2Horizontal",
                           "UINavigation2Vertical",
                           "UINavigation2HorizontalXBox",
                           "UINavigation2VerticalXBox",
                           "DragHorizontal2",
                           "DragVertical2",
                           "DragHorizontal2Xbox",
                           "DragVertical2Xbox",
                           "RotationAzimuth",
                           "RotationPolar",
                           "RotationAzimuthXBox",
                           "RotationPolarXBox",
                           "DragHorizontal",
                           "DragVertical",
                           "JoystickSteer",
                           "Zoom",
                           "KeyboardSteer",
                           "KeyboardGas",
                           "KeyboardBrake",
                           "KeyboardHandbrake"})
    EXPECT_NE(bindings.Find(name), nullptr) << name;
  // Every axis a pad moves also answers to some key, except the pad's own race controls.
  for (const auto& axis : bindings.axes) {
    // The name decides: an axis starting with "Joystick" may do without keys. Any other axis with
    // a pad axis needs a key for both directions, since one empty side is enough to fail.
    bool padOnly = axis.name.starts_with("Joystick");
    if (axis.padAxis != PadAxis::None && !padOnly)
      EXPECT_FALSE(axis.positive.empty() || axis.negative.empty()) << axis.name;
  }
  // The table is indexed by pad button and holds the joystick button number that it reports as.
  EXPECT_EQ(bindings.padButtons[size_t(PadButton::A)], 0);
  EXPECT_EQ(bindings.padButtons[size_t(PadButton::LeftStick)], 6);
}

TEST(InputBindingsTest, ErrorsNameFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"axes:\n  - {name: A, positive: nokey}\n", "bad.yaml:2: unknown key \"nokey\""},
      {"axes:\n  - {name: A}\n  - {name: A}\n", "bad.yaml:3: the axis \"A\" is defined twice"},
      {"axes:\n  - {name: A, pad: left z}\n", "bad.yaml:2: unknown pad axis \"left z\""},
      {"axes:\n  - {name: A, gravity: fast}\n", "bad.yaml:2: a number is expected"},
      {"axes:\n  - {name: A, colour: red}\n", "bad.yaml:2: unknown axis setting \"colour\""},
      {"axes:\n  - {positive: a}\n", "bad.yaml:2: an axis needs a name"},
      {"pad buttons: {a: 20}\n", "bad.yaml:1: a joystick button number is 0 to 19"},
      {"pad buttons: {z: 1}\n", "bad.yaml:1: unknown pad button \"z\""},
      {"extra: 1\n", "bad.yaml:1: unknown section \"extra\""},
      {"axes: [\n", "bad.yaml:"},
  };
  for (const auto& c : cases) {
    try {
      InputBindings::Parse(c.text, "bad.yaml");
      // Reached only when Parse returns without throwing.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const InputBindingsError& error) {
      // Only the start has to match, so a message may go on with more detail.
      EXPECT_TRUE(std::string(error.what()).starts_with(c.message)) << error.what();
    }
  }
}

TEST(KeysTest, NamesRoundTrip) {
  for (int code = 1; code < int(Key::Count); ++code) {
    auto name = KeyName(Key(code));
    // Codes that belong to no key have no name to look up.
    if (name.empty()) continue;
    EXPECT_EQ(KeyFromName(name), Key(code)) << name;
  }
  EXPECT_EQ(KeyFromName("joystick button 7"), JoystickButton(7));
  EXPECT_EQ(int(JoystickButton(4)), 334);
  // The numbers end at 19, the same limit the bindings file has for its pad buttons.
  EXPECT_EQ(KeyFromName("joystick button 20"), Key::None);
  // Anything left over after the number spoils the name.
  EXPECT_EQ(KeyFromName("joystick button 1x"), Key::None);
  // Names are matched by case: the bindings above write this key as "left".
  EXPECT_EQ(KeyFromName("Left"), Key::None);
}

TEST_F(InputTest, KeyEdgesLastOneFrame) {
  Frame({KeyEvent(SDL_SCANCODE_RETURN, true)});
  EXPECT_TRUE(input.GetKeyDown(Key::Return));
  EXPECT_TRUE(input.GetKey(Key::Return));
  EXPECT_TRUE(input.AnyKeyDown());
  // The repeat flag is what tells this from a new press, since the event is a key down like the
  // first.
  Frame({KeyEvent(SDL_SCANCODE_RETURN, true, true)});  // auto-repeat is no new press
  EXPECT_FALSE(input.GetKeyDown(Key::Return));
  EXPECT_TRUE(input.GetKey(Key::Return));
  Frame({KeyEvent(SDL_SCANCODE_RETURN, false)});
  EXPECT_TRUE(input.GetKeyUp(Key::Return));
  EXPECT_FALSE(input.GetKey(Key::Return));
  Frame({});
  EXPECT_FALSE(input.GetKeyUp(Key::Return));
  // Down and up within one frame still reports both edges.
  Frame({KeyEvent(SDL_SCANCODE_ESCAPE, true), KeyEvent(SDL_SCANCODE_ESCAPE, false)});
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
  EXPECT_TRUE(input.GetKeyUp(Key::Escape));
  EXPECT_FALSE(input.GetKey(Key::Escape));
}

// At 15 frames a second two presses of one key 40 ms apart often fall into one frame: each
// is a press of its own, the second one a frame later.
TEST_F(InputTest, EveryPressOfAKeyCountsWhenFramesComeSlowerThanPresses) {
  // The second press of Right cannot share a frame with the first, so it waits, and so does
  // everything after it, to keep the order of typing.
  Frame({KeyEvent(SDL_SCANCODE_RIGHT, true), KeyEvent(SDL_SCANCODE_RIGHT, false),
         KeyEvent(SDL_SCANCODE_RIGHT, true), KeyEvent(SDL_SCANCODE_RIGHT, false),
         KeyEvent(SDL_SCANCODE_RETURN, true)});
  EXPECT_TRUE(input.GetKeyDown(Key::RightArrow));
  EXPECT_TRUE(input.GetKeyUp(Key::RightArrow));
  EXPECT_FALSE(input.GetKey(Key::RightArrow));
  // Return came after the second press and keeps its place behind it.
  EXPECT_FALSE(input.GetKeyDown(Key::Return));
  // No new events: whatever shows up in this frame was waiting from the last one.
  Frame({});
  EXPECT_TRUE(input.GetKeyDown(Key::RightArrow));
  EXPECT_TRUE(input.GetKeyUp(Key::RightArrow));
  EXPECT_TRUE(input.GetKeyDown(Key::Return));
  // Its release has not arrived yet, so Return stays held after its edge.
  EXPECT_TRUE(input.GetKey(Key::Return));
  Frame({KeyEvent(SDL_SCANCODE_RETURN, false)});
  EXPECT_FALSE(input.GetKeyDown(Key::RightArrow));
  EXPECT_TRUE(input.GetKeyUp(Key::Return));
  // Mouse clicks are held back the same way; losing focus drops what waits.
  SDL_Event press{}, release{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  // Copied so that both events carry the same button.
  release = press;
  release.type = SDL_MOUSEBUTTONUP;
  Frame({press, release, press, release});
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  Frame({});
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  // The last press waits for the next frame. ReleaseAll has to drop it as well as let go of the
  // button, or the empty frame would report a click after focus was lost.
  Frame({press, release, press});
  input.ReleaseAll();
  Frame({});
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(InputTest, KeyAxesRampSnapAndReturn) {
  Frame({KeyEvent(SDL_SCANCODE_LEFT, true)});  // sensitivity 5, dt 0.1
  // The ramp moves by 5 * 0.1 = 0.5 a frame, while the raw value jumps straight to the full 1.
  EXPECT_FLOAT_EQ(input.GetAxis("Steer"), 0.5f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Steer"), 1.f);
  Frame({});
  Frame({});
  EXPECT_FLOAT_EQ(input.GetAxis("Steer"), 1.f);  // clamped at full
  // Reversing snaps through 0 first.
  Frame({KeyEvent(SDL_SCANCODE_LEFT, false), KeyEvent(SDL_SCANCODE_RIGHT, true)});
  // From 1 the value drops to 0 and then takes one step of 0.5 to the right. Without the snap it
  // would still be at 1 - 0.5 = 0.5.
  EXPECT_FLOAT_EQ(input.GetAxis("Steer"), -0.5f);
  // Both held cancel out; released, gravity brings it back and lands on 0 exactly.
  Frame({KeyEvent(SDL_SCANCODE_LEFT, true)});
  // Right is still held from the frame before, so the two sides add up to 0.
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Steer"), 0.f);
  // A gravity step of 5 * 0.3 = 1.5 is longer than the way back, and must stop at 0 instead of
  // swinging to the other side.
  Frame({KeyEvent(SDL_SCANCODE_LEFT, false), KeyEvent(SDL_SCANCODE_RIGHT, false)}, 0.3f);
  EXPECT_FLOAT_EQ(input.GetAxis("Steer"), 0.f);
  // Different rates up and down, and inversion.
  Frame({KeyEvent(SDL_SCANCODE_UP, true), KeyEvent(SDL_SCANCODE_W, true)}, 0.25f);
  // Rising uses sensitivity: 2 * 0.25 = 0.5. Falling uses gravity: 0.5 - 4 * 0.1 = 0.1, checked
  // below.
  EXPECT_FLOAT_EQ(input.GetAxis("Slow"), 0.5f);
  EXPECT_FLOAT_EQ(input.GetAxis("Flipped"), -1.f);
  Frame({KeyEvent(SDL_SCANCODE_UP, false)}, 0.1f);
  EXPECT_NEAR(input.GetAxis("Slow"), 0.1f, 1e-6);
  // An unknown name reads as 0 and does not throw.
  EXPECT_FLOAT_EQ(input.GetAxis("NoSuchAxis"), 0.f);
}

TEST_F(InputTest, MouseIsFlippedToLowerLeftOriginAndScaled) {
  // The third argument is the number of pixels to one unit of SDL's mouse coordinates.
  input.SetScreenSize(1600, 1200, 2);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 50;
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_RIGHT;
  press.button.x = 110;
  press.button.y = 50;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 3;
  Frame({move, press, wheel});
  // The press comes after the move and carries its own position, which wins: x = 110 * 2 = 220, y
  // = 1200 - 50 * 2 = 1100.
  EXPECT_EQ(input.MousePosition(), glm::vec2(220, 1100));
  // The left button is 0 and the right one 1, unlike SDL's own numbers, where they are 1 and 3.
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_FLOAT_EQ(input.GetAxis("Wheel"), 1.5f);
  // Mouse events that SDL makes up from touches are not a mouse.
  SDL_Event synthetic = move;
  synthetic.motion.which = SDL_TOUCH_MOUSEID;
  // Were this event taken for a mouse, x would read 800.
  synthetic.motion.x = 400;
  Frame({synthetic});
  EXPECT_EQ(input.MousePosition(), glm::vec2(220, 1100));
  // Scrolling counts only in the frame it came in.
  EXPECT_FLOAT_EQ(input.GetAxis("Wheel"), 0.f);
}

TEST_F(InputTest, TouchPhasesAndFingerIds) {
  Frame({Finger(SDL_FINGERDOWN, 70, 0.25f, 0.5f), Finger(SDL_FINGERDOWN, 71, 0.5f, 0.5f)});
  ASSERT_EQ(input.TouchCount(), 2);
  // Fingers get small ids from 0 in place of SDL's 70 and 71.
  EXPECT_EQ(input.Touches()[0].fingerId, 0);
  EXPECT_EQ(input.Touches()[1].fingerId, 1);
  EXPECT_EQ(input.Touches()[0].position, glm::vec2(200, 300));
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);

  Frame({Finger(SDL_FINGERMOTION, 70, 0.25f, 0.25f)});
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
  // SDL's y fell by a quarter of the height, 0.25 * 600 = 150, and with the origin at the bottom
  // that is a move up.
  EXPECT_EQ(input.Touches()[0].deltaPosition, glm::vec2(0, 150));  // moving up the screen
  EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Stationary);

  Frame({Finger(SDL_FINGERUP, 70, 0.25f, 0.25f)});
  // A lifted finger stays in the list for this one frame, so that its end can be seen, and is gone
  // in the next.
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
  Frame({});
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].fingerId, 1);
  // The freed id goes to the next finger.
  Frame({Finger(SDL_FINGERDOWN, 72, 0.1f, 0.1f)});
  // The list keeps the order of arrival, so the new finger stands second although its id is the
  // lower one.
  EXPECT_EQ(input.Touches()[1].fingerId, 0);

  // A tap inside one frame is seen as Began, then Ended in the next frame.
  Frame({Finger(SDL_FINGERDOWN, 73, 0.9f, 0.9f), Finger(SDL_FINGERUP, 73, 0.9f, 0.9f)});
  EXPECT_EQ(input.Touches().back().phase, TouchPhase::Began);
  Frame({});
  // The lift is held over, because a touch has only one phase per frame. It is removed a frame
  // after that, leaving fingers 71 and 72.
  EXPECT_EQ(input.Touches().back().phase, TouchPhase::Ended);
  Frame({});
  EXPECT_EQ(input.TouchCount(), 2);

  input.SetMultiTouchEnabled(false);
  // Takes effect at once, without waiting for a new frame, although two fingers are still down.
  EXPECT_EQ(input.TouchCount(), 1);
}

TEST_F(InputTest, FocusLossReleasesEverything) {
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Frame({KeyEvent(SDL_SCANCODE_LEFT, true), Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
  // The finger moves before focus goes, and Canceled has to win over Moved.
  Frame({Finger(SDL_FINGERMOTION, 5, 0.6f, 0.5f), focus});
  EXPECT_FALSE(input.GetKey(Key::LeftArrow));
  // The release is reported as an edge, so code waiting for the key to come up is not left
  // hanging.
  EXPECT_TRUE(input.GetKeyUp(Key::LeftArrow));
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Canceled);
  Frame({});
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Steer"), 0.f);
}

TEST_F(InputTest, TextEntryCollectsTheFrame) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // SDL's text field is a fixed array, so the copy is bounded by its size.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "ø1");
  Frame({text, KeyEvent(SDL_SCANCODE_BACKSPACE, true), KeyEvent(SDL_SCANCODE_RETURN, true)});
  // Backspace and Return join the typed text as characters, in the order of their events.
  EXPECT_EQ(input.InputString(), "ø1\b\n");
  Frame({});
  EXPECT_EQ(input.InputString(), "");
}

TEST_F(InputTest, KeyboardTypesIntoAnOpenEntry) {
  auto entry = input.OpenScreenKeyboard("12", ScreenKeyboardKind::NumberPad);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "3é");
  // The entry goes from "12" to "123é" and back to "123". The é is two bytes in UTF-8, so removing
  // a single byte would leave half a character.
  Frame({text, KeyEvent(SDL_SCANCODE_BACKSPACE, true)});  // the é goes again, whole
  EXPECT_EQ(entry->text, "123");
  EXPECT_TRUE(entry->Visible());
  Frame({KeyEvent(SDL_SCANCODE_RETURN, true)});
  EXPECT_TRUE(entry->Done());
  Frame({text});
  EXPECT_EQ(entry->text, "123");  // an ended entry takes no more text

  auto first = input.OpenScreenKeyboard("");
  // Only one entry can be typed into, so opening the second takes the keyboard from the first.
  auto second = input.OpenScreenKeyboard("");
  EXPECT_EQ(first->status, ScreenKeyboardStatus::LostFocus);
  Frame({KeyEvent(SDL_SCANCODE_ESCAPE, true)});
  EXPECT_EQ(second->status, ScreenKeyboardStatus::Canceled);
}

// Pads are virtual joysticks of SDL's own, so the whole path from the pad layer is exercised.
class PadTest : public InputTest {
 protected:
  void SetUp() override {
    // The test has no window, and without this hint SDL drops joystick events while no window of
    // the program has focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_TRUE(input.OpenDevices());
    // Throws away what opening the devices queued, so that a real pad on the machine does not take
    // the first slot.
    Drain();
  }
  void TearDown() override {
    // The handle is closed before its device is detached. It is null when the test has already
    // unplugged the pad itself.
    if (joystick) SDL_JoystickClose(joystick);
    for (int index : attached) SDL_JoystickDetachVirtual(index);
    Drain();
  }

  // Plugs in a virtual pad and opens it, since SDL sets virtual buttons and axes through an open
  // handle. Only the latest handle is kept, so close the one before when attaching another.
  int Attach(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    attached.push_back(index);
    joystick = SDL_JoystickOpen(index);
    return index;
  }

  // Pumps SDL and hands every pad event to the input, as the window does.
  void Pump(float dt = 0.1f) {
    input.BeginFrame();
    // Values set on a virtual joystick turn into events only when SDL updates its joysticks, so
    // this comes before the polling.
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) input.HandleEvent(e);
    input.Update(dt);
  }
  void Drain() {
    SDL_Event e;
    SDL_PumpEvents();
    while (SDL_PollEvent(&e)) {
    }
  }

  std::vector<int> attached;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(PadTest, HotPluggedPadDrivesButtonsAndAxes) {
  Attach("Test Gamepad");
  // The pad was attached after OpenDevices, so it is the event pumped here that makes Input pick
  // it up.
  Pump();
  ASSERT_EQ(input.JoystickNames().size(), 1u);
  EXPECT_EQ(input.JoystickNames()[0], "Test Gamepad");

  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32767);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -16384);
  // A virtual trigger's full range is -32768..32767; its middle is half pressed.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  Pump();
  EXPECT_TRUE(input.GetKeyDown(JoystickButton(0)));
  EXPECT_FLOAT_EQ(input.GetAxis("Stick"), -1.f);
  // Half way up is 0.5. The default dead zone of 0.19 is cut off and the rest stretched to reach
  // 1, giving about 0.38.
  EXPECT_NEAR(input.GetAxis("StickY"), (0.5f - 0.19f) / 0.81f, 1e-3);  // up is positive
  EXPECT_NEAR(input.GetAxis("Trigger"), 0.5f, 1e-3);

  // Inside the dead zone reads 0; the keyboard still drives the same axis.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 6000);
  Pump();
  EXPECT_FLOAT_EQ(input.GetAxis("Stick"), 0.f);
  // Sent without BeginFrame, so this continues the current frame, with the stick still off centre.
  input.HandleEvent(KeyEvent(SDL_SCANCODE_D, true));
  input.Update(0.1f);
  EXPECT_FLOAT_EQ(input.GetAxis("Stick"), 1.f);

  // Unplugging lets go of its buttons and frees its slot for the next pad.
  SDL_JoystickClose(joystick);
  // Cleared here, and the index taken off the list below, so that TearDown does not close or
  // detach the same pad twice.
  joystick = nullptr;
  SDL_JoystickDetachVirtual(attached.back());
  attached.pop_back();
  Pump();
  EXPECT_TRUE(input.GetKeyUp(JoystickButton(0)));
  // The slot stays in the list under an empty name, so the list keeps its length until another pad
  // moves in.
  EXPECT_EQ(input.JoystickNames()[0], "");
  // The trigger was last seen half pressed, and that value must not outlive the pad.
  EXPECT_FLOAT_EQ(input.PadAxisValue(PadAxis::RightTrigger), 0.f);
  Attach("Second Gamepad");
  Pump();
  // Still one name: the second pad took over the empty slot instead of adding a new one.
  ASSERT_EQ(input.JoystickNames().size(), 1u);
  EXPECT_EQ(input.JoystickNames()[0], "Second Gamepad");
}

}  // namespace
