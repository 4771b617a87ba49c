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

// Rasterises both lists over the background and counts the pixels where any channel differs by
// more than one step (`off`) and those the first list lit (`lit`).
struct RasterDifference {
  int off = 0, lit = 0;
};
RasterDifference CompareRasters(const UiDrawList& whole, const UiDrawList& pieces, int size,
                                uint32_t background, const text::GlyphAtlas& glyphs,
                                const UiPictureAtlas& pictures) {
  Image expected, drawn;
  expected.Resize(size, size, background);
  drawn.Resize(size, size, background);
  RasteriseDrawList(whole, glyphs, pictures, expected);
  RasteriseDrawList(pieces, glyphs, pictures, drawn);
  RasterDifference d;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const uint32_t e = expected.At(x, y), p = drawn.At(x, y);
      d.lit += e != background;
      for (int shift : {24, 16, 8})
        d.off +=
            std::abs(static_cast<int>(e >> shift & 0xff) - static_cast<int>(p >> shift & 0xff)) > 1;
    }
  }
  return d;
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
    const auto [off, lit] = CompareRasters(whole, pieces, kSize, 0x000000ffu, glyphs, pictures);
    EXPECT_EQ(off, 0) << "ring at " << c.start << " over " << c.sweep;
    EXPECT_GT(lit, 8) << "ring at " << c.start << " over " << c.sweep;
    if (c.width < c.radius) {
      EXPECT_LT(CoveredArea(pieces) * 2, CoveredArea(whole) * std::min(1.0f, c.sweep / 180.0f))
          << "ring at " << c.start << " over " << c.sweep;
    }
  }
}

// The area of the list's triangles drawn in `mode`.
float AreaIn(const UiDrawList& list, DrawMode mode) {
  UiDrawList only;
  only.vertices = list.vertices;
  for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    if (static_cast<int>(list.vertices[list.indices[i]].extra.z + 0.5f) != static_cast<int>(mode))
      continue;
    only.indices.insert(only.indices.end(), list.indices.begin() + static_cast<long>(i),
                        list.indices.begin() + static_cast<long>(i) + 3);
  }
  return CoveredArea(only);
}

TEST(UiMeshBuilder, APlateOfOneColourIsShadedOnlyAlongItsEdge) {
  struct Case {
    glm::vec2 size;
    float radius, lean, border;
    float scale;
    bool split;  // whether its inside goes flat
    uint32_t fill = 0x2a3140c7u;
  } cases[] = {
      {{160, 100}, 6, 0, 0, 1, true},                // a rounded plate
      {{160, 100}, 6, 0.21f, 2, 1, true},            // leaning, with a border
      {{180, 180}, 90, 0, 4, 1, true},               // a round dial with a rim
      {{160, 100}, 0, 0.3f, 1, 0.8f, true},          // sharp corners, scaled down
      {{80, 70}, 40, 0, 3, 1.5f, true},              // a radius larger than half the height
      {{200, 12}, 3, 0, 0, 1, false},                // a thin bar: one quad as before
      {{60, 60}, 6, 0, 0, 1, false},                 // too small to pay for the split
      {{160, 100}, 10, 0, 3, 1, true, 0xffffff00u},  // hollow: only its border is drawn
  };

  text::FontLibrary fonts;
  text::GlyphAtlas glyphs;
  UiPictureAtlas pictures(fonts);
  constexpr int kSize = 240;
  for (const Case& c : cases) {
    const uint32_t fill = c.fill, border = 0xffffff1fu;
    const glm::vec2 origin(13.3f, 21.6f);
    auto build = [&](UiDrawList& list, int stops) {
      UiMeshBuilder builder(list);
      Affine to_px{c.scale, 0, 0, c.scale, 7.25f, 3.5f};
      builder.SetState(to_px, 0.9f, {0, 0, 1e6f, 1e6f});
      ShapeSpec s;
      s.box = {origin.x, origin.y, origin.x + c.size.x, origin.y + c.size.y};
      s.radius = c.radius;
      s.lean = c.lean;
      s.border = c.border;
      s.border_color = border;
      // Three stops of one colour draw as quads over the whole plate, as the program did.
      s.fill[0] = s.fill[1] = s.fill[2] = fill;
      s.stops = stops;
      builder.Shape(s);
    };
    UiDrawList whole, pieces;
    build(whole, 3);
    build(pieces, 1);
    const auto [off, lit] = CompareRasters(whole, pieces, kSize, 0x101010ffu, glyphs, pictures);
    const float plate = c.size.x * c.size.y * c.scale * c.scale;
    EXPECT_EQ(off, 0) << c.size.x << " x " << c.size.y << " radius " << c.radius;
    EXPECT_GT(lit, (fill & 0xff) ? plate / 2 : plate / 10) << c.size.x << " x " << c.size.y;
    if (c.split && (fill & 0xff) == 0) {
      EXPECT_EQ(AreaIn(pieces, DrawMode::Flat), 0) << "hollow";
      EXPECT_LT(AreaIn(pieces, DrawMode::Shape), plate / 2) << "hollow";
    } else if (c.split) {
      EXPECT_GT(AreaIn(pieces, DrawMode::Flat), plate / 2) << c.size.x << " x " << c.size.y;
      EXPECT_LT(AreaIn(pieces, DrawMode::Shape), plate / 2) << c.size.x << " x " << c.size.y;
    } else {
      EXPECT_EQ(AreaIn(pieces, DrawMode::Flat), 0) << c.size.x << " x " << c.size.y;
    }
  }
}

