#include "engine/ui/ui_mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ui {

namespace {
constexpr float kAaMargin = 1.5f;         // pixels of quad beyond a shape's edge for smoothing
constexpr float kArcStepDegrees = 15.0f;  // the longest piece of a ring drawn as one quad
// Pixels inside a plate's border where its fill goes flat, leaving the shading room to smooth.
constexpr float kSolidInset = 1.0f;
// The least area of that flat inside, in square pixels, for the split to pay for its vertices
// and for the draw it may add (a flat run of its own between the shaded ones).
constexpr float kMinSolidArea = 8192.0f;
constexpr int kMaxCornerSteps = 8;  // pieces of a rounded corner's quarter turn
}  // namespace

void UiMeshBuilder::SetState(const Affine& to_pixels, float alpha, const Rect& clip,
                             float clip_softness) {
  clip_softness_ = clip_softness;
  to_px_ = to_pixels;
  alpha_ = alpha;
  scale_ = std::max(to_pixels.Scale(), 1e-6f);
  clip_ = {clip.x0, clip.y0, clip.x1, clip.y1};
}

void UiMeshBuilder::UseTextures(int glyph_page, int picture_page) {
  if (list_.batches.empty()) list_.batches.push_back({static_cast<uint32_t>(list_.indices.size())});
  UiBatch* b = &list_.batches.back();
  bool glyph_clash = glyph_page >= 0 && b->glyph_page >= 0 && b->glyph_page != glyph_page;
  bool picture_clash = picture_page >= 0 && b->picture_page >= 0 && b->picture_page != picture_page;
  if (glyph_clash || picture_clash) {
    list_.batches.push_back({static_cast<uint32_t>(list_.indices.size())});
    b = &list_.batches.back();
  }
  if (glyph_page >= 0) b->glyph_page = static_cast<int16_t>(glyph_page);
  if (picture_page >= 0) b->picture_page = static_cast<int16_t>(picture_page);
}

void UiMeshBuilder::Flush() {
  if (!list_.batches.empty() && list_.batches.back().index_count > 0) {
    list_.batches.push_back({static_cast<uint32_t>(list_.indices.size())});
  }
}

UiVertex& UiMeshBuilder::Push(glm::vec2 element_pos, glm::vec2 local, uint32_t color) {
  UiVertex v = proto_;
  v.pos = to_px_.Apply(element_pos);
  v.local = local;
  v.color = WithAlpha(color, alpha_);
  v.clip = clip_;
  v.extra.w = clip_softness_;
  list_.vertices.push_back(v);
  return list_.vertices.back();
}

