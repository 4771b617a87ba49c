/*
 * Turns press and release messages on toolkit buttons into highlights, sounds, lock messages and,
 * on release, the button's action. A message enters through OnPress, which decides whether a
 * release may act. OnPressInternal then refuses it on a disabled button or passes it to
 * SetStateInternal, which sets the look and fires the result. Both button classes share the
 * helpers in button_rules, but only UIButtonQor takes part in the static current button and last
 * press time that keep two buttons from being pressed together. The companions at the end sit
 * between the messages and a button, holding a press back until it is known not to be a drag or
 * swipe.
 */
#include "ui/binding/ui_button_qor.h"

#include <cmath>
#include <limits>

#include "core/audio/audio_tools.h"
#include "core/device/system_tools.h"
#include "core/extensions/object_extensions.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/audio/audio_clip.h"
#include "engine/input/input.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_camera.h"
#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/toolkit/tk_scroll_view.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/ui_canvas.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/layout/toolkit_layout.h"
#include "ui/layout/toolkit_layout_list.h"
#include "ui/screens/alert.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/screens/view_model_abstract.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/ticker.h"

// DraggableUIButtonQorController::Simulate sends SetStateAndDispatchAction by its string name, so
// a rename here has to be made there too.
REFLECT(UIButtonQor, ToolkitBindingExtended, FIELD(spriteBack), FIELD(HasBackground),
        FIELD(AlternateBackground), FIELD(alertSprite), FIELD(buttonSound), FIELD(volume),
        FIELD(pitch), FIELD(TakeDefaultColorsAndDuration), FIELD(ColorNormalBack),
        FIELD(ColorPressedBackFirstAndThird), FIELD(ColorPressedBackSecond),
        FIELD(UseDisabledColor), FIELD(ColorDisabled), FIELD(locked), FIELD(enableBinding),
        FIELD(enableBindingPath), FIELD(enableBindingInvert), FIELD(enableUnlock),
        FIELD(enableUnlockableContent), FIELD(enableUnlockInvert),
        FIELD(lockMessageLocalizationKey), FIELD(lockMessageTicker), FIELD(changeAlphaIfLocked),
        FIELD(buttonType), FIELD(checkListLayoutDrag), METHOD(OnPress), METHOD(SetState),
        METHOD(SetStateAndDispatchAction), METHOD(FireOnChange));
REFLECT(NoBindingButton, Component, FIELD(background), FIELD(lockSprite), FIELD(layoutToUpdate),
        FIELD(buttonSound), FIELD(volume), FIELD(pitch), FIELD(playSoundWhenDisabled),
        FIELD(useDisabledColor), FIELD(colorNormalBack), FIELD(colorPressedBackFirstAndThird),
        FIELD(colorPressedBackSecond), FIELD(colorDisabled), FIELD(changeAlphaIfDisabled),
        FIELD(checkListLayoutDrag), FIELD(lockMessageLocalizationKey), FIELD(lockMessageTicker),
        METHOD(OnPress));
REFLECT(DraggableUIButtonQorController, Component, FIELD(button), FIELD(dragScrollView),
        METHOD(OnPress));
REFLECT(PressOrSwipeButton, Component, FIELD(SwipeTresholdScreenMultiplier), METHOD(OnPress),
        METHOD(OnDrag));
REFLECT(PressOrSwipeVerticalButton, PressOrSwipeButton);
REFLECT(SimpleButton, Component, FIELD(messege), METHOD(OnPress));
REFLECT(Qor::ScreenCloseButton, UiEventHandler);
REFLECT(Qor::CloseScreenButton, UiEventHandler);

void Qor::ScreenCloseButton::Init(::ScreenController* screen) {
  screen_ = screen;
}

void Qor::CloseScreenButton::Init(::ScreenController* screen) {
  screen_ = screen;
}

