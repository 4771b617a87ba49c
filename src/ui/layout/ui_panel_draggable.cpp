/*
 * Moves a clipping panel by drags and momentum, and separately fits a canvas rectangle to the safe
 * area. Drags, resets and momentum steps all pass through MovePanel, which shifts the object and
 * its clip offset by opposite amounts, so the window stays still while the content slides.
 * Momentum gathered in Drag is spent in Update once StopDragging has cleared the flag.
 */
#include "ui/layout/ui_panel_draggable.h"

#include <cmath>
#include <limits>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"

REFLECT(UIPanelDraggable, TkPanel, FIELD(restrictDraggingWithinBounds),
        FIELD(draggingRestrictionBoundsPadding), FIELD(boundsRectriction), FIELD(movementEnabled),
        FIELD(momentumEnabled), METHOD(OnDrag), METHOD(OnPress), METHOD(ResetPosition));
REFLECT(SafeArea, Component, FIELD(_safeAreaType));
REFLECT(ObjectsPool, Component);

glm::vec2 UIPanelDraggable::Shift() const {
  const glm::vec3 p = GameObject()->LocalPosition();
  return {p.x, p.y};
}

void UIPanelDraggable::Drag(glm::vec2 delta) {
  if (!movementEnabled || glm::length(delta) < 0.01f) return;
  dragging_ = true;
  MovePanel(delta.x, delta.y);
  // Momentum goes a quarter of the way toward ten times the latest step: from 0, a step of 8 gives
  // 20, and a second one gives 20 + (80 - 20) * 0.25 = 35.
  if (momentumEnabled) momentum_ += (delta * MomentumCoefficient - momentum_) * 0.25f;
}

void UIPanelDraggable::ResetPosition() {
  const glm::vec2 o = ClipOffset();
  MovePanel(o.x, o.y);
  momentum_ = {0, 0};
  dragging_ = false;
}

void UIPanelDraggable::CalculateBounds() {
  // Starting from zero keeps the panel's origin inside the extent even when the children all lie
  // to one side.
  glm::vec4 b{0};
  for (const auto& c : GameObject()->Children()) {
    if (!c.get()) continue;
    const glm::vec3 p = c->LocalPosition();
    if (auto* w = c->GetComponent<TkWidget>()) {
      b.x = std::min(b.x, p.x - w->Width() / 2.0f);
      b.y = std::max(b.y, p.x + w->Width() / 2.0f);
      b.z = std::min(b.z, p.y - w->Height() / 2.0f);
      b.w = std::max(b.w, p.y + w->Height() / 2.0f);
    } else if (auto* col = c->GetComponent<TkCollider>()) {
      b.x = std::min(b.x, p.x + col->center.x - col->size.x / 2);
      b.y = std::max(b.y, p.x + col->center.x + col->size.x / 2);
      b.z = std::min(b.z, p.y + col->center.y - col->size.y / 2);
      b.w = std::max(b.w, p.y + col->center.y + col->size.y / 2);
    }
  }
  const glm::vec4 r = FinalClipRegion();
  const glm::vec2 pad = draggingRestrictionBoundsPadding;
  // Content from -500 to 500 in a window 600 wide with a padding of 30 allows offsets from -170 to
  // 170.
  b.x += r.z / 2 + pad.x;
  b.y -= r.z / 2 + pad.x;
  b.z += r.w / 2 + pad.y;
  b.w -= r.w / 2 + pad.y;
  boundsRectriction = b;
}

void UIPanelDraggable::MovePanel(float x, float y) {
  constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
  if (!movementEnabled || (std::abs(x) < kEpsilon && std::abs(y) < kEpsilon)) return;
  // Measured only while the bounds are all zero, so a range set beforehand is kept.
  if (GameObject()->ChildCount() > 0 && boundsRectriction == glm::vec4(0)) CalculateBounds();
  glm::vec2 clip = ClipOffset() - glm::vec2(x, y);
  glm::vec3 pos = GameObject()->LocalPosition() + glm::vec3(x, y, 0);
  if (restrictDraggingWithinBounds) {
    auto clamp_axis = [&](float& c, float& p, float lo, float hi) {
      float limit = c;
      if (c < lo) {
        limit = lo;
      } else if (c > hi) {
        limit = hi;
      }
      // The object gives back what the clip offset loses: an offset of 200 limited to 170 adds 30
      // to the position, so the two still cancel out.
      p -= limit - c;
      c = limit;
    };
    clamp_axis(clip.x, pos.x, boundsRectriction.x, boundsRectriction.y);
    clamp_axis(clip.y, pos.y, boundsRectriction.z, boundsRectriction.w);
  }
  GameObject()->SetLocalPosition(pos);
  SetClipOffset(clip);
  OnPanelMoved.Fire();
  first_move_done_ = true;
}

void UIPanelDraggable::Update() {
  if (!movementEnabled || !momentumEnabled || dragging_) return;
  // A frame keeps 85 percent, so 100 falls to 85 and then 72.25.
  momentum_ *= 0.85f;
  if (glm::length(momentum_) > 0.1f) {
    const float dt = static_cast<float>(Time::deltaTime());
    MovePanel(momentum_.x * dt, momentum_.y * dt);
  }
}

void SafeArea::Awake() {
  Apply();
}

void SafeArea::Update() {
  Apply();
}

void SafeArea::Apply() {
  auto* rect = GameObject()->GetComponent<UiRect>();
  auto* canvas = GameObject()->GetComponentInParent<UiCanvas>();
  if (!rect || !canvas) return;
  const ui::Rect safe = canvas->SafeArea();
  if (safe == last_) return;
  last_ = safe;
  const glm::vec2 size = canvas->CanvasSize();
  if (size.x <= 0 || size.y <= 0) return;
  // Anchors of the safe area's shares of the canvas on the chosen axes.
  const int type = static_cast<int>(_safeAreaType);
  glm::vec2 lo = rect->anchor_min, hi = rect->anchor_max;
  // The type is read as bits, so Both (3) passes both tests, and an axis that is not chosen keeps
  // its anchors.
  if (type & 1) {
    lo.x = safe.x0 / size.x;
    hi.x = safe.x1 / size.x;
  }
  if (type & 2) {
    lo.y = safe.y0 / size.y;
    hi.y = safe.y1 / size.y;
  }
  rect->SetAnchor(Anchor::custom);
  rect->anchor_min = lo;
  rect->anchor_max = hi;
  rect->MarkLayoutDirty();
}
