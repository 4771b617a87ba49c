/*
 * Turns SDL events into per-frame input: keys held, pressed and released, typed text, pointer,
 * touches, pads, sensors and named axes. A frame starts with BeginFrame, which clears what lasts
 * one frame and replays events held back earlier; HandleEvent then takes the new events, and
 * Update feeds the screen keyboard and smooths the axes. Mouse and pad buttons become Key values,
 * so they share the key state and its count of holders. Events that would blur together within one
 * frame go to a backlog, which keeps their order. Positions are in pixels with y pointing up.
 */
#include "engine/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/runtime/log_sink.h"

namespace {

// Bounds the button numbers callers may pass; Mouse0 and the two keys after it must stay next to
// each other in Key.
constexpr int kMouseButtons = 3;
constexpr float kStandardGravity = 9.80665f;

// Works from scancodes, which name the place of a key and not the letter the player's layout puts
// there. Keys without a match give Key::None, which callers drop.
Key ScancodeKey(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_RETURN:
      return Key::Return;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_MINUS:
      return Key::Minus;
    case SDL_SCANCODE_EQUALS:
      return Key::Equals;
    case SDL_SCANCODE_LEFTBRACKET:
      return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
      return Key::RightBracket;
    case SDL_SCANCODE_BACKSLASH:
      return Key::Backslash;
    case SDL_SCANCODE_SEMICOLON:
      return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
      return Key::Quote;
    case SDL_SCANCODE_GRAVE:
      return Key::BackQuote;
    case SDL_SCANCODE_COMMA:
      return Key::Comma;
    case SDL_SCANCODE_PERIOD:
      return Key::Period;
    case SDL_SCANCODE_SLASH:
      return Key::Slash;
    case SDL_SCANCODE_CAPSLOCK:
      return Key::CapsLock;
    case SDL_SCANCODE_PRINTSCREEN:
      return Key::Print;
    case SDL_SCANCODE_SCROLLLOCK:
      return Key::ScrollLock;
    case SDL_SCANCODE_PAUSE:
      return Key::Pause;
    case SDL_SCANCODE_INSERT:
      return Key::Insert;
    case SDL_SCANCODE_HOME:
      return Key::Home;
    case SDL_SCANCODE_PAGEUP:
      return Key::PageUp;
    case SDL_SCANCODE_DELETE:
      return Key::Delete;
    case SDL_SCANCODE_END:
      return Key::End;
    case SDL_SCANCODE_PAGEDOWN:
      return Key::PageDown;
    case SDL_SCANCODE_RIGHT:
      return Key::RightArrow;
    case SDL_SCANCODE_LEFT:
      return Key::LeftArrow;
    case SDL_SCANCODE_DOWN:
      return Key::DownArrow;
    case SDL_SCANCODE_UP:
      return Key::UpArrow;
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return Key::NumLock;
    case SDL_SCANCODE_KP_DIVIDE:
      return Key::KeypadDivide;
    case SDL_SCANCODE_KP_MULTIPLY:
      return Key::KeypadMultiply;
    case SDL_SCANCODE_KP_MINUS:
      return Key::KeypadMinus;
    case SDL_SCANCODE_KP_PLUS:
      return Key::KeypadPlus;
    case SDL_SCANCODE_KP_ENTER:
      return Key::KeypadEnter;
    case SDL_SCANCODE_KP_PERIOD:
      return Key::KeypadPeriod;
    // Two scancodes share one Key; with both down, the key is released only when the second is let
    // go, because Press counts holders.
    case SDL_SCANCODE_MENU:
    case SDL_SCANCODE_APPLICATION:
      return Key::Menu;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_LGUI:
      return Key::LeftCommand;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    case SDL_SCANCODE_RGUI:
      return Key::RightCommand;
    case SDL_SCANCODE_AC_BACK:
      return Key::AppBack;
    default:
      break;
  }
  // The letters are mapped by distance, so C becomes A + 2. Key has to list its letters in a row,
  // as SDL does.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return Key(int(Key::A) + (code - SDL_SCANCODE_A));
  // SDL numbers the digits 1 to 9 and then 0, so 0 comes out as Alpha1 + 9; Key has to keep that
  // order too. The keypad digits below work the same way.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0)
    return Key(int(Key::Alpha1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return Key(int(Key::F1) + (code - SDL_SCANCODE_F1));
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_0)
    return Key(int(Key::Keypad1) + (code - SDL_SCANCODE_KP_1));
  return Key::None;
}

// Count stands for a button with no match, and OnPadButton tests for it before using the result as
// an index.
PadButton FromControllerButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DpadRight;
    default:
      return PadButton::Count;
  }
}

