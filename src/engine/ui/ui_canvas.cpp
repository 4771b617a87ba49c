/*
 * Lays out a tree of rectangles in canvas units, builds a draw list in pixels from it and answers
 * pointer hits. LateUpdate follows the screen size and calls Rebuild, which runs a layout pass and
 * then a mesh pass, each only when marked dirty. Layout leaves box, transform, alpha and clip in
 * the UiRects; the mesh pass reads them and records the draw order, which Raycast walks backward.
 * Hits therefore need both passes to have run.
 */
#include "engine/ui/ui_canvas.h"

#include <algorithm>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas_renderer.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_mesh_builder.h"
#include "engine/ui/ui_rect.h"
#include "platform/window.h"

REFLECT(UiCanvas, Component, FIELD(reference), FIELD(wide_reference), FIELD(wide_ratio),
        FIELD(order));

namespace {
// A finite box far larger than a canvas, so intersecting a clip with it needs no special case.
constexpr ui::Rect kNoClip{-1e9f, -1e9f, 1e9f, 1e9f};
}

void UiCanvas::Awake() {
  UpdateScale();
}

void UiCanvas::OnEnable() {
  UiCanvasRenderer::Register(this);
  // While disabled it was not told when the picture atlas let its pages go.
  MarkMeshDirty();
}

void UiCanvas::OnDisable() {
  UiCanvasRenderer::Unregister(this);
}

// Does nothing once SetScreen has fixed the size. At least one pixel a side keeps UpdateScale from
// dividing by zero.
void UiCanvas::FollowScreen(glm::ivec2 pixels) {
  if (screen_fixed_) return;
  pixels = glm::max(pixels, glm::ivec2(1));
  if (pixels == screen_) return;
  screen_ = pixels;
  UpdateScale();
  MarkLayoutDirty();
}

void UiCanvas::SetScreen(glm::ivec2 pixels, ui::Rect safe_area_pixels) {
  screen_fixed_ = true;
  pixels = glm::max(pixels, glm::ivec2(1));
  if (pixels == screen_ && safe_area_pixels == safe_pixels_) return;
  screen_ = pixels;
  safe_pixels_ = safe_area_pixels;
  UpdateScale();
  MarkLayoutDirty();
}

void UiCanvas::SetReferenceWidth(float width) {
  if (width == reference_width_) return;
  reference_width_ = width;
  UpdateScale();
  MarkLayoutDirty();
}

void UiCanvas::UpdateScale() {
  const float w = static_cast<float>(screen_.x), h = static_cast<float>(screen_.y);
  glm::vec2 ref = reference_width_ > 0 ? glm::vec2{reference_width_, reference.y}
                  : w / h > wide_ratio ? wide_reference
                                       : reference;
  // The smaller ratio keeps the whole reference on screen: 1920x1200 against 960x540 gives min(2,
  // 2.22) = 2 and a canvas of 960x600, with the spare room in height.
  scale_ = std::min(w / ref.x, h / ref.y);
  size_ = {w / scale_, h / scale_};
  ui::Rect s = safe_pixels_.Empty() ? ui::Rect{0, 0, w, h} : safe_pixels_;
  safe_ = {s.x0 / scale_, s.y0 / scale_, s.x1 / scale_, s.y1 / scale_};
}

void UiCanvas::LateUpdate() {
  // Input between frames hits the layout of the screen's present size.
  FollowScreen({platform::Screen::Width(), platform::Screen::Height()});
  Rebuild();
}

void UiCanvas::Rebuild() {
  if (layout_dirty_) Layout();
  if (mesh_dirty_) Mesh();
}

void UiCanvas::Layout() {
  // Cleared before the work, so a mark set during the pass stands for the next Rebuild.
  layout_dirty_ = false;
  ++layout_passes_;
  UiRect* root = GetComponent<UiRect>();
  if (!root) return;
  // The root takes the whole canvas; its own anchors, scale and clip are not read.
  root->rect_ = {0, 0, size_.x, size_.y};
  root->to_canvas_ = {};
  root->final_alpha_ = root->alpha;
  root->clip_rect_ = kNoClip;
  root->clip_soft_ = 0;
  root->visible_ = true;
  SceneObject* o = GameObject();
  if (UiLayout* layout = o->GetComponent<UiLayout>(); layout && layout->Enabled()) {
    layout->Arrange(*root, root->rect_);
  }
  for (const auto& child : o->Children()) {
    if (UiRect* r = child ? child->GetComponent<UiRect>() : nullptr) {
      LayoutNode(*r, root->rect_, root->to_canvas_, root->final_alpha_, kNoClip, 0, true);
    }
  }
}

