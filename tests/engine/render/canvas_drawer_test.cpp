// The GPU's UI program against the UI's processor-side rasteriser, pixel by pixel.
#include <gtest/gtest.h>

#include "engine/render/canvas_drawer.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_pictures.h"
#include "engine/ui/ui_software_raster.h"
#include "render_fixture.h"

namespace {

using CanvasDrawerTest = render_testing::RenderTest;

// A quad over `box` (x0, y0, x1, y1) whose local coordinates centre on the box.
void AddQuad(ui::UiDrawList& list, glm::vec4 box, ui::DrawMode mode, std::uint32_t color,
             std::uint32_t color2, glm::vec4 shape, glm::vec2 extra,
             glm::vec4 clip = {0, 0, 1e6f, 1e6f}) {
  // Indices are relative to the whole list, so a quad added later must start from the vertices
  // already there.
  auto base = static_cast<std::uint32_t>(list.vertices.size());
  glm::vec2 centre((box.x + box.z) / 2, (box.y + box.w) / 2);
  for (glm::vec2 p : {glm::vec2(box.x, box.y), glm::vec2(box.z, box.y), glm::vec2(box.z, box.w),
                      glm::vec2(box.x, box.w)}) {
    ui::UiVertex v{};
    v.pos = p;
    v.local = p - centre;
    v.color = color;
    v.color2 = color2;
    v.shape = shape;
    // The draw mode travels as a float in extra.z. The last component stays 0 here; the soft edge
    // test overwrites it with the fade width.
    v.extra = {extra.x, extra.y, static_cast<float>(mode), 0};
    v.clip = clip;
    list.vertices.push_back(v);
  }
  // Two triangles sharing the diagonal from corner 0 to corner 2, so a quad always adds four
  // vertices and six indices.
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
}

// One draw list goes to both the software rasteriser and CanvasDrawer, and the two pictures are
// compared pixel by pixel. The quads cover the shape, glow, arc, flat and glyph modes.
TEST_F(CanvasDrawerTest, DrawsWhatTheProcessorSideShadingDraws) {
  constexpr int kSize = 96;
  ui::UiDrawList list;
  AddQuad(list, {4, 4, 36, 24}, ui::DrawMode::Shape, 0x3a7bd5ffu, 0xffffffffu, {15, 9, 5, 0.2f},
          {2, 0});  // bordered, leaning
  AddQuad(list, {30, 8, 62, 40}, ui::DrawMode::Glow, 0xffc040c0u, 0, {6, 6, 3, 0}, {0, 4});
  AddQuad(list, {8, 30, 40, 62}, ui::DrawMode::Arc, 0x40e080ffu, 0, {12, 2.5f, 30, 250}, {0, 0});
  AddQuad(list, {44, 44, 60, 60}, ui::DrawMode::Flat, 0xff000080u, 0, {}, {0, 0},
          {44, 44, 52, 60});  // half clipped
  // One batch spans the 24 indices of the four quads so far. The third value is the glyph page, -1
  // here because none of them samples the atlas.
  list.batches.push_back({0, static_cast<std::uint32_t>(list.indices.size()), -1, -1});

  // A distance-field glyph at half its base size, from a page of the atlas.
  text::FontLibrary fonts;
  text::GlyphAtlas glyphs;
  UiPictureAtlas pictures(fonts);
  text::FontFace* face = fonts.LoadFace("/usr/share/fonts/truetype/play/Play-Bold.ttf");
  ASSERT_NE(face, nullptr);
  const text::GlyphEntry& g = glyphs.Get(*face, face->GlyphIndex(U'R'));
  ASSERT_GT(g.width, 0);
  // Taken before the quad is added, so the glyph's batch starts right after the indices of the
  // shapes.
  auto first = static_cast<std::uint32_t>(list.indices.size());
  glm::vec4 box(64, 8, 64 + g.width / 2.0f, 8 + g.height / 2.0f);
  AddQuad(list, box, ui::DrawMode::Glyph, 0xffffffffu, 0,
          {text::GlyphAtlas::kSpread / 2.0f, 0, 0, 0}, {0, 0});
  const glm::vec2 uvs[] = {
      {g.x, g.y}, {g.x + g.width, g.y}, {g.x + g.width, g.y + g.height}, {g.x, g.y + g.height}};
  // AddQuad leaves uv at zero, so the glyph's texture corners are patched into the last four
  // vertices, in the same order as its corners: top left, top right, bottom right, bottom left.
  for (int k = 0; k < 4; ++k) list.vertices[list.vertices.size() - 4 + k].uv = uvs[k];
  list.batches.push_back({first, 6, static_cast<std::int16_t>(g.page), -1});
  ui::Image expected;
  expected.Resize(kSize, kSize, 0x000000ffu);
  ui::RasteriseDrawList(list, glyphs, pictures, expected);

  list.version = 1;
  auto target = Target(kSize, 1, 0);
  RenderTexture::SetActive(target.get());
  Graphics::Clear(true, false, {0, 0, 0, 1});
  CanvasDrawer drawer;
  drawer.Draw(list, glyphs, pictures, kSize, kSize);
  auto picture = ReadBack(*target);

  int off = 0, worst = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Expected pixels are packed with red in the top byte and alpha in the lowest, so 0x000000ff
      // is opaque black. Alpha is left out of the comparison.
      std::uint32_t e = expected.At(x, y);
      Color32 a = picture->GetPixel(x, kSize - 1 - y);  // read-back rows run from the bottom
      int d = std::max({std::abs(a.r - static_cast<int>(e >> 24)),
                        std::abs(a.g - static_cast<int>(e >> 16 & 0xff)),
                        std::abs(a.b - static_cast<int>(e >> 8 & 0xff))});
      // The GPU filters glyph texels with fewer bits than the processor: a little more leeway
      // on the glyph's edges.
      bool onGlyph = x >= box.x && x < box.z && y >= box.y && y < box.w;
      // The worst difference only feeds the failure message; the verdict rests on how many pixels
      // exceed their limit.
      worst = std::max(worst, d);
      off += d > (onGlyph ? 10 : 3);
    }
  }
  EXPECT_EQ(off, 0) << "worst difference " << worst;
  // The middle of the bordered shape, (4 + 36) / 2 and (4 + 24) / 2. Without this check two blank
  // pictures would also agree.
  EXPECT_NE(expected.At(20, 14), 0x000000ffu) << "the scene is not empty";
  int glyphPixels = 0;
  for (int y = 8; y < 8 + g.height / 2; ++y) {
    for (int x = 64; x < 64 + g.width / 2; ++x) glyphPixels += (expected.At(x, y) >> 24) > 128;
  }
  // Counted in the software picture. As the comparison above ties the GPU's picture to it, this
  // covers both.
  EXPECT_GT(glyphPixels, 20) << "the glyph is drawn";
}