TEST(UiMeshBuilder, APlateOfTwoStopsKeepsItsRampWithAFlatInside) {
  struct Case {
    glm::vec2 size;
    float radius, lean, border;
    bool horizontal;
    uint32_t top, bottom;  // the stops; each channel's difference is even, so the middle is exact
  } cases[] = {
      {{206, 170}, 24, 0.18f, 0, false, 0xd8ff3cffu, 0x8ac810ffu},  // a lit button, leaning
      {{220, 120}, 10, 0, 3, true, 0x20304080u, 0x6050a0f0u},       // left to right, a border
      {{180, 180}, 90, 0, 0, false, 0xffffff00u, 0x102030ccu},      // round, from clear
      {{160, 100}, 6, -0.25f, 2, true, 0x000000ffu, 0xfefefeffu},   // the widest ramp
  };
  text::FontLibrary fonts;
  text::GlyphAtlas glyphs;
  UiPictureAtlas pictures(fonts);
  constexpr int kSize = 260;
  for (const Case& c : cases) {
    auto build = [&](UiDrawList& list, bool banded) {
      UiMeshBuilder builder(list);
      builder.SetState(Affine{1, 0, 0, 1, 6.5f, 4.25f}, 1, {0, 0, 1e6f, 1e6f});
      ShapeSpec s;
      s.box = {20.3f, 31.6f, 20.3f + c.size.x, 31.6f + c.size.y};
      s.radius = c.radius;
      s.lean = c.lean;
      s.border = c.border;
      s.border_color = 0xffffff40u;
      s.horizontal = c.horizontal;
      // The reference: the same ramp as two shaded bands that meet at its middle colour.
      uint32_t middle = 0;
      for (int shift : {24, 16, 8, 0})
        middle |= (((c.top >> shift & 0xff) + (c.bottom >> shift & 0xff)) / 2) << shift;
      s.fill[0] = c.top;
      s.fill[1] = banded ? middle : c.bottom;
      s.fill[2] = c.bottom;
      s.stops = banded ? 3 : 2;
      builder.Shape(s);
    };
    UiDrawList banded, pieces;
    build(banded, true);
    build(pieces, false);
    const auto [off, lit] = CompareRasters(banded, pieces, kSize, 0x182028ffu, glyphs, pictures);
    const float plate = c.size.x * c.size.y;
    EXPECT_EQ(off, 0) << c.size.x << " x " << c.size.y;
    EXPECT_GT(lit, plate / 2) << c.size.x << " x " << c.size.y;
    EXPECT_GT(AreaIn(pieces, DrawMode::Flat), plate / 2) << c.size.x << " x " << c.size.y;
    EXPECT_LT(AreaIn(pieces, DrawMode::Shape), plate / 2) << c.size.x << " x " << c.size.y;
  }
}

