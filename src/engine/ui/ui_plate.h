// The theme's plate: a leaning, rounded box with a one- to three-colour fill, a border, and
// optionally a glow or shadow beneath, an overlay above, the twin-stripe tail to its right
// and the focus ring around it. Buttons, tabs, tiles, rows, badges and panels are plates.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/ui_graphic.h"

class UiPlate : public UiGraphic {
  REFLECTED;

 public:
  std::string fill = "white";  // a gradient or colour name, a colour, or colours joined by ","
  bool horizontal = false;     // the fill runs left to right
  float lean = 0;              // degrees; the top leans right
  float radius = 0;
  float border = 0;
  UiColor border_color{0};
  UiColor glow{0};  // transparent: no glow
  float glow_blur = 16;
  float glow_opacity = 0.45f;
  bool shadow = false;
  UiColor overlay{0};  // a wash over the fill (pressed, hover)
  UiColor tail{0};     // the twin stripe after the right edge; transparent: none
  float edge = 0;      // a bar of this width along the left side, inside (the player's own row)
  UiColor edge_color{0};
  bool ring = false;  // the focus ring
  UiColor ring_color{0xFFFFFFFF};
  UiColor ring_glow{0x55DFFFFF};
  float ring_width = 5;
  float ring_outset = 9;
  // How far the glow of a ring without a fill may reach outside the box on each side (left,
  // top, right, bottom), in layout units; below 0, as far as it goes. Where it has less room
  // than its bands take (an edge of the canvas), they draw closer together and the glow fades
  // out whole inside that room instead of being cut off.
  glm::vec4 ring_room{-1, -1, -1, -1};
  glm::vec4 inset{0, 0, 0, 0};  // the plate inside the rectangle: left, top, right, bottom
  float fill_amount = 1;        // a share of the width, for bars that fill
  // Lies on its parent plate: takes that plate's lean and moves sideways by it to its own
  // height, so that its sides run along the parent's leaning sides (a popup's top line).
  bool shares_edge = false;

  void SetFill(std::string f);
  void SetFillAmount(float amount);
  float FillAmount() const { return fill_amount; }
  // Marks the looks changed after fields were set directly.
  void Changed() { MarkDirty(); }
  // Whether the plate shades what lies below it without hiding it: every colour of its fill,
  // with its tint, is neither clear nor opaque (a popup's scrim).
  bool SeeThrough();
  // Whether the plate hides what lies below it: every colour of its fill is opaque.
  bool Opaque();
  // How far the line of a ring without a fill, and its glow, reach outside the box.
  float RingLineReach() const { return ring_outset / 2; }
  static constexpr float kRingGlowReach = 20;  // beyond the line: five bands of 4

  void Fill(ui::UiMeshBuilder& builder, const UiRect& rect) override;
  bool Hit(const UiRect& rect, glm::vec2 point) const override;

 private:
  // The fill's colours, top to bottom, read from the theme or the fill itself once it changed.
  void ResolveStops();

  std::vector<uint32_t> stops_;
  std::string resolved_;
};
