// Small components of the screens: a colour per element of a list, a picture switched at
// random, a spinning loading mark, a key or pad button that presses a control, objects shown
// only with (or without) a pad, a pad hint that runs its callbacks, a slider filled from a
// centre point, a toggle that hides its mark and a number edited on the on-screen keyboard.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "core/injector.h"
#include "core/input/gamepad_input.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class ApplicationEventDispatcher;
class InputLock;
class ScreenKeyboard;
class SystemTools;
class TkLabel;
class TkTexture;
class TkWidget;
class UIManager;
class UiGraphic;
class UiPicture;
class UiRect;
class UiSelectable;
class UiSlider;
class UiToggle;

// The colour of element i of n, spreading hue, saturation or value over an interval; an
// interval whose minimum is above its maximum wraps through 1 (a hue range across red).
class ColorGradient : public Component {
  REFLECTED;

 public:
  enum class colorParam : int32_t { Hue = 0, Saturation = 1, Value = 2 };
  float hue = 1, saturation = 1, value = 1;
  colorParam setIntervalFor = colorParam::Hue;
  float intervalMin = 0, intervalMax = 1;
  bool inverseGradient = false;

  // Red, green, blue, alpha; channels above 1 are kept.
  glm::vec4 GetColor(int index, int totalNumElems) const;
};
REFLECT_ENUM(ColorGradient::colorParam, Hue, Saturation, Value);

// Switches its picture to another of its list, at random.
class ImageRandomizer : public Component {
  REFLECTED;

 public:
  Ref<UiPicture> target;
  std::vector<std::string> sprites;

  // False (and the picture unchanged) when no picture of the list differs from the shown one.
  bool ChangeSprite();
};

// Turns its element a quarter turn clockwise per second of game time.
class LoadingIndicatorRotation : public Component {
  REFLECTED;

 public:
  void Update() override;
};

// Presses the control on its object from a pad button or keys, while the control can be
// reached there; shows the pad button's mark in the control's corner while the pad is the
// input in use (`GamepadInput::IsActiveInput`).
class ButtonTrigger : public Component {
  REFLECTED;

 public:
  std::string gamepadButton = "a";  // a pad button by its binding name: a, b, x, y, ...
  std::string keyboardButton;       // keys by their binding names: "space", "return"
  std::string altKeyboardButton;
  glm::vec2 sizeOffset{-0.3f, 0.3f};

  void Start() override;
  void Update() override;
  SceneObject* Icon() const { return icon_.get(); }

 private:
  void ShowIcon(bool show);
  Ref<UiSelectable> selectable_;
  Ref<SceneObject> icon_;
};

REFLECT_ENUM(GamepadInput::Button, LeftTrigger, RightTrigger, LeftBumper, RightBumper, LeftStick,
             RightStick, A, B, X, Y);

// Active only without a pad, decided once when made: later pads do not change it.
class ActivateWithoutGamepad : public Component {
  REFLECTED;

 public:
  Inject<SystemTools> systemTools{this};
  virtual bool ShouldDeactivate();
  void Awake() override;
};

// Active only with a pad.
class ActivateWithGamepad : public ActivateWithoutGamepad {
  REFLECTED;

 public:
  bool ShouldDeactivate() override;
};

// Active only without a pad and with a touch screen.
class ActivateWithoutGamepadAndWithTouchscreen : public ActivateWithoutGamepad {
  REFLECTED;

 public:
  bool ShouldDeactivate() override;
};

// A pad hint ("B Back"): shown only with a pad; its pad button calls the methods named in
// `onPress` on this object while the UI takes input.
class GamepadHelpMessage : public ActivateWithGamepad {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};
  GamepadInput::Button gamepadButton = GamepadInput::Button::B;
  std::vector<std::string> onPress;
  Event<> pressed;

  void Update() override;
};

// Two fills of a slider that grow from a centre point towards the knob: `leftDownRect` while
// the value is below the centre, `rightUpRect` above it. The centre is where `rightUpRect`
// starts in their common parent.
class SliderDirectionFill : public Component {
  REFLECTED;

 public:
  Ref<UiSlider> slider;  // this object's when unset
  Ref<UiRect> leftDownRect;
  Ref<UiRect> rightUpRect;

  void Init();
  void UpdateSlider();
  // The centre, 0..1 along the parent, from where `rightUpRect` starts.
  float WriteCenter();
  float CenterPoint() { return WriteCenter(); }
  // Puts the knob on the centre: both fills empty.
  void Balance();
  float LeftWingNormalized() const;
  float RightWingNormalized() const;

  void Start() override;

 private:
  float Normalized() const;
  float ParentLength() const;
  Ref<UiRect> fillsParent_;
  float centerPoint_ = 0;
};

// Shows the toggle's mark only in one state (hidden while on, by default), from its first
// change on.
class HideToggleTargetGraphic : public Component {
  REFLECTED;

 public:
  bool hideWhenIsOn = true;
  Ref<UiGraphic> targetGraphic;

  void Start() override;

 private:
  void OnChanged(bool on);
  Ref<UiToggle> toggle_;
};

// A toolkit widget that edits a whole number on the on-screen number pad when clicked. Only
// digits stay in the keyboard's text; when it closes, the number (0 when there is none) is
// clamped into the bounds and reported if it changed. Clicks while disabled do nothing.
class IntValueInputOnClick : public Component {
  REFLECTED;

 public:
  Inject<ApplicationEventDispatcher> applicationEventDispatcher{this};
  std::optional<int> intValue;
  int minIntValue = 0;
  int maxIntValue = 0;
  Callback<int> intValueChanged;

  void Init(std::optional<int> value, int minValue, int maxValue, Callback<int> changed);
  void OnClick();
  bool InputStarted() const { return inputStarted_; }
  ScreenKeyboard* Keyboard() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Tick(float dt);
  void StopListening();
  Ptr<ScreenKeyboard> inputKeyboard_;
  std::string prevFrameInputString_;
  bool inputStarted_ = false;
  bool listening_ = false;
};