void UiMeshBuilder::QuadIndices(uint32_t first) {
  const uint32_t idx[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
  list_.indices.insert(list_.indices.end(), idx, idx + 6);
  list_.batches.back().index_count += 6;
}

void UiMeshBuilder::Shape(const ShapeSpec& s) {
  if (s.box.Empty()) return;
  UseTextures(-1, -1);
  const glm::vec2 c = s.box.Center();
  const float hw = s.box.Width() / 2, hh = s.box.Height() / 2;
  const float m = kAaMargin / scale_;
  const float ex = hw + std::abs(s.lean) * hh + m, ey = hh + m;
  proto_.shape = {hw * scale_, hh * scale_, std::min(s.radius, std::min(hw, hh)) * scale_, s.lean};
  proto_.extra = {s.border * scale_, 0, static_cast<float>(DrawMode::Shape), 0};
  proto_.color2 = WithAlpha(s.border_color, alpha_);
  if (s.stops <= 2 && SolidShape(c, s, {ex, ey})) return;
  // Each band between two stops is one quad whose colours run from stop to stop.
  int bands = std::max(1, s.stops - 1);
  for (int k = 0; k < bands; ++k) {
    uint32_t first = static_cast<uint32_t>(list_.vertices.size());
    uint32_t ca = s.fill[s.stops == 1 ? 0 : k];
    uint32_t cb = s.fill[s.stops == 1 ? 0 : k + 1];
    if (!s.horizontal) {
      float ya = k == 0 ? -ey : -hh + 2 * hh * static_cast<float>(k) / bands;
      float yb = k == bands - 1 ? ey : -hh + 2 * hh * static_cast<float>(k + 1) / bands;
      Push({c.x - ex, c.y + ya}, glm::vec2{-ex, ya} * scale_, ca);
      Push({c.x + ex, c.y + ya}, glm::vec2{ex, ya} * scale_, ca);
      Push({c.x + ex, c.y + yb}, glm::vec2{ex, yb} * scale_, cb);
      Push({c.x - ex, c.y + yb}, glm::vec2{-ex, yb} * scale_, cb);
    } else {
      float xa = k == 0 ? -ex : -hw + 2 * hw * static_cast<float>(k) / bands;
      float xb = k == bands - 1 ? ex : -hw + 2 * hw * static_cast<float>(k + 1) / bands;
      Push({c.x + xa, c.y - ey}, glm::vec2{xa, -ey} * scale_, ca);
      Push({c.x + xb, c.y - ey}, glm::vec2{xb, -ey} * scale_, cb);
      Push({c.x + xb, c.y + ey}, glm::vec2{xb, ey} * scale_, cb);
      Push({c.x + xa, c.y + ey}, glm::vec2{xa, ey} * scale_, ca);
    }
    QuadIndices(first);
  }
}

uint32_t UiMeshBuilder::GradientAt(const ShapeSpec& s, glm::vec2 extent, glm::vec2 offset) {
  if (s.stops < 2) return s.fill[0];
  // The same ramp as the shaded quad's over the whole plate: from the first stop at one side
  // of the quad to the second at the other, straight, channel by channel.
  const float t = s.horizontal ? (offset.x + extent.x) / (2 * extent.x)
                               : (offset.y + extent.y) / (2 * extent.y);
  uint32_t out = 0;
  for (int shift : {24, 16, 8, 0}) {
    const float a = static_cast<float>(s.fill[0] >> shift & 0xFF);
    const float b = static_cast<float>(s.fill[1] >> shift & 0xFF);
    const float v = std::clamp(std::round(a + (b - a) * t), 0.0f, 255.0f);
    out |= static_cast<uint32_t>(v) << shift;
  }
  return out;
}

bool UiMeshBuilder::SolidShape(glm::vec2 centre, const ShapeSpec& spec, glm::vec2 extent) {
  // The program's own shape, in pixels from the centre, in the frame where the lean is undone
  // (q = ((x + lean y) k, y)): a rounded box of half size (hx, hy) and corner radius r.
  const float lean = proto_.shape.w;
  const float k = 1 / std::sqrt(1 + lean * lean);
  const float hx = proto_.shape.x * k, hy = proto_.shape.y;
  const float r = std::min(proto_.shape.z, std::min(hx, hy));
  // Inside this distance from the edge, border included, the program gives the colour as it
  // is: those pixels go as flat triangles, which cost a software rasteriser far less.
  const float inset = proto_.extra.x + kSolidInset;
  const float ax = hx - inset, ay = hy - inset;
  if (ax <= 0 || ay <= 0 || 4 * ax * ay < kMinSolidArea) return false;
  // Corners as fans of short steps: the inner outline's chords stay inside its arcs and the
  // outer one's sides outside its arcs, so the band between them holds the whole edge.
  const float inner = std::max(r - inset, 0.0f);
  const float outer = r + kAaMargin;
  const int per = r < 2 ? 1 : std::clamp(static_cast<int>(std::ceil(r / 12)), 2, kMaxCornerSteps);
  const float step = 90.0f / static_cast<float>(per) * 0.01745329f;
  const float outerRadius = outer / std::cos(step * 0.5f);
  const glm::vec2 innerCentre{ax - inner, ay - inner};
  const glm::vec2 outerCentre{hx - r, hy - r};
  std::array<glm::vec2, 4 * (kMaxCornerSteps + 1)> in{}, out{};
  int n = 0;
  for (int corner = 0; corner < 4; ++corner) {
    // Clockwise on screen from the bottom right: (+, +), (-, +), (-, -), (+, -).
    const glm::vec2 sign{corner == 0 || corner == 3 ? 1.0f : -1.0f, corner < 2 ? 1.0f : -1.0f};
    for (int i = 0; i <= per; ++i, ++n) {
      const float a = static_cast<float>(corner) * 90.0f * 0.01745329f + step * i;
      const glm::vec2 dir{std::cos(a), std::sin(a)};
      in[n] = innerCentre * sign + dir * inner;
      out[n] = outerCentre * sign + dir * outerRadius;
    }
  }
  // From the unleaned frame back to pixels from the centre, and on to element units.
  auto local = [&](glm::vec2 q) { return glm::vec2{q.x / k - lean * q.y, q.y}; };
  auto element = [&](glm::vec2 l) { return centre + l / scale_; };
  // A gradient is linear across the plate, so its colour at each corner of these pieces gives
  // the same ramp as the one quad did.
  auto color = [&](glm::vec2 l) { return GradientAt(spec, extent, l / scale_); };
  // The band along the edge, shaded as before.
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    const glm::vec2 corners[4] = {local(in[i]), local(out[i]), local(out[j]), local(in[j])};
    uint32_t first = static_cast<uint32_t>(list_.vertices.size());
    for (const glm::vec2& l : corners) Push(element(l), l, color(l));
    QuadIndices(first);
  }
  // The inside, flat, as a fan around the centre; a hollow plate (a ring) has none to draw.
  const bool hollow = std::all_of(spec.fill, spec.fill + std::max(spec.stops, 1),
                                  [&](uint32_t c) { return (WithAlpha(c, alpha_) & 0xFF) == 0; });
  if (hollow) return true;
  const glm::vec4 shape = proto_.shape, extra = proto_.extra;
  proto_.shape = {0, 0, 0, 0};
  proto_.extra = {0, 0, static_cast<float>(DrawMode::Flat), 0};
  const uint32_t middle = static_cast<uint32_t>(list_.vertices.size());
  Push(centre, {0, 0}, color({0, 0}));
  for (int i = 0; i < n; ++i) Push(element(local(in[i])), local(in[i]), color(local(in[i])));
  for (int i = 0; i < n; ++i) {
    const uint32_t a = middle + 1 + static_cast<uint32_t>(i);
    const uint32_t b = middle + 1 + static_cast<uint32_t>((i + 1) % n);
    list_.indices.insert(list_.indices.end(), {middle, a, b});
    list_.batches.back().index_count += 3;
  }
  proto_.shape = shape;
  proto_.extra = extra;
  return true;
}

