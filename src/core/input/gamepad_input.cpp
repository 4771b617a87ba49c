/*
 * Turns named axes and joystick keys into pad presence, button edges, stick vectors and race
 * controls. One shared state keeps the result of the last scan of joystick names, and that layout
 * decides which axis names the layout-dependent readers use. IsPresent does the scan, and the race
 * controls call it themselves; buttons, sticks and UI navigation use whatever layout an earlier
 * call left, which is None before the first. Trigger edges and navigation repeats are worked out
 * here from frame numbers and times, so they depend on steady polling. The on-screen pedal shares
 * none of this state.
 */
#include "core/input/gamepad_input.h"

#include <algorithm>
#include <cmath>

#include "core/extensions/mathf_utils.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"

REFLECT(TouchInputAxis, UiEventHandler, FIELD(Value), FIELD(hold));

namespace GamepadInput {
namespace {

// The runtime's key codes of the pad's buttons. Some pads report the stick presses as buttons
// 8 and 9 rather than 6 and 7, so either counts.
namespace GamepadKeyCode {
constexpr Key A = JoystickButton(0), B = JoystickButton(1), X = JoystickButton(2),
              Y = JoystickButton(3);
constexpr Key LeftBumper = JoystickButton(4), RightBumper = JoystickButton(5);
constexpr Key LeftStick = JoystickButton(6), RightStick = JoystickButton(7);
constexpr Key LeftStickAlt = JoystickButton(8), RightStickAlt = JoystickButton(9);
}  // namespace GamepadKeyCode

struct State {
  GamepadType gamepadType = GamepadType::None;
  // Zero lets the first IsPresent scan at once, since the time is not below it.
  float nextCheckTime = 0;
  // The input the last look was taken of, and its count of pad changes then.
  const Input* checkedInput = nullptr;
  uint64_t checkedPadChanges = 0;
  AxisButton rightTrigger{"JoystickRightTrigger"}, leftTrigger{"JoystickLeftTrigger"};
  // The Xbox layout has its own trigger objects, so each keeps the press history of one axis and a
  // change of layout cannot mix the two.
  AxisButton rightTriggerXBox{"JoystickRightTriggerXBox"},
      leftTriggerXBox{"JoystickLeftTriggerXBox"};
  Control uiNav{"UINavigationHorizontal", "UINavigationVertical"};
  Control uiNavXbox{"UINavigationHorizontalXBox", "UINavigationVerticalXBox"};
  Control uiNav2{"UINavigation2Horizontal", "UINavigation2Vertical"};
  Control uiNav2Xbox{"UINavigation2HorizontalXBox", "UINavigation2VerticalXBox"};
  bool padUsedLast = false;
  int64_t inputCheckedFrame = -1;
};

// The state is built on the first call and shared by the whole namespace, so a poll in one place
// changes what a later poll elsewhere sees.
State& S() {
  static State state;
  return state;
}

bool Xbox() {
  return S().gamepadType == GamepadType::Xbox;
}
// May be null; the helpers below then answer 0 or false, so callers need no check of their own.
Input* In() {
  return Input::Current();
}
float Axis(const std::string& name) {
  return In() ? In()->GetAxis(name) : 0.0f;
}
float AxisRaw(const std::string& name) {
  return In() ? In()->GetAxisRaw(name) : 0.0f;
}
int64_t Frame() {
  return Runtime::Current() ? Time::frameCount() : 0;
}
float RealTime() {
  return Runtime::Current() ? static_cast<float>(Time::unscaledTime()) : 0.0f;
}

bool JoystickDown(Key key) {
  return In() && In()->GetKeyDown(key);
}
bool JoystickUp(Key key) {
  return In() && In()->GetKeyUp(key);
}
bool JoystickHeld(Key key) {
  return In() && In()->GetKey(key);
}

bool WindowsPlatform() {
#if defined(_WIN32)
  return true;
#else
  return false;
#endif
}

}  // namespace

bool AxisButton::Get() const {
  return Axis(name_) > 0.5f;
}

// Compares the axis with the previous poll. Released in frame 10 and pressed in frame 11 answers
// true in 11 and false in 12. Just the first call in a frame can answer true, so two readers of
// one trigger cannot both see its press.
bool AxisButton::GetDown() {
  int64_t frame = Frame();
  if (prevDownFrame_ == frame) return false;
  bool pressed = Get();
  if (prevDownFrame_ < frame - 1) prevDown_ = pressed;  // no press after a gap
  prevDownFrame_ = frame;
  bool down = pressed && pressed != prevDown_;
  prevDown_ = pressed;
  return down;
}

// Keeps its own frame and last value apart from GetDown, so polling one in a frame does not use up
// the other. A release that happened during a gap in polling is not reported, because the old
// value is replaced first.
bool AxisButton::GetUp() {
  int64_t frame = Frame();
  if (prevUpFrame_ == frame) return false;
  bool pressed = Get();
  if (prevUpFrame_ < frame - 1) prevUp_ = pressed;
  prevUpFrame_ = frame;
  bool up = !pressed && prevUp_;
  prevUp_ = pressed;
  return up;
}

// inputRegistered_ is -1 at rest and otherwise the time the stick left the dead zone. A push at
// 2.0 s fires at once, stays zero until 2.5 s, then repeats. Turning the stick without passing
// through the dead zone does not fire at once; the new direction comes with the next repeat.
glm::vec2 Control::GetValue() {
  int64_t frame = Frame();
  // Unlike a trigger edge, the result is kept for the frame, so every caller in it gets the same
  // vector.
  if (frame == lastProcessedFrame_) return lastResult_;
  lastProcessedFrame_ = frame;
  glm::vec2 v = GetAxisVector(axisX_, axisY_);
  float now = RealTime();
  glm::vec2 result(0);
  // The squared length is compared, so 0.25 means a length of 0.5: (0.4, 0.4) gives 0.32 and
  // counts, (0.4, 0.2) gives 0.2 and does not.
  if (v.x * v.x + v.y * v.y < DEAD_ZONE_SQR) {
    inputRegistered_ = -1;
  } else if (inputRegistered_ < 0) {
    // nextFireTime_ may still hold a time from the last hold. It is at most 0.08 s after that
    // hold's last repeat, so the 0.5 s wait started here outlasts it.
    inputRegistered_ = now;
    result = v;
  } else if (inputRegistered_ >= 0 && now < inputRegistered_ + FAST_FIRE_INITIAL_DELAY) {
    // waiting for the first repeat
  } else if (nextFireTime_ >= 0 && now < nextFireTime_) {
    // between repeats
  } else {
    // Counted from the frame that fired, not from the planned time, so a slow frame delays the
    // following repeats instead of releasing several in a row.
    nextFireTime_ = now + FAST_FIRE_EACH_DELAY;
    result = v;
  }
  lastResult_ = result;
  return result;
}

// The first group of names is matched with exact case and wins over the Xbox test, so "Xbox
// Gamepad" is Android even on Windows. "XBOX 360 Controller" is Xbox on Windows and Android
// elsewhere.
GamepadType TypeOfName(const std::string& name, bool windowsPlatform) {
  if (name.find("Gamepad") != std::string::npos ||
      name.find("NVIDIA Corporation NVIDIA Controller") != std::string::npos ||
      name.find("Broadcom Bluetooth HID") != std::string::npos) {
    return GamepadType::Android;
  }
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
  if (lower.find("xbox") != std::string::npos || lower.find("x-box") != std::string::npos) {
    return windowsPlatform ? GamepadType::Xbox : GamepadType::Android;
  }
  // An unrecognised name counts as no pad at all, not as a generic one.
  return GamepadType::None;
}

// Answers from the stored layout until five seconds have passed or the input or its pad count
// changes; otherwise it scans the names again and replaces the layout that Xbox() and Type() read.
bool IsPresent() {
  float now = RealTime();
  // The periodic look is taken again at once when a pad was plugged in or unplugged, or the
  // input is another one: an unplugged pad's marks go on its frame.
  const Input* input = In();
  const uint64_t changes = input ? input->PadChanges() : 0;
  if (now < S().nextCheckTime && input == S().checkedInput && changes == S().checkedPadChanges)
    return S().gamepadType != GamepadType::None;
  S().nextCheckTime = now + 5;
  S().checkedInput = input;
  S().checkedPadChanges = changes;
  // Cleared before the search, so a scan that recognises nothing leaves no old layout behind.
  S().gamepadType = GamepadType::None;
  if (In()) {
    const auto& names = In()->JoystickNames();
    // The first recognised name among the first three decides the layout; unrecognised entries
    // before it are passed over.
    for (size_t i = 0; i < names.size() && i < 3; ++i) {
      GamepadType type = TypeOfName(names[i], WindowsPlatform());
      if (type != GamepadType::None) {
        S().gamepadType = type;
        return true;
      }
    }
  }
  return false;
}

// Does not scan: this is the layout IsPresent last found.
GamepadType Type() {
  return S().gamepadType;
}

// Hands out the shared object itself, so calling GetDown on it also uses up this frame's answer
// for Button::LeftTrigger.
AxisButton& GetLeftTrigger() {
  return Xbox() ? S().leftTriggerXBox : S().leftTrigger;
}
AxisButton& GetRightTrigger() {
  return Xbox() ? S().rightTriggerXBox : S().rightTrigger;
}

// Triggers are axes, so their edge comes from AxisButton and its once-a-frame rule. The other
// buttons ask the input for the key's edge directly and keep no history here.
bool GetDown(Button button) {
  switch (button) {
    case Button::LeftTrigger:
      return GetLeftTrigger().GetDown();
    case Button::RightTrigger:
      return GetRightTrigger().GetDown();
    case Button::LeftBumper:
      return JoystickDown(GamepadKeyCode::LeftBumper);
    case Button::RightBumper:
      return JoystickDown(GamepadKeyCode::RightBumper);
    case Button::LeftStick:
      return JoystickDown(GamepadKeyCode::LeftStick) || JoystickDown(GamepadKeyCode::LeftStickAlt);
    case Button::RightStick:
      return JoystickDown(GamepadKeyCode::RightStick) ||
             JoystickDown(GamepadKeyCode::RightStickAlt);
    case Button::A:
      return JoystickDown(GamepadKeyCode::A);
    case Button::B:
      return JoystickDown(GamepadKeyCode::B);
    case Button::X:
      return JoystickDown(GamepadKeyCode::X);
    case Button::Y:
      return JoystickDown(GamepadKeyCode::Y);
  }
  return false;
}

bool GetUp(Button button) {
  switch (button) {
    case Button::LeftTrigger:
      return GetLeftTrigger().GetUp();
    case Button::RightTrigger:
      return GetRightTrigger().GetUp();
    case Button::LeftBumper:
      return JoystickUp(GamepadKeyCode::LeftBumper);
    case Button::RightBumper:
      return JoystickUp(GamepadKeyCode::RightBumper);
    case Button::LeftStick:
      return JoystickUp(GamepadKeyCode::LeftStick) || JoystickUp(GamepadKeyCode::LeftStickAlt);
    case Button::RightStick:
      return JoystickUp(GamepadKeyCode::RightStick) || JoystickUp(GamepadKeyCode::RightStickAlt);
    case Button::A:
      return JoystickUp(GamepadKeyCode::A);
    case Button::B:
      return JoystickUp(GamepadKeyCode::B);
    case Button::X:
      return JoystickUp(GamepadKeyCode::X);
    case Button::Y:
      return JoystickUp(GamepadKeyCode::Y);
  }
  return false;
}

std::string GetSpriteName(Button button) {
  // Indexed by the enum's value, so the order must match Button: A is 6 and gives "gamepad-A". A
  // new button needs its entry at the same position.
  static const char* names[] = {"LeftTrigger", "RightTrigger",
                                "LeftBumper",  "RightBumper",
                                "LeftStick",   "RightStick",
                                "A",           "B",
                                "X",           "Y"};
  return std::string("gamepad-") + names[static_cast<int>(button)];
}

// Tries the short binding names first, then compares with each button's own name. Case matters:
// "LeftBumper" is found and "leftbumper" gives an empty string.
std::string SpriteNameOf(std::string_view buttonName) {
  static const std::pair<const char*, Button> bindings[] = {
      {"a", Button::A}, {"b", Button::B}, {"x", Button::X}, {"y", Button::Y}};
  for (const auto& [name, button] : bindings) {
    if (buttonName == name) return GetSpriteName(button);
  }
  // Y must stay the last button, as it ends the search.
  for (int b = 0; b <= static_cast<int>(Button::Y); ++b) {
    std::string sprite = GetSpriteName(static_cast<Button>(b));
    // Eight is the length of "gamepad-"; changing that prefix in GetSpriteName means changing this
    // number too.
    if (buttonName == std::string_view(sprite).substr(8)) return sprite;
  }
  return {};
}

// Decides once a frame which kind of device was used; a frame without input keeps the earlier
// decision.
bool IsActiveInput() {
  Input* in = In();
  if (!in) return false;
  State& s = S();
  int64_t frame = Frame();
  if (frame != s.inputCheckedFrame) {
    s.inputCheckedFrame = frame;
    bool pad = false;
    // Pad buttons count while held, but keys below count only when they go down, so a key kept
    // down does not take the turn back from the pad.
    for (int b = 0; b < kJoystickButtons && !pad; ++b) pad = in->GetKey(JoystickButton(b));
    for (PadAxis axis : {PadAxis::LeftX, PadAxis::LeftY, PadAxis::RightX, PadAxis::RightY,
                         PadAxis::LeftTrigger, PadAxis::RightTrigger}) {
      if (pad) break;
      // Half deflection in either direction is needed, so a stick resting slightly off centre does
      // not count as use.
      pad = std::abs(in->PadAxisValue(axis)) > 0.5f;
    }
    bool other = in->MouseDelta() != glm::vec2(0) || in->TouchCount() > 0 ||
                 in->GetMouseButton(0) || in->GetMouseButton(1) || in->GetMouseButton(2);
    for (int k = 1; k < static_cast<int>(Key::KeyboardEnd) && !other; ++k)
      other = in->GetKeyDown(static_cast<Key>(k));
    // A pad press in the same frame as a key counts for the pad: it is the newer kind here.
    if (pad) {
      s.padUsedLast = true;
    } else if (other) {
      s.padUsedLast = false;
    }
  }
  // Presence is asked on every call, outside the once-a-frame part, so an unplugged pad ends the
  // answer even if it was used last.
  return s.padUsedLast && IsPresent();
}

// A time scale within epsilon of zero counts as stopped and switches to the raw axes.
glm::vec2 GetAxisVector(const std::string& x, const std::string& y) {
  bool stopped = Runtime::Current() &&
                 MathfUtils::EqualsByEpsilon(static_cast<float>(Time::timeScale()), 0.0f);
  if (stopped) return {AxisRaw(x), AxisRaw(y)};
  return {Axis(x), Axis(y)};
}

// Reads the same axes as UINavigation, but as a continuous value without its dead zone and
// repeats.
glm::vec2 GetLeftStickAxis() {
  return Xbox() ? GetAxisVector("UINavigationHorizontalXBox", "UINavigationVerticalXBox")
                : GetAxisVector("UINavigationHorizontal", "UINavigationVertical");
}
glm::vec2 GetDrag() {
  return GetAxisVector("DragHorizontal", "DragVertical");
}
glm::vec2 GetDrag2() {
  return Xbox() ? GetAxisVector("DragHorizontal2Xbox", "DragVertical2Xbox")
                : GetAxisVector("DragHorizontal2", "DragVertical2");
}
glm::vec2 GetRotationAxis() {
  return Xbox() ? GetAxisVector("RotationAzimuthXBox", "RotationPolarXBox")
                : GetAxisVector("RotationAzimuth", "RotationPolar");
}
glm::vec2 UINavigation() {
  return Xbox() ? S().uiNavXbox.GetValue() : S().uiNav.GetValue();
}
glm::vec2 UINavigation2() {
  return Xbox() ? S().uiNav2Xbox.GetValue() : S().uiNav2.GetValue();
}

// The trigger acts as a switch: 0.6 gives full acceleration, 0.5 gives none. IsPresent goes first,
// so the layout is fresh when the axis name is chosen.
float GetAcceleration() {
  if (!IsPresent()) return 0;
  return Axis(Xbox() ? "JoystickRightTriggerXBox" : "JoystickRightTrigger") > 0.5f ? 1.0f : 0.0f;
}
float GetBrake() {
  if (!IsPresent()) return 0;
  return Axis(Xbox() ? "JoystickLeftTriggerXBox" : "JoystickLeftTrigger") > 0.5f ? 1.0f : 0.0f;
}
float GetSteer() {
  return IsPresent() ? Axis("JoystickSteer") : 0.0f;
}
float GetHandbrake() {
  return IsPresent() && JoystickHeld(GamepadKeyCode::X) ? 1.0f : 0.0f;
}

void ResetForTests() {
  // Assigns into the same object, so references from the trigger getters stay valid.
  S() = State();
}

}  // namespace GamepadInput

bool TouchInputAxis::Handles(UiEventKind kind) const {
  return kind == UiEventKind::PointerDown || kind == UiEventKind::PointerUp ||
         kind == UiEventKind::PointerExit || kind == UiEventKind::PointerEnter;
}

// Leaving the pedal releases it even without a PointerUp. Coming back presses it again only if the
// pointer is still eligible for a click.
void TouchInputAxis::OnEvent(UiEventKind kind, UiPointer& pointer) {
  switch (kind) {
    case UiEventKind::PointerDown:
      hold = true;
      break;
    case UiEventKind::PointerUp:
    case UiEventKind::PointerExit:
      hold = false;
      break;
    case UiEventKind::PointerEnter:
      hold = pointer.eligible_for_click;
      break;
    default:
      break;
  }
}

void TouchInputAxis::Update() {
  // Two units a second: a frame of 0.02 s moves Value by 0.04, so 25 such frames fill it. The
  // clamp absorbs the overshoot of a long frame.
  float step = static_cast<float>(Time::deltaTime()) * 2.0f;
  Value = std::clamp(Value + (hold ? step : -step), 0.0f, 1.0f);
}
