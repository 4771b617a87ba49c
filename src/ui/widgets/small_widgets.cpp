/*
 * Holds small components that do not depend on one another: colours from a gradient, random
 * pictures, a turning indicator, objects switched by gamepad presence, keys that press a control,
 * a slider filled from a centre, a toggle's mark and number entry. Those that follow another
 * control look it up and subscribe in Start. Those that follow time or input poll in Update, or
 * through the application's update event. Several reach services by injection and treat a missing
 * one as a normal case.
 */
#include "ui/widgets/small_widgets.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/toolkit/tk_texture.h"
#include "engine/ui/toolkit/tk_tween.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "ui/text/localization.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "core/injector.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/runtime/random.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/screen_helpers.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"

REFLECT(ColorGradient, Component, FIELD(hue), FIELD(saturation), FIELD(value),
        FIELD(setIntervalFor), FIELD(intervalMin), FIELD(intervalMax), FIELD(inverseGradient));
REFLECT(ImageRandomizer, Component, FIELD(target), FIELD(sprites), METHOD(ChangeSprite));
REFLECT(LoadingIndicatorRotation, Component);
REFLECT(ActivateWithoutGamepad, Component);
REFLECT(ActivateWithGamepad, ActivateWithoutGamepad);
REFLECT(ActivateWithoutGamepadAndWithTouchscreen, ActivateWithoutGamepad);
REFLECT(GamepadHelpMessage, ActivateWithGamepad, FIELD(gamepadButton), FIELD(onPress));
REFLECT(SliderDirectionFill, Component, FIELD(slider), FIELD(leftDownRect), FIELD(rightUpRect),
        METHOD(Balance), METHOD(UpdateSlider));
REFLECT(HideToggleTargetGraphic, Component, FIELD(hideWhenIsOn), FIELD(targetGraphic));
REFLECT(ButtonTrigger, Component, FIELD(gamepadButton), FIELD(keyboardButton),
        FIELD(altKeyboardButton), FIELD(sizeOffset));
REFLECT(IntValueInputOnClick, Component, FIELD(minIntValue), FIELD(maxIntValue), METHOD(OnClick));

namespace {

glm::vec4 FromHsv(float h, float s, float v) {
  // Values above 1 are kept, as the source colour space allows.
  float hh = std::fmod(h, 1.0f) * 6;
  // fmod keeps the sign, so a hue of -0.25 arrives as -1.5 and becomes 4.5, the same colour as
  // 0.75.
  if (hh < 0) hh += 6;
  int sector = static_cast<int>(hh);
  float f = hh - static_cast<float>(sector);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  // A tiny negative hue can round up to exactly 6 after the shift above; the remainder brings it
  // back to sector 0.
  switch (sector % 6) {
    case 0:
      return {v, t, p, 1};
    case 1:
      return {q, v, p, 1};
    case 2:
      return {p, v, t, 1};
    case 3:
      return {p, q, v, 1};
    case 4:
      return {t, p, v, 1};
    default:
      return {v, p, q, 1};
  }
}

}  // namespace

glm::vec4 ColorGradient::GetColor(int index, int totalNumElems) const {
  float h = hue, s = saturation, v = value;
  float param = intervalMin;
  // A negative index or a list of a single element has no place along the interval and takes
  // intervalMin.
  if (index >= 0 && totalNumElems > 1) {
    float k = static_cast<float>(inverseGradient ? totalNumElems - index - 1 : index);
    float t = std::clamp(k / static_cast<float>(totalNumElems - 1), 0.0f, 1.0f);
    // A minimum above the maximum means an interval that wraps past 1: from 0.9 to 0.2, halfway is
    // 0.9 + 0.3 * 0.5 = 1.05, which becomes 0.05.
    param = intervalMin > intervalMax
                ? std::fmod(intervalMin + (intervalMax + 1 - intervalMin) * t, 1.0f)
                : intervalMin + (intervalMax - intervalMin) * t;
  }
  switch (setIntervalFor) {
    case colorParam::Hue:
      h = param;
      break;
    case colorParam::Saturation:
      s = param;
      break;
    case colorParam::Value:
      v = param;
      break;
    default:
      // A setting outside the three parameters gives a fully transparent colour.
      return {0, 0, 0, 0};
  }
  return FromHsv(h, s, v);
}

