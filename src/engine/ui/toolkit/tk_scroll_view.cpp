/*
 * Moves the content of a TkPanel by shifting the panel and its clip offset in opposite directions.
 * The movement methods all end in MoveRelative, which drops the locked axis, so the rest of the
 * code can work in two dimensions. Constrain compares the widget bounds with the clip region and
 * gives the correcting move; dragging, wheel steps and the spring all rely on it. Pointer messages
 * set the momentum and the pressed and springing flags, and Update spends them frame by frame once
 * the pointer is up. TkDragScrollView passes the same messages on to a scroll view.
 */
#include "engine/ui/toolkit/tk_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_widget.h"

REFLECT(TkScrollView, Component, FIELD(movement), FIELD(drag_effect), FIELD(restrict_within_panel),
        FIELD(momentum_amount), FIELD(scroll_wheel_factor), METHOD(OnPress), METHOD(OnDrag),
        METHOD(OnScroll), METHOD(ResetPosition));
REFLECT(TkDragScrollView, Component, FIELD(scroll_view), METHOD(OnPress), METHOD(OnDrag),
        METHOD(OnScroll));

namespace {

// Widget boxes below `o`, in the units of the object the walk started from.
void Accumulate(const SceneObject& o, glm::vec2 origin, glm::vec4& bounds, bool& any) {
  // The starting object's own widget is not counted, only those below it. An inactive child is
  // skipped with its whole subtree. Positions are summed without scale or rotation, so a child at
  // (10, 0) holding one at (5, 0) puts the latter at (15, 0).
  for (const auto& child : o.Children()) {
    if (!child || !child->ActiveSelf()) continue;
    const glm::vec2 at = origin + glm::vec2(child->LocalPosition());
    if (auto* w = child->GetComponent<TkWidget>()) {
      const glm::vec2 c = at + w->CenterOffset(), h = w->Size() / 2.0f;
      const glm::vec4 box{c.x - h.x, c.y - h.y, c.x + h.x, c.y + h.y};
      // The first box replaces the zero start value; merging with it would stretch the bounds to
      // the origin even when no widget is there.
      bounds = any ? glm::vec4(std::min(bounds.x, box.x), std::min(bounds.y, box.y),
                               std::max(bounds.z, box.z), std::max(bounds.w, box.w))
                   : box;
      any = true;
    }
    Accumulate(*child, at, bounds, any);
  }
}

}  // namespace

void TkScrollView::Awake() {
  if (SceneObject* o = GameObject()) start_position_ = o->LocalPosition();
}

TkPanel* TkScrollView::Panel() {
  if (!panel_) panel_ = GameObject()->GetComponent<TkPanel>();
  return panel_.get();
}

glm::vec2 TkScrollView::Axis(glm::vec2 v) const {
  if (movement == TkMovement::horizontal) v.y = 0;
  if (movement == TkMovement::vertical) v.x = 0;
  return v;
}

// With no active widget below, the result is a zero-sized box at the origin, which Constrain and
// SetDragAmount treat like any other content.
glm::vec4 TkScrollView::Bounds() const {
  glm::vec4 b{0, 0, 0, 0};
  bool any = false;
  if (SceneObject* o = GameObject()) Accumulate(*o, {0, 0}, b, any);
  return b;
}

void TkScrollView::MoveRelative(glm::vec3 offset) {
  TkPanel* panel = Panel();
  if (!panel) return;
  const glm::vec2 d = Axis(glm::vec2(offset));
  if (d == glm::vec2(0)) return;
  // Both changes must stay equal and opposite. Moving the content up by 20 raises the panel by 20
  // and lowers the clip offset by 20, so the window keeps its place in the parent. Changing just
  // one of them would drag the window along.
  panel->SetClipOffset(panel->ClipOffset() - d);
  panel->SetLocalPosition(panel->LocalPosition() + glm::vec3(d, 0));
}

void TkScrollView::MoveAbsolute(glm::vec3 position) {
  TkPanel* panel = Panel();
  if (!panel) return;
  MoveRelative(position - panel->LocalPosition());
}

