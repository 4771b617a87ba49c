// Turns the frame's mouse, touches, keys and pad into UI events, and keeps the selection
// that keyboard and pad navigation move. One event system serves every canvas; the one with
// the highest order that has something under the pointer gets the pointer.
//
// Input comes from the engine's Input each frame when one is given, or from the Inject
// calls (tests and simulated presses use the same path).
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_events.h"

class Input;
class UiCanvas;
class UiRect;
class UiSelectable;

class UiEventSystem : public Component {
  REFLECTED;

 public:
  float drag_threshold = 10;  // pixels
  float double_click = 0.3f;  // seconds of unscaled time between clicks that count up
  bool navigation = true;     // keys and pad move the selection

  static UiEventSystem* Current();

  // Reads this input every frame; null stops reading.
  void SetInput(Input* input) { input_ = input; }

  // Pointers: `id` -1 is the mouse, others are fingers. Positions in pixels, top left.
  void InjectPointerDown(int id, glm::vec2 pixel, int button = 0);
  void InjectPointerMove(int id, glm::vec2 pixel);
  void InjectPointerUp(int id, glm::vec2 pixel, int button = 0);
  void InjectScroll(glm::vec2 pixel, glm::vec2 steps);
  // Navigation: a direction (right and up positive), select, cancel.
  void InjectMove(glm::vec2 direction);
  void InjectSubmit();
  void InjectCancel();

  SceneObject* Selected() const { return selected_.get(); }
  void SetSelected(SceneObject* object);
  // A control that answers the back key itself while it is open (a dropdown's list): the key
  // reaches it as Cancel, and no screen sees it. Null when none, or when it is gone.
  void TakeBack(SceneObject* object) { back_taker_ = object; }
  void ReleaseBack(SceneObject* object) {
    if (back_taker_.get() == object) back_taker_ = nullptr;
  }
  SceneObject* BackTaker() const;
  // Every pointer press, with the element under it (null over nothing).
  Event<SceneObject*> pressed;
  // The topmost element under a pixel across canvases, or null.
  SceneObject* Hit(glm::vec2 pixel);
  // Sends an event up from `target` to the first handler of that kind; returns it or null.
  static SceneObject* Send(SceneObject* target, UiEventKind kind, UiPointer& pointer);
  // The object that would take an event of that kind from `target` up, or null.
  static SceneObject* HandlerOf(SceneObject* target, UiEventKind kind);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  UiPointer& PointerOf(int id);
  void Enter(UiPointer& p, SceneObject* over);
  void ReadInput();

  Input* input_ = nullptr;
  std::vector<UiPointer> pointers_;
  Ref<SceneObject> selected_;
  Ref<SceneObject> back_taker_;
  std::vector<UiRect*> hits_;
  std::vector<UiCanvas*> canvases_;
  bool mouse_down_[3] = {false, false, false};
  glm::vec2 last_nav_{0};
};
