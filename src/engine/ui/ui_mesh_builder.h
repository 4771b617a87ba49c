// Appends the quads of UI elements to a draw list, in pixels, with the element's transform,
// group alpha and clip applied, and opens a new batch only when a texture page changes.
#pragma once

#include <cstdint>

#include "engine/text/text_layout.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_mesh.h"

namespace ui {

// A plate: a box that may lean and round its corners, filled with one to three colours.
struct ShapeSpec {
  Rect box;          // element units
  float radius = 0;  // element units
  float lean = 0;    // tangent of the lean; the top moves right
  float border = 0;  // element units, drawn inside the box
  uint32_t fill[3] = {0xFFFFFFFF, 0, 0};
  int stops = 1;            // 1 solid, 2 or 3 evenly spaced, top to bottom
  bool horizontal = false;  // stops left to right instead
  uint32_t border_color = 0;
};

class UiMeshBuilder {
 public:
  explicit UiMeshBuilder(UiDrawList& list) : list_(list) {}

  // Where the next quads go: element units to pixels, group alpha, clip in pixels and the width
  // of its soft edge in pixels (0: cut sharp).
  void SetState(const Affine& to_pixels, float alpha, const Rect& clip, float clip_softness = 0);

  void Shape(const ShapeSpec& spec);
  // A soft halo (glow, shadow) around a box of the same form, `sigma` element units. `over`,
  // when given, is the plate drawn next over it: where that plate hides the halo entirely (an
  // opaque plate with a flat inside) the halo is not drawn at all.
  void Glow(const Rect& box, float radius, float lean, uint32_t color, float sigma,
            glm::vec2 offset = {0, 0}, const ShapeSpec* over = nullptr);
  // A ring from `start` degrees (0 is up, clockwise) over `sweep` degrees.
  void Arc(glm::vec2 center, float radius, float width, float start, float sweep, uint32_t color);
  // A glyph laid out at `origin`; `tint` multiplies its colours.
  void Glyph(const text::GlyphQuad& glyph, glm::vec2 origin, uint32_t tint);
  // A distance-field glyph in a box (icons of the icon font).
  void GlyphBox(const Rect& box, glm::vec2 uv0, glm::vec2 uv1, int page, float range,
                uint32_t color);
  void Picture(const glm::vec2 corners[4], glm::vec2 uv0, glm::vec2 uv1, int page, uint32_t color);
  // The same with a colour per corner, in the corners' order (gradients over a picture).
  void Picture(const glm::vec2 corners[4], glm::vec2 uv0, glm::vec2 uv1, int page,
               const uint32_t colors[4]);
  // A picture in nine patches: the borders (left, top, right, bottom) keep their size, the
  // same in the box's units and in texels, and the middle stretches.
  void SlicedPicture(const Rect& box, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 border, int page,
                     uint32_t color, bool draw_center = true);
  // A line from a to b with round ends.
  void Segment(glm::vec2 a, glm::vec2 b, float width, uint32_t color);
  // A flat triangle list in element units.
  void Triangles(const glm::vec2* points, const uint32_t* colors, size_t count);
  // A triangle list of a picture page: each point has its own texel coordinates, so any
  // mesh (not only a box) can carry a picture.
  void PictureTriangles(const glm::vec2* points, const glm::vec2* uvs, const uint32_t* colors,
                        size_t count, int page);
  void Quad(const glm::vec2 corners[4], uint32_t color);

  // Pixels per element unit at the current state.
  float PixelScale() const { return scale_; }

  // Closes the current batch: the next quad starts a new one (draw order across canvases).
  void Flush();

 private:
  void UseTextures(int glyph_page, int picture_page);
  UiVertex& Push(glm::vec2 element_pos, glm::vec2 local, uint32_t color);
  void QuadIndices(uint32_t first);
  // A plate of one colour or of two stops, set up in `proto_`, as a band of shaded quads along
  // its edge around a flat inside; false, adding nothing, when the plate is too small for that
  // to pay. `extent` is the half size, in element units, of the one quad the plate would be.
  bool SolidShape(glm::vec2 centre, const ShapeSpec& spec, glm::vec2 extent);
  // The corners of the part of `over`, drawn at this state, that it covers opaquely with its
  // flat inside, in element units; false when it covers nothing so.
  bool OpaqueInside(const ShapeSpec& over, glm::vec2 (&corners)[4]) const;
  // The plate's fill at `offset` element units from its centre.
  static uint32_t GradientAt(const ShapeSpec& spec, glm::vec2 extent, glm::vec2 offset);

  UiDrawList& list_;
  Affine to_px_;
  float alpha_ = 1;
  float scale_ = 1;
  glm::vec4 clip_{0, 0, 0, 0};
  float clip_softness_ = 0;
  UiVertex proto_{};
};

}  // namespace ui