bool ImageRandomizer::ChangeSprite() {
  if (!target) target = GetComponent<UiPicture>();
  if (!target) return false;
  // Drawn among the eligible ones only, so that a list without another picture ends.
  std::vector<const std::string*> eligible;
  for (const std::string& s : sprites) {
    // Leaving out the picture now shown makes each successful change visible. A name listed twice
    // goes in twice and is drawn twice as often.
    if (!s.empty() && s != target->Picture()) eligible.push_back(&s);
  }
  if (eligible.empty()) return false;
  int i = Random::Shared().Range(0, static_cast<int>(eligible.size()));
  // The min keeps the index inside the list even if the draw returned the count itself.
  target->SetPicture(
      *eligible[static_cast<size_t>(std::min<int>(i, static_cast<int>(eligible.size()) - 1))]);
  return true;
}

void LoadingIndicatorRotation::Update() {
  Runtime* rt = Runtime::Current();
  if (auto* r = GetComponent<UiRect>(); r && rt) {
    // One turn takes 4 seconds. The angle comes from the running time and is not added up, so all
    // indicators turn in step, and the remainder is taken in double before the cast to keep its
    // precision.
    r->SetRotation(static_cast<float>(std::fmod(90.0 * rt->Time(), 360.0)));
  }
}

void ButtonTrigger::Start() {
  selectable_ = GetComponent<UiSelectable>();
}

void ButtonTrigger::ShowIcon(bool show) {
  if (!show) {
    if (icon_ && icon_->ActiveSelf()) icon_->SetActive(false);
    return;
  }
  if (!icon_) {
    // Made the first time a pad is used: without one the control carries no mark at all.
    std::string name = GamepadInput::SpriteNameOf(gamepadButton);
    Ptr<UIAssetManager> assets = DependencyInjector::Resolve<UIAssetManager>();
    Ptr<UiSprite> sprite =
        name.empty() || !assets ? nullptr : assets->LoadSpriteFromAtlas(name, "Main");
    // Nothing has been created yet at this point, so a sprite that could not be had is simply
    // asked for again at the next Update.
    if (!sprite) return;
    Ptr<SceneObject> icon = SceneObject::Create("Icon", GameObject());
    auto* r = icon->AddComponent<UiRect>().get();
    r->anchor = Anchor::custom;
    r->anchor_min = r->anchor_max = {1, 1};
    // Keeps a layout on the control from placing the icon among its other children.
    r->ignore_layout = true;
    r->SetSize({52, 52});
    // The offset counts in icon sizes: 0.5 on both axes gives the position (26, -26).
    r->SetPos(glm::vec2(52, 52) * sizeOffset * glm::vec2(1, -1));
    sprite->ApplyTo(icon->AddComponent<UiPicture>().get());
    icon_ = icon.get();
  }
  if (!icon_->ActiveSelf()) icon_->SetActive(true);
}

void ButtonTrigger::Update() {
  UiSelectable* s = selectable_.get();
  if (!s) return;
  bool usable = s->IsActiveAndEnabled() && s->Interactable();
  ShowIcon(usable && GamepadInput::IsActiveInput());
  if (!DependencyInjector::Has<UIManager>()) return;
  UIManager* ui = DependencyInjector::Resolve<UIManager>().get();
  CanvasInputModule* module = ui->InputModule();
  Input* in = module ? module->GetInput() : nullptr;
  if (!in || !ui->IsInputEnabled()) return;
  // Reports whether any of the two keys or the pad button went down in this frame, or up when `up`
  // is set. Empty or unknown key names and pad buttons bound to a negative number are passed over.
  auto edge = [&](bool up) {
    bool any = false;
    for (const std::string* name : {&keyboardButton, &altKeyboardButton}) {
      Key k = name->empty() ? Key::None : KeyFromName(*name);
      if (k != Key::None) any |= up ? in->GetKeyUp(k) : in->GetKeyDown(k);
    }
    static const std::pair<const char*, PadButton> pads[] = {
        {"a", PadButton::A}, {"b", PadButton::B}, {"x", PadButton::X}, {"y", PadButton::Y}};
    for (const auto& [n, b] : pads) {
      if (gamepadButton != n) continue;
      int number = in->Bindings().padButtons[size_t(b)];
      if (number >= 0)
        any |= up ? in->GetKeyUp(JoystickButton(number)) : in->GetKeyDown(JoystickButton(number));
    }
    return any;
  };
  bool pressed = edge(false), released = edge(true);
  if (!pressed && !released) return;
  // Asked after the key test, so it runs just in frames with a press or release; a control that a
  // pointer could not hit does not react to its key either.
  if (!module->IsRaycastable(GameObject())) return;
  SelectableExtensions::SimulatePress(s, pressed);
}