void UiCanvas::LayoutNode(UiRect& r, const ui::Rect& parent, const ui::Affine& parent_to_canvas,
                          float parent_alpha, const ui::Rect& parent_clip, float parent_soft,
                          bool top_level) {
  SceneObject* o = r.GameObject();
  r.visible_ = o && o->ActiveSelf() && r.Enabled();
  if (!r.visible_) {
    r.placed_ = false;
    return;
  }
  UiLayout* layout = o->GetComponent<UiLayout>();
  if (layout && !layout->Enabled()) layout = nullptr;
  // A box given in advance beats the anchors and is used for one pass.
  if (r.placed_) {
    r.rect_ = r.placed_rect_;
    r.placed_ = false;
  } else {
    // A layout that fits its content decides its own size before the anchors place it.
    if (layout) layout->FitSelf(r, parent);
    ui::Rect within = parent;
    if (r.safe_area && top_level) within = safe_;
    r.rect_ = r.Resolve(within);
  }
  ui::Affine local;
  if (r.scale != glm::vec2(1) || r.rotation != 0) {
    glm::vec2 p{r.rect_.x0 + r.pivot.x * r.rect_.Width(),
                r.rect_.y0 + r.pivot.y * r.rect_.Height()};
    // Applied right to left: pivot to the origin, scale, rotate, back. With the pivot at x 50,
    // scale 2 and no rotation, x 60 goes to 70 and the pivot stays.
    local = ui::Affine::Translate(p) * ui::Affine::Rotate(r.rotation) *
            ui::Affine::ScaleBy(r.scale) * ui::Affine::Translate(-p);
  }
  r.to_canvas_ = parent_to_canvas * local;
  r.final_alpha_ = (r.ignore_parent_alpha ? 1.0f : parent_alpha) * r.alpha;
  r.clip_rect_ = r.clip ? parent_clip.Intersect(r.ClipWorldRect()) : parent_clip;
  r.clip_soft_ = r.clip ? r.clip_softness : parent_soft;
  // Runs once this node's box is final and before the children, which look for placed boxes.
  if (layout) layout->Arrange(r, r.rect_);
  for (const auto& child : o->Children()) {
    if (UiRect* c = child ? child->GetComponent<UiRect>() : nullptr) {
      LayoutNode(*c, r.rect_, r.to_canvas_, r.final_alpha_, r.clip_rect_, r.clip_soft_, false);
    }
  }
}

void UiCanvas::Mesh() {
  mesh_dirty_ = false;
  ++mesh_passes_;
  draw_.Clear();
  draw_order_.clear();
  ++draw_.version;
  UiRect* root = GetComponent<UiRect>();
  if (root) MeshNode(*root);
}

void UiCanvas::MeshNode(UiRect& r) {
  // Returns before the children as well, so a faded-out group adds no geometry.
  if (!r.visible_ || r.final_alpha_ <= 0.0005f) return;
  SceneObject* o = r.GameObject();
  if (!o) return;
  draw_order_.emplace_back(&r);
  ui::UiMeshBuilder builder(draw_);
  ui::Rect clip_px = r.clip_rect_;
  clip_px = {clip_px.x0 * scale_, clip_px.y0 * scale_, clip_px.x1 * scale_, clip_px.y1 * scale_};
  builder.SetState(ui::Affine::ScaleBy({scale_, scale_}) * r.to_canvas_, r.final_alpha_, clip_px,
                   r.clip_soft_ * scale_);
  for (const auto& c : o->Components()) {
    auto* g = dynamic_cast<UiGraphic*>(c.get());
    if (g && g->Enabled()) g->Fill(builder, r);
  }
  // Children in depth order, then in their order as siblings.
  size_t mark = scratch_.size();
  bool any_depth = false;
  for (const auto& child : o->Children()) {
    if (UiRect* c = child ? child->GetComponent<UiRect>() : nullptr) {
      scratch_.push_back(c);
      any_depth = any_depth || c->depth != 0;
    }
  }
  if (any_depth) {
    // Insertion sort: stable, in place, and sibling lists are short.
    for (size_t i = mark + 1; i < scratch_.size(); ++i) {
      UiRect* v = scratch_[i];
      size_t j = i;
      // Strictly greater keeps equal depths in sibling order: 2, 0, 2, 1 becomes 0, 1, 2, 2 with
      // the first 2 still first.
      while (j > mark && scratch_[j - 1]->depth > v->depth) {
        scratch_[j] = scratch_[j - 1];
        --j;
      }
      scratch_[j] = v;
    }
  }
  size_t end = scratch_.size();
  for (size_t i = mark; i < end; ++i) MeshNode(*scratch_[i]);
  scratch_.resize(mark);
}

// Lists hits front to back. With scale 2, pixel {200, 100} is {100, 50} in canvas units; the clip
// is tested there, the box only after the inverse transform.
void UiCanvas::Raycast(glm::vec2 pixel, std::vector<UiRect*>& out) const {
  out.clear();
  glm::vec2 p = pixel / scale_;
  for (size_t i = draw_order_.size(); i-- > 0;) {
    UiRect* r = draw_order_[i].get();
    if (!r || !r->visible_ || r->final_alpha_ <= 0.0005f) continue;
    if (!r->clip_rect_.Contains(p)) continue;
    glm::vec2 local = r->to_canvas_.Inverse().Apply(p);
    if (!r->rect_.Contains(local)) continue;
    // blocks_pointer takes the whole box; otherwise one enabled raycast graphic must claim the
    // point.
    bool hit = r->blocks_pointer;
    if (!hit) {
      for (const auto& c : r->GameObject()->Components()) {
        auto* g = dynamic_cast<UiGraphic*>(c.get());
        if (g && g->Enabled() && g->raycast && g->Hit(*r, local)) {
          hit = true;
          break;
        }
      }
    }
    if (hit) out.push_back(r);
  }
}
