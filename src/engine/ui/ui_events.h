// Pointer, scroll, focus and navigation events of the UI, and the handler base that
// components derive from to receive them.
//
// An event goes to the topmost element under the pointer and then up its parents until a
// handler takes it; a press remembers the handler that took it, and the release clicks it
// when the pointer is still over it (without having dragged it). Dragging starts once the
// pointer moved beyond a few pixels from the press.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class SceneObject;

enum class UiEventKind : uint8_t {
  PointerDown,
  PointerUp,
  Click,
  PointerEnter,
  PointerExit,
  BeginDrag,
  Drag,
  EndDrag,
  Drop,
  Scroll,
  Select,
  Deselect,
  Submit,
  Cancel,
  Move,
  UpdateSelected,
};

struct UiPointer {
  int id = 0;             // -1 the mouse, else a finger
  int button = 0;         // mouse button, 0 left
  glm::vec2 position{0};  // pixels, origin top left
  glm::vec2 delta{0};     // since the last event of this pointer
  glm::vec2 press_position{0};
  glm::vec2 scroll{0};  // wheel steps; positive y is away from the player
  glm::vec2 move{0};    // navigation direction (right and up positive)
  int click_count = 0;
  bool dragging = false;
  bool eligible_for_click = false;
  double press_time = 0;
  Ref<SceneObject> press;      // the handler of the press
  Ref<SceneObject> raw_press;  // what was under the pointer at the press
  Ref<SceneObject> drag;       // the handler of the drag
  Ref<SceneObject> entered;    // what the pointer is over
  Ref<SceneObject> hit;        // what the pointer is over for this event
};

class UiEventHandler : public Component {
  REFLECTED;

 public:
  // Whether this component takes events of that kind (it is asked before it gets them).
  virtual bool Handles(UiEventKind kind) const { return false; }
  // Delivers an event; it is taken, and goes no further up.
  virtual void OnEvent(UiEventKind kind, UiPointer& pointer) {}
};