PadAxis FromControllerAxis(int axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return PadAxis::RightTrigger;
    default:
      return PadAxis::None;
  }
}

// Moves by at most step and stops at the target: from 0.9 toward 1 by 0.3 gives 1, not 1.2. The
// step must not be negative.
float MoveToward(float value, float target, float step) {
  if (value < target) return std::min(value + step, target);
  return std::max(value - step, target);
}

}  // namespace

// One open pad. It owns the controller handle and closes it when destroyed, so it is kept behind a
// unique_ptr and never copied.
struct Input::Pad {
  SDL_GameController* controller = nullptr;
  // SDL's number for this connection. Button, axis and removal events carry it, while an added
  // event carries a device index.
  int instanceId = -1;
  // Index into joystickNames_, fixed for as long as the pad is connected.
  int slot = 0;
  // Indexed by the button numbers of the bindings, not by SDL's own.
  std::bitset<kJoystickButtons> buttons;
  float axes[7] = {};  // by PadAxis

  ~Pad() {
    if (controller) SDL_GameControllerClose(controller);
  }
};

// The opened motion sensors; either may stay null when the device has none of that type.
struct Input::Sensors {
  SDL_Sensor* accelerometer = nullptr;
  SDL_Sensor* gyroscope = nullptr;

  ~Sensors() {
    if (accelerometer) SDL_SensorClose(accelerometer);
    if (gyroscope) SDL_SensorClose(gyroscope);
  }
};

namespace {
Input* g_input = nullptr;
}

// smoothed_ is sized from the bindings after they have been moved in, so bindings_ must be
// declared before it in the class. The new object becomes the current one and remembers the one it
// replaces.
Input::Input(InputBindings bindings)
    : bindings_(std::move(bindings)),
      smoothed_(bindings_.axes.size(), 0.f),
      keyHolders_(size_t(Key::Count), 0),
      previous_(g_input) {
  g_input = this;
}

Input::~Input() {
  pads_.clear();  // closed before their layer stops
  sensors_.reset();
  // SDL counts the starts of a subsystem, so it is stopped only when OpenDevices started it here.
  if (devicesOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  // Hands back to the earlier input only while this one is still current, so that a newer one is
  // not pushed aside.
  if (g_input == this) g_input = previous_;
}

// May be called again: once open it returns true at once, and after a failure it tries anew.
// Keyboard, mouse and touch events are handled whether or not it succeeds.
bool Input::OpenDevices() {
  if (devicesOpen_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
    LogSink::Write(LogLevel::Warning,
                   std::string("Input.OpenDevices: pads are not available: ") + SDL_GetError());
    return false;
  }
  devicesOpen_ = true;
  return true;
}

Input* Input::Current() {
  return g_input;
}

// Touch positions are scaled by the size, and the flip of y needs the height, so both are kept at
// 1 or more; a scale of 0 or less counts as 1.
void Input::SetScreenSize(int width, int height, float pixelsPerPoint) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
}

