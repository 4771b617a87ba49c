// The atlas's glyph cache: a later run takes the glyphs an earlier one made, exactly as
// made; a damaged file or a font file that changed under its name makes them again.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include "engine/text/font_fixture.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace text {
namespace {

namespace fs = std::filesystem;

class GlyphCacheTest : public ::testing::Test {
 protected:
  GlyphCacheTest() {
    dir_ = fs::temp_directory_path() / ("strevo-glyphs-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // A font file of the test's own, so that its time can change.
    font_ = dir_ / "Play-Bold.ttf";
    fs::copy_file(std::string(testing::kFontDir) + "play/Play-Bold.ttf", font_,
                  fs::copy_options::overwrite_existing);
    file_ = dir_ / "cache" / "glyphs.bin";
    face_ = fonts_.LoadFace(font_.string());
  }
  ~GlyphCacheTest() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // The texels and placement of each glyph of `text`, as an atlas gives them.
  struct Made {
    std::vector<uint8_t> texels;
    float left, top;
    uint16_t width, height;
    bool operator==(const Made&) const = default;
  };
  std::vector<Made> Glyphs(GlyphAtlas& atlas, const std::string& text) {
    std::vector<Made> out;
    for (char c : text) {
      const GlyphEntry& e = atlas.Get(*face_, face_->GlyphIndex(static_cast<char32_t>(c)));
      Made m{{}, e.left, e.top, e.width, e.height};
      const AtlasPage& page = atlas.Pages().empty() ? empty_ : atlas.Pages()[e.page];
      for (int y = 0; y < e.height; ++y)
        for (int x = 0; x < e.width; ++x)
          m.texels.push_back(page.texels[(e.y + y) * GlyphAtlas::kPageSize + e.x + x]);
      out.push_back(std::move(m));
    }
    return out;
  }

  fs::path dir_, font_, file_;
  FontLibrary fonts_;
  FontFace* face_ = nullptr;
  AtlasPage empty_;
};

TEST_F(GlyphCacheTest, ALaterRunTakesTheGlyphsAsTheyWereMade) {
  ASSERT_NE(face_, nullptr);
  const std::string text = "LOBBY 42 Ag";  // a blank among them
  GlyphAtlas made;
  made.UseCache(file_);
  EXPECT_EQ(made.CachedGlyphCount(), 0u);  // no file yet
  const std::vector<Made> first = Glyphs(made, text);
  ASSERT_TRUE(made.SaveCache());
  ASSERT_TRUE(fs::exists(file_));

  GlyphAtlas later;
  later.UseCache(file_);
  EXPECT_EQ(later.CachedGlyphCount(), 9u);  // each distinct glyph once
  // Nothing new is made, so nothing is written: a removed file stays away.
  EXPECT_EQ(Glyphs(later, text), first);
  fs::remove(file_);
  ASSERT_TRUE(later.SaveCache());
  EXPECT_FALSE(fs::exists(file_));

  // Without a cache the atlas makes the very same glyphs.
  GlyphAtlas plain;
  EXPECT_EQ(Glyphs(plain, text), first);
  EXPECT_EQ(plain.CachedGlyphCount(), 0u);
}

TEST_F(GlyphCacheTest, ADamagedFileCountsAsEmptyAndIsWrittenAgain) {
  ASSERT_NE(face_, nullptr);
  GlyphAtlas plain;
  const std::vector<Made> expected = Glyphs(plain, "RACE");
  {
    GlyphAtlas made;
    made.UseCache(file_);
    Glyphs(made, "RACE");
    ASSERT_TRUE(made.SaveCache());
  }
  const auto whole = fs::file_size(file_);
  std::string bytes(whole, '\0');
  std::ifstream(file_, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(whole));
  const std::vector<std::string> damaged = {
      bytes.substr(0, whole / 2),                         // cut short
      bytes + "x",                                        // something after the end
      "not a cache",                                      // another file
      std::string("\x53\x47\x43\x31") + bytes.substr(4),  // the other byte order
      "",
  };
  for (const std::string& d : damaged) {
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << d;
    GlyphAtlas atlas;
    atlas.UseCache(file_);
    EXPECT_EQ(atlas.CachedGlyphCount(), 0u) << d.size() << " bytes";
    EXPECT_EQ(Glyphs(atlas, "RACE"), expected);
    ASSERT_TRUE(atlas.SaveCache());
    EXPECT_EQ(fs::file_size(file_), whole);
  }
}

TEST_F(GlyphCacheTest, AFontFileThatChangedHasItsGlyphsMadeAgain) {
  ASSERT_NE(face_, nullptr);
  {
    GlyphAtlas made;
    made.UseCache(file_);
    Glyphs(made, "AB");
    ASSERT_TRUE(made.SaveCache());
  }
  fs::last_write_time(font_, fs::last_write_time(font_) + std::chrono::hours(1));
  GlyphAtlas later;
  later.UseCache(file_);
  EXPECT_EQ(later.CachedGlyphCount(), 2u);
  // The face's old glyphs go once the face is first used; only what is made now stays.
  Glyphs(later, "C");
  EXPECT_EQ(later.CachedGlyphCount(), 1u);
  ASSERT_TRUE(later.SaveCache());
  GlyphAtlas next;
  next.UseCache(file_);
  EXPECT_EQ(next.CachedGlyphCount(), 1u);
}

// A glyph's box comes from its outline when it is first asked for, and its texels when the
// pages are read: both exactly what rendering the glyph there and then gave.
TEST_F(GlyphCacheTest, AGlyphIsPlacedFromItsOutlineAndRasterisedWhenThePagesAreRead) {
  const std::string d = testing::kFontDir;
  for (const char* file : {"play/Play-Bold.ttf", "roboto/unhinted/RobotoCondensed-BoldItalic.ttf",
                           "noto/NotoSans-Regular.ttf", "noto/NotoSansArabic-Regular.ttf"}) {
    SCOPED_TRACE(file);
    FontFace* face = fonts_.LoadFace(d + file);
    ASSERT_NE(face, nullptr);
    FT_Face ft = face->Rasteriser();
    const auto n = static_cast<uint32_t>(std::min<FT_Long>(ft->num_glyphs, 40));
    GlyphAtlas atlas;
    std::vector<GlyphEntry> entries;
    for (uint32_t g = 0; g < n; ++g) entries.push_back(atlas.Get(*face, g));
    EXPECT_GT(atlas.PendingGlyphCount(), n / 2);  // nothing rasterised yet
    const std::vector<AtlasPage>& pages = atlas.Pages();
    EXPECT_EQ(atlas.PendingGlyphCount(), 0u);
    for (uint32_t g = 0; g < n; ++g) {
      SCOPED_TRACE(g);
      const GlyphEntry& e = entries[g];
      const bool drawn = FT_Load_Glyph(ft, g, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
                         ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
                         ft->glyph->outline.n_points > 0 &&
                         FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_SDF) == 0 &&
                         ft->glyph->bitmap.width > 0 && ft->glyph->bitmap.rows > 0;
      if (!drawn) {
        EXPECT_EQ(e.width, 0);
        continue;
      }
      const FT_Bitmap& bm = ft->glyph->bitmap;
      ASSERT_EQ(e.width, bm.width);
      ASSERT_EQ(e.height, bm.rows);
      EXPECT_EQ(e.left, static_cast<float>(ft->glyph->bitmap_left));
      EXPECT_EQ(e.top, static_cast<float>(ft->glyph->bitmap_top));
      int differing = 0;
      for (int y = 0; y < e.height; ++y)
        differing += std::memcmp(&pages[e.page].texels[(e.y + y) * GlyphAtlas::kPageSize + e.x],
                                 bm.buffer + y * bm.pitch, e.width) != 0;
      EXPECT_EQ(differing, 0);
    }
  }
}

// Made in the background, a label's glyphs are placed when it is laid out and their fields go
// into the pages the draw reads once all of them are made: exactly what the main thread would
// have made, and never some of a label's glyphs without the others.
TEST_F(GlyphCacheTest, GlyphsMadeInTheBackgroundShowInTheLabelOnceAllAreMade) {
  FontLibrary fonts;
  FontFamilyFiles files;
  files.regular = std::string(testing::kFontDir) + "play/Play-Bold.ttf";
  const FontFamily* family = fonts.DefineFamily("display", files);
  ASSERT_NE(family, nullptr);
  GlyphAtlas& atlas = fonts.Atlas();
  atlas.MakeFieldsInBackground(true);
  ASSERT_TRUE(atlas.FieldsInBackground());
  TextLayout layout(fonts);
  TextStyle style;
  style.font = family;
  style.size = 40;
  TextMesh first, second;
  layout.Build("RA", style, 0, 0, first);
  ASSERT_EQ(first.glyphs.size(), 2u);
  atlas.WaitForFields();
  layout.Build("CE", style, 0, 0, second);  // asked for in the same frame as "RA"
  ASSERT_EQ(second.glyphs.size(), 2u);
  EXPECT_GE(atlas.PendingGlyphCount(), 4u);

  // Only the main thread writes the pages, when it reads them: between reads they stay still.
  const std::vector<AtlasPage>* read = &atlas.ReadyPages();
  auto inside = [&](const GlyphQuad& q) {
    const AtlasPage& page = (*read)[q.page];
    int x = static_cast<int>((q.uv0.x + q.uv1.x) / 2);
    int top = static_cast<int>(q.uv0.y), bottom = static_cast<int>(q.uv1.y);
    int most = 0;
    for (int y = top; y < bottom; ++y)
      most = std::max<int>(most, page.texels[y * GlyphAtlas::kPageSize + x]);
    return most > 128;
  };
  // Whenever the draw reads, the frame's four glyphs are all in or all out.
  const bool shown = inside(first.glyphs[0]);
  EXPECT_EQ(inside(first.glyphs[1]), shown);
  EXPECT_EQ(inside(second.glyphs[0]), shown);
  EXPECT_EQ(inside(second.glyphs[1]), shown);

  atlas.WaitForFields();
  read = &atlas.ReadyPages();
  for (const GlyphQuad& q : {first.glyphs[0], first.glyphs[1], second.glyphs[0], second.glyphs[1]})
    EXPECT_TRUE(inside(q));
  EXPECT_EQ(atlas.PendingGlyphCount(), 0u);

  // Texel for texel the main thread's own rendering of the glyph.
  FontFace& face = family->Face(FontStyle::Regular);
  FT_Face ft = face.Rasteriser();
  const uint32_t glyph = face.GlyphIndex('R');
  const GlyphEntry& e = atlas.Get(face, glyph);
  ASSERT_EQ(FT_Load_Glyph(ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
  ASSERT_EQ(FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_SDF), 0);
  const FT_Bitmap& bm = ft->glyph->bitmap;
  ASSERT_EQ(e.width, bm.width);
  const std::vector<AtlasPage>& pages = atlas.ReadyPages();
  int differing = 0;
  for (int y = 0; y < e.height; ++y)
    differing += std::memcmp(&pages[e.page].texels[(e.y + y) * GlyphAtlas::kPageSize + e.x],
                             bm.buffer + y * bm.pitch, e.width) != 0;
  EXPECT_EQ(differing, 0);

  // Characters asked for ahead of need are made too, and a label that needs one finds it.
  fonts.Prepare(U"0123456789");
  atlas.WaitForFields();
  read = &atlas.ReadyPages();
  EXPECT_EQ(atlas.PendingGlyphCount(), 0u);
  TextMesh figures;
  layout.Build("1990", style, 0, 0, figures);
  EXPECT_EQ(atlas.PendingGlyphCount(), 0u);
  ASSERT_EQ(figures.glyphs.size(), 4u);
  EXPECT_TRUE(inside(figures.glyphs[0]));
}

}  // namespace
}  // namespace text
