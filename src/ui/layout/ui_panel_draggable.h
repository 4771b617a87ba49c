// A clipping toolkit panel whose content is dragged within the extent of its children and
// keeps moving with momentum; a canvas rectangle kept inside the screen's safe area; and an
// empty pool marker.
//
//   components:
//     UIPanelDraggable: {clipping: soft_clip, base_clip_region: [0, 0, 1200, 700]}
//   panel->Drag({-40, 0});   // from a drag message of a collider inside
//
// Main thread only.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/ui_geometry.h"

class UIPanelDraggable : public TkPanel {
  REFLECTED;

 public:
  static constexpr float MomentumCoefficient = 10;

  bool restrictDraggingWithinBounds = true;
  glm::vec2 draggingRestrictionBoundsPadding{30, 30};
  glm::vec4 boundsRectriction{0};  // allowed clip offsets: min x, max x, min y, max y
  bool movementEnabled = true;
  bool momentumEnabled = true;
  Event<> OnPanelMoved;

  bool Dragging() const { return dragging_; }
  bool FirstMoveDone() const { return first_move_done_; }
  bool MovementEnabled() const { return movementEnabled; }
  bool MomentumEnabled() const { return momentumEnabled; }
  void SetMomentumEnabled(bool v) { momentumEnabled = v; }
  glm::vec2 Shift() const;
  glm::vec2 MomentumDelta() const { return momentum_; }

  void Drag(glm::vec2 delta);
  void StopDragging() { dragging_ = false; }
  void ResetPosition();
  void OnDrag(glm::vec2 delta) { Drag(delta); }
  void OnPress(bool pressed) {
    if (!pressed) StopDragging();
  }

  void Update() override;

 private:
  void MovePanel(float x, float y);
  void CalculateBounds();
  glm::vec2 momentum_{0};
  bool dragging_ = false;
  bool first_move_done_ = false;
};

enum class SafeAreaType : int32_t { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };
REFLECT_ENUM(SafeAreaType, None, Horizontal, Vertical, Both);

// Keeps its rectangle inside the canvas's safe area on the chosen axes.
class SafeArea : public Component {
  REFLECTED;

 public:
  SafeAreaType _safeAreaType = SafeAreaType::Both;
  void Awake() override;
  void Update() override;

 private:
  void Apply();
  ui::Rect last_{};
};

// Marks a pool's holder; it does nothing itself.
class ObjectsPool : public Component {
  REFLECTED;
};