bool UiMeshBuilder::OpaqueInside(const ShapeSpec& over, glm::vec2 (&corners)[4]) const {
  if (over.box.Empty() || over.stops > 2 || clip_softness_ > 0) return false;
  for (int i = 0; i < std::max(over.stops, 1); ++i)
    if ((WithAlpha(over.fill[i], alpha_) & 0xFF) != 0xFF) return false;
  // The inside that `SolidShape` draws flat, in its frame where the lean is undone.
  const float k = 1 / std::sqrt(1 + over.lean * over.lean);
  const float hx = over.box.Width() / 2 * scale_ * k, hy = over.box.Height() / 2 * scale_;
  const float r = std::min(over.radius * scale_, std::min(hx, hy));
  const float inset = over.border * scale_ + kSolidInset;
  const float ax = hx - inset, ay = hy - inset;
  if (ax <= 0 || ay <= 0 || 4 * ax * ay < kMinSolidArea) return false;
  // Within its rounded corners, with room for the chords that stand in for their arcs.
  const float shrink = 0.4f * std::max(r - inset, 0.0f) + 1;
  const float qx = ax - shrink, qy = ay - shrink;
  if (qx <= 0 || qy <= 0) return false;
  const glm::vec2 centre = over.box.Center();
  const glm::vec2 q[4] = {{-qx, -qy}, {qx, -qy}, {qx, qy}, {-qx, qy}};
  for (int i = 0; i < 4; ++i)
    corners[i] = centre + glm::vec2{q[i].x / k - over.lean * q[i].y, q[i].y} / scale_;
  return true;
}

void UiMeshBuilder::Glow(const Rect& box, float radius, float lean, uint32_t color, float sigma,
                         glm::vec2 offset, const ShapeSpec* over) {
  if (box.Empty() || (color & 0xFF) == 0) return;
  UseTextures(-1, -1);
  const glm::vec2 c = box.Center() + offset;
  const float hw = box.Width() / 2, hh = box.Height() / 2;
  const float reach = 3 * sigma + kAaMargin / scale_;
  const float ex = hw + std::abs(lean) * hh + reach, ey = hh + reach;
  proto_.shape = {hw * scale_, hh * scale_, std::min(radius, std::min(hw, hh)) * scale_, lean};
  proto_.extra = {0, sigma * scale_, static_cast<float>(DrawMode::Glow), 0};
  proto_.color2 = 0;
  const glm::vec2 outer[4] = {{-ex, -ey}, {ex, -ey}, {ex, ey}, {-ex, ey}};
  glm::vec2 hole[4]{};
  bool holed = over && OpaqueInside(*over, hole);
  for (glm::vec2& h : hole) {
    h -= c;
    // The plate's inside must lie within the halo's box for the frame to be one.
    holed = holed && std::abs(h.x) < ex - 1 && std::abs(h.y) < ey - 1;
  }
  if (!holed) {
    uint32_t first = static_cast<uint32_t>(list_.vertices.size());
    for (const glm::vec2& o : outer) Push(c + o, o * scale_, color);
    QuadIndices(first);
    return;
  }
  // A frame of four quads from the halo's box in to the plate's hidden inside: the halo's
  // middle, which the plate paints over, costs no shading.
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const glm::vec2 corners[4] = {outer[i], outer[j], hole[j], hole[i]};
    uint32_t first = static_cast<uint32_t>(list_.vertices.size());
    for (const glm::vec2& o : corners) Push(c + o, o * scale_, color);
    QuadIndices(first);
  }
}

