/*
 * Keeps a widget's size, pivot, place, depth and alpha in step with the UiRect on the same object.
 * Setters for size, pivot and position end in Apply, which writes the rectangle and goes on to
 * child widgets and panels; depth and alpha go straight to the rectangle. LateUpdate catches moves
 * made on the object itself and works out due anchors, which replace both size and position. After
 * layout fields are written directly, MarkAsChanged carries them over.
 */
#include "engine/ui/toolkit/tk_widget.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_rect.h"

REFLECT(TkWidget, UiGraphic, FIELD(width), FIELD(height), FIELD(pivot), FIELD(color2),
        FIELD(color3), FIELD(gradient), FIELD(keep_aspect), FIELD(aspect_ratio), FIELD(depth),
        FIELD(alpha), FIELD(ignore_parent_alpha), FIELD(anchored), FIELD(anchor_target),
        FIELD(anchor_update), FIELD(left_anchor), FIELD(right_anchor), FIELD(bottom_anchor),
        FIELD(top_anchor), PROPERTY(Width), PROPERTY(Height), PROPERTY(Pivot), PROPERTY(Depth),
        PROPERTY(Alpha), METHOD(MarkAsChanged), METHOD(UpdateAnchors));

namespace tk {

// The enumerators run row by row, so the remainder by 3 is the column and the quotient the row:
// Right is 5, giving {1, 0.5}. Their order must not change. Values outside 0..8 count as the
// centre.
glm::vec2 PivotShare(TkPivot pivot) {
  const int i = static_cast<int>(pivot);
  if (i < 0 || i > 8) return {0.5f, 0.5f};
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

glm::vec2 ChildOrigin(const SceneObject* parent) {
  if (!parent) return {0.5f, 0.5f};
  if (auto* w = parent->GetComponent<TkWidget>()) return PivotShare(w->Pivot());
  return {0.5f, 0.5f};
}

void Place(SceneObject& object, UiRect& rect, glm::vec2 pivot_share, glm::vec2 size) {
  const glm::vec2 origin = ChildOrigin(object.Parent());
  const glm::vec3 p = object.LocalPosition();
  rect.anchor = Anchor::custom;
  rect.anchor_min = rect.anchor_max = origin;
  rect.pivot = pivot_share;
  // Local positions count y upward, the rectangle downward.
  rect.pos = {p.x, -p.y};
  rect.size = size;
  const glm::vec3 s = object.LocalScale();
  rect.scale = {s.x, s.y};
  rect.MarkLayoutDirty();
}

}  // namespace tk

UiRect& TkWidget::EnsureRect() {
  if (!rect_) {
    SceneObject* o = GameObject();
    UiRect* r = o->GetComponent<UiRect>();
    rect_ = r ? r : o->AddComponent<UiRect>().get();
  }
  return *rect_.get();
}

void TkWidget::Awake() {
  ApplyAspect(true);
  Apply();
}

void TkWidget::OnEnable() {
  UiGraphic::OnEnable();
  Apply();
  // Only noted here; a later LateUpdate does the work.
  if (anchored && anchor_update == TkAnchorUpdate::on_enable) anchors_due_ = true;
}

void TkWidget::Start() {
  if (anchored && anchor_update == TkAnchorUpdate::on_start) anchors_due_ = true;
}

void TkWidget::LateUpdate() {
  // Anchors need the target laid out: they are worked out after the frame's first layout.
  if (anchored && (anchors_due_ || anchor_update == TkAnchorUpdate::on_update)) {
    anchors_due_ = false;
    UpdateAnchors();
  }
  // Layouts and tweens of the toolkit move objects by their local position.
  SceneObject* o = GameObject();
  // Apply records the position it placed, so a widget that has not moved costs one comparison.
  if (o && o->LocalPosition() != placed_position_) Apply();
}

void TkWidget::UpdateAnchors() {
  SceneObject* o = GameObject();
  if (!o || !anchored) return;
  SceneObject* parent = o->Parent();
  SceneObject* target = anchor_target ? anchor_target.get() : parent;
  UiRect* target_rect = target ? target->GetComponent<UiRect>() : nullptr;
  UiRect* parent_rect = parent ? parent->GetComponent<UiRect>() : nullptr;
  if (!target_rect || !parent_rect) return;
  UiCanvas* canvas = parent_rect->Canvas();
  // The boxes read below must be current, so changes made since the last layout are worked in
  // first.
  if (canvas && canvas->LayoutDirty()) canvas->Rebuild();
  // Canvas units, y down; the target's box (a panel's is its clip region).
  ui::Rect t = target_rect->WorldRect();
  if (auto* panel = target->GetComponent<TkPanel>(); panel && panel->Clips()) {
    t = target_rect->ClipWorldRect();
  }
  // A target from x 100 to 300 with left {0, 10} and right {1, -10} gives 110 and 290, a width of
  // 180.
  const float left = t.x0 + left_anchor.x * t.Width() + left_anchor.y;
  const float right = t.x0 + right_anchor.x * t.Width() + right_anchor.y;
  // Shares count up from the bottom edge while canvas y runs down: for y 200 to 300, bottom {0, 5}
  // gives 295 and top {1, -5} gives 205, a height of 90.
  const float bottom = t.y1 - bottom_anchor.x * t.Height() - bottom_anchor.y;
  const float top = t.y1 - top_anchor.x * t.Height() - top_anchor.y;
  // The parent's origin in canvas units: the point its children count from.
  const ui::Rect p = parent_rect->WorldRect();
  const glm::vec2 share = tk::ChildOrigin(parent);
  const glm::vec2 origin{p.x0 + share.x * p.Width(), p.y0 + share.y * p.Height()};
  const int before_w = width, before_h = height;
  width = std::max(0, static_cast<int>(std::lround(right - left)));
  height = std::max(0, static_cast<int>(std::lround(bottom - top)));
  // Turns y up again, then steps from the centre to the pivot, which is the point a local position
  // names. A 180 by 90 box centred on the origin with a TopLeft pivot lands at {-90, 45}.
  const glm::vec2 centre{(left + right) / 2 - origin.x, origin.y - (top + bottom) / 2};
  const glm::vec2 at = centre - CenterOffset();
  o->SetLocalPosition({at.x, at.y, o->LocalPosition().z});
  Apply();
  // The listener hears only of a changed size; OnResized runs either way.
  if (width != before_w || height != before_h) {
    Resized();
  } else {
    OnResized();
  }
}

void TkWidget::Resized() {
  OnResized();
  if (onDimensionsChanged) onDimensionsChanged.Fire();
}

// Writes the whole state and goes down through child widgets. Recording placed_position_ here
// keeps LateUpdate from repeating the work.
void TkWidget::Apply() {
  SceneObject* o = GameObject();
  if (!o) return;
  UiRect& r = EnsureRect();
  placed_position_ = o->LocalPosition();
  tk::Place(*o, r, tk::PivotShare(pivot), Size());
  r.depth = depth;
  r.alpha = alpha;
  r.ignore_parent_alpha = ignore_parent_alpha;
  // Children count their positions from this widget's pivot.
  for (const auto& child : o->Children()) {
    if (!child) continue;
    if (auto* w = child->GetComponent<TkWidget>()) w->Apply();
    if (auto* p = child->GetComponent<TkPanel>()) p->Refresh();
  }
}

// With a ratio of 2, a width of 200 gives a height of 100 when width leads; otherwise a height of
// 50 gives a width of 100. A ratio of 0 or less is ignored, which also avoids dividing by zero.
void TkWidget::ApplyAspect(bool width_changed) {
  if (keep_aspect == TkAspect::free || aspect_ratio <= 0) return;
  if (keep_aspect == TkAspect::based_on_width) {
    height = static_cast<int>(std::lround(static_cast<float>(width) / aspect_ratio));
  } else {
    width = static_cast<int>(std::lround(static_cast<float>(height) * aspect_ratio));
  }
}

// The aspect comes before Apply so the rectangle gets the final size, and Resized last so
// listeners see everything in place.
void TkWidget::SetWidth(int w) {
  w = std::max(w, 0);
  if (w == width) return;
  width = w;
  ApplyAspect(true);
  Apply();
  Resized();
}

void TkWidget::SetHeight(int h) {
  h = std::max(h, 0);
  if (h == height) return;
  height = h;
  ApplyAspect(false);
  Apply();
  Resized();
}

void TkWidget::SetDimensions(int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  if (w == width && h == height) return;
  width = w;
  height = h;
  ApplyAspect(true);
  Apply();
  Resized();
}

// The local position stays, so the box shifts around it, and Apply places the children from the
// new pivot.
void TkWidget::SetPivot(TkPivot p) {
  if (p == pivot) return;
  pivot = p;
  Apply();
}

void TkWidget::SetDepth(int d) {
  if (d == depth) return;
  depth = d;
  EnsureRect().SetDepth(d);
}

void TkWidget::SetAlpha(float a) {
  a = std::clamp(a, 0.0f, 1.0f);
  if (a == alpha) return;
  alpha = a;
  EnsureRect().SetAlpha(a);
}

float TkWidget::FinalAlpha() const {
  return rect_ ? rect_.get()->FinalAlpha() : alpha;
}

void TkWidget::SetGradient(TkGradient kind, UiColor second, UiColor third) {
  gradient = kind;
  color2 = second;
  color3 = third;
  MarkDirty();
}

glm::vec3 TkWidget::LocalPosition() const {
  SceneObject* o = GameObject();
  return o ? o->LocalPosition() : glm::vec3(0);
}

void TkWidget::SetLocalPosition(glm::vec3 p) {
  if (SceneObject* o = GameObject()) {
    o->SetLocalPosition(p);
    Apply();
  }
}

// From pivot to centre with y up: a 100 by 40 box with a TopLeft pivot gives {50, -20}.
glm::vec2 TkWidget::CenterOffset() const {
  const glm::vec2 share = tk::PivotShare(pivot);
  return {(0.5f - share.x) * static_cast<float>(width),
          (share.y - 0.5f) * static_cast<float>(height)};
}

// Corners go clockwise from the top left, so 0 and 1 are the top pair, 0 and 3 the left. The
// three-colour kinds put color3 at the far end.
void TkWidget::CornerColors(uint32_t out[4]) const {
  const uint32_t a = color, b = color2, c = color3;
  switch (gradient) {
    case TkGradient::vertical2:
    case TkGradient::vertical3:  // the middle colour comes from the caller splitting the box
      out[0] = out[1] = a;
      out[2] = out[3] = gradient == TkGradient::vertical2 ? b : c;
      return;
    case TkGradient::horizontal2:
    case TkGradient::horizontal3:
      out[0] = out[3] = a;
      out[1] = out[2] = gradient == TkGradient::horizontal2 ? b : c;
      return;
    case TkGradient::none:
    default:
      out[0] = out[1] = out[2] = out[3] = a;
  }
}

void TkWidget::MarkAsChanged() {
  ApplyAspect(true);
  Apply();
  MarkDirty();
}