// Gives the move without applying it; zero means the content is in place. The window is first
// shrunk by the softness, so that content at rest lies clear of the fade: a region of 300 by 200
// at the origin with softness 4 runs from -146 to 146 and from -96 to 96.
glm::vec2 TkScrollView::Constrain(glm::vec2) const {
  auto* panel = GameObject()->GetComponent<TkPanel>();
  if (!panel) return {0, 0};
  const glm::vec4 b = Bounds();
  const glm::vec4 r = panel->FinalClipRegion();
  const glm::vec2 soft = panel->clip_softness;
  const float left = r.x - r.z / 2 + soft.x, right = r.x + r.z / 2 - soft.x;
  const float bottom = r.y - r.w / 2 + soft.y, top = r.y + r.w / 2 - soft.y;
  glm::vec2 move{0, 0};
  // Content smaller than the window sits at its top left; larger content may not leave a gap.
  if (b.z - b.x <= right - left) {
    move.x = left - b.x;
  } else if (b.x > left) {
    move.x = left - b.x;
  } else if (b.z < right) {
    move.x = right - b.z;
  }
  // Vertical follows the same scheme with y up, so the top edge is b.w. With the window top at 96,
  // tall content whose top is at 50 leaves a gap of 46 and gets a move of +46.
  if (b.w - b.y <= top - bottom) {
    move.y = top - b.w;
  } else if (b.w < top) {
    move.y = top - b.w;
  } else if (b.y > bottom) {
    move.y = bottom - b.y;
  }
  return Axis(move);
}

bool TkScrollView::RestrictWithinBounds(bool instant) {
  const glm::vec2 move = Constrain({0, 0});
  // Differences under a hundredth of a unit count as in place, so rounding left over from earlier
  // moves does not start another correction.
  if (std::abs(move.x) < 0.01f && std::abs(move.y) < 0.01f) {
    springing_ = false;
    return false;
  }
  if (instant) {
    MoveRelative(glm::vec3(move, 0));
    springing_ = false;
  } else {
    // Nothing moves here; Update carries the content back over the next frames.
    springing_ = true;
  }
  return true;
}

void TkScrollView::SetDragAmount(float x, float y) {
  TkPanel* panel = Panel();
  if (!panel) return;
  const glm::vec4 b = Bounds();
  const glm::vec4 r = panel->FinalClipRegion();
  // Overflow is zero when the content fits, and then every share gives the top left. With content
  // 500 tall in a window of 200 the overflow is 300, so y = 0.5 puts the content's top 150 above
  // the window's top.
  const float over_x = std::max(0.0f, (b.z - b.x) - r.z);
  const float over_y = std::max(0.0f, (b.w - b.y) - r.w);
  // Where the content's top left must be, in the window's units.
  const float want_left = (r.x - r.z / 2) - std::clamp(x, 0.0f, 1.0f) * over_x;
  const float want_top = (r.y + r.w / 2) + std::clamp(y, 0.0f, 1.0f) * over_y;
  MoveRelative({want_left - b.x, want_top - b.w, 0});
}

void TkScrollView::ResetPosition() {
  // Left-over momentum would carry the content away from the top again in the next Update.
  momentum_ = glm::vec3(0);
  SetDragAmount(0, 0);
}

void TkScrollView::OnPress(bool pressed) {
  pressed_ = pressed;
  if (pressed) {
    momentum_ = glm::vec3(0);
    springing_ = false;
    drag_started.Fire();
  } else {
    if (drag_effect == TkDragEffect::none) momentum_ = glm::vec3(0);
    // With momentum_and_spring the return is left to Update, which springs the content back
    // gradually; the other effects snap at release.
    if (restrict_within_panel && drag_effect != TkDragEffect::momentum_and_spring)
      RestrictWithinBounds(true);
    drag_finished.Fire();
  }
}