void UiMeshBuilder::Arc(glm::vec2 center, float radius, float width, float start, float sweep,
                        uint32_t color) {
  if (radius <= 0 || width <= 0 || sweep <= 0) return;
  UseTextures(-1, -1);
  proto_.shape = {radius * scale_, width / 2 * scale_, start, sweep};
  proto_.extra = {0, 0, static_cast<float>(DrawMode::Arc), 0};
  proto_.color2 = 0;
  // The ring goes as a fan of short quads that hug its band: one quad over the ring's whole
  // box would shade every pixel of the box, most of them outside the band.
  const float margin = kAaMargin / scale_;
  const float inner = std::max(0.0f, radius - width / 2 - margin);
  const float outer = radius + width / 2 + margin;
  const bool whole = sweep >= 360;
  // The ends fade within the sweep; a margin of a pixel along the ring keeps them whole.
  const float pad = whole ? 0.0f : 57.2957795f * margin / outer;
  const float from = whole ? 0.0f : start - pad;
  const float span = whole ? 360.0f : sweep + 2 * pad;
  const int steps = std::max(1, static_cast<int>(std::ceil(span / kArcStepDegrees)));
  const float step = span / static_cast<float>(steps);
  // Corners on the outer edge sit far enough out that each quad's outer side stays beyond the
  // ring between them.
  const float reach = outer / std::cos(step * 0.5f * 0.01745329f);
  auto at = [&](int k, float r) {
    // The last edge of a whole ring is its first, so that the seam leaves no gap.
    float a = (whole && k == steps ? from : from + step * static_cast<float>(k)) * 0.01745329f;
    return glm::vec2{std::sin(a) * r, -std::cos(a) * r};
  };
  for (int k = 0; k < steps; ++k) {
    const glm::vec2 corners[4] = {at(k, inner), at(k, reach), at(k + 1, reach), at(k + 1, inner)};
    uint32_t first = static_cast<uint32_t>(list_.vertices.size());
    for (const glm::vec2& c : corners) Push(center + c, c * scale_, color);
    QuadIndices(first);
  }
}

void UiMeshBuilder::Glyph(const text::GlyphQuad& g, glm::vec2 origin, uint32_t tint) {
  UseTextures(g.page, -1);
  proto_.shape = {g.sdf_range * scale_, g.outline * scale_, g.weight * scale_, 0};
  proto_.extra = {0, 0, static_cast<float>(DrawMode::Glyph), 0};
  uint32_t color = tint == 0xFFFFFFFF ? g.color : Multiply(g.color, tint);
  uint32_t outline = tint == 0xFFFFFFFF ? g.outline_color : Multiply(g.outline_color, tint);
  proto_.color2 = WithAlpha(outline, alpha_);
  const glm::vec2 uv[4] = {g.uv0, {g.uv1.x, g.uv0.y}, g.uv1, {g.uv0.x, g.uv1.y}};
  uint32_t first = static_cast<uint32_t>(list_.vertices.size());
  for (int k = 0; k < 4; ++k) Push(origin + g.corner[k], {0, 0}, color).uv = uv[k];
  QuadIndices(first);
}

void UiMeshBuilder::GlyphBox(const Rect& box, glm::vec2 uv0, glm::vec2 uv1, int page, float range,
                             uint32_t color) {
  text::GlyphQuad g;
  g.corner[0] = {box.x0, box.y0};
  g.corner[1] = {box.x1, box.y0};
  g.corner[2] = {box.x1, box.y1};
  g.corner[3] = {box.x0, box.y1};
  g.uv0 = uv0;
  g.uv1 = uv1;
  g.page = static_cast<uint16_t>(page);
  g.color = color;
  g.sdf_range = range;
  Glyph(g, {0, 0}, 0xFFFFFFFF);
}

