#include "engine/ui/ui_software_raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/text/glyph_atlas.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_pictures.h"
#include "engine/ui/ui_shading.h"

namespace ui {

void Image::Resize(int w, int h, uint32_t fill) {
  width = w;
  height = h;
  pixels.assign(static_cast<size_t>(w) * h, fill);
}

namespace {

glm::vec4 ToFloat(uint32_t c) {
  return Unpack(c);
}

// Bilinear filtering at texel centres of an n by n page; `at` reads a texel, and reads beyond
// an edge take the edge's texel.
template <class Texel>
auto Bilinear(glm::vec2 uv, int n, Texel at) {
  float x = uv.x - 0.5f, y = uv.y - 0.5f;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto clamped = [&](int xx, int yy) {
    return at(std::clamp(xx, 0, n - 1), std::clamp(yy, 0, n - 1));
  };
  auto a = clamped(x0, y0) + (clamped(x0 + 1, y0) - clamped(x0, y0)) * fx;
  auto b = clamped(x0, y0 + 1) + (clamped(x0 + 1, y0 + 1) - clamped(x0, y0 + 1)) * fx;
  return a + (b - a) * fy;
}

struct Samplers {
  const text::GlyphAtlas& glyphs;
  const UiPictureAtlas& pictures;
  int glyph_page = -1, picture_page = -1;

