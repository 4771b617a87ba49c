// The widget toolkit's scroll view: drags the content of a clipping panel, keeps its
// momentum after release, and springs it back inside the panel's window.
//
// Moving the content moves the panel's object by the offset and its clip offset against it,
// so the window stays where it is. Drags and wheel steps come as messages ("OnPress",
// "OnDrag", "OnScroll") from a collider on this object or a TkDragScrollView below it.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class TkPanel;

enum class TkMovement : uint8_t { horizontal, vertical, unrestricted };
REFLECT_ENUM(TkMovement, horizontal, vertical, unrestricted);
enum class TkDragEffect : uint8_t { none, momentum, momentum_and_spring };
REFLECT_ENUM(TkDragEffect, none, momentum, momentum_and_spring);

class TkScrollView : public Component {
  REFLECTED;

 public:
  TkMovement movement = TkMovement::vertical;
  TkDragEffect drag_effect = TkDragEffect::momentum_and_spring;
  bool restrict_within_panel = true;
  float momentum_amount = 35;      // how much of the drag speed carries on after release
  float scroll_wheel_factor = 60;  // units per wheel step

  Event<> drag_started;
  Event<> drag_finished;
  Event<> momentum_moved;

  // Moves the content by an offset in toolkit units (y up).
  void MoveRelative(glm::vec3 offset);
  // Moves the content so that the panel sits at a position.
  void MoveAbsolute(glm::vec3 position);
  // Places the content at shares of its overflow: (0, 0) the top left, (1, 1) the bottom right.
  void SetDragAmount(float x, float y);
  // Back to the top left of the content.
  void ResetPosition();
  // Moves the content back inside the window, at once or by the spring; false when it was in.
  bool RestrictWithinBounds(bool instant);
  // The content's bounds in the panel's units: min x, min y, max x, max y.
  glm::vec4 Bounds() const;
  glm::vec3 CurrentMomentum() const { return momentum_; }
  // Ends the glide after a drag and the spring back inside the window.
  void StopMomentum() {
    momentum_ = glm::vec3(0);
    springing_ = false;
  }
  bool IsDragging() const { return pressed_; }

  // Pointer messages.
  void OnPress(bool pressed);
  void OnDrag(glm::vec2 delta);
  void OnScroll(float steps);

  void Awake() override;
  void Update() override;

 private:
  TkPanel* Panel();
  glm::vec2 Constrain(glm::vec2 offset) const;  // the move that brings the content inside
  glm::vec2 Axis(glm::vec2 v) const;

  Ref<TkPanel> panel_;
  glm::vec3 momentum_{0};
  glm::vec3 start_position_{0};
  bool pressed_ = false;
  bool springing_ = false;
};

// Forwards the pointer messages of a collider to the scroll view above it, so that the items
// of a list drag the list.
class TkDragScrollView : public Component {
  REFLECTED;

 public:
  Ref<TkScrollView> scroll_view;  // found above when not set

  void OnPress(bool pressed);
  void OnDrag(glm::vec2 delta);
  void OnScroll(float steps);

 private:
  TkScrollView* Target();
};