TEST_F(CanvasDrawerTest, QuadsInsideTheirClipDrawAsTheyAreAndOthersKeepTheirClipAndSoftEdge) {
  constexpr int kSize = 64;
  ui::UiDrawList list;
  // Red inside its clip; green cut at x = 40; blue inside a clip that fades its last 8 pixels.
  AddQuad(list, {4, 4, 28, 28}, ui::DrawMode::Flat, 0xff0000ffu, 0, {}, {0, 0}, {0, 0, 64, 64});
  AddQuad(list, {32, 4, 60, 28}, ui::DrawMode::Flat, 0x00ff00ffu, 0, {}, {0, 0}, {0, 0, 40, 64});
  AddQuad(list, {4, 36, 60, 60}, ui::DrawMode::Flat, 0x0000ffffu, 0, {}, {0, 0}, {4, 36, 60, 60});
  // Vertices 8 to 11 belong to the third quad, the blue one, so the other two keep hard clip
  // edges.
  for (size_t v = 8; v < 12; ++v) list.vertices[v].extra.w = 8;
  list.batches.push_back({0, static_cast<std::uint32_t>(list.indices.size()), -1, -1});
  list.version = 1;
  auto target = Target(kSize, 1, 0);
  RenderTexture::SetActive(target.get());
  Graphics::Clear(true, false, {0, 0, 0, 1});
  text::FontLibrary fonts;
  text::GlyphAtlas glyphs;
  UiPictureAtlas pictures(fonts);
  CanvasDrawer drawer;
  drawer.Draw(list, glyphs, pictures, kSize, kSize);
  auto picture = ReadBack(*target);
  auto at = [&](int x, int y) { return picture->GetPixel(x, kSize - 1 - y); };
  EXPECT_EQ(at(4, 4).r, 255);
  // The quad ends at 28, so 27 is its last pixel: the clip, well outside, must not eat into the
  // edge.
  EXPECT_EQ(at(27, 27).r, 255);
  // Pixel 39 has its centre at 39.5, inside the clip that ends at 40; the next one, at 40.5, is
  // cut although the quad runs on to 60.
  EXPECT_EQ(at(39, 16).g, 255);
  EXPECT_EQ(at(40, 16).g, 0) << "past its clip";
  // At least 12 pixels from each edge of the clip, beyond the reach of the 8 pixel fade.
  EXPECT_EQ(at(32, 48).b, 255);
  // The clip starts at x = 4, so this pixel's centre lies 1.5 pixels in and that of pixel 8 lies
  // 4.5 in. A straight ramp over 8 pixels would give about 48 and 143, on either side of 64.
  EXPECT_LT(at(5, 48).b, 64) << "the soft edge fades";
  EXPECT_GT(at(8, 48).b, 64);
}

