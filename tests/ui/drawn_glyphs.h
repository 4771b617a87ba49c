// Where a label's glyphs are drawn, held against the leaning plate they must stand on: a glyph
// whose quad reaches past the plate's leaning side is cut by it or hangs off it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/text/text_layout.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace ui::testing {

// Whether `p` lies inside `box` leaning by `lean` degrees about its middle, top to the right.
inline bool InsideLeaning(const ui::Rect& box, float lean, glm::vec2 p, float slack = 0.5f) {
  const float t = std::tan(lean * 3.14159265f / 180);
  const float x = p.x + t * (p.y - box.Center().y);
  return x >= box.x0 - slack && x <= box.x1 + slack && p.y >= box.y0 - slack &&
         p.y <= box.y1 + slack;
}

// Expects the leaning plate `band` to lie across the leaning plate `panel` it is drawn on: its
// four leaning corners inside the panel, and its sides on the panel's sides at its height.
inline void ExpectLiesAcrossLeaning(const UiPlate& panel, const UiPlate& band) {
  const ui::Rect outline = panel.GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect r = band.GameObject()->GetComponent<UiRect>()->WorldRect();
  const float half = std::tan(band.lean * 3.14159265f / 180) * r.Height() / 2;
  const glm::vec2 corners[] = {
      {r.x0 + half, r.y0}, {r.x1 + half, r.y0}, {r.x0 - half, r.y1}, {r.x1 - half, r.y1}};
  for (const glm::vec2& c : corners)
    EXPECT_TRUE(InsideLeaning(outline, panel.lean, c, 1)) << c.x << ", " << c.y;
  const float shift =
      std::tan(panel.lean * 3.14159265f / 180) * (r.Center().y - outline.Center().y);
  EXPECT_NEAR(r.x0, outline.x0 - shift, 1);
  EXPECT_NEAR(r.x1, outline.x1 - shift, 1);
}

// Expects `label`'s line, centred in its box, to stand inside the leaning plate `plate` at the
// line's own height, clear of each leaning side by `room`: low on the plate its sides have moved
// left by the lean, high on it right.
inline void ExpectLineInsideLeaning(const UiText& label, const UiPlate& plate, float room) {
  const ui::Rect outline = plate.GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect box = label.GameObject()->GetComponent<UiRect>()->WorldRect();
  const float width = label.Mesh().size.x;
  const float middle = box.Center().x;
  const float shift =
      std::tan(plate.lean * 3.14159265f / 180) * (outline.Center().y - box.Center().y);
  EXPECT_GE(middle - width / 2, outline.x0 + shift + room)
      << label.Text() << " reaches past the plate's left side";
  EXPECT_LE(middle + width / 2, outline.x1 + shift - room)
      << label.Text() << " reaches past the plate's right side";
}

// The corners of `label`'s drawn glyphs, in canvas units.
inline std::vector<glm::vec2> DrawnGlyphCorners(const UiText& label) {
  const ui::Rect box = label.GameObject()->GetComponent<UiRect>()->WorldRect();
  std::vector<glm::vec2> corners;
  for (const text::GlyphQuad& g : label.Mesh().glyphs)
    for (const glm::vec2& c : g.corner) corners.push_back({box.x0 + c.x, box.y0 + c.y});
  return corners;
}

// How many of `label`'s glyph corners lie off the plate drawn in `box` with `lean`, or nearer
// to its leaning sides than `clear`.
inline int GlyphCornersOff(const UiText& label, const ui::Rect& box, float lean, float clear = 0) {
  int off = 0;
  for (const glm::vec2& c : DrawnGlyphCorners(label))
    if (!InsideLeaning(box.Inset(clear, 0, clear, 0), lean, c)) ++off;
  return off;
}

// The same, against the plate of `plate`'s own object; its border counts as off the plate.
inline int GlyphCornersOff(const UiText& label, const UiPlate& plate, float clear = 0) {
  const ui::Rect r = plate.GameObject()->GetComponent<UiRect>()->WorldRect();
  const glm::vec4& in = plate.inset;
  return GlyphCornersOff(label, r.Inset(in.x, in.y, in.z, in.w), plate.lean, plate.border + clear);
}

}  // namespace ui::testing
