// What one pixel of a UI quad looks like: the fragment program of the UI, in C++ for the
// software rasteriser; the GPU's shader must compute the same. Inputs are the interpolated
// vertex values.
#pragma once

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/ui_mesh.h"

namespace ui {

struct Fragment {
  glm::vec2 pos, uv, local;
  glm::vec4 color, color2;  // straight alpha, 0..1
  glm::vec4 shape, extra, clip;
};

// Signed distance in pixels to a leaning rounded box (negative inside).
inline float LeaningBoxDistance(glm::vec2 p, glm::vec4 shape) {
  const float lean = shape.w;
  const float k = 1.0f / std::sqrt(1.0f + lean * lean);  // horizontal distances shrink
  glm::vec2 q{(p.x + lean * p.y) * k, p.y};
  glm::vec2 half{shape.x * k, shape.y};
  float r = std::min(shape.z, std::min(half.x, half.y));
  glm::vec2 d = glm::abs(q) - (half - glm::vec2(r));
  float outside = glm::length(glm::max(d, glm::vec2(0)));
  return outside + std::min(std::max(d.x, d.y), 0.0f) - r;
}

// `glyph` and `picture` sample the bound pages at texel coordinates: glyph gives 0..1, picture
// a straight-alpha colour.
template <class GlyphSampler, class PictureSampler>
glm::vec4 ShadeInside(const Fragment& f, GlyphSampler&& glyph, PictureSampler&& picture) {
  const auto mode = static_cast<DrawMode>(static_cast<int>(f.extra.z + 0.5f));
  switch (mode) {
    case DrawMode::Shape: {
      float d = LeaningBoxDistance(f.local, f.shape);
      float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      glm::vec4 c = f.color;
      if (f.extra.x > 0) {
        float inner = std::clamp(0.5f - (d + f.extra.x), 0.0f, 1.0f);
        // The border ring lies over the fill; both have straight alpha.
        glm::vec4 b = f.color2;
        float ba = b.w * (1 - inner);
        float a = ba + c.w * (1 - ba);
        glm::vec3 rgb =
            a > 0 ? (glm::vec3(b) * ba + glm::vec3(c) * c.w * (1 - ba)) / a : glm::vec3(c);
        return {rgb, a * cover};
      }
      return {glm::vec3(c), c.w * cover};
    }
    case DrawMode::Glow: {
      float d = std::max(LeaningBoxDistance(f.local, f.shape), 0.0f);
      float sigma = std::max(f.extra.y, 1e-3f);
      return {glm::vec3(f.color), f.color.w * std::exp(-d * d / (2 * sigma * sigma))};
    }
    case DrawMode::Arc: {
      float r = glm::length(f.local);
      float band = std::clamp(0.5f - (std::abs(r - f.shape.x) - f.shape.y), 0.0f, 1.0f);
      float angle = std::atan2(f.local.x, -f.local.y) * 57.2957795f;  // 0 up, clockwise
      float from = std::fmod(angle - f.shape.z + 720.0f, 360.0f);
      float sweep = f.shape.w;
      float cover = sweep >= 360 ? 1.0f : (from <= sweep ? 1.0f : 0.0f);
      if (sweep < 360 && cover > 0) {
        // Smooth both ends over about a pixel along the ring.
        float px_per_degree = std::max(r * 0.01745329f, 1e-3f);
        float edge = std::min(from, sweep - from) * px_per_degree;
        cover = std::clamp(edge + 0.5f, 0.0f, 1.0f);
      }
      return {glm::vec3(f.color), f.color.w * band * cover};
    }
    case DrawMode::Glyph: {
      float s = glyph(f.uv);
      // Texel 128/255 is the outline; shape.x pixels per half range.
      float dist = (s * 255.0f - 128.0f) / 128.0f * f.shape.x + f.shape.z;
      float fill = std::clamp(dist + 0.5f, 0.0f, 1.0f);
      if (f.shape.y > 0) {
        float outer = std::clamp(dist + f.shape.y + 0.5f, 0.0f, 1.0f);
        float t = outer > 0 ? fill / outer : 0;
        glm::vec4 c = f.color2 + (f.color - f.color2) * t;
        return {glm::vec3(c), c.w * outer};
      }
      return {glm::vec3(f.color), f.color.w * fill};
    }
    case DrawMode::Picture: {
      glm::vec4 t = picture(f.uv);
      return t * f.color;
    }
    case DrawMode::Flat:
    default:
      return f.color;
  }
}

// The fragment inside its clip rectangle; a soft clip (extra.w pixels) fades it towards the
// rectangle's edges.
template <class GlyphSampler, class PictureSampler>
glm::vec4 Shade(const Fragment& f, GlyphSampler&& glyph, PictureSampler&& picture) {
  if (f.pos.x < f.clip.x || f.pos.y < f.clip.y || f.pos.x >= f.clip.z || f.pos.y >= f.clip.w) {
    return {0, 0, 0, 0};
  }
  glm::vec4 c = ShadeInside(f, glyph, picture);
  if (f.extra.w > 0) {
    float edge = std::min(std::min(f.pos.x - f.clip.x, f.clip.z - f.pos.x),
                          std::min(f.pos.y - f.clip.y, f.clip.w - f.pos.y));
    c.w *= std::clamp(edge / f.extra.w, 0.0f, 1.0f);
  }
  return c;
}

}  // namespace ui