// --- Objects by pad presence ---

bool ActivateWithoutGamepad::ShouldDeactivate() {
  SystemTools* tools = systemTools.get();
  return tools && tools->IsGamepadPresent();
}

bool ActivateWithGamepad::ShouldDeactivate() {
  SystemTools* tools = systemTools.get();
  // Without the tools this hides the object, while the base class shows it: both treat unknown
  // hardware as having no pad.
  return !(tools && tools->IsGamepadPresent());
}

bool ActivateWithoutGamepadAndWithTouchscreen::ShouldDeactivate() {
  SystemTools* tools = systemTools.get();
  return !tools || tools->IsGamepadPresent() || !tools->IsTouchscreenPresent();
}

void ActivateWithoutGamepad::Awake() {
  // Derived classes change the answer of ShouldDeactivate and share this step. It is decided once,
  // in Awake, so a pad connected later does not switch the object.
  GameObject()->SetActive(!ShouldDeactivate());
}

void GamepadHelpMessage::Update() {
  if (!GamepadInput::GetDown(gamepadButton)) return;
  UIManager* ui = uiManager.get();
  if (!ui || !ui->IsInputEnabled()) return;
  // Listeners attached in code run first, then the methods named in onPress are sent to this
  // object in their listed order.
  pressed.Fire();
  for (const std::string& method : onPress) GameObject()->SendMessage(method);
}

// --- Slider filled from a centre ---

void SliderDirectionFill::Start() {
  if (!slider) slider = GetComponent<UiSlider>();
  if (UiSlider* s = slider.get()) s->changed += {this, [this](float) { UpdateSlider(); }};
  Init();
}

void SliderDirectionFill::Init() {
  UiRect* right = rightUpRect.get();
  // Has to be set before WriteCenter and UpdateSlider, which both measure against this parent.
  fillsParent_ = right ? right->ParentRect() : nullptr;
  WriteCenter();
  UpdateSlider();
}

float SliderDirectionFill::ParentLength() const {
  UiRect* parent = fillsParent_.get();
  return parent ? parent->WorldRect().Width() : 0;
}

float SliderDirectionFill::WriteCenter() {
  UiRect* parent = fillsParent_.get();
  UiRect* right = rightUpRect.get();
  const float length = ParentLength();
  centerPoint_ = 0;
  if (!parent || !right || length <= 0) return centerPoint_;
  // The positions read below come from the layout, so the canvas is rebuilt first.
  if (UiCanvas* canvas = parent->Canvas()) canvas->Rebuild();
  const float offset = right->WorldRect().x0 - parent->WorldRect().x0;
  // In a parent 200 wide, a right fill that starts 50 in puts the centre at 0.25.
  centerPoint_ = std::min(offset / length, 1.0f);
  return centerPoint_;
}

float SliderDirectionFill::Normalized() const {
  UiSlider* s = slider.get();
  return s ? s->Normalized() : 0;
}

float SliderDirectionFill::LeftWingNormalized() const {
  // A centre at the left end leaves no room for a left wing, and the division below would be by
  // zero; the right wing has the same guard at 1.
  if (centerPoint_ == 0) return 0;
  // With the centre at 0.25, a value of 0.1 gives -0.15 / -0.25 = 0.6; values above the centre
  // turn negative and clamp to 0, so one wing at most is filled.
  return std::clamp((Normalized() - centerPoint_) / (0 - centerPoint_), 0.0f, 1.0f);
}

float SliderDirectionFill::RightWingNormalized() const {
  if (centerPoint_ == 1) return 0;
  return std::clamp((Normalized() - centerPoint_) / (1 - centerPoint_), 0.0f, 1.0f);
}

void SliderDirectionFill::UpdateSlider() {
  // In a length of 200 with the centre at 0.25, the value 0.1 gives a left width of 200 * 0.25 *
  // 0.6 = 30 and a right width of 0; 0.7 gives 0 and 200 * 0.75 * 0.6 = 90.
  const float length = ParentLength();
  if (UiRect* left = leftDownRect.get())
    left->SetSize({length * centerPoint_ * LeftWingNormalized(), left->Size().y});
  if (UiRect* right = rightUpRect.get())
    right->SetSize({length * (1 - centerPoint_) * RightWingNormalized(), right->Size().y});
}