void UiMeshBuilder::SlicedPicture(const Rect& r, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 border,
                                  int page, uint32_t color, bool draw_center) {
  const float xs[4] = {r.x0, r.x0 + border.x, r.x1 - border.z, r.x1};
  const float ys[4] = {r.y0, r.y0 + border.y, r.y1 - border.w, r.y1};
  const float us[4] = {uv0.x, uv0.x + border.x, uv1.x - border.z, uv1.x};
  const float vs[4] = {uv0.y, uv0.y + border.y, uv1.y - border.w, uv1.y};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !draw_center) continue;
      const glm::vec2 c[4] = {
          {xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
      Picture(c, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, page, color);
    }
  }
}

void UiMeshBuilder::Picture(const glm::vec2 corners[4], glm::vec2 uv0, glm::vec2 uv1, int page,
                            uint32_t color) {
  const uint32_t colors[4] = {color, color, color, color};
  Picture(corners, uv0, uv1, page, colors);
}

void UiMeshBuilder::Picture(const glm::vec2 corners[4], glm::vec2 uv0, glm::vec2 uv1, int page,
                            const uint32_t colors[4]) {
  UseTextures(-1, page);
  proto_.shape = {0, 0, 0, 0};
  proto_.extra = {0, 0, static_cast<float>(DrawMode::Picture), 0};
  proto_.color2 = 0;
  const glm::vec2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
  uint32_t first = static_cast<uint32_t>(list_.vertices.size());
  for (int k = 0; k < 4; ++k) Push(corners[k], {0, 0}, colors[k]).uv = uv[k];
  QuadIndices(first);
}

void UiMeshBuilder::Segment(glm::vec2 a, glm::vec2 b, float width, uint32_t color) {
  glm::vec2 d = b - a;
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len <= 0 || width <= 0) return;
  UseTextures(-1, -1);
  glm::vec2 u = d / len, n{-u.y, u.x};
  const float hw = width / 2, m = kAaMargin / scale_;
  const float el = len / 2 + hw + m, ew = hw + m;
  const glm::vec2 c = (a + b) / 2.0f;
  proto_.shape = {(len / 2 + hw) * scale_, hw * scale_, hw * scale_, 0};
  proto_.extra = {0, 0, static_cast<float>(DrawMode::Shape), 0};
  proto_.color2 = 0;
  uint32_t first = static_cast<uint32_t>(list_.vertices.size());
  const glm::vec2 corners[4] = {{-el, -ew}, {el, -ew}, {el, ew}, {-el, ew}};
  for (const glm::vec2& k : corners) Push(c + u * k.x + n * k.y, k * scale_, color);
  QuadIndices(first);
}

void UiMeshBuilder::Triangles(const glm::vec2* points, const uint32_t* colors, size_t count) {
  UseTextures(-1, -1);
  proto_.shape = {0, 0, 0, 0};
  proto_.extra = {0, 0, static_cast<float>(DrawMode::Flat), 0};
  for (size_t i = 0; i + 2 < count; i += 3) {
    uint32_t first = static_cast<uint32_t>(list_.vertices.size());
    for (size_t k = 0; k < 3; ++k) Push(points[i + k], {0, 0}, colors[i + k]);
    list_.indices.insert(list_.indices.end(), {first, first + 1, first + 2});
    list_.batches.back().index_count += 3;
  }
}

void UiMeshBuilder::PictureTriangles(const glm::vec2* points, const glm::vec2* uvs,
                                     const uint32_t* colors, size_t count, int page) {
  UseTextures(-1, page);
  proto_.shape = {0, 0, 0, 0};
  proto_.extra = {0, 0, static_cast<float>(DrawMode::Picture), 0};
  proto_.color2 = 0;
  for (size_t i = 0; i + 2 < count; i += 3) {
    uint32_t first = static_cast<uint32_t>(list_.vertices.size());
    for (size_t k = 0; k < 3; ++k) Push(points[i + k], {0, 0}, colors[i + k]).uv = uvs[i + k];
    list_.indices.insert(list_.indices.end(), {first, first + 1, first + 2});
    list_.batches.back().index_count += 3;
  }
}

void UiMeshBuilder::Quad(const glm::vec2 corners[4], uint32_t color) {
  UseTextures(-1, -1);
  proto_.shape = {0, 0, 0, 0};
  proto_.extra = {0, 0, static_cast<float>(DrawMode::Flat), 0};
  uint32_t first = static_cast<uint32_t>(list_.vertices.size());
  for (int k = 0; k < 4; ++k) Push(corners[k], {0, 0}, color);
  QuadIndices(first);
}

}  // namespace ui