  float Glyph(glm::vec2 uv) const {
    if (glyph_page < 0 || glyph_page >= static_cast<int>(glyphs.Pages().size())) return 0;
    const auto& t = glyphs.Pages()[glyph_page].texels;
    const int n = text::GlyphAtlas::kPageSize;
    return Bilinear(uv, n,
                    [&](int xx, int yy) { return static_cast<float>(t[yy * n + xx]) / 255.0f; });
  }
  glm::vec4 Picture(glm::vec2 uv) const {
    if (picture_page < 0 || picture_page >= static_cast<int>(pictures.Pages().size())) return {};
    const auto& t = pictures.Pages()[picture_page].texels;
    const int n = UiPictureAtlas::kPageSize;
    glm::vec4 p = Bilinear(uv, n, [&](int xx, int yy) {
      glm::vec4 c = ToFloat(t[yy * n + xx]);
      return glm::vec4(glm::vec3(c) * c.w, c.w);  // premultiplied for filtering
    });
    return p.w > 0 ? glm::vec4(glm::vec3(p) / p.w, p.w) : glm::vec4(0);
  }
};

void Blend(uint32_t& dst, glm::vec4 src) {
  if (src.w <= 0.0005f) return;
  glm::vec4 d = ToFloat(dst);
  float a = src.w + d.w * (1 - src.w);
  glm::vec3 rgb =
      a > 0 ? (glm::vec3(src) * src.w + glm::vec3(d) * d.w * (1 - src.w)) / a : glm::vec3(0);
  dst = Pack({rgb, a});
}

float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The edge function of a to b, worked out from the edge's lesser end whichever way the edge
// runs, so that two triangles sharing it get exactly opposite values at every pixel: a pixel
// centre on the shared edge then falls to one of them, never to neither (a hole) or both.
float SharedEdge(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
  const bool forward = a.y < b.y || (a.y == b.y && a.x < b.x);
  return forward ? Edge(a, b, p) : -Edge(b, a, p);
}

// Which of the two triangles beside an edge takes the pixel centres lying on it: the one that
// runs it downwards, or leftwards when it is level. The triangle beside it runs it the other way.
bool OwnsEdge(glm::vec2 a, glm::vec2 b) {
  return a.y < b.y || (a.y == b.y && b.x < a.x);
}

}  // namespace

void RasteriseDrawList(const UiDrawList& list, const text::GlyphAtlas& glyphs,
                       const UiPictureAtlas& pictures, Image& target) {
  Samplers s{glyphs, pictures};
  for (const UiBatch& batch : list.batches) {
    s.glyph_page = batch.glyph_page;
    s.picture_page = batch.picture_page;
    for (uint32_t i = batch.first_index; i + 2 < batch.first_index + batch.index_count; i += 3) {
      const UiVertex& v0 = list.vertices[list.indices[i]];
      const UiVertex* pv1 = &list.vertices[list.indices[i + 1]];
      const UiVertex* pv2 = &list.vertices[list.indices[i + 2]];
      float area = Edge(v0.pos, pv1->pos, pv2->pos);
      if (std::abs(area) < 1e-8f) continue;
      // Every triangle is walked one way round, so that the inside is where all three edge
      // functions are positive.
      if (area < 0) {
        std::swap(pv1, pv2);
        area = -area;
      }
      const UiVertex& v1 = *pv1;
      const UiVertex& v2 = *pv2;
      const bool own0 = OwnsEdge(v1.pos, v2.pos), own1 = OwnsEdge(v2.pos, v0.pos),
                 own2 = OwnsEdge(v0.pos, v1.pos);
      const glm::vec4& clip = v0.clip;
      int x0 = std::max({0, static_cast<int>(std::floor(std::min({v0.pos.x, v1.pos.x, v2.pos.x}))),
                         static_cast<int>(std::floor(clip.x))});
      int y0 = std::max({0, static_cast<int>(std::floor(std::min({v0.pos.y, v1.pos.y, v2.pos.y}))),
                         static_cast<int>(std::floor(clip.y))});
      int x1 = std::min({target.width - 1,
                         static_cast<int>(std::ceil(std::max({v0.pos.x, v1.pos.x, v2.pos.x}))),
                         static_cast<int>(std::ceil(clip.z))});
      int y1 = std::min({target.height - 1,
                         static_cast<int>(std::ceil(std::max({v0.pos.y, v1.pos.y, v2.pos.y}))),
                         static_cast<int>(std::ceil(clip.w))});
      const glm::vec4 c0 = ToFloat(v0.color), c1 = ToFloat(v1.color), c2 = ToFloat(v2.color);
      const glm::vec4 b0 = ToFloat(v0.color2);
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
          const float e0 = SharedEdge(v1.pos, v2.pos, p);
          const float e1 = SharedEdge(v2.pos, v0.pos, p);
          const float e2 = SharedEdge(v0.pos, v1.pos, p);
          if (e0 < 0 || e1 < 0 || e2 < 0) continue;
          if ((e0 == 0 && !own0) || (e1 == 0 && !own1) || (e2 == 0 && !own2)) continue;
          const float w0 = e0 / area, w1 = e1 / area, w2 = e2 / area;
          Fragment f;
          f.pos = p;
          f.uv = v0.uv * w0 + v1.uv * w1 + v2.uv * w2;
          f.local = v0.local * w0 + v1.local * w1 + v2.local * w2;
          f.color = c0 * w0 + c1 * w1 + c2 * w2;
          f.color2 = b0;
          f.shape = v0.shape;
          f.extra = v0.extra;
          f.clip = clip;
          glm::vec4 out = Shade(
              f, [&](glm::vec2 uv) { return s.Glyph(uv); },
              [&](glm::vec2 uv) { return s.Picture(uv); });
          Blend(target.pixels[static_cast<size_t>(y) * target.width + x], out);
        }
      }
    }
  }
}

bool SavePng(const Image& image, const std::string& path) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  for (int y = 0; y < image.height; ++y) {
    auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < image.width; ++x) {
      uint32_t c = image.At(x, y);
      row[x * 4 + 0] = static_cast<uint8_t>(c >> 24);
      row[x * 4 + 1] = static_cast<uint8_t>(c >> 16);
      row[x * 4 + 2] = static_cast<uint8_t>(c >> 8);
      row[x * 4 + 3] = static_cast<uint8_t>(c);
    }
  }
  bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace ui