// Must run once per frame before that frame's events, since it wipes the presses, releases, deltas
// and text of the last one. Held keys and the pointer position carry over.
void Input::BeginFrame() {
  down_.reset();
  up_.reset();
  mouseDelta_ = glm::vec2(0);
  scrollDelta_ = glm::vec2(0);
  inputString_.clear();
  // Lifted fingers were reported once; the rest stand still until they move.
  std::erase_if(touches_, [](const TrackedTouch& t) {
    return !t.endPending &&
           (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled);
  });
  for (auto& tracked : touches_) {
    tracked.touch.deltaPosition = glm::vec2(0);
    // A tap that began and ended within one frame is spread out: Began in the first frame, its end
    // phase in the second, gone in the third.
    if (tracked.endPending) {
      tracked.touch.phase = tracked.endPhase;
      tracked.endPending = false;
    } else {
      tracked.touch.phase = TouchPhase::Stationary;
    }
  }
  RefreshVisibleTouches();
  // What an earlier frame held back comes first, in its order; it may hold back again.
  std::vector<SDL_Event> backlog;
  // Emptied before the replay, because HandleEvent holds back everything while the backlog has
  // entries. What it holds back now lands in the fresh list, not in the one being walked.
  backlog.swap(backlog_);
  for (const SDL_Event& e : backlog) HandleEvent(e);
}

// True for a press whose key already went down or up this frame. Releases never count: in down,
// up, down, only the second down is caught. Key repeats and mouse events made up from touches are
// left out, as HandleEvent does not press keys for them.
bool Input::PressesAgain(const SDL_Event& event) const {
  Key key = Key::None;
  if (event.type == SDL_KEYDOWN && !event.key.repeat) {
    key = ScancodeKey(event.key.keysym.scancode);
  } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.which != SDL_TOUCH_MOUSEID) {
    const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                       : event.button.button == SDL_BUTTON_RIGHT  ? 1
                       : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                  : -1;
    if (button >= 0) key = Key(int(Key::Mouse0) + button);
  }
  if (key == Key::None) return false;
  const size_t i = size_t(key);
  return down_[i] || up_[i];
}

// Counts the sources holding a key, such as two pads with the same button number. The first press
// marks it down; the second pad only raises the count to 2, and the release is reported when the
// count is back at 0.
void Input::Press(Key key) {
  size_t i = size_t(key);
  if (keyHolders_[i]++ == 0) {
    held_[i] = true;
    down_[i] = true;
  }
}

void Input::Release(Key key) {
  size_t i = size_t(key);
  // A release without a counted press is dropped, for example one that arrives after ReleaseAll
  // has already let the key go. Without this the unsigned or signed count would leave its range of
  // valid holders.
  if (keyHolders_[i] == 0) return;
  if (--keyHolders_[i] == 0) {
    held_[i] = false;
    up_[i] = true;
  }
}

// Lets go of everything when the window loses focus, since releases made while another window has
// the keys may not arrive here. Keys report a normal release, while touches end as Canceled.
void Input::ReleaseAll() {
  backlog_.clear();  // presses held back for the next frame go with the rest
  for (size_t i = 0; i < keyHolders_.size(); ++i) {
    if (keyHolders_[i] > 0) {
      keyHolders_[i] = 0;
      held_[i] = false;
      up_[i] = true;
    }
  }
  for (auto& pad : pads_) {
    // With the buttons cleared here, a late button-up finds no change in OnPadButton and is
    // ignored.
    pad->buttons.reset();
    std::fill(std::begin(pad->axes), std::end(pad->axes), 0.f);
  }
  for (auto& tracked : touches_) {
    // A touch that began this frame must still be seen as Began, so its cancel waits for the next
    // BeginFrame.
    if (tracked.touch.phase == TouchPhase::Began) {
      tracked.endPending = true;
      tracked.endPhase = TouchPhase::Canceled;
    } else if (tracked.touch.phase != TouchPhase::Ended) {
      tracked.touch.phase = TouchPhase::Canceled;
    }
  }
  RefreshVisibleTouches();
}

// SDL gives window points from the top left. With 2 pixels per point and a height of 1080, point
// (100, 40) becomes pixel (200, 1000).
glm::vec2 Input::FromWindowPoint(float x, float y) const {
  return {x * pixelsPerPoint_, float(height_) - y * pixelsPerPoint_};
}

