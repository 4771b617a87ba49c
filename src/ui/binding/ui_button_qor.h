// The buttons of the toolkit screens. Both kinds decide per press whether they are enabled,
// locked or disabled, show the pressed look (a gradient on the background sprite), dim their
// children while disabled, refuse a release that ended a drag of an enclosing list, and show a
// lock message (alert or ticker) when pressed while disabled.
//
//   # a bound button: its command is the view model's "Buy", enabled by "CanBuy"
//   - name: Button-Buy
//     components:
//       TkSprite: {width: 320, height: 96}
//       TkCollider: {}
//       UIButtonQor: {buttonType: BindCommand, path: Buy, enableBinding: true,
//                     enableBindingPath: CanBuy, lockMessageLocalizationKey: labelNotEnough}
//
//   // a button driven from code
//   auto* b = o->GetComponent<NoBindingButton>();
//   b->onAfterAnimationClick += {this, &Screen::OnRace};
//   b->DisableAndLock("labelLockedUntilLevel5");
//
// UIButtonQor lets one press through at a time across all its buttons (another within 1 s of
// the last is ignored while the first is visible). The click runs only when the release lands
// on the button. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_events.h"
#include "ui/binding/toolkit_binding_extended.h"
#include "wire/wire_fwd.h"

class SystemTools;
class TkCollider;
class TkScrollView;
class TkSprite;
class TkDragScrollView;
class ToolkitLayout;
class UIManager;
class ScreenController;
class Settings;

namespace button_rules {
inline constexpr UiColor DefaultColorNormalBack{0x0E0E0EFF};
inline constexpr UiColor DefaultColorPressedBackFirstAndThird{0x7C8E94FF};
inline constexpr UiColor DefaultColorPressedBackSecond{0x52A4BFFF};

// The pressed look (a vertical gradient) or the normal colour, on the background only.
void Highlight(TkSprite* back, bool pressed, TkGradient kind, UiColor normal, UiColor first,
               UiColor second);
// Multiplies the alpha of every widget below the object (not its own, not `except`) by 4 when
// enabling and by 0.25 when disabling.
void DimChildren(SceneObject* object, bool enabled, SceneObject* except);
// Shows a localization key on the ticker or as the alert with one OK button.
void ShowLockMessage(const std::string& key, bool ticker);
// Whether a press that is still held should be let go: no pad, and no finger or mouse button
// down.
bool PressIsStuck();
// Whether the draggable list above (or on) the object, or the scroll view, is dragging.
bool EnclosingListDragging(SceneObject* object, bool include_self, TkScrollView* scroll_view);
// Whether the last toolkit touch is over the object's collider.
bool ReleasedOver(SceneObject* object);
}  // namespace button_rules

enum class ButtonQorType : int32_t { Custom = 0, Back = 1, BindCommand = 11 };
REFLECT_ENUM(ButtonQorType, Custom, Back, BindCommand);

class UIButtonQor : public ToolkitBindingExtended {
  REFLECTED;

 public:
  Ref<TkSprite> spriteBack;
  bool HasBackground = true;
  Ref<TkSprite> AlternateBackground;
  Ref<SceneObject> alertSprite;
  std::string buttonSound;
  float volume = 1, pitch = 1;
  bool TakeDefaultColorsAndDuration = true;
  UiColor ColorNormalBack = button_rules::DefaultColorNormalBack;
  UiColor ColorPressedBackFirstAndThird = button_rules::DefaultColorPressedBackFirstAndThird;
  UiColor ColorPressedBackSecond = button_rules::DefaultColorPressedBackSecond;
  bool UseDisabledColor = false;
  UiColor ColorDisabled = button_rules::DefaultColorNormalBack;
  bool locked = false;
  bool enableBinding = false;
  std::string enableBindingPath;
  bool enableBindingInvert = false;
  bool enableUnlock = false;
  wire::UnlockableContent enableUnlockableContent{};
  bool enableUnlockInvert = false;
  std::string lockMessageLocalizationKey;
  bool lockMessageTicker = false;
  bool changeAlphaIfLocked = true;
  ButtonQorType buttonType = ButtonQorType::Custom;
  bool checkListLayoutDrag = false;

  Callback<> onAfterAnimationClick;
  Callback<> onDisabledClick;

  // The button being pressed, across all of them.
  static UIButtonQor* Current();

  // Enables or disables from code; from then on the binding and unlock rules cannot move the
  // button to the other state. A given message key replaces the lock message.
  void SetEnabled(bool value, std::optional<std::string> message_id = std::nullopt);
  bool IsEnabled() const { return enabled_; }
  bool IsHighlighted();
  bool GameUnLocked() const { return game_unlocked_; }
  void SetGameUnLocked(bool v) { game_unlocked_ = v; }
  void SetIsAlertEnabled(bool v);

  void SetState(bool pressed) { SetStateInternal(pressed, false); }
  void SetStateAndDispatchAction(bool pressed) { SetStateInternal(pressed, true); }
  // The press path with the action, as if released over the button.
  void SimulatePress(bool press) { OnPressInternal(press, true); }
  // Looks at the enabled state again.
  void FireOnChange() { OnChange(); }

  UiColor GetColorNormalBack() const;
  void SetColorNormalBack(UiColor c);
  UiColor GetColorPressedBackFirstAndThird() const;
  UiColor GetColorPressedBackSecond() const;
  TkSprite* SpriteBack();
  std::vector<std::string> ReferencedPaths() const;

