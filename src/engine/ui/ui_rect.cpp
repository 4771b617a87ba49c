/*
 * Computes a UI element's edges from its anchors, pivot, position and margins, and turns the
 * laid-out result into axis-aligned boxes on the canvas. Resolve works on the fields alone, while
 * WorldRect, ClipWorldRect and LaidOutPos read rect_ and to_canvas_, which hold what the last
 * layout pass left. Setters store a value and ask the canvas for a new pass, so those results stay
 * old until it has run.
 */
#include "engine/ui/ui_rect.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"

REFLECT(UiRect, Component, FIELD(anchor), FIELD(anchor_min), FIELD(anchor_max), FIELD(pivot),
        FIELD(pos), FIELD(size), FIELD(margin), FIELD(scale), FIELD(rotation), FIELD(alpha),
        FIELD(ignore_parent_alpha), FIELD(clip), FIELD(clip_softness), FIELD(depth),
        FIELD(safe_area), FIELD(blocks_pointer), FIELD(ignore_layout), PROPERTY(Pos),
        PROPERTY(Size), PROPERTY(Alpha), PROPERTY(ScaleX), PROPERTY(ScaleY));

namespace {

struct Preset {
  glm::vec2 min, max, pivot;
};

// With y down, 0 is the top or left edge and 1 the bottom or right. Each pivot matches its anchor,
// so a zero `pos` sets the element flush: top_right puts its own top right corner on the parent's.
Preset PresetOf(Anchor a) {
  switch (a) {
    case Anchor::top_left:
      return {{0, 0}, {0, 0}, {0, 0}};
    case Anchor::top:
      return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}};
    case Anchor::top_right:
      return {{1, 0}, {1, 0}, {1, 0}};
    case Anchor::left:
      return {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}};
    case Anchor::right:
      return {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}};
    case Anchor::bottom_left:
      return {{0, 1}, {0, 1}, {0, 1}};
    case Anchor::bottom:
      return {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}};
    case Anchor::bottom_right:
      return {{1, 1}, {1, 1}, {1, 1}};
    case Anchor::stretch:
      return {{0, 0}, {1, 1}, {0.5f, 0.5f}};
    case Anchor::stretch_top:
      return {{0, 0}, {1, 0}, {0.5f, 0}};
    case Anchor::stretch_middle:
      return {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}};
    case Anchor::stretch_bottom:
      return {{0, 1}, {1, 1}, {0.5f, 1}};
    case Anchor::stretch_left:
      return {{0, 0}, {0, 1}, {0, 0.5f}};
    case Anchor::stretch_center:
      return {{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}};
    case Anchor::stretch_right:
      return {{1, 0}, {1, 1}, {1, 0.5f}};
    case Anchor::center:
    case Anchor::custom:
    default:
      return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
  }
}

}  // namespace

void UiRect::ApplyAnchorPreset() {
  // Anchors and pivot set by hand survive only under custom; any other value overwrites all three.
  if (anchor == Anchor::custom) return;
  Preset p = PresetOf(anchor);
  anchor_min = p.min;
  anchor_max = p.max;
  pivot = p.pivot;
}

ui::Rect UiRect::Resolve(const ui::Rect& parent) const {
  ui::Rect r;
  const float pw = parent.Width(), ph = parent.Height();
  // Equal anchors mean a fixed size. In a parent from 0 to 400, anchor 0.5, pos 10, pivot 0.5 and
  // size 100 give ref 210 and edges 160 and 260.
  if (anchor_min.x == anchor_max.x) {
    float ref = parent.x0 + anchor_min.x * pw + pos.x;
    r.x0 = ref - pivot.x * size.x;
    r.x1 = r.x0 + size.x;
  } else {
    // Here size and pivot play no part, and pos shifts both edges alike: anchors 0 and 1 in a
    // parent from 0 to 400, margins 20 and 30 and pos 5 give 25 and 375.
    r.x0 = parent.x0 + anchor_min.x * pw + margin.x + pos.x;
    r.x1 = parent.x0 + anchor_max.x * pw - margin.z + pos.x;
  }
  if (anchor_min.y == anchor_max.y) {
    float ref = parent.y0 + anchor_min.y * ph + pos.y;
    r.y0 = ref - pivot.y * size.y;
    r.y1 = r.y0 + size.y;
  } else {
    r.y0 = parent.y0 + anchor_min.y * ph + margin.y + pos.y;
    r.y1 = parent.y0 + anchor_max.y * ph - margin.w + pos.y;
  }
  return r;
}

ui::Rect UiRect::WorldRect() const {
  // All four corners are needed because of rotation: a square turned 45 degrees has two opposite
  // corners on one vertical line, so two alone would give a box without width.
  glm::vec2 a = to_canvas_.Apply({rect_.x0, rect_.y0});
  glm::vec2 b = to_canvas_.Apply({rect_.x1, rect_.y0});
  glm::vec2 c = to_canvas_.Apply({rect_.x1, rect_.y1});
  glm::vec2 d = to_canvas_.Apply({rect_.x0, rect_.y1});
  return {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}),
          std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
}

