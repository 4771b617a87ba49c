// The quads the mesh builder gives the canvas program, against one quad over the whole shape.
#include "engine/ui/ui_mesh_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/ui_pictures.h"
#include "engine/ui/ui_software_raster.h"

namespace ui {
namespace {

// The area of the list's triangles, in square pixels.
float CoveredArea(const UiDrawList& list) {
  float area = 0;
  for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    glm::vec2 a = list.vertices[list.indices[i]].pos, b = list.vertices[list.indices[i + 1]].pos,
              c = list.vertices[list.indices[i + 2]].pos;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  return area;
}

// One quad over the ring's whole box, as the program shades a ring.
void WholeBoxArc(UiDrawList& list, glm::vec2 centre, float radius, float width, float start,
                 float sweep, uint32_t color) {
  const float e = radius + width / 2 + 1.5f;
  for (glm::vec2 k : {glm::vec2(-e, -e), glm::vec2(e, -e), glm::vec2(e, e), glm::vec2(-e, e)}) {
    UiVertex v{};
    v.pos = centre + k;
    v.local = k;
    v.color = color;
    v.shape = {radius, width / 2, start, sweep};
    v.extra = {0, 0, static_cast<float>(DrawMode::Arc), 0};
    v.clip = {0, 0, 1e6f, 1e6f};
    list.vertices.push_back(v);
  }
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(i);
  list.batches.push_back({0, 6, -1, -1});
}

TEST(UiMeshBuilder, ARingIsDrawnAsTheWholeBoxDrawsItWithAFractionOfItsPixels) {
  struct Case {
    float radius, width, start, sweep;
  } cases[] = {
      {40, 8, 0, 360},    // a whole track
      {40, 8, 250, 220},  // a gauge's sweep across the top
      {40, 8, 330, 60},   // across the seam at the top
      {30, 3, 95.5f, 7},  // a sliver
      {12, 30, 10, 300},  // wider than the radius: the hole closes
  };
  text::FontLibrary fonts;
  text::GlyphAtlas glyphs;
  UiPictureAtlas pictures(fonts);
  constexpr int kSize = 112;
  const glm::vec2 centre(kSize / 2.0f + 0.3f, kSize / 2.0f - 0.2f);
  for (const Case& c : cases) {
    UiDrawList whole, pieces;
    WholeBoxArc(whole, centre, c.radius, c.width, c.start, c.sweep, 0x40e080ffu);
    UiMeshBuilder builder(pieces);
    builder.SetState(Affine{}, 1, {0, 0, 1e6f, 1e6f});
    builder.Arc(centre, c.radius, c.width, c.start, c.sweep, 0x40e080ffu);
    Image expected, drawn;
    expected.Resize(kSize, kSize, 0x000000ffu);
    drawn.Resize(kSize, kSize, 0x000000ffu);
    RasteriseDrawList(whole, glyphs, pictures, expected);
    RasteriseDrawList(pieces, glyphs, pictures, drawn);
    int off = 0, lit = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        uint32_t e = expected.At(x, y), d = drawn.At(x, y);
        lit += e != 0x000000ffu;
        for (int shift : {24, 16, 8})
          off += std::abs(static_cast<int>(e >> shift & 0xff) -
                          static_cast<int>(d >> shift & 0xff)) > 1;
      }
    }
    EXPECT_EQ(off, 0) << "ring at " << c.start << " over " << c.sweep;
    EXPECT_GT(lit, 8) << "ring at " << c.start << " over " << c.sweep;
    if (c.width < c.radius) {
      EXPECT_LT(CoveredArea(pieces) * 2, CoveredArea(whole) * std::min(1.0f, c.sweep / 180.0f))
          << "ring at " << c.start << " over " << c.sweep;
    }
  }
}

TEST(UiMeshBuilder, ARingWithoutSweepOrWidthAddsNothing) {
  UiDrawList list;
  UiMeshBuilder builder(list);
  builder.SetState(Affine{}, 1, {0, 0, 100, 100});
  builder.Arc({50, 50}, 20, 4, 0, 0, 0xffffffffu);
  builder.Arc({50, 50}, 20, 0, 0, 90, 0xffffffffu);
  EXPECT_TRUE(list.indices.empty());
}

}  // namespace
}  // namespace ui
