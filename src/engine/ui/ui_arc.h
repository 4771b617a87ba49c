// A ring or part of one (progress circles, the loading spinner, the tachometer's band),
// and lines and free meshes for what no plate draws.
#pragma once

#include <vector>

#include "engine/ui/ui_graphic.h"

class UiArc : public UiGraphic {
  REFLECTED;

 public:
  float width = 8;    // of the band; its middle runs on the largest circle in the rect
  float start = 0;    // degrees, 0 up, clockwise
  float sweep = 360;  // degrees
  UiColor track{0};   // the rest of the ring; transparent: not drawn

  float Sweep() const { return sweep; }
  void SetSweep(float degrees);
  void SetStart(float degrees);

  void Fill(ui::UiMeshBuilder& builder, const UiRect& rect) override;
};

// A polyline of round-ended segments, in the rectangle's units from its top left.
class UiLine : public UiGraphic {
  REFLECTED;

 public:
  std::vector<glm::vec2> points;
  float width = 2;
  void SetPoints(std::vector<glm::vec2> p);
  void Fill(ui::UiMeshBuilder& builder, const UiRect& rect) override;
};

// Triangles given by code or data: three points (and colours) each, from the top left.
class UiMesh : public UiGraphic {
  REFLECTED;

 public:
  std::vector<glm::vec2> points;
  std::vector<UiColor> colors;  // one per point; missing ones take the graphic's colour
  void SetTriangles(std::vector<glm::vec2> p, std::vector<UiColor> c);
  void Fill(ui::UiMeshBuilder& builder, const UiRect& rect) override;

 private:
  std::vector<glm::vec2> scratch_points_;
  std::vector<uint32_t> scratch_colors_;
};