ui::Rect UiRect::ClipWorldRect() const {
  if (clip_box.Empty()) return WorldRect();
  // clip_box holds offsets from the centre: -50 to 50 across a rectangle from 0 to 200 cuts at 50
  // and 150.
  const glm::vec2 c = rect_.Center();
  const ui::Rect box{c.x + clip_box.x0, c.y + clip_box.y0, c.x + clip_box.x1, c.y + clip_box.y1};
  glm::vec2 a = to_canvas_.Apply({box.x0, box.y0});
  glm::vec2 b = to_canvas_.Apply({box.x1, box.y0});
  glm::vec2 d = to_canvas_.Apply({box.x1, box.y1});
  glm::vec2 e = to_canvas_.Apply({box.x0, box.y1});
  return {std::min({a.x, b.x, d.x, e.x}), std::min({a.y, b.y, d.y, e.y}),
          std::max({a.x, b.x, d.x, e.x}), std::max({a.y, b.y, d.y, e.y})};
}

UiCanvas* UiRect::Canvas() const {
  // A found canvas is kept for later calls; when none was found, the next call searches again.
  if (!canvas_) {
    SceneObject* o = GameObject();
    canvas_ = o ? o->GetComponentInParent<UiCanvas>() : nullptr;
  }
  return canvas_.get();
}

UiRect* UiRect::ParentRect() const {
  SceneObject* o = GameObject();
  SceneObject* p = o ? o->Parent() : nullptr;
  return p ? p->GetComponent<UiRect>() : nullptr;
}

void UiRect::MarkLayoutDirty() {
  if (UiCanvas* c = Canvas()) c->MarkLayoutDirty();
}

void UiRect::MarkMeshDirty() {
  if (UiCanvas* c = Canvas()) c->MarkMeshDirty();
}

// Undoes Resolve for the top left corner: x0 160 in a parent from 0 to 400, with anchor 0.5, pivot
// 0.5 and size 100, gives 160 + 50 - 200 = 10. It uses `size`, not the laid-out width, since
// Resolve will subtract the pivot's share of `size` again.
glm::vec2 UiRect::LaidOutPos() const {
  UiRect* parent = ParentRect();
  if (!parent) return pos;
  const ui::Rect& in = parent->rect_;
  const float pw = in.Width(), ph = in.Height();
  glm::vec2 p;
  p.x = anchor_min.x == anchor_max.x ? rect_.x0 + pivot.x * size.x - in.x0 - anchor_min.x * pw
                                     : rect_.x0 - in.x0 - anchor_min.x * pw - margin.x;
  p.y = anchor_min.y == anchor_max.y ? rect_.y0 + pivot.y * size.y - in.y0 - anchor_min.y * ph
                                     : rect_.y0 - in.y0 - anchor_min.y * ph - margin.y;
  return p;
}

// Only records the rectangle; rect_ and the dirty state are left alone.
void UiRect::PlaceByLayout(const ui::Rect& rect) {
  placed_ = true;
  placed_rect_ = rect;
}

void UiRect::SetPos(glm::vec2 p) {
  // An unchanged value costs no layout pass, which matters when the same value is set repeatedly.
  if (p == pos) return;
  pos = p;
  MarkLayoutDirty();
}
void UiRect::SetSize(glm::vec2 s) {
  if (s == size) return;
  size = s;
  MarkLayoutDirty();
}
void UiRect::SetScale(glm::vec2 s) {
  if (s == scale) return;
  scale = s;
  MarkLayoutDirty();
}
void UiRect::SetRotation(float degrees) {
  if (degrees == rotation) return;
  rotation = degrees;
  MarkLayoutDirty();
}
void UiRect::SetAlpha(float a) {
  if (a == alpha) return;
  alpha = a;
  MarkLayoutDirty();
}
void UiRect::SetDepth(int d) {
  if (d == depth) return;
  depth = d;
  MarkLayoutDirty();
}
void UiRect::SetAnchor(Anchor a) {
  // There is no check for an equal value, so setting the same preset again restores its anchors
  // and pivot.
  anchor = a;
  ApplyAnchorPreset();
  MarkLayoutDirty();
}
void UiRect::SetMargin(glm::vec4 m) {
  if (m == margin) return;
  margin = m;
  MarkLayoutDirty();
}

void UiRect::Awake() {
  // Templates fill the fields without going through SetAnchor, so the preset is applied here.
  ApplyAnchorPreset();
}

void UiRect::OnEnable() {
  // The element may have moved under another canvas while it was off, so the lookup starts afresh.
  canvas_ = nullptr;
  MarkLayoutDirty();
}

void UiRect::OnDisable() {
  MarkLayoutDirty();
}

void UiRect::OnDestroy() {
  MarkLayoutDirty();
}