// A glyph quad at `origin`, half the glyph's base size, as its own batch.
glm::vec4 AddGlyph(ui::UiDrawList& list, const text::GlyphEntry& g, glm::vec2 origin) {
  auto first = static_cast<std::uint32_t>(list.indices.size());
  glm::vec4 box(origin.x, origin.y, origin.x + g.width / 2.0f, origin.y + g.height / 2.0f);
  AddQuad(list, box, ui::DrawMode::Glyph, 0xffffffffu, 0,
          {text::GlyphAtlas::kSpread / 2.0f, 0, 0, 0}, {0, 0});
  const glm::vec2 uvs[] = {
      {g.x, g.y}, {g.x + g.width, g.y}, {g.x + g.width, g.y + g.height}, {g.x, g.y + g.height}};
  // The corners are written over the quad just added, so this must follow AddQuad directly.
  for (int k = 0; k < 4; ++k) list.vertices[list.vertices.size() - 4 + k].uv = uvs[k];
  list.batches.push_back({first, 6, static_cast<std::int16_t>(g.page), -1});
  // The caller keeps the box to look for lit pixels inside it later.
  return box;
}

// Draws after each new glyph, so the atlas page changes while its texture is already in use, and
// compares the final picture with the software rasteriser's.
TEST_F(CanvasDrawerTest, GlyphsAddedToAnUploadedPageDrawFromTheAtlasAlone) {
  constexpr int kSize = 160;
  text::FontLibrary fonts;
  text::GlyphAtlas glyphs;
  UiPictureAtlas pictures(fonts);
  text::FontFace* face = fonts.LoadFace("/usr/share/fonts/truetype/play/Play-Bold.ttf");
  ASSERT_NE(face, nullptr);
  // The pages are created here and handed to the drawer so that the test can look at the texture
  // it fills.
  auto pages = New<CanvasPages>();
  CanvasDrawer drawer(pages);
  auto target = Target(kSize, 1, 0);

  // The page goes up whole with one glyph, then by the rows of each glyph added to it.
  ui::UiDrawList list;
  std::vector<glm::vec4> boxes;
  std::uint32_t version = 0;
  float x = 4;
  for (char32_t c : {U'R', U'W', U'g', U'8'}) {
    const text::GlyphEntry& g = glyphs.Get(*face, face->GlyphIndex(c));
    ASSERT_GT(g.width, 0);
    boxes.push_back(AddGlyph(list, g, {x, 8}));
    // Half the glyph's width plus a gap of 4 keeps the boxes apart, so pixels counted in one box
    // later can't come from its neighbour.
    x += g.width / 2.0f + 4;
    // The list has grown since the last draw, so it gets a new version number.
    list.version = ++version;
    RenderTexture::SetActive(target.get());
    // Cleared in each round: the list still holds the earlier glyphs, and the picture read at the
    // end must come from the last draw alone.
    Graphics::Clear(true, false, {0, 0, 0, 1});
    drawer.Draw(list, glyphs, pictures, kSize, kSize);
  }
  const Ptr<Texture2D>& page = pages->Glyph(glyphs.Get(*face, face->GlyphIndex(U'R')).page);
  EXPECT_FALSE(page->IsReadable()) << "the page keeps no copy of the atlas's texels";
  EXPECT_TRUE(page->RawData().empty());

  ui::Image expected;
  expected.Resize(kSize, kSize, 0x000000ffu);
  ui::RasteriseDrawList(list, glyphs, pictures, expected);
  auto picture = ReadBack(*target);
  int off = 0, worst = 0, lit = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      std::uint32_t e = expected.At(x, y);
      Color32 a = picture->GetPixel(x, kSize - 1 - y);
      // White glyphs on black have equal channels, so comparing red is enough.
      int d = std::abs(a.r - static_cast<int>(e >> 24));
      worst = std::max(worst, d);
      off += d > 10;
      lit += (e >> 24) > 128;
    }
  }
  EXPECT_EQ(off, 0) << "worst difference " << worst;
  // Each glyph, the last ones sent by their rows only, is drawn.
  for (const glm::vec4& box : boxes) {
    int inBox = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.w); ++y)
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.z); ++x)
        inBox += picture->GetPixel(x, kSize - 1 - y).r > 128;
    // Checked glyph by glyph on the GPU's picture, so a failure names the place of the one that is
    // missing.
    EXPECT_GT(inBox, 5) << "a glyph at " << box.x << ", " << box.y;
  }
  // Keeps the comparison from passing on an empty expected picture.
  EXPECT_GT(lit, 40);
}

}  // namespace
