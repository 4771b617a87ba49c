// The vertices every UI element is drawn with, and the draw list a canvas hands the renderer.
//
// One vertex format and one fragment program serve shapes, distance-field glyphs, pictures,
// glows and arcs: the mode travels in the vertex, the clip rectangle too, so that a whole
// canvas is a handful of draw calls however its elements are nested. Coordinates are
// pixels, origin top left, y down.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace ui {

enum class DrawMode : uint8_t {
  Shape = 0,    // a leaning rounded box with a border: shape = (half w, half h, radius, lean)
  Glyph = 1,    // a distance-field glyph: shape = (range, outline, weight, 0)
  Picture = 2,  // a texel of the picture atlas times the colour
  Glow = 3,     // a Gaussian halo around a box; extra.y is sigma
  Arc = 4,      // a ring: shape = (radius, half width, start angle, sweep)
  Flat = 5,     // the colour as it is (custom meshes, rules)
};

struct UiVertex {
  glm::vec2 pos;    // pixels
  glm::vec2 uv;     // texels of the bound glyph page or picture page
  glm::vec2 local;  // pixels from the shape's centre, before the lean
  uint32_t color;   // 0xRRGGBBAA, fill
  uint32_t color2;  // border or outline colour
  glm::vec4 shape;
  glm::vec4 extra;  // (border width, glow sigma, mode, soft clip width in pixels)
  glm::vec4 clip;   // pixels: x0, y0, x1, y1
};

// A run of indices drawn with the same textures.
struct UiBatch {
  uint32_t first_index = 0;
  uint32_t index_count = 0;
  int16_t glyph_page = -1;  // -1: none needed
  int16_t picture_page = -1;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiBatch> batches;
  uint64_t version = 0;  // raised whenever the contents change
  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
};

}  // namespace ui
