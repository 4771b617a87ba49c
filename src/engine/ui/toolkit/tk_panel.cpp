/*
 * Carries a panel's opacity, depth, clipping and position over to a UiRect on its object. Refresh
 * writes everything and passes the change on to direct children, while the alpha and depth setters
 * take a shorter way straight to the rectangle. The clip region is a centre and a size in toolkit
 * units with y up, and is turned over for the core.
 */
#include "engine/ui/toolkit/tk_panel.h"

#include <algorithm>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_rect.h"

REFLECT(TkPanel, Component, FIELD(alpha), FIELD(depth), FIELD(clipping), FIELD(base_clip_region),
        FIELD(clip_offset), FIELD(clip_softness), PROPERTY(Alpha), PROPERTY(Depth),
        PROPERTY(ClipOffset), METHOD(Refresh));

UiRect& TkPanel::EnsureRect() {
  if (!rect_) {
    SceneObject* o = GameObject();
    UiRect* r = o->GetComponent<UiRect>();
    rect_ = r ? r : o->AddComponent<UiRect>().get();
  }
  return *rect_.get();
}

void TkPanel::Awake() {
  Refresh();
}

void TkPanel::OnEnable() {
  Refresh();
}

void TkPanel::LateUpdate() {
  SceneObject* o = GameObject();
  // Catches moves made on the object itself; Refresh records the position it placed, so a resting
  // panel costs one comparison.
  if (o && o->LocalPosition() != placed_position_) Refresh();
}

void TkPanel::Refresh() {
  SceneObject* o = GameObject();
  if (!o) return;
  UiRect& r = EnsureRect();
  placed_position_ = o->LocalPosition();
  // A point: children count from the panel's own position.
  tk::Place(*o, r, {0.5f, 0.5f}, {0, 0});
  r.alpha = alpha;
  r.depth = depth;
  r.clip = clipping == TkClipping::soft_clip;
  // One width for the fade: the larger of the two axes' softness.
  r.clip_softness = r.clip ? std::max(0.0f, std::max(clip_softness.x, clip_softness.y)) : 0;
  // A region centred on (10, 20) and 200 by 100 in size becomes left -90, top -70, right 110,
  // bottom 30.
  const glm::vec4 f = FinalClipRegion();
  // The core counts y down from the rectangle's centre.
  r.clip_box = {f.x - f.z / 2, -f.y - f.w / 2, f.x + f.z / 2, -f.y + f.w / 2};
  // Reaches direct children only. Nested panels refresh in turn and pass it on to their own
  // children.
  for (const auto& child : o->Children()) {
    if (!child) continue;
    if (auto* w = child->GetComponent<TkWidget>()) w->MarkAsChanged();
    if (auto* p = child->GetComponent<TkPanel>()) p->Refresh();
  }
}

void TkPanel::SetAlpha(float a) {
  // Clamped before the comparison, so setting 1.5 on an opaque panel changes nothing.
  a = std::clamp(a, 0.0f, 1.0f);
  if (a == alpha) return;
  alpha = a;
  EnsureRect().SetAlpha(a);
}

void TkPanel::SetDepth(int d) {
  if (d == depth) return;
  depth = d;
  EnsureRect().SetDepth(d);
}

// Moves the clip window, not the children; the region's size stays the same.
void TkPanel::SetClipOffset(glm::vec2 offset) {
  if (offset == clip_offset) return;
  clip_offset = offset;
  Refresh();
}

void TkPanel::SetBaseClipRegion(glm::vec4 region) {
  if (region == base_clip_region) return;
  base_clip_region = region;
  Refresh();
}

glm::vec4 TkPanel::FinalClipRegion() const {
  return {base_clip_region.x + clip_offset.x, base_clip_region.y + clip_offset.y,
          base_clip_region.z, base_clip_region.w};
}

glm::vec3 TkPanel::LocalPosition() const {
  SceneObject* o = GameObject();
  return o ? o->LocalPosition() : glm::vec3(0);
}

void TkPanel::SetLocalPosition(glm::vec3 p) {
  if (SceneObject* o = GameObject()) {
    o->SetLocalPosition(p);
    // Placed at once, so the next LateUpdate finds the position already recorded and does no
    // second pass.
    Refresh();
  }
}

// Tests a point in the same units as the clip region, edges included and softness ignored: with a
// region of 200 by 100 around the origin, (100, 50) is visible and (101, 0) is not.
bool TkPanel::IsVisible(glm::vec2 p) const {
  if (!Clips()) return true;
  const glm::vec4 f = FinalClipRegion();
  return p.x >= f.x - f.z / 2 && p.x <= f.x + f.z / 2 && p.y >= f.y - f.w / 2 &&
         p.y <= f.y + f.w / 2;
}