namespace {

// The code a key held or pressed adds to the typed text; 0 for a key that types nothing itself.
char EditingCode(Key key) {
  switch (key) {
    case Key::Backspace:
      return TypedKey::kErase;
    case Key::Delete:
      return TypedKey::kDelete;
    case Key::LeftArrow:
      return TypedKey::kLeft;
    case Key::RightArrow:
      return TypedKey::kRight;
    case Key::Home:
      return TypedKey::kHome;
    case Key::End:
      return TypedKey::kEnd;
    default:
      return 0;
  }
}

// A press that may take the keys to another control: a mouse button, Tab, Up or Down.
bool MovesFocus(const SDL_Event& event) {
  if (event.type == SDL_MOUSEBUTTONDOWN) return event.button.which != SDL_TOUCH_MOUSEID;
  if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
  const SDL_Scancode code = event.key.keysym.scancode;
  return code == SDL_SCANCODE_TAB || code == SDL_SCANCODE_UP || code == SDL_SCANCODE_DOWN;
}

// A caret key: it changes no text, so it may share a frame with a move to another control.
bool MovesCaret(char code) {
  return code == TypedKey::kLeft || code == TypedKey::kRight || code == TypedKey::kHome ||
         code == TypedKey::kEnd;
}

// An event that adds text, an erase or a submit to the typed text.
bool Types(const SDL_Event& event) {
  if (event.type == SDL_TEXTINPUT) return true;
  if (event.type != SDL_KEYDOWN) return false;
  const Key key = ScancodeKey(event.key.keysym.scancode);
  const char code = EditingCode(key);
  // The enter keys have no editing code, because HandleEvent adds them to the text itself, so they
  // are tested by key.
  return (code && !MovesCaret(code)) || key == Key::Return || key == Key::KeypadEnter;
}

}  // namespace