void TkScrollView::OnDrag(glm::vec2 delta) {
  const glm::vec2 d = Axis(delta);
  // Past the ends the content follows the finger at half the speed.
  glm::vec2 scaled = d;
  if (restrict_within_panel && Constrain({0, 0}) != glm::vec2(0)) scaled *= 0.5f;
  MoveRelative(glm::vec3(scaled, 0));
  if (drag_effect != TkDragEffect::none) {
    // The floor of one millisecond keeps a frame with no elapsed time from dividing by zero.
    const float dt = std::max(static_cast<float>(Time::unscaledDeltaTime()), 1e-3f);
    const glm::vec3 speed = glm::vec3(d, 0) / dt;
    // Averaging with the previous value smooths uneven drag messages. At the default amount of 35
    // the factor is 1, so a steady 500 units per second gives 250 after the first message and 375
    // after the second. The speed comes from the unhalved delta.
    momentum_ = glm::mix(momentum_, speed * (momentum_amount / 35.0f), 0.5f);
  }
}

void TkScrollView::OnScroll(float steps) {
  // Axis cancels this move in a horizontal view, where the next line moves along x instead. An
  // unrestricted view scrolls vertically.
  MoveRelative({0, -steps * scroll_wheel_factor, 0});
  if (movement == TkMovement::horizontal) MoveRelative({steps * scroll_wheel_factor, 0, 0});
  if (restrict_within_panel) RestrictWithinBounds(true);
}

void TkScrollView::Update() {
  // While the pointer is down only the drag moves the content; glide and spring wait for the
  // release.
  if (pressed_) return;
  const float dt = static_cast<float>(Time::unscaledDeltaTime());
  if (dt <= 0) return;
  // Below one unit per second the momentum is cut to exactly zero, since the decay alone would
  // never reach it and the spring's start test below compares with zero.
  if (glm::length(momentum_) > 1.0f) {
    MoveRelative(momentum_ * dt);
    momentum_ *= std::exp(-9.0f * dt);  // the speed halves about every 0.08 s
    momentum_moved.Fire();
    if (restrict_within_panel && drag_effect == TkDragEffect::momentum_and_spring &&
        Constrain({0, 0}) != glm::vec2(0)) {
      momentum_ *= std::exp(-20.0f * dt);  // brakes hard past an end
      springing_ = true;
    }
  } else {
    momentum_ = glm::vec3(0);
  }
  if (restrict_within_panel && drag_effect == TkDragEffect::momentum_and_spring) {
    // Also catches content that is out of place without a glide, for example after a drag released
    // past an end or after the widgets below changed size.
    if (!springing_ && momentum_ == glm::vec3(0)) springing_ = Constrain({0, 0}) != glm::vec2(0);
    if (springing_) {
      const glm::vec2 move = Constrain({0, 0});
      // The exponential makes the pull independent of the frame rate: at 60 frames per second k is
      // about 0.19, so each frame covers about a fifth of what remains. The last half unit is
      // taken in one step, because the fraction alone would never arrive.
      const float k = 1.0f - std::exp(-13.0f * dt);
      if (glm::length(move) < 0.5f) {
        MoveRelative(glm::vec3(move, 0));
        springing_ = false;
      } else {
        MoveRelative(glm::vec3(move * k, 0));
      }
    }
  }
}

// The lookup runs while the reference is empty, so a view found once is kept, and one set
// beforehand takes precedence over the parents.
TkScrollView* TkDragScrollView::Target() {
  if (!scroll_view) {
    SceneObject* o = GameObject();
    scroll_view = o ? o->GetComponentInParent<TkScrollView>() : nullptr;
  }
  return scroll_view.get();
}

void TkDragScrollView::OnPress(bool pressed) {
  if (TkScrollView* s = Target()) s->OnPress(pressed);
}

void TkDragScrollView::OnDrag(glm::vec2 delta) {
  if (TkScrollView* s = Target()) s->OnDrag(delta);
}

void TkDragScrollView::OnScroll(float steps) {
  if (TkScrollView* s = Target()) s->OnScroll(steps);
}
