/*
 * Graphics that hand the mesh builder rings, polylines and free triangles. Setters store the new
 * shape and mark the graphic dirty, and Fill turns it into geometry placed from the rectangle's
 * local box. A field written directly sets no such mark.
 */
#include "engine/ui/ui_arc.h"

#include <algorithm>

#include "engine/ui/ui_mesh_builder.h"
#include "engine/ui/ui_rect.h"

REFLECT(UiArc, UiGraphic, FIELD(width), FIELD(start), FIELD(sweep), FIELD(track), PROPERTY(Sweep));
REFLECT(UiLine, UiGraphic, FIELD(points), FIELD(width));
REFLECT(UiMesh, UiGraphic, FIELD(points), FIELD(colors));

void UiArc::SetSweep(float degrees) {
  if (degrees == sweep) return;
  sweep = degrees;
  MarkDirty();
}

void UiArc::SetStart(float degrees) {
  if (degrees == start) return;
  start = degrees;
  MarkDirty();
}

// The radius runs to the middle of the band: a 100 by 80 box with width 8 gives 36, so the outer
// edge touches the longer sides. The track goes first, to lie under the swept part.
void UiArc::Fill(ui::UiMeshBuilder& b, const UiRect& rect) {
  const ui::Rect& r = rect.LocalRect();
  float radius = std::min(r.Width(), r.Height()) / 2 - width / 2;
  if ((track.rgba & 0xFF) > 0) b.Arc(r.Center(), radius, width, 0, 360, track);
  if (sweep > 0) b.Arc(r.Center(), radius, width, start, std::min(sweep, 360.0f), color);
}

void UiLine::SetPoints(std::vector<glm::vec2> p) {
  points = std::move(p);
  MarkDirty();
}

void UiLine::Fill(ui::UiMeshBuilder& b, const UiRect& rect) {
  const glm::vec2 o{rect.LocalRect().x0, rect.LocalRect().y0};
  // Starts at the second point, so fewer than two draw nothing.
  for (size_t i = 1; i < points.size(); ++i)
    b.Segment(o + points[i - 1], o + points[i], width, color);
}

void UiMesh::SetTriangles(std::vector<glm::vec2> p, std::vector<UiColor> c) {
  points = std::move(p);
  colors = std::move(c);
  MarkDirty();
}

void UiMesh::Fill(ui::UiMeshBuilder& b, const UiRect& rect) {
  const glm::vec2 o{rect.LocalRect().x0, rect.LocalRect().y0};
  // Cleared rather than made anew, so their storage serves the next fill.
  scratch_points_.clear();
  scratch_colors_.clear();
  for (size_t i = 0; i < points.size(); ++i) {
    scratch_points_.push_back(o + points[i]);
    uint32_t c = i < colors.size() ? colors[i].rgba : color.rgba;
    scratch_colors_.push_back(ui::Multiply(c, color.rgba == 0xFFFFFFFF ? 0xFFFFFFFF : color.rgba));
  }
  b.Triangles(scratch_points_.data(), scratch_colors_.data(), scratch_points_.size());
}