  // The toolkit's press message.
  void OnPress(bool pressed);

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 protected:
  void Bind() override;
  void Unbind() override;
  void OnChange() override;

 private:
  void OnPressInternal(bool pressed, bool dispatch);
  void SetStateInternal(bool pressed, bool dispatch);
  void Highlight(bool pressed);
  void SetEnabledInternal(bool value);
  void Click();

  bool enabled_ = true;
  bool external_set_ = false;
  bool external_value_ = true;
  bool dragged_ = false;
  bool highlighted_ = false;
  bool game_unlocked_ = true;
  Ref<TkSprite> hotspot_;
  MemberRef<Property<bool>> property_enabled_;

  // Shows the pressed and normal looks of a button it keeps disabled.
  friend class DraggableUIButtonQorController;
};

class NoBindingButton : public Component {
  REFLECTED;

 public:
  Ref<TkSprite> background;
  Ref<TkSprite> lockSprite;
  Ref<ToolkitLayout> layoutToUpdate;
  std::string buttonSound;
  float volume = 1, pitch = 1;
  bool playSoundWhenDisabled = false;
  bool useDisabledColor = false;
  UiColor colorNormalBack = button_rules::DefaultColorNormalBack;
  UiColor colorPressedBackFirstAndThird = button_rules::DefaultColorPressedBackFirstAndThird;
  UiColor colorPressedBackSecond = button_rules::DefaultColorPressedBackSecond;
  UiColor colorDisabled = button_rules::DefaultColorNormalBack;
  bool changeAlphaIfDisabled = true;
  bool checkListLayoutDrag = false;
  std::string lockMessageLocalizationKey;
  bool lockMessageTicker = false;

  Callback<> onPressDelegates;
  Callback<> onUnFocusedUnPressDelegates;
  Callback<> onAfterAnimationClick;
  Callback<> onDisabledClick;

  // `lock_button` has no effect.
  void SetEnabled(bool value, bool lock_button, std::optional<std::string> message_id);
  void SetEnabled(bool value, std::optional<std::string> message_id = std::nullopt) {
    SetEnabled(value, false, std::move(message_id));
  }
  void DisableAndLock(std::string message_id) { SetEnabled(false, false, std::move(message_id)); }
  bool IsEnabled() const { return enabled_; }
  bool IsHighlighted() const { return highlighted_; }
  NoBindingButton* SetColorNormalBack(UiColor c);
  NoBindingButton* SetColorDisabledBack(UiColor c);
  void SetLockMessageTicker(bool v) { lockMessageTicker = v; }
  void SetState(bool pressed) { SetStateInternal(pressed, false); }
  void SimulatePress(bool press) { OnPressInternal(press, true); }
  void SimulatePress() {
    SimulatePress(true);
    SimulatePress(false);
  }

  void OnPress(bool pressed);

  void Update() override;

 private:
  void OnPressInternal(bool pressed, bool dispatch);
  void SetStateInternal(bool pressed, bool dispatch);
  void Highlight(bool pressed);

  bool enabled_ = true;
  bool dragged_ = false;
  bool highlighted_ = false;
};

// A UIButtonQor inside a scroll view that must both scroll and click: it takes the presses
// itself and plays them to the button when the press was no drag.
class DraggableUIButtonQorController : public Component {
  REFLECTED;

 public:
  Ref<UIButtonQor> button;
  Ref<TkDragScrollView> dragScrollView;

  bool Initialized() const { return initialized_; }
  void OnPress(bool pressed);

  void Start() override;
  void Update() override;

 private:
  Routine Simulate();
  bool initialized_ = false;
  bool simulating_ = false;
  bool watching_ = false;
  bool dragged_ = false;
};

// A press, or a swipe once the drag passes a share of the screen (x for the horizontal kind,
// y for the vertical one).
class PressOrSwipeButton : public Component {
  REFLECTED;

 public:
  float SwipeTresholdScreenMultiplier = 0.25f;
  Callback<> OnPressEventDelegates;
  Callback<> OnSwipeLeftEventDelegates;
  Callback<> OnSwipeRightEventDelegates;

  void OnPress(bool pressed);
  void OnDrag(glm::vec2 delta);

 protected:
  virtual float Along(glm::vec2 delta) const { return delta.x; }
  virtual float ScreenLength() const;
  virtual void Swipe(bool negative);
  float drag_ = 0;
};

class PressOrSwipeVerticalButton : public PressOrSwipeButton {
  REFLECTED;

 public:
  Callback<> OnSwipeUpEventDelegates;
  Callback<> OnSwipeDownEventDelegates;

 protected:
  float Along(glm::vec2 delta) const override { return delta.y; }
  float ScreenLength() const override;
  void Swipe(bool negative) override;
};

// Canvas-UI buttons that close the screen they were given.
namespace Qor {
class ScreenCloseButton : public UiEventHandler {
  REFLECTED;

 public:
  Event<> Closed;
  void Init(::ScreenController* screen);
  bool Handles(UiEventKind kind) const override { return kind == UiEventKind::Click; }
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;

 private:
  Ref<::ScreenController> screen_;
};

class CloseScreenButton : public UiEventHandler {
  REFLECTED;

 public:
  void Init(::ScreenController* screen);
  bool Handles(UiEventKind kind) const override { return kind == UiEventKind::Click; }
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;

 private:
  Ref<::ScreenController> screen_;
};
}  // namespace Qor

// Sends a message by name up through its ancestors on every press and release.
class SimpleButton : public Component {
  REFLECTED;

 public:
  std::string messege;
  void OnPress(bool pressed);
};