// Takes one event, either at once or into the backlog. For down, up, down, up of one key within a
// frame, the first pair is handled now and the second pair by the next BeginFrame, so the game
// sees two presses.
void Input::HandleEvent(const SDL_Event& event) {
  // A frame reports one press of a key. When frames come slower than the player presses, a
  // key pressed again in the frame it already went down or up in would merge with the first
  // press; the second press and everything after it wait for the next frame instead.
  // Typed text and a press that moves the keys to another field are kept apart in the same way,
  // since a frame hands all its text to one field: letters typed before a click on the next
  // field stay in the field they were typed in, and those typed after Tab go to the next one.
  const bool focusMoved = down_[size_t(Key::Mouse0)] || down_[size_t(Key::Mouse1)] ||
                          down_[size_t(Key::Mouse2)] || down_[size_t(Key::Tab)] ||
                          down_[size_t(Key::UpArrow)] || down_[size_t(Key::DownArrow)];
  // The backlog test comes first because order matters: once one event waits, all later ones must
  // wait behind it, or a release could overtake its press. Caret codes in the text do not hold
  // back a change of focus.
  if (!backlog_.empty() || PressesAgain(event) ||
      (MovesFocus(event) && std::any_of(inputString_.begin(), inputString_.end(),
                                        [](char c) { return !MovesCaret(c); })) ||
      (Types(event) && focusMoved)) {
    // The event is stored by value; SDL keeps typed text inside the event itself, so the copy
    // stays complete.
    backlog_.push_back(event);
    return;
  }
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key key = ScancodeKey(event.key.keysym.scancode);
      if (key == Key::None) break;
      if (event.type == SDL_KEYDOWN) {
        // Added before the repeat test, so holding Backspace goes on erasing. Enter is added after
        // it, so holding Enter submits once.
        if (char code = EditingCode(key)) inputString_ += code;
        if (event.key.repeat) break;
        Press(key);
        if (key == Key::Return || key == Key::KeypadEnter) inputString_ += TypedKey::kEnter;
      } else {
        Release(key);
      }
      break;
    }
    // Bytes are compared as unsigned, so the UTF-8 bytes from 0x80 up, negative where char is
    // signed, are kept.
    case SDL_TEXTINPUT:
      // Control characters in the platform's text would read as editing keys: they are dropped.
      for (const char* c = event.text.text; *c; ++c)
        if (static_cast<unsigned char>(*c) >= 0x20 && *c != 0x7F) inputString_ += *c;
      break;
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // touches report themselves
      mousePresent_ = true;
      auto position = FromWindowPoint(float(event.motion.x), float(event.motion.y));
      // Summed, as several motions can arrive in one frame.
      mouseDelta_ += position - mousePosition_;
      mousePosition_ = position;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                   : event.button.button == SDL_BUTTON_RIGHT  ? 1
                   : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                              : -1;
      // Taken before the button is checked, so a press of a button with no Key still updates the
      // pointer.
      mousePosition_ = FromWindowPoint(float(event.button.x), float(event.button.y));
      if (button < 0) break;
      Key key = Key(int(Key::Mouse0) + button);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        Press(key);
      } else {
        Release(key);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // SDL marks a wheel whose direction the system has reversed; turning it back gives the same
      // sign under either setting.
      float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      scrollDelta_ += glm::vec2(event.wheel.preciseX, event.wheel.preciseY) * sign;
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      OnFinger(event);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // This number is a device index, while the removal below carries an instance id; the two
      // must not be mixed up.
      OnPadAdded(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      OnPadRemoved(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      OnPadButton(event.cbutton.which, event.cbutton.button,
                  event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      OnPadAxis(event.caxis.which, event.caxis.axis, event.caxis.value);
      break;
    case SDL_SENSORUPDATE:
      OnSensor(event);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      break;
    default:
      break;
  }
}

// Follows one finger from down to up. SDL gives its place as 0 to 1 from the top left, so (0.25,
// 0.1) on a 1920 x 1080 screen becomes (480, 972).
void Input::OnFinger(const SDL_Event& event) {
  const auto& finger = event.tfinger;
  glm::vec2 position(finger.x * float(width_), (1.f - finger.y) * float(height_));
  // Ended touches stay listed until the next BeginFrame, and SDL may use their finger id again, so
  // only a touch still in progress matches.
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const TrackedTouch& t) {
    return t.device == finger.touchId && t.finger == finger.fingerId &&
           t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled &&
           !t.endPending;
  });
  if (event.type == SDL_FINGERDOWN) {
    if (it != touches_.end()) return;  // a repeated down of a finger already down
    // Picks the smallest id not in the list: with 0 and 2 taken, the new finger gets 1. Touches
    // that have ended but are still listed keep theirs.
    int id = 0;
    while (std::any_of(touches_.begin(), touches_.end(),
                       [&](const TrackedTouch& t) { return t.touch.fingerId == id; }))
      ++id;
    TrackedTouch tracked;
    tracked.device = finger.touchId;
    tracked.finger = finger.fingerId;
    tracked.touch.fingerId = id;
    tracked.touch.position = position;
    tracked.touch.phase = TouchPhase::Began;
    touches_.push_back(tracked);
  } else if (it != touches_.end()) {
    auto& touch = it->touch;
    touch.deltaPosition += position - touch.position;
    touch.position = position;
    if (event.type == SDL_FINGERUP) {
      if (touch.phase == TouchPhase::Began) {
        // Lifted in the frame it landed: ending it now would hide the Began phase, so the end is
        // left to BeginFrame.
        it->endPending = true;
        it->endPhase = TouchPhase::Ended;
      } else {
        touch.phase = TouchPhase::Ended;
      }
    } else if (touch.phase != TouchPhase::Began) {
      // A finger that moves in the frame it landed stays Began; only its position and delta
      // change.
      touch.phase = TouchPhase::Moved;
    }
  }
  RefreshVisibleTouches();
}

// Rebuilds the list callers see, so it has to run after every change to touches_. With multi-touch
// off only the oldest tracked touch is shown.
void Input::RefreshVisibleTouches() {
  visibleTouches_.clear();
  for (const auto& tracked : touches_) {
    visibleTouches_.push_back(tracked.touch);
    if (!multiTouch_) break;
  }
}

void Input::SetMultiTouchEnabled(bool enabled) {
  multiTouch_ = enabled;
  RefreshVisibleTouches();
}

