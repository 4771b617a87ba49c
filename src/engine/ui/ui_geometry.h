// Small geometry of the UI: rectangles, 2D affine transforms and packed colours.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace ui {

// Value types for boxes, 2D transforms and packed colours, with every operation returning a new
// value and leaving its operands alone. A Rect holds two corners rather than a size, so it may be
// inverted, and callers test Empty before trusting its width or height. Affine products chain
// transforms, the right-hand one acting on the point first. Colour blending unpacks to floats from
// 0 to 1, computes there and packs back with rounding.
struct Rect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
  glm::vec2 Size() const { return {x1 - x0, y1 - y0}; }
  glm::vec2 Center() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
  // The right and bottom edges are outside, so a point on the border shared by two adjacent boxes
  // hits just one of them.
  bool Contains(glm::vec2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  Rect Intersect(const Rect& o) const {
    // Boxes that don't overlap give an inverted result: x 0..10 with 20..30 gives x0 = 20, x1 =
    // 10, which Empty reports.
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  Rect Inset(float l, float t, float r, float b) const { return {x0 + l, y0 + t, x1 - r, y1 - b}; }
  bool operator==(const Rect&) const = default;
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  glm::vec2 Apply(glm::vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine Inverse() const {
    float det = a * d - b * c;
    // A collapsed transform, such as a scale of 0, has no inverse; identity comes back instead of
    // a division by zero.
    if (std::abs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // The uniform scale of the transform (for pixel-exact sizes of strokes and text).
  float Scale() const { return std::sqrt(std::abs(a * d - b * c)); }
  static Affine Translate(glm::vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine ScaleBy(glm::vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine Rotate(float degrees) {
    float r = degrees * 3.14159265358979f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  bool operator==(const Affine&) const = default;
};

// Colours are 0xRRGGBBAA.
inline uint32_t WithAlpha(uint32_t rgba, float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  // Scales the alpha already there instead of replacing it: 0x80 at 0.5 gives 0x40.
  auto a = static_cast<uint32_t>(std::lround(static_cast<float>(rgba & 0xFF) * alpha));
  return (rgba & 0xFFFFFF00u) | a;
}
inline glm::vec4 Unpack(uint32_t c) {
  return {static_cast<float>(c >> 24) / 255.0f, static_cast<float>((c >> 16) & 0xFF) / 255.0f,
          static_cast<float>((c >> 8) & 0xFF) / 255.0f, static_cast<float>(c & 0xFF) / 255.0f};
}
inline uint32_t Pack(glm::vec4 c) {
  auto q = [](float v) {
    // The clamp keeps an out-of-range channel from spilling into its neighbour's bits.
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  return q(c.x) << 24 | q(c.y) << 16 | q(c.z) << 8 | q(c.w);
}
inline uint32_t Multiply(uint32_t a, uint32_t b) {
  return Pack(Unpack(a) * Unpack(b));
}
inline uint32_t Mix(uint32_t a, uint32_t b, float t) {
  return Pack(Unpack(a) + (Unpack(b) - Unpack(a)) * t);
}

}  // namespace ui