// The event kind is not looked at, so whichever event is routed here closes the screen. Closed
// fires after the close call, and not at all when the screen is gone.
void Qor::ScreenCloseButton::OnEvent(UiEventKind, UiPointer&) {
  ::ScreenController* s = screen_.get();
  if (!s) return;
  s->CloseScreen();
  Closed.Fire();
}

void Qor::CloseScreenButton::OnEvent(UiEventKind, UiPointer&) {
  if (::ScreenController* s = screen_.get()) s->CloseScreen();
}

namespace {

// One slot shared by all UIButtonQor instances; SetStateInternal fills and clears it.
Ref<UIButtonQor>& CurrentButton() {
  static Ref<UIButtonQor> current;
  return current;
}

// Device time of the last accepted press, in Unix milliseconds.
int64_t& LastPress() {
  static int64_t last = 0;
  return last;
}

// An empty name means a silent button; other names are relative to the Sounds folder.
void PlayButtonSound(const std::string& sound, float volume, float pitch) {
  if (sound.empty()) return;
  AudioTools::PlaySound(Resources::Load<AudioClip>("Sounds/" + sound), volume, pitch);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// What both buttons share

namespace button_rules {

// Pressed, the sprite's own colour and the last gradient colour are both the first colour, with
// the second between them. Released, only the gradient kind is cleared and its stored colours are
// handed back unchanged. IsHighlighted reads that kind, so it must go back to none here.
void Highlight(TkSprite* back, bool pressed, TkGradient kind, UiColor normal, UiColor first,
               UiColor second) {
  if (!back) return;
  if (pressed) {
    back->SetColor(first);
    back->SetGradient(kind, second, first);
  } else {
    back->SetGradient(TkGradient::none, back->color2, back->color3);
    back->SetColor(normal);
  }
}

// Alpha is scaled, not set, so each child keeps its designed value: 0.8 goes to 0.2 when disabled
// and back to 0.8 when enabled. This holds only if calls alternate; a second enable in a row would
// multiply by four again. Both callers therefore return early when the state has not changed. The
// object itself and the exception keep their alpha.
void DimChildren(SceneObject* object, bool enabled, SceneObject* except) {
  if (!object) return;
  const float k = enabled ? 4.0f : 0.25f;
  for (TkWidget* w : object->GetComponentsInChildren<TkWidget>(true)) {
    SceneObject* o = w->GameObject();
    if (o == object || (except && o == except)) continue;
    w->SetAlpha(w->Alpha() * k);
  }
}

// The ticker gets text localized here, while the alert is handed the key itself. When a ticker is
// asked for and there is none, nothing is shown; the alert does not step in.
void ShowLockMessage(const std::string& key, bool ticker) {
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  if (!ui) return;
  if (ticker) {
    if (Ticker* t = ui->GetTicker()) {
      TickerConfigBuilder b;
      b.AddIcon("lock").AddMessage(Localize(key));
      t->Show(b.Config());
    }
    return;
  }
  if (Alert* a = ui->GetAlert()) a->Message(key, "buttonLabelOk", true);
}

// Asked by the Update methods while a button is highlighted, to catch a press whose release
// message did not arrive. A pad press holds down neither a finger nor the mouse and would look
// stuck, so a present gamepad turns the check off.
bool PressIsStuck() {
  Ptr<SystemTools> tools = DependencyInjector::Resolve<SystemTools>();
  if (tools && tools->IsGamepadPresent()) return false;
  Input* in = Input::Current();
  if (!in) return false;
  const bool touch = tools && tools->IsTouchscreenPresent();
  const bool mouse = tools && tools->IsMousePresent();
  return (touch && in->TouchCount() == 0) || (mouse && !in->GetMouseButton(0));
}

// A draggable list found above the object answers alone, even when it is not being dragged. The
// scroll view is asked only when there is no list or the list is of another kind.
bool EnclosingListDragging(SceneObject* object, bool include_self, TkScrollView* scroll_view) {
  auto* list = object ? ObjectExtensions::SlowlyGetFirstParentByType<ToolkitLayoutListAbstract>(
                            object, !include_self)
                      : nullptr;
  if (auto* draggable = dynamic_cast<ToolkitLayoutListDraggableAbstract*>(list)) {
    return draggable->Dragging;
  }
  return scroll_view && scroll_view->IsDragging();
}

// Climbs from the collider that was hit, so a release over a child of the button counts as over
// the button. Hitting nothing gives false.
bool ReleasedOver(SceneObject* object) {
  TkCollider* hit = TkCamera::Raycast(TkCamera::LastTouchPosition());
  for (SceneObject* o = hit ? hit->GameObject() : nullptr; o; o = o->Parent()) {
    if (o == object) return true;
  }
  return false;
}

}  // namespace button_rules

// ---------------------------------------------------------------------------------------------
// UIButtonQor

UIButtonQor* UIButtonQor::Current() {
  return CurrentButton().get();
}

void UIButtonQor::Awake() {
  hotspot_ = nullptr;
  if (SceneObject* h = GameObject()->FindDeep("Sprite-Hotspot"))
    hotspot_ = h->GetComponent<TkSprite>();
  // Puts the sprite in its normal colours before the first press.
  Highlight(false);
}

// OnChange ignores calls while the button is inactive, so changes missed in that time are picked
// up here.
void UIButtonQor::OnEnable() {
  OnChange();
}

// The sprite is looked up on first use. If the object has none, HasBackground is switched off, so
// later calls go straight to AlternateBackground without searching again.
TkSprite* UIButtonQor::SpriteBack() {
  if (HasBackground && !spriteBack) {
    spriteBack = GameObject()->GetComponent<TkSprite>();
    if (!spriteBack) HasBackground = false;
  }
  return HasBackground ? spriteBack.get() : AlternateBackground.get();
}

UiColor UIButtonQor::GetColorNormalBack() const {
  return TakeDefaultColorsAndDuration ? button_rules::DefaultColorNormalBack : ColorNormalBack;
}
// The colour is dropped, not stored for later, while the defaults are in use.
void UIButtonQor::SetColorNormalBack(UiColor c) {
  if (!TakeDefaultColorsAndDuration) ColorNormalBack = c;
}
UiColor UIButtonQor::GetColorPressedBackFirstAndThird() const {
  return TakeDefaultColorsAndDuration ? button_rules::DefaultColorPressedBackFirstAndThird
                                      : ColorPressedBackFirstAndThird;
}
UiColor UIButtonQor::GetColorPressedBackSecond() const {
  return TakeDefaultColorsAndDuration ? button_rules::DefaultColorPressedBackSecond
                                      : ColorPressedBackSecond;
}

// Reads the sprite rather than highlighted_, so a pressed button without a background sprite still
// gives false.
bool UIButtonQor::IsHighlighted() {
  TkSprite* back = SpriteBack();
  return back && back->gradient != TkGradient::none;
}

void UIButtonQor::SetIsAlertEnabled(bool v) {
  if (SceneObject* o = alertSprite.get()) o->SetActive(v);
}

std::vector<std::string> UIButtonQor::ReferencedPaths() const {
  std::vector<std::string> out;
  if (!Path().empty()) out.push_back(Path());
  if (!enableBindingPath.empty()) out.push_back(enableBindingPath);
  return out;
}

void UIButtonQor::Highlight(bool pressed) {
  // Kept even when there is no background sprite, because Update needs it to release a stuck
  // press.
  highlighted_ = pressed;
  button_rules::Highlight(SpriteBack(), pressed, TkGradient::vertical2, GetColorNormalBack(),
                          GetColorPressedBackFirstAndThird(), GetColorPressedBackSecond());
}

void UIButtonQor::SetEnabled(bool value, std::optional<std::string> message_id) {
  if (message_id) lockMessageLocalizationKey = *message_id;
  if (enableBinding) {
    Log::Info(GameObject()->Name() + " button enabled set to: " + (value ? "True" : "False") +
              ", but binding is active.");
  }
  // The external value is in place first, so the rule below does not refuse it.
  external_set_ = true;
  external_value_ = value;
  SetEnabledInternal(value);
}

// The lock is folded in first, so a locked button cannot be enabled from here. The check for an
// unchanged state must stay ahead of the dimming, which multiplies alpha and would drift on
// repeated calls.
void UIButtonQor::SetEnabledInternal(bool value) {
  value = value && !locked;
  if (enabled_ == value) return;
  // A value given through SetEnabled outranks the rules in OnChange. After SetEnabled(false), a
  // bound property turning true arrives here as true, differs from the external false and is
  // refused.
  if (external_set_ && external_value_ != value) return;
  enabled_ = value;
  if (UseDisabledColor) {
    if (TkSprite* back = SpriteBack()) {
      if (value) {
        // Restores the normal colour over the disabled one and also clears highlighted_.
        Highlight(false);
      } else {
        back->SetColor(ColorDisabled);
      }
    }
  }
  if (changeAlphaIfLocked) {
    button_rules::DimChildren(GameObject(), value, nullptr);
    if (TkSprite* h = hotspot_.get()) {
      // The hotspot gets a fixed alpha, 40/255 enabled or 10/255 disabled. This must follow
      // DimChildren, which scales the hotspot along with the other children; the fixed value
      // replaces that result.
      const float a = (value ? 40.0f : 10.0f) / 255.0f;
      if (std::abs(h->Alpha() - a) > std::numeric_limits<float>::epsilon()) h->SetAlpha(a);
    }
  }
}

void UIButtonQor::Bind() {
  if (enableBinding) {
    // Registers OnChange as the listener, so each change of the property runs the enable rules
    // again.
    property_enabled_ = StaticPropertyBinding::FindPropertyAndSetOnChange<bool>(
        GameObject(), enableBindingPath, {this, &UIButtonQor::OnChange});
  }
}

void UIButtonQor::Unbind() {
  UnbindProperty(property_enabled_);
}

// Applies one rule, in the order lock, bound property, unlockable content. With none of them set,
// the enabled state is left as it is. A view model that is not yet initialized stops the update,
// but having no view model does not.
void UIButtonQor::OnChange() {
  if (!IsActiveAndEnabled()) return;
  if (DeprecatedViewModelAbstract* vm = ViewModel(); vm && !vm->Initialized()) return;
  if (locked) {
    SetEnabledInternal(false);
  } else if (enableBinding) {
    // OnEnable can lead here before the property has been bound, so it is bound on demand.
    if (!property_enabled_) Bind();
    Property<bool>* p = property_enabled_.get();
    // A property that cannot be found counts as false, so with enableBindingInvert set the button
    // becomes enabled.
    const bool v = p && (*p)();
    SetEnabledInternal(v != enableBindingInvert);
  } else if (enableUnlock) {
    // Unlocked when the active profile's unlocked content holds it; with no settings or no
    // profile yet (a screen shown before the login) the button stays as it is designed.
    bool unlocked = true;
    if (DependencyInjector::Has<::Settings>()) {
      if (const Ptr<::Profile>& profile = DependencyInjector::Resolve<::Settings>()->Profile())
        unlocked = profile->Locks().IsUnlocked(enableUnlockableContent);
    }
    // Keeps the plain unlock result, before enableUnlockInvert is applied.
    game_unlocked_ = unlocked;
    SetEnabledInternal(unlocked != enableUnlockInvert);
  }
}

void UIButtonQor::OnPress(bool pressed) {
  // The raycast runs only for a release. Letting go away from the button still clears its pressed
  // look but does not click.
  OnPressInternal(pressed, pressed || button_rules::ReleasedOver(GameObject()));
}

void UIButtonQor::OnPressInternal(bool pressed, bool dispatch) {
  // locked is tested apart from enabled_, which can still be true on a locked button: after
  // SetEnabled(true), SetEnabledInternal turns the value to false, finds that it differs from the
  // external true and returns. onDisabledClick fires for the press and for the release, the
  // message only for the press.
  if (locked || !enabled_) {
    onDisabledClick.Fire();
    std::string key = lockMessageLocalizationKey;
    if (!key.empty()) {
      // The key may be the path of a bound string property, whose current value is then the real
      // key. That value can be empty, hence the second empty check below.
      if (Property<std::string>* p =
              StaticPropertyBinding::FindProperty<std::string>(GameObject(), key)) {
        key = (*p)();
      }
    }
    if (pressed && !key.empty()) {
      PlayButtonSound(buttonSound, volume, pitch);
      button_rules::ShowLockMessage(key, lockMessageTicker);
    }
    return;
  }
  if (Enabled()) SetStateInternal(pressed, dispatch);
}

void UIButtonQor::SetStateInternal(bool pressed, bool dispatch) {
  if (!Enabled()) return;
  if (UIButtonQor* current = CurrentButton().get(); current && current != this) {
    // Another button holds the slot. If A was pressed at 0 ms, B is refused at 400 ms while A is
    // still active, but at 1000 ms A is dropped and B takes over. The time counts from the last
    // accepted press, so a release that was lost cannot block the other buttons for good. A holder
    // that is hidden or has no widget gives way at once.
    if (Time::NowUnixMs() - LastPress() >= 1000) {
      CurrentButton() = nullptr;
    } else if (TkWidget* w = current->Widget(); w && current->GameObject()->ActiveInHierarchy()) {
      return;
    }
  }
  CurrentButton() = this;
  if (pressed) {
    LastPress() = Time::NowUnixMs();
    PlayButtonSound(buttonSound, volume, pitch);
    Highlight(true);
    dragged_ = false;
    return;
  }
  Highlight(false);
  // A release that ends a list drag does not click. This button also stays in the slot, so other
  // buttons wait out the 1000 ms while it is active.
  if (checkListLayoutDrag && dragged_) return;
  // Cleared before the click, so code run by the action finds no current button.
  CurrentButton() = nullptr;
  if (dispatch) Click();
}

void UIButtonQor::Click() {
  if (!Enabled()) return;
  switch (buttonType) {
    case ButtonQorType::BindCommand:
      // The command is looked for through the binding first; the screen controller is tried only
      // when that reports failure.
      if (!StaticCommandBinding::FindAndExecuteCommand(GameObject(), this, Path())) {
        StaticCommandBinding::FindAndExecuteScreenControllerCommand(GameObject(), Path());
      }
      return;
    case ButtonQorType::Back:
      if (::ScreenController* s = Screen()) s->OnBackPressed();
      return;
    case ButtonQorType::Custom:
      onAfterAnimationClick.Fire();
      return;
  }
  // Each case returns, so only a buttonType without a case gets here.
  Log::Error("UIButtonQor.SendOnAnimated(): buttonType == " +
             std::to_string(static_cast<int>(buttonType)) + ", go == '" +
             ObjectExtensions::GetFullName(GameObject()) + "'");
}

void UIButtonQor::Update() {
  if (highlighted_ && button_rules::PressIsStuck()) SetState(false);
  if (checkListLayoutDrag &&
      button_rules::EnclosingListDragging(GameObject(), false, ScrollView())) {
    // Stays set until the next press, so a release that comes after the list has stopped dragging
    // is still treated as the end of a drag.
    dragged_ = true;
  }
}

// ---------------------------------------------------------------------------------------------
// NoBindingButton

NoBindingButton* NoBindingButton::SetColorNormalBack(UiColor c) {
  // Only stored: the sprite takes the colour at the next Highlight(false). Returning this lets
  // calls be chained.
  colorNormalBack = c;
  return this;
}

NoBindingButton* NoBindingButton::SetColorDisabledBack(UiColor c) {
  colorDisabled = c;
  return this;
}

void NoBindingButton::Highlight(bool pressed) {
  highlighted_ = pressed;
  button_rules::Highlight(background.get(), pressed, TkGradient::vertical3, colorNormalBack,
                          colorPressedBackFirstAndThird, colorPressedBackSecond);
}

void NoBindingButton::SetEnabled(bool value, bool, std::optional<std::string> message_id) {
  if (message_id) lockMessageLocalizationKey = *message_id;
  // The lock sprite is brought into line before the check for an unchanged state, so a call that
  // changes nothing else still corrects a lock left visible or hidden in the design.
  if (TkSprite* lock = lockSprite.get()) {
    lock->GameObject()->SetActive(!value);
    if (ToolkitLayout* l = layoutToUpdate.get()) l->ForceExecute();
  }
  if (enabled_ == value) return;
  enabled_ = value;
  if (useDisabledColor && background) {
    if (value) {
      Highlight(false);
    } else {
      background->SetColor(colorDisabled);
    }
  }
  if (changeAlphaIfDisabled) {
    // The lock sprite is left out of the dimming so that it stays clear on a faded button.
    button_rules::DimChildren(GameObject(), value, lockSprite ? lockSprite->GameObject() : nullptr);
  }
}

void NoBindingButton::OnPress(bool pressed) {
  OnPressInternal(pressed, pressed || button_rules::ReleasedOver(GameObject()));
}

void NoBindingButton::OnPressInternal(bool pressed, bool dispatch) {
  if (!enabled_) {
    onDisabledClick.Fire();
    if (pressed && playSoundWhenDisabled) PlayButtonSound(buttonSound, volume, pitch);
    // Unlike UIButtonQor, this one shows a message only for a key that exists in the localization,
    // and its sound depends on playSoundWhenDisabled rather than on having a message.
    if (pressed && !lockMessageLocalizationKey.empty() &&
        LocalizationExtensions::IsLocalizationKeyExists(lockMessageLocalizationKey)) {
      button_rules::ShowLockMessage(lockMessageLocalizationKey, lockMessageTicker);
    }
    return;
  }
  if (Enabled()) SetStateInternal(pressed, dispatch);
}

// No current button is kept here, so several of these can be pressed at once. A release fires
// exactly one of the two events, or neither when it ends a list drag.
void NoBindingButton::SetStateInternal(bool pressed, bool dispatch) {
  if (pressed) {
    PlayButtonSound(buttonSound, volume, pitch);
    Highlight(true);
    onPressDelegates.Fire();
    dragged_ = false;
    return;
  }
  Highlight(false);
  if (checkListLayoutDrag && dragged_) return;
  if (dispatch) {
    onAfterAnimationClick.Fire();
  } else {
    onUnFocusedUnPressDelegates.Fire();
  }
}

void NoBindingButton::Update() {
  if (highlighted_ && button_rules::PressIsStuck()) SetState(false);
  if (checkListLayoutDrag && button_rules::EnclosingListDragging(
                                 GameObject(), true, GameObject()->GetComponent<TkScrollView>())) {
    dragged_ = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Companions

void DraggableUIButtonQorController::Start() {
  if (!button) button = GameObject()->GetComponent<UIButtonQor>();
  if (!dragScrollView) dragScrollView = GameObject()->GetComponent<TkDragScrollView>();
  TkDragScrollView* drag = dragScrollView.get();
  // The drag component finds its scroll view above it on its first press; look it up the same
  // way now, or a button whose scroll view is left to be found would never be taken over.
  if (drag && !drag->scroll_view)
    drag->scroll_view = GameObject()->GetComponentInParent<TkScrollView>();
  // All three parts are needed to take over. Otherwise the button component stays on and handles
  // its own presses, and Simulate returns at once.
  initialized_ = button && drag && drag->scroll_view;
  // The qualified call switches the component itself off. UIButtonQor::SetEnabled would instead
  // change the button's enabled state and colours.
  if (initialized_) button->Component::SetEnabled(false);
}

void DraggableUIButtonQorController::OnPress(bool pressed) {
  // Messages that arrive while Simulate is replaying a press are ignored, so one replay cannot
  // start another.
  if (simulating_) return;
  UIButtonQor* b = button.get();
  if (pressed) {
    dragged_ = false;
    watching_ = true;
    // The button component is off while this controller holds it, so only its look is set.
    if (b) b->Highlight(true);
    return;
  }
  watching_ = false;
  if (b) b->Highlight(false);
  if (!dragged_) {
    StopAllRoutines();
    StartRoutine(Simulate());
  }
}

void DraggableUIButtonQorController::Update() {
  if (!watching_) return;
  TkDragScrollView* drag = dragScrollView.get();
  TkScrollView* view = drag ? drag->scroll_view.get() : nullptr;
  // Once the view is seen dragging during a press, the press is lost: the look goes back to normal
  // and OnPress will not replay it on release.
  if (view && view->IsDragging()) {
    dragged_ = true;
    if (UIButtonQor* b = button.get()) b->Highlight(false);
  }
}

// Replays a whole click on the real button once the finger is up without a drag. The component is
// switched on just for the press and again for the release, and is left off at the end so that the
// controller keeps hold of it.
Routine DraggableUIButtonQorController::Simulate() {
  if (!initialized_) co_return;
  UIButtonQor* b = button.get();
  if (!b) co_return;
  simulating_ = true;
  b->Component::SetEnabled(true);
  co_await NextFrame{};
  // The messages go to the button's own object, which need not be this one.
  if ((b = button.get())) {
    b->GameObject()->SendMessage("SetStateAndDispatchAction", {true});
    b->Component::SetEnabled(false);
  }
  co_await Seconds{0.16};
  // The button is fetched again after each wait, since it may have gone in the meantime.
  if ((b = button.get())) {
    b->Component::SetEnabled(true);
    b->GameObject()->SendMessage("SetStateAndDispatchAction", {false});
  }
  co_await NextFrame{};
  if ((b = button.get())) b->Component::SetEnabled(false);
  simulating_ = false;
}

float PressOrSwipeButton::ScreenLength() const {
  auto* canvas = GameObject()->GetComponentInParent<UiCanvas>();
  return canvas ? canvas->CanvasSize().x : 1920.0f;
}

float PressOrSwipeVerticalButton::ScreenLength() const {
  auto* canvas = GameObject()->GetComponentInParent<UiCanvas>();
  return canvas ? canvas->CanvasSize().y : 1080.0f;
}

void PressOrSwipeButton::OnPress(bool pressed) {
  if (pressed) {
    drag_ = 0;
    return;
  }
  // With a multiplier of 0.1 and a canvas 1920 wide the threshold is 192: a total of 150 is a
  // press, -200 a swipe to the negative side, and exactly 192 already a swipe.
  const float threshold = SwipeTresholdScreenMultiplier * ScreenLength();
  if (std::abs(drag_) < threshold) {
    OnPressEventDelegates.Fire();
  } else {
    Swipe(drag_ < 0);
  }
}

void PressOrSwipeButton::OnDrag(glm::vec2 delta) {
  // Signed amounts are summed, so moving 100 out and 100 back leaves 0 and counts as a press.
  drag_ += Along(delta);
}

void PressOrSwipeButton::Swipe(bool negative) {
  (negative ? OnSwipeLeftEventDelegates : OnSwipeRightEventDelegates).Fire();
}

void PressOrSwipeVerticalButton::Swipe(bool negative) {
  (negative ? OnSwipeUpEventDelegates : OnSwipeDownEventDelegates).Fire();
}

void SimpleButton::OnPress(bool) {
  // The argument is ignored, so the message goes up on press and on release alike.
  tk::SendMessageUpwards(GameObject(), messege);
}