Input::Pad* Input::FindPad(int instanceId) {
  for (auto& pad : pads_)
    if (pad->instanceId == instanceId) return pad.get();
  return nullptr;
}

// The pad is opened before the check for duplicates, as the instance id is read from the open
// controller. SDL counts opens, so closing the extra one leaves the first usable.
void Input::OnPadAdded(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    LogSink::Write(LogLevel::Warning, "Input.OnPadAdded: pad " + std::to_string(deviceIndex) +
                                          " cannot be opened: " + SDL_GetError());
    return;
  }
  int instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (FindPad(instanceId)) {  // reported twice (added at start-up and by the pump)
    SDL_GameControllerClose(controller);
    return;
  }
  auto pad = std::make_unique<Pad>();
  pad->controller = controller;
  pad->instanceId = instanceId;
  const char* name = SDL_GameControllerName(controller);
  // An empty name marks a free slot. With names "A", "", "C" the new pad takes slot 1; with none
  // free the list grows by one.
  auto free = std::find(joystickNames_.begin(), joystickNames_.end(), std::string());
  pad->slot = int(free - joystickNames_.begin());
  if (free == joystickNames_.end()) joystickNames_.emplace_back();
  // The fallback name also keeps the slot from looking free when SDL has no name for the pad.
  joystickNames_[pad->slot] = name ? name : "Gamepad";
  pads_.push_back(std::move(pad));
  ++padChanges_;
}

void Input::OnPadRemoved(int instanceId) {
  auto it = std::find_if(pads_.begin(), pads_.end(),
                         [&](const auto& pad) { return pad->instanceId == instanceId; });
  if (it == pads_.end()) return;
  // The pad's buttons count as holders of their keys, so they are released first; otherwise those
  // keys would stay held after it is gone.
  for (int b = 0; b < kJoystickButtons; ++b)
    if ((*it)->buttons[b]) Release(JoystickButton(b));
  // Cleared, not erased, so the slots of the other pads still point at their own names.
  joystickNames_[(*it)->slot].clear();
  pads_.erase(it);
  ++padChanges_;
}

void Input::OnPadButton(int instanceId, int button, bool pressed) {
  Pad* pad = FindPad(instanceId);
  PadButton which = FromControllerButton(button);
  if (!pad || which == PadButton::Count) return;
  int number = bindings_.padButtons[size_t(which)];
  // A negative number leaves the button unbound. A state that is already recorded is ignored,
  // which keeps presses and releases paired for the holder count.
  if (number < 0 || pad->buttons[number] == pressed) return;
  pad->buttons[number] = pressed;
  if (pressed) {
    Press(JoystickButton(number));
  } else {
    Release(JoystickButton(number));
  }
}

void Input::OnPadAxis(int instanceId, int axis, int16_t value) {
  Pad* pad = FindPad(instanceId);
  PadAxis which = FromControllerAxis(axis);
  if (!pad || which == PadAxis::None) return;
  // SDL's range is -32768 to 32767, so the lowest value divides to just below -1 and is clamped.
  pad->axes[size_t(which)] = std::clamp(float(value) / 32767.f, -1.f, 1.f);
}

// Takes the pad pushed farthest from rest and keeps its sign: -0.8 on one and 0.5 on another give
// -0.8. With no pads the result is 0.
float Input::PadAxisValue(PadAxis axis) const {
  float best = 0;
  for (const auto& pad : pads_) {
    float v = pad->axes[size_t(axis)];
    if (std::abs(v) > std::abs(best)) best = v;
  }
  return best;
}

// Switching off closes the sensors and zeroes their readings, so no old motion lingers. Switching
// on again while they exist changes nothing.
void Input::SetGyroscopeEnabled(bool enabled) {
  gyroEnabled_ = enabled;
  if (!enabled) {
    sensors_.reset();
    gravity_ = rotationRate_ = userAcceleration_ = glm::vec3(0);
    return;
  }
  if (sensors_) return;
  sensors_ = std::make_unique<Sensors>();
  if (!SDL_WasInit(SDL_INIT_SENSOR)) return;
  // The first sensor of each type is used and later ones are passed over.
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    auto type = SDL_SensorGetDeviceType(i);
    if (type == SDL_SENSOR_ACCEL && !sensors_->accelerometer)
      sensors_->accelerometer = SDL_SensorOpen(i);
    if (type == SDL_SENSOR_GYRO && !sensors_->gyroscope) sensors_->gyroscope = SDL_SensorOpen(i);
  }
}

