// The UI's input module: reads the frame's touches, mouse, keys and pad from Input and
// passes them to the event system while the UI takes input.
//
// Input is dropped while the screen manager's input switch is off; a press on an element
// whose canvas group is not interactable is dropped too. Arrow keys, the pad's stick and
// cross move the selection, Return and the pad's A press it, Escape and the pad's B are the
// back key (the screen manager and the alert read BackReleased). The first arrow with nothing
// chosen starts on the screen's own choice, else on its first control; on a screen of the
// toolkit the arrows stay among that screen's controls. With restricted targets set
// (tutorials), navigation cycles through those targets only. Without multitouch, a press of
// the control just let go closer than 0.2 s to its release is a double tap and is ignored; a
// press on any other control goes through at once. A press made on a screen while it fades
// in (the UI is locked until it is up) is held and given to it on the first frame it takes
// input, with its release if that came meanwhile, so a quick click on an arriving popup acts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_event_system.h"

class ButtonHighlighter;
class Input;
class SceneObject;
class ScreenController;
class UIManager;
class UiEventSystem;
class UiSelectable;

class CanvasInputModule : public Component {
  REFLECTED;

 public:
  bool multitouch = false;
  // A race's controls read some of the keys that also press the chosen control (the pad's A
  // shifts gear): while this says the key let go this frame is the race's, it presses nothing.
  std::function<bool(const Input&)> keysOfTheRace;
  bool enableKeyboardAndGamepadNavigation = true;
  Ref<ButtonHighlighter> buttonHighlighter;  // the root's highlight frame; may be unset

  // The input every module reads unless it was given its own (the game loop sets it).
  static void SetDefaultInput(Input* input);
  void SetInput(Input* input) { input_ = input; }
  Input* GetInput() const;

  UiEventSystem* EventSystem() const { return events_.get(); }
  SceneObject* Selected() const;
  // Whether the keys and the pad act on `object`: the screen it lies on (if any) is the one
  // showing, not one hidden under a popup and kept in sight there, and its group takes input.
  static bool KeysReach(const SceneObject* object);
  // Selects a control for keyboard and pad navigation and moves the highlight frame to it.
  void SetSelected(SceneObject* object);
  // A screen that begins to come in and offers a field takes typed text from that frame on:
  // the platform makes letters of the keys only while the game takes text.
  void TakeTextFor(const ScreenController* opening);
  // Switching navigation on or off hides the highlight frame either way.
  void SetEnableKeyboardAndGamepadNavigation(bool enabled);

  // Whether the back key was released this frame.
  bool BackReleased() const;
  // Whether a key that continues was released this frame: Return, keypad Enter, Space or the
  // pad's A. Screens that go on at a tap anywhere read it.
  bool ContinueReleased() const;

  void SetRestrictedNavigationTargets(const std::vector<SceneObject*>& targets);
  void ClearRestrictedNavigationTargets();
  SceneObject* RestrictedFocused() const { return restrictedFocused_.get(); }

  // Whether the player drives the UI by keys or the pad: set by a navigation or Return press,
  // cleared by a touch or a mouse press. A popup that opens meanwhile takes its default choice.
  bool KeysInUse() const { return keysInUse_; }

  // Whether a press at the middle of `object` would reach it (or something below it).
  bool IsRaycastable(SceneObject* object);
  // The first interactable control that a press would reach, on or below `within` when one
  // is given; null for none.
  SceneObject* FirstReachable(const SceneObject* within = nullptr);

  void Awake() override;
  void Update() override;
  // Puts the focus look back on: it is the process's, and the next event system, a module's or
  // a bare one, starts as if nothing had been pressed.
  void OnDestroy() override;

 private:
  bool InputAllowed();
  void Pointers(Input& in);
  void Navigate(Input& in);
  void RestrictedNavigate(glm::vec2 nav, bool select);
  glm::vec2 NavigationVector(Input& in);
  bool SelectReleased(Input& in) const;
  // Ctrl+A went down this frame: the field being edited marks its whole text.
  static bool CtrlA(Input& in);
  // Down (-1) for Tab, up (+1) for Shift+Tab, 0 without Tab.
  static float TabStep(Input& in);
  // The control a press at this point would click, or null.
  SceneObject* ControlAt(glm::vec2 pixel) const;
  bool PressAllowed(glm::vec2 pixel) const;
  void NoteRelease(glm::vec2 pixel);
  bool PressLandsOnInteractable(glm::vec2 pixel);
  glm::vec2 Flip(glm::vec2 p) const;
  // While the UI is locked: keeps a press on a control of a screen that is showing.
  void HoldPresses(Input& in);
  // Whether the topmost screen is still coming in.
  bool ScreenOpening() const;
  static constexpr size_t kHeldTypedMax = 64;
  // The first frame the UI takes input again: the held press, if it still lands on its control.
  void ReleaseHeldPress();

  Input* input_ = nullptr;
  Ref<UiEventSystem> events_;
  Ref<UIManager> uiManager_;
  std::vector<Ref<SceneObject>> restrictedTargets_;
  Ref<SceneObject> restrictedFocused_;
  glm::vec2 lastPad_{0};
  double lastReleaseTime_ = -1;
  Ref<SceneObject> lastReleased_;  // the control under the last release
  int64_t backTakenFrame_ = -1;
  bool keysInUse_ = false;
  bool returnEndedEdit_ = false;  // Return was pressed in the field being edited
  // Letters typed while a screen comes in, for the field that takes the keys once it is in.
  std::string heldTyped_;
  std::vector<int> droppedPointers_;
  struct HeldPress {
    int id = 0, button = 0;
    glm::vec2 at{0}, releasedAt{0};
    bool released = false;
    Ref<SceneObject> control;
  };
  std::vector<HeldPress> held_;
};