TEST(UiMeshBuilder, AHaloUnderAnOpaquePlateLeavesOutWhatThePlateHides) {
  struct Case {
    float radius, lean, sigma;
    glm::vec2 offset, grow;  // the halo's shift and how far its box reaches past the plate's
    uint32_t top, bottom;
    float alpha;
    bool holed;
  } cases[] = {
      {24, 0.18f, 9, {0, 0}, {0, 0}, 0xd8ff3cffu, 0x8ac810ffu, 1, true},   // a lit button
      {8, 0, 14, {0, 10}, {0, 0}, 0x2a3140ffu, 0x2a3140ffu, 1, true},      // a dropped shadow
      {12, -0.2f, 10, {0, 0}, {6, 6}, 0xffffffffu, 0xe0e0e0ffu, 1, true},  // a focus ring's halo
      {90, 0, 12, {0, 0}, {0, 0}, 0x101820ffu, 0x101820ffu, 1, true},      // round
      {24, 0.18f, 9, {0, 0}, {0, 0}, 0xd8ff3ce6u, 0x8ac810ffu, 1, false},  // see-through at the top
      {24, 0.18f, 9, {0, 0}, {0, 0}, 0xd8ff3cffu, 0x8ac810ffu, 0.8f, false},  // faded with its
                                                                              // group
  };
  text::FontLibrary fonts;
  text::GlyphAtlas glyphs;
  UiPictureAtlas pictures(fonts);
  constexpr int kSize = 300;
  for (const Case& c : cases) {
    ShapeSpec plate;
    plate.box = {60.4f, 70.7f, 240.4f, 230.7f};
    plate.radius = c.radius;
    plate.lean = c.lean;
    plate.border = 2;
    plate.border_color = 0xffffffa0u;
    plate.fill[0] = c.top;
    plate.fill[1] = c.bottom;
    plate.stops = 2;
    auto build = [&](UiDrawList& list, bool told) {
      UiMeshBuilder builder(list);
      builder.SetState(Affine{}, c.alpha, {0, 0, 1e6f, 1e6f});
      const Rect halo = plate.box.Inset(-c.grow.x, -c.grow.y, -c.grow.x, -c.grow.y);
      builder.Glow(halo, c.radius, c.lean, 0x40ff60c0u, c.sigma, c.offset, told ? &plate : nullptr);
      builder.Shape(plate);
    };
    UiDrawList plain, holed;
    build(plain, false);
    build(holed, true);
    const auto [off, lit] = CompareRasters(plain, holed, kSize, 0x182028ffu, glyphs, pictures);
    EXPECT_EQ(off, 0) << "radius " << c.radius << " sigma " << c.sigma;
    EXPECT_GT(lit, 180 * 160) << "radius " << c.radius;
    const float plainHalo = AreaIn(plain, DrawMode::Glow),
                holedHalo = AreaIn(holed, DrawMode::Glow);
    if (c.holed) {
      // At least a quarter of the plate's area is no longer shaded twice.
      EXPECT_LT(holedHalo, plainHalo - 180 * 160 / 4) << "radius " << c.radius;
    } else {
      EXPECT_FLOAT_EQ(holedHalo, plainHalo) << "radius " << c.radius << " alpha " << c.alpha;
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

namespace ui {
namespace {

// A sliced picture without its centre covers its border band only: the nine-patch area less
// the middle, and nothing in the middle of the box.
TEST(UiMeshBuilder, ASlicedPictureWithoutItsCentreLeavesTheMiddleEmpty) {
  for (bool centre : {true, false}) {
    SCOPED_TRACE(centre);
    UiDrawList list;
    UiMeshBuilder builder(list);
    builder.SetState(Affine{}, 1, {0, 0, 1e6f, 1e6f});
    builder.SlicedPicture({0, 0, 100, 60}, {0, 0}, {32, 32}, {10, 10, 10, 10}, 0, 0xffffffffu,
                          centre);
    EXPECT_NEAR(CoveredArea(list), centre ? 6000 : 6000 - 80 * 40, 1);
    bool middle_covered = false;
    for (size_t i = 0; i + 3 < list.vertices.size(); i += 4) {
      glm::vec2 c{0, 0};
      for (size_t k = 0; k < 4; ++k) c += list.vertices[i + k].pos / 4.0f;
      middle_covered = middle_covered || (std::abs(c.x - 50) < 1 && std::abs(c.y - 30) < 1);
    }
    EXPECT_EQ(middle_covered, centre);
  }
}

}  // namespace
}  // namespace ui