void Input::OnSensor(const SDL_Event& event) {
  if (!sensors_) return;
  const float* data = event.sensor.data;
  auto matches = [&](SDL_Sensor* sensor) {
    return sensor && SDL_SensorGetInstanceID(sensor) == event.sensor.which;
  };
  if (matches(sensors_->accelerometer)) {
    // The accelerometer reads the push that holds the device up; gravity points the other way.
    glm::vec3 reading = -glm::vec3(data[0], data[1], data[2]) / kStandardGravity;
    // A slow average splits the steady pull from the player's motion. The first reading is taken
    // whole; after that, gravity -1 and a reading of -1.5 on y give -1.05, which leaves -0.45 as
    // user acceleration.
    gravity_ = gravity_ == glm::vec3(0) ? reading : gravity_ * 0.9f + reading * 0.1f;
    userAcceleration_ = reading - gravity_;
  } else if (matches(sensors_->gyroscope)) {
    rotationRate_ = glm::vec3(data[0], data[1], data[2]);
  }
}

void Input::StartTextInput() {
  textInput_ = true;
  SDL_StartTextInput();
}

void Input::StopTextInput() {
  textInput_ = false;
  SDL_StopTextInput();
}

Ptr<ScreenKeyboard> Input::OpenScreenKeyboard(std::string text, ScreenKeyboardKind kind) {
  // Only one screen keyboard is served at a time; its former holder learns from the status that it
  // has been replaced.
  if (keyboard_ && keyboard_->Visible()) keyboard_->status = ScreenKeyboardStatus::LostFocus;
  keyboard_ = New<ScreenKeyboard>();
  keyboard_->text = std::move(text);
  keyboard_->kind = kind;
  StartTextInput();
  return keyboard_;
}

// Applies this frame's typed text to the open keyboard, so it must run after the events.
// Characters go to the end of the text.
void Input::TypeIntoKeyboard() {
  if (!keyboard_) return;
  if (!keyboard_->Visible() || keyboard_->RefCount() <= 1) {  // ended, or nobody holds it
    keyboard_ = nullptr;
    StopTextInput();
    return;
  }
  std::string& text = keyboard_->text;
  for (char c : inputString_) {
    // The text has no caret here, so control codes other than erase and enter are skipped.
    if (c != '\b' && c != '\n' && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)) continue;
    // Erases a whole UTF-8 character: the loop drops the trailing bytes and the line after it the
    // lead byte, so for C3 A9 first A9 goes and then C3. Empty text stays empty.
    if (c == '\b') {
      while (!text.empty() && (uint8_t(text.back()) & 0xC0) == 0x80) text.pop_back();
      if (!text.empty()) text.pop_back();
    } else if (c == '\n') {
      keyboard_->status = ScreenKeyboardStatus::Done;
      // Text after Enter in the same frame is ignored, and Escape can no longer turn Done into
      // Canceled.
      return;
    } else {
      text += c;
    }
  }
  if (GetKeyDown(Key::Escape) || GetKeyDown(Key::AppBack))
    keyboard_->status = ScreenKeyboardStatus::Canceled;
}

// The range check keeps a wrong number from reading whichever key happens to lie beside the mouse
// keys in Key.
bool Input::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtons && GetKey(Key(int(Key::Mouse0) + button));
}
bool Input::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtons && GetKeyDown(Key(int(Key::Mouse0) + button));
}
bool Input::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && GetKeyUp(Key(int(Key::Mouse0) + button));
}

// Gives 1, 0 or -1; keys held on both sides cancel out to 0.
float Input::KeyTarget(const AxisBinding& axis) const {
  auto any = [&](const std::vector<Key>& keys) {
    return std::any_of(keys.begin(), keys.end(), [&](Key k) { return GetKey(k); });
  };
  return (any(axis.positive) ? 1.f : 0.f) - (any(axis.negative) ? 1.f : 0.f);
}

