#include "ui/canvas/window_image.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_mesh_builder.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "ui/scene_extensions.h"
#include "ui/sprites/ui_asset_manager.h"

namespace {

bool SameRect(const ui::Rect& a, const ui::Rect& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

void AddUnique(std::vector<ui::Rect>& out, const ui::Rect& r) {
  for (const ui::Rect& o : out)
    if (SameRect(o, r)) return;
  out.push_back(r);
}

ui::Rect FromSize(float x, float y, float w, float h) {
  return {x, y, x + w, y + h};
}

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// The outline of a plate's shape in its rectangle's units, clockwise on screen from the bottom
// right: the rounded box that leans, as the plate is drawn (its lean undone in a frame where
// x is scaled by k).
std::vector<glm::vec2> PlateOutline(const UiPlate& plate, const ui::Rect& rect) {
  const ui::Rect box = rect.Inset(plate.inset.x, plate.inset.y, plate.inset.z, plate.inset.w);
  const float t = std::tan(plate.lean * kDegrees);
  const float k = 1 / std::sqrt(1 + t * t);
  const float hx = box.Width() / 2 * k, hy = box.Height() / 2;
  const float r = std::max(0.0f, std::min({plate.radius, hx, hy}));
  const int per = r > 0 ? 16 : 0;
  std::vector<glm::vec2> out;
  for (int corner = 0; corner < 4; ++corner) {
    const glm::vec2 sign{corner == 0 || corner == 3 ? 1.0f : -1.0f, corner < 2 ? 1.0f : -1.0f};
    const glm::vec2 centre = glm::vec2{hx - r, hy - r} * sign;
    for (int i = 0; i <= per; ++i) {
      const float a = (static_cast<float>(corner) * 90.0f +
                       (per ? 90.0f * static_cast<float>(i) / static_cast<float>(per) : 45.0f)) *
                      kDegrees;
      const glm::vec2 q = per ? centre + glm::vec2{std::cos(a), std::sin(a)} * r : centre;
      out.push_back(box.Center() + glm::vec2{q.x / k - t * q.y, q.y});
    }
  }
  return out;
}

float Cross(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// How far along `d` from `c` the ray leaves the box.
float ToBox(glm::vec2 c, glm::vec2 d, const ui::Rect& box) {
  float s = std::numeric_limits<float>::max();
  if (d.x > 0) s = std::min(s, (box.x1 - c.x) / d.x);
  if (d.x < 0) s = std::min(s, (box.x0 - c.x) / d.x);
  if (d.y > 0) s = std::min(s, (box.y1 - c.y) / d.y);
  if (d.y < 0) s = std::min(s, (box.y0 - c.y) / d.y);
  return s;
}

// How far along `d` from `c` the ray meets the closed outline, which holds `c`.
float ToOutline(glm::vec2 c, glm::vec2 d, const std::vector<glm::vec2>& outline) {
  float best = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const glm::vec2 a = outline[i], e = outline[(i + 1) % outline.size()] - a;
    const float den = Cross(d, e);
    if (std::abs(den) < 1e-9f) continue;
    const float s = Cross(a - c, e) / den, u = Cross(a - c, d) / den;
    if (s > 0 && u >= 0 && u <= 1) best = std::max(best, s);
  }
  return best;
}

}  // namespace

void WindowImage::FillAroundShape(ui::UiMeshBuilder& builder, const std::vector<glm::vec2>& outline,
                                  const ui::Rect& box) const {
  if (outline.size() < 3) return;
  glm::vec2 c{0};
  for (glm::vec2 p : outline) c += p;
  c /= static_cast<float>(outline.size());
  // Every outline point and every corner of the box, by their angle round the middle, each with
  // where its ray meets the outline and the box; the band between the two is dimmed.
  struct Ray {
    float angle;
    glm::vec2 in, out;
  };
  std::vector<Ray> rays;
  auto add = [&](glm::vec2 d, glm::vec2 in) {
    rays.push_back({std::atan2(d.y, d.x), in, c + d * ToBox(c, d, box)});
  };
  for (glm::vec2 p : outline)
    if (p != c) add(p - c, p);
  for (glm::vec2 corner : {glm::vec2{box.x0, box.y0}, glm::vec2{box.x1, box.y0},
                           glm::vec2{box.x1, box.y1}, glm::vec2{box.x0, box.y1}}) {
    const glm::vec2 d = corner - c;
    add(d, c + d * ToOutline(c, d, outline));
  }
  std::sort(rays.begin(), rays.end(), [](const Ray& a, const Ray& b) { return a.angle < b.angle; });
  std::vector<glm::vec2> points;
  for (size_t i = 0; i < rays.size(); ++i) {
    const Ray& a = rays[i];
    const Ray& b = rays[(i + 1) % rays.size()];
    for (glm::vec2 p : {a.in, a.out, b.out, a.in, b.out, b.in}) points.push_back(p);
  }
  const std::vector<uint32_t> colours(points.size(), color.rgba);
  builder.Triangles(points.data(), colours.data(), points.size());
}

void WindowImage::SetWindows(std::vector<Ref<UiRect>> windows) {
  windows_ = std::move(windows);
  MarkDirty();
}

void WindowImage::Cut(const ui::Rect& r, const ui::Rect& w, std::vector<ui::Rect>& out) {
  const bool overlap = r.x0 < w.x1 && w.x0 < r.x1 && r.y0 < w.y1 && w.y0 < r.y1;
  if (!overlap) {
    AddUnique(out, r);
    return;
  }
  const float side = std::min({w.Height(), r.Height(), w.y1 - r.y0, r.y1 - w.y0});
  const ui::Rect pieces[] = {
      FromSize(r.x0, w.y1, r.Width(), r.y1 - w.y1),
      FromSize(r.x0, r.y0, r.Width(), w.y0 - r.y0),
      FromSize(r.x0, std::max(r.y0, w.y0), w.x0 - r.x0, side),
      FromSize(w.x1, std::max(r.y0, w.y0), r.x1 - w.x1, side),
  };
  for (const ui::Rect& p : pieces)
    if (p.Width() > 0 && p.Height() > 0) AddUnique(out, p);
}

bool WindowImage::LocalBox(const UiRect& image, const UiRect& window, ui::Rect& out) const {
  // The box around the window's own four corners, in the image's units.
  out = TransformExtensions::ToLocal(window, image);
  return true;
}

void WindowImage::Fill(ui::UiMeshBuilder& builder, const UiRect& rect) {
  shape_ = {rect.LocalRect()};
  built_windows_.clear();
  std::vector<ui::Rect> cache;
  for (const Ref<UiRect>& window : windows_) {
    if (!window) continue;
    ui::Rect box;
    if (!LocalBox(rect, *window, box)) continue;
    built_windows_.push_back(box);
    cache.clear();
    for (const ui::Rect& r : shape_) Cut(r, box, cache);
    std::swap(shape_, cache);
  }
  if (debug) Log::Info(Format("Total rect count {0}", static_cast<int32_t>(shape_.size())));
  static constexpr uint32_t kCorners[4] = {0x00FF00FF, 0x0000FFFF, 0xFFEB04FF, 0xFF0000FF};
  for (const ui::Rect& r : shape_) {
    const glm::vec2 corners[4] = {{r.x0, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}};
    if (debug) {
      // Two triangles with a colour per corner, so every piece's corners can be told apart.
      const glm::vec2 points[6] = {corners[0], corners[1], corners[2],
                                   corners[0], corners[2], corners[3]};
      const uint32_t colours[6] = {kCorners[0], kCorners[1], kCorners[2],
                                   kCorners[0], kCorners[2], kCorners[3]};
      builder.Triangles(points, colours, 6);
    } else {
      builder.Quad(corners, color);
    }
  }
  // A window round a round or leaning control is dimmed outside that control's shape too, up
  // to its box: the shape of the frame the highlighter gave it.
  for (const Ref<UiRect>& window : windows_) {
    const UiPlate* frame = window ? window->GameObject()->GetComponent<UiPlate>() : nullptr;
    if (!frame || (frame->radius <= 0 && frame->lean == 0)) continue;
    ui::Rect box;
    if (!LocalBox(rect, *window, box)) continue;
    const ui::Rect own = window->LocalRect();
    if (own.Width() <= 0 || own.Height() <= 0) continue;
    std::vector<glm::vec2> outline = PlateOutline(*frame, own);
    for (glm::vec2& p : outline)
      p = {box.x0 + (p.x - own.x0) * box.Width() / own.Width(),
           box.y0 + (p.y - own.y0) * box.Height() / own.Height()};
    FillAroundShape(builder, outline, box);
  }
  if (debug) {
    const auto vertices = static_cast<int32_t>(shape_.size() * 4);
    Log::Info(Format("Total vertex count {0}, triangles {1}", vertices, vertices / 2));
  }
}

bool WindowImage::Hit(const UiRect& rect, glm::vec2 point) const {
  if (!rect.LocalRect().Contains(point)) return false;
  // The windows where they are now: a run that draws nothing builds no mesh, and input must
  // still pass through them.
  for (const Ref<UiRect>& window : windows_) {
    ui::Rect w;
    if (!window || !LocalBox(rect, *window, w)) continue;
    if (point.x >= w.x0 && point.x < w.x1 && point.y >= w.y0 && point.y < w.y1) return false;
  }
  return true;
}

void WindowImage::LateUpdate() {
  if (windows_.empty()) return;
  UiRect* rect = Rect();
  if (!rect) return;
  size_t set = 0;
  bool same = true;
  for (const Ref<UiRect>& window : windows_) {
    if (!window) continue;
    ui::Rect box;
    LocalBox(*rect, *window, box);
    if (set >= built_windows_.size() || !SameRect(box, built_windows_[set])) same = false;
    ++set;
  }
  if (!same || set != built_windows_.size()) MarkDirty();
}

// ---------------------------------------------------------------------------------------------

namespace {

constexpr float kPi = 3.14159265358979f;

// A highlight's frame takes the shape of the plate that draws its target, a little outside its
// edge: a round control gets a ring, a leaning card a frame that leans with it. The highlight's
// rectangle, which is the hole in the dimming, takes in the card's overhang on either side.
void FollowShape(UiRect& highlight, const UiRect& target) {
  UiPlate* frame = highlight.GameObject()->GetComponent<UiPlate>();
  const UiPlate* shape = target.GameObject()->GetComponent<UiPlate>();
  if (!frame || !shape || !shape->Enabled()) return;
  const float outset = frame->border + 3;
  const float height = target.LocalRect().Height() + 2 * outset;
  const float overhang = std::abs(std::tan(shape->lean * kPi / 180.0f)) * height / 2;
  highlight.SetMargin({-outset - overhang, -outset, -outset - overhang, -outset});
  frame->inset = {overhang, 0, overhang, 0};
  frame->lean = shape->lean;
  if (shape->radius > 0) frame->radius = shape->radius + outset;
  frame->Changed();
}

}  // namespace

void WindowImageHighlighter::Awake() {
  window_image_ = GetComponent<WindowImage>();
  if (highlightTemplate) highlightTemplate->SetActive(false);
}

std::vector<Ref<UiRect>> WindowImageHighlighter::SetWindows(const std::vector<Ref<UiRect>>& rects) {
  windows_ = rects;
  DestroyHighlighters();
  for (const Ref<UiRect>& target : rects) {
    if (!target || !highlightTemplate) {
      spawned_.emplace_back(nullptr);
      continue;
    }
    Ptr<SceneObject> made =
        uiAssetManager->InstantiatePrefab(*highlightTemplate, target->GameObject());
    // A copy is told from the template by its name.
    if (made) made->SetName(highlightTemplate->Name() + "(Clone)");
    UiRect* r = made ? made->GetComponent<UiRect>() : nullptr;
    if (r) {
      // It covers its target whatever layout the target has for its own children.
      r->ignore_layout = true;
      r->SetAnchor(Anchor::stretch);
      r->SetMargin({0, 0, 0, 0});
      r->SetPos({0, 0});
      FollowShape(*r, *target);
    }
    spawned_.emplace_back(r);
  }
  if (window_image_) window_image_->SetWindows(spawned_);
  return spawned_;
}

void WindowImageHighlighter::DestroyHighlighters() {
  for (const Ref<UiRect>& h : spawned_)
    if (h) Destroy(h->GameObject());
  spawned_.clear();
}

void WindowImageHighlighter::OnDestroy() {
  DestroyHighlighters();
}

REFLECT(WindowImage, UiGraphic, FIELD(debug));
REFLECT(WindowImageHighlighter, Component, FIELD(highlightTemplate));