void SliderDirectionFill::Balance() {
  WriteCenter();
  UiSlider* s = slider.get();
  if (!s) return;
  // Puts the value on the centre, where both wings are empty: a range of 0 to 10 with the centre
  // at 0.25 gives 2.5.
  s->SetValue(s->min + (s->max - s->min) * centerPoint_);
  UpdateSlider();
}

// --- Toggle mark ---

void HideToggleTargetGraphic::Start() {
  toggle_ = GetComponent<UiToggle>();
  if (UiToggle* t = toggle_.get()) t->changed += {this, &HideToggleTargetGraphic::OnChanged};
}

void HideToggleTargetGraphic::OnChanged(bool on) {
  // With hideWhenIsOn set the graphic shows while the toggle is off, otherwise while it is on.
  if (UiGraphic* g = targetGraphic.get()) g->SetEnabled(on != hideWhenIsOn);
}

// ---------------------------------------------------------------------------------------------
// IntValueInputOnClick

void IntValueInputOnClick::Awake() {
  DependencyInjector::InjectObject(*this);
}

void IntValueInputOnClick::Init(std::optional<int> value, int minValue, int maxValue,
                                Callback<int> changed) {
  intValue = value;
  minIntValue = minValue;
  maxIntValue = maxValue;
  intValueChanged = std::move(changed);
}

ScreenKeyboard* IntValueInputOnClick::Keyboard() const {
  return inputKeyboard_.get();
}

void IntValueInputOnClick::OnClick() {
  // Without a value from Init there is nothing to edit, and the click is ignored.
  if (!IsActiveAndEnabled() || !intValue) return;
  ::Input* in = ::Input::Current();
  if (!in) return;
  inputKeyboard_ = in->OpenScreenKeyboard(std::to_string(*intValue), ScreenKeyboardKind::NumberPad);
  prevFrameInputString_ = inputKeyboard_ ? inputKeyboard_->text : std::string();
  inputStarted_ = true;
  // The flag keeps a second click, made while the keyboard is open, from subscribing Tick twice.
  if (!listening_) {
    if (ApplicationEventDispatcher* hub = applicationEventDispatcher.get()) {
      hub->OnUpdate += {this, &IntValueInputOnClick::Tick};
      listening_ = true;
    }
  }
}

void IntValueInputOnClick::Tick(float) {
  if (!inputStarted_) return;
  ScreenKeyboard* k = inputKeyboard_.get();
  if (k && k->Visible()) {
    if (k->text != prevFrameInputString_) {
      // Keeps plain digits alone, so a typed "-12" becomes "12". The filtered text is also stored
      // as the last one seen, so this edit does not count as a change in the next frame.
      std::string digits;
      for (char c : k->text) {
        if (c >= '0' && c <= '9') digits += c;
      }
      k->text = digits;
      prevFrameInputString_ = digits;
    }
    return;
  }
  inputStarted_ = false;
  // Copied before the reference is let go, since `k` may not outlive it. A keyboard that has
  // vanished counts as the entry 0.
  const std::string text = k ? k->text : std::string("0");
  inputKeyboard_ = nullptr;
  StopListening();
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Empty text or a number too large for int counts as 0, which the bounds then correct: between 1
  // and 50, empty text gives 1 and "70" gives 50.
  if (ec != std::errc() || end != text.data() + text.size()) value = 0;
  // Bounds given the wrong way round keep the lower one, as a clamp into an empty range would.
  value = std::max(minIntValue, std::min(value, maxIntValue));
  // Listeners hear of real changes only; closing the keyboard on the same number stays silent.
  if (intValue && *intValue == value) return;
  intValue = value;
  intValueChanged.Fire(value);
}

void IntValueInputOnClick::StopListening() {
  // Harmless to repeat: both the end of an entry and OnDestroy call it, and just the first call
  // after a subscription has work to do.
  if (!listening_) return;
  listening_ = false;
  if (ApplicationEventDispatcher* hub = applicationEventDispatcher.get())
    hub->OnUpdate.RemoveOwner(this);
}

void IntValueInputOnClick::OnDestroy() {
  StopListening();
}