// The pad and mouse part of an axis, which has no smoothing of its own.
float Input::DirectValue(const AxisBinding& axis) const {
  float value = 0;
  if (axis.padAxis != PadAxis::None) {
    float raw = PadAxisValue(axis.padAxis);
    float magnitude = std::abs(raw);
    if (magnitude > axis.dead) {
      // Rescaled so the value grows from 0 at the edge of the dead zone: raw -0.6 with dead 0.2
      // gives -(0.4 / 0.8) = -0.5 before scale. With dead at 1 the division by 0 is not reached,
      // as no magnitude exceeds 1.
      value = std::copysign((magnitude - axis.dead) / (1 - axis.dead), raw) * axis.scale;
      // SDL counts a stick pushed down as positive; the flip makes up positive, in line with the
      // pointer.
      if (axis.padAxis == PadAxis::LeftY || axis.padAxis == PadAxis::RightY) value = -value;
    }
  }
  float mouse = 0;
  switch (axis.mouseAxis) {
    case MouseAxis::X:
      mouse = mouseDelta_.x * axis.scale;
      break;
    case MouseAxis::Y:
      mouse = mouseDelta_.y * axis.scale;
      break;
    case MouseAxis::Wheel:
      mouse = scrollDelta_.y * axis.scale;
      break;
    case MouseAxis::None:
      break;
  }
  // The stronger of pad and mouse wins; they are not added.
  if (std::abs(mouse) > std::abs(value)) value = mouse;
  return value;
}

// Call once per frame after the events. Each key axis moves from its last value toward its target
// at a rate per second: with sensitivity 3 and dt 0.1 a fresh press goes from 0 to 0.3.
void Input::Update(float dt) {
  TypeIntoKeyboard();
  for (size_t i = 0; i < bindings_.axes.size(); ++i) {
    const auto& axis = bindings_.axes[i];
    float& value = smoothed_[i];
    float target = KeyTarget(axis);
    // On a reversal, snap starts from 0 at once: at 0.6 with the other side pressed, the value
    // does not first have to run down.
    if (axis.snap && target != 0 && value * target < 0) value = 0;
    float rate = target != 0 ? axis.sensitivity : axis.gravity;
    value = MoveToward(value, target, rate * std::max(dt, 0.f));
  }
}

// Names are compared one after another, and the first match wins. An unknown name gives -1 and is
// remembered, so it is logged once and not on every frame.
int Input::AxisIndex(std::string_view name) const {
  for (size_t i = 0; i < bindings_.axes.size(); ++i)
    if (bindings_.axes[i].name == name) return int(i);
  if (std::find(unknownNames_.begin(), unknownNames_.end(), name) == unknownNames_.end()) {
    unknownNames_.emplace_back(name);
    LogSink::Write(LogLevel::Warning,
                   "Input.GetAxis: no axis is named \"" + std::string(name) + "\"");
  }
  return -1;
}

float Input::GetAxis(std::string_view name) const {
  int i = AxisIndex(name);
  if (i < 0) return 0;
  const auto& axis = bindings_.axes[i];
  float keys = smoothed_[i];
  float direct = DirectValue(axis);
  // The larger magnitude wins, and the keys win a tie. invert is applied last, so it turns keys,
  // pad and mouse alike.
  float value = std::abs(direct) > std::abs(keys) ? direct : keys;
  return axis.invert ? -value : value;
}

float Input::GetAxisRaw(std::string_view name) const {
  int i = AxisIndex(name);
  if (i < 0) return 0;
  const auto& axis = bindings_.axes[i];
  // Reads the keys as they are now, so the result jumps straight to -1, 0 or 1 and does not wait
  // for Update.
  float keys = KeyTarget(axis);
  float direct = DirectValue(axis);
  float value = std::abs(direct) > std::abs(keys) ? direct : keys;
  return axis.invert ? -value : value;
}
