#include "engine/text/text_layout.h"
#include "engine/text/unit_texts.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/runtime/log_sink.h"
#include "engine/text/font_fixture.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/utf8_text.h"

namespace text {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  TextLayoutTest() : fonts_(testing::MakeFonts()), layout_(*fonts_) {}

  TextStyle Style(const char* family, float size) {
    TextStyle s;
    s.font = fonts_->Find(family);
    s.size = size;
    return s;
  }
  float Left(const GlyphQuad& q) { return std::min(q.corner[0].x, q.corner[3].x); }

  std::unique_ptr<FontLibrary> fonts_;
  TextLayout layout_;
  TextMesh mesh_;
};

TEST_F(TextLayoutTest, ShapesLatinCyrillicAndArabicThroughFallbacks) {
  TextStyle style = Style("display", 38);
  layout_.Build("RACE", style, 0, 0, mesh_);
  ASSERT_EQ(mesh_.glyphs.size(), 4u);
  EXPECT_GT(mesh_.size.x, 38 * 1.5f);
  EXPECT_LT(mesh_.size.x, 38 * 4.0f);
  for (size_t i = 1; i < 4; ++i) EXPECT_GT(Left(mesh_.glyphs[i]), Left(mesh_.glyphs[i - 1]));

  layout_.Build("Молния", style, 0, 0, mesh_);
  EXPECT_EQ(mesh_.glyphs.size(), 6u);

  // Arabic is not in the display face: the fallback draws it, joined, right to left.
  layout_.Build("\u0645\u0631\u062D\u0628\u0627", style, 0, 0, mesh_);
  ASSERT_GE(mesh_.glyphs.size(), 4u);
  EXPECT_GT(mesh_.size.x, 0);
  EXPECT_NE(mesh_.glyphs[0].uv0, mesh_.glyphs[1].uv0);
}

TEST_F(TextLayoutTest, MixedDirectionsAreReorderedPerLine) {
  TextStyle style = Style("body", 28);
  // "ab" then two Arabic letters then "cd": visually ab, the Arabic reversed, cd.
  layout_.Build("ab \u0628\u062A cd", style, 0, 0, mesh_);
  TextMesh latin;
  layout_.Build("ab", style, 0, 0, latin);
  ASSERT_GE(mesh_.glyphs.size(), 6u);
  EXPECT_EQ(mesh_.glyphs[0].uv0, latin.glyphs[0].uv0);
  EXPECT_EQ(mesh_.glyphs[1].uv0, latin.glyphs[1].uv0);

  // A right-to-left paragraph puts its first letter rightmost.
  TextMesh one, two;
  layout_.Build("\u0628", style, 0, 0, one);
  layout_.Build("\u0628\u062A\u062B", style, 0, 0, two);
  ASSERT_EQ(two.glyphs.size(), 3u);
  float rightmost = std::max({Left(two.glyphs[0]), Left(two.glyphs[1]), Left(two.glyphs[2])});
  EXPECT_EQ(rightmost, Left(two.glyphs[2]));
}

// In a right-to-left interface a paragraph with a right-to-left letter reads right to left as a
// whole: a Latin name or a figure before the words stands at their right. A paragraph without
// one (an English text shown in its place, a counter) reads as it always does.
TEST_F(TextLayoutTest, ARightToLeftInterfaceReadsMixedParagraphsFromTheRight) {
  const std::string persian = "\u067E\u0627\u062F\u0627\u0634";  // a Persian word
  struct Case {
    std::string text;
    bool rightToLeft;
    bool latinLeftOfPersian;
  } cases[] = {
      {"VIP 3 " + persian, false, true},
      {"VIP 3 " + persian, true, false},
      {persian + " VIP", true, true},                 // the first word rightmost
      {persian + "\nVIP 3 " + persian, true, false},  // each paragraph on its own
      // A right-to-left mark before the name does the same without the interface's direction.
      {"\u200FVIP 3 " + persian, false, false},
  };
  TextStyle style = Style("body", 28);
  for (const Case& c : cases) {
    style.right_to_left = c.rightToLeft;
    layout_.Build(c.text, style, 0, 0, mesh_);
    // Only the last line counts: the one with the name.
    const float above =
        mesh_.lines.size() > 1 ? mesh_.lines[mesh_.lines.size() - 2].baseline : -1e9f;
    float latin = 0, persianLeft = 1e9f;
    bool foundLatin = false;
    const std::u32string chars = DecodeUtf8(c.text);
    for (const GlyphQuad& q : mesh_.glyphs) {
      if (q.corner[0].y < above) continue;
      const char32_t ch = chars[q.source];
      if (ch == 'V') latin = Left(q), foundLatin = true;
      if (ch >= 0x0600 && ch < 0x0700) persianLeft = std::min(persianLeft, Left(q));
    }
    ASSERT_TRUE(foundLatin) << c.text;
    EXPECT_EQ(latin < persianLeft, c.latinLeftOfPersian) << c.text << " rtl " << c.rightToLeft;
  }

  // Texts without a right-to-left letter keep their order.
  for (const char* text : {"Race!", "120 / 300"}) {
    style.right_to_left = false;
    layout_.Build(text, style, 0, 0, mesh_);
    const TextMesh plain = mesh_;
    style.right_to_left = true;
    layout_.Build(text, style, 0, 0, mesh_);
    ASSERT_EQ(mesh_.glyphs.size(), plain.glyphs.size()) << text;
    for (size_t i = 0; i < plain.glyphs.size(); ++i)
      EXPECT_EQ(mesh_.glyphs[i].corner[0], plain.glyphs[i].corner[0]) << text;
  }
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheBox) {
  TextStyle style = Style("body", 28);
  style.wrap = true;
  const char* sentence = "Its installed upgrades go with it when the car is sold";
  layout_.Build(sentence, style, 300, 0, mesh_);
  ASSERT_GE(mesh_.lines.size(), 2u);
  for (const TextLine& line : mesh_.lines) EXPECT_LE(line.width, 300.01f);
  // A word longer than the box is broken inside rather than overflowing.
  layout_.Build("Supercalifragilisticexpialidocious", style, 120, 0, mesh_);
  EXPECT_GE(mesh_.lines.size(), 3u);
  for (const TextLine& line : mesh_.lines) EXPECT_LE(line.width, 120.01f);
  // Hard breaks always start a line.
  style.wrap = false;
  layout_.Build("one\ntwo\n\nfour", style, 0, 0, mesh_);
  EXPECT_EQ(mesh_.lines.size(), 4u);
}

TEST_F(TextLayoutTest, ANoBreakSpaceKeepsANumberWithItsUnitAndDrawsAsASpace) {
  TextStyle style = Style("display", 40);
  layout_.Build("OVER 1", style, 0, 0, mesh_);
  const float box = mesh_.lines.at(0).width + 4;
  style.wrap = true;
  layout_.Build("OVER 1 MILE IS OPEN", style, box, 0, mesh_);
  ASSERT_GE(mesh_.lines.size(), 2u);
  ASSERT_EQ(mesh_.lines[0].end_char, 7u);  // "OVER 1 ": a plain space breaks after the 1
  const size_t plain_glyphs = mesh_.glyphs.size();
  layout_.Build("OVER 1\u00A0MILE IS OPEN", style, box, 0, mesh_);
  ASSERT_GE(mesh_.lines.size(), 2u);
  EXPECT_EQ(mesh_.lines[0].end_char, 5u);  // "OVER " alone: "1 MILE" moves down whole
  EXPECT_EQ(mesh_.lines[1].first_char, 5u);
  // It is drawn as the blank it stands for, never as a missing glyph's box.
  EXPECT_EQ(mesh_.glyphs.size(), plain_glyphs);
  layout_.Build("1\u00A0MILE", style, 0, 0, mesh_);
  const float joined = mesh_.size.x;
  layout_.Build("1 MILE", style, 0, 0, mesh_);
  EXPECT_NEAR(joined, mesh_.size.x, 0.01f);
}

TEST_F(TextLayoutTest, FitShrinksThenWrapsThenCuts) {
  TextStyle style = Style("display", 38);
  style.overflow = Overflow::Fit;
  style.wrap = true;
  layout_.Build("CONFIRM", style, 0, 0, mesh_);
  const float natural = mesh_.size.x;

  // A little too wide: shrunk, on one line.
  layout_.Build("CONFIRM", style, natural * 0.9f, 48, mesh_);
  EXPECT_LT(mesh_.font_size, 38);
  EXPECT_GE(mesh_.font_size, 38 * 0.75f - 0.01f);
  EXPECT_EQ(mesh_.lines.size(), 1u);
  EXPECT_LE(mesh_.size.x, natural * 0.9f + 0.01f);
  EXPECT_FALSE(mesh_.truncated);

  // Far too wide for one line of a one-line box: smallest size, then an ellipsis.
  layout_.Build("CONFIRM THE PURCHASE OF THIS CAR", style, natural, 48, mesh_);
  EXPECT_NEAR(mesh_.font_size, 38 * 0.75f, 0.01f);
  EXPECT_TRUE(mesh_.truncated);
  EXPECT_EQ(mesh_.lines.size(), 1u);
  EXPECT_LE(mesh_.lines[0].width, natural + 0.01f);

  // A box of several lines takes the text wrapped at full size.
  layout_.Build("CONFIRM THE PURCHASE", style, natural * 1.2f, 200, mesh_);
  EXPECT_EQ(mesh_.font_size, 38);
  EXPECT_GE(mesh_.lines.size(), 2u);
  EXPECT_FALSE(mesh_.truncated);

  // Never below the smallest text size.
  TextStyle caption = Style("label", 28);
  caption.overflow = Overflow::Fit;
  layout_.Build("A CAPTION THAT IS FAR TOO LONG", caption, 60, 40, mesh_);
  EXPECT_NEAR(mesh_.font_size, 24, 0.01f);
}

TEST_F(TextLayoutTest, EllipsisOnlyCutsAndShrinkOnlyShrinks) {
  TextStyle style = Style("body", 28);
  style.overflow = Overflow::Ellipsis;
  layout_.Build("Clean Hands: 10 perfect shifts in a row", style, 200, 40, mesh_);
  EXPECT_EQ(mesh_.font_size, 28);
  EXPECT_TRUE(mesh_.truncated);
  EXPECT_LE(mesh_.lines[0].width, 200.01f);

  style.overflow = Overflow::Shrink;
  layout_.Build("Clean Hands: 10 perfect shifts in a row", style, 200, 40, mesh_);
  EXPECT_LT(mesh_.font_size, 20);
  EXPECT_FALSE(mesh_.truncated);
  EXPECT_LE(mesh_.size.x, 200.01f);
}

TEST_F(TextLayoutTest, PicturesLeanAndCase) {
  TextStyle style = Style("display", 32);
  style.markup.rich_tags = true;
  layout_.Build("<sprite name=\"cash\">12,500", style, 0, 0, mesh_);
  ASSERT_EQ(mesh_.pictures.size(), 1u);
  EXPECT_EQ(mesh_.picture_names[mesh_.pictures[0].picture], "cash");
  EXPECT_EQ(mesh_.glyphs.size(), 6u);
  EXPECT_LT(mesh_.pictures[0].corner[1].x, Left(mesh_.glyphs[0]) + 1);

  style.markup = {.inline_codes = true, .icon_marks = true};
  layout_.Build("^612", style, 0, 0, mesh_);
  ASSERT_EQ(mesh_.pictures.size(), 1u);
  EXPECT_EQ(mesh_.picture_names[0], "gear");

  style.lean = 12;
  layout_.Build("I", style, 0, 0, mesh_);
  ASSERT_EQ(mesh_.glyphs.size(), 1u);
  const GlyphQuad& q = mesh_.glyphs[0];
  EXPECT_GT(q.corner[0].x, q.corner[3].x);  // the top leans right

  style.lean = 0;
  style.upper = true;
  TextMesh upper;
  layout_.Build("race молния", style, 0, 0, upper);
  style.upper = false;
  layout_.Build("RACE МОЛНИЯ", style, 0, 0, mesh_);
  ASSERT_EQ(upper.glyphs.size(), mesh_.glyphs.size());
  for (size_t i = 0; i < upper.glyphs.size(); ++i)
    EXPECT_EQ(upper.glyphs[i].uv0, mesh_.glyphs[i].uv0);
}

// A capitalising type writes a unit after its number as the language gives it, and the count
// mark before a number ("x2") as it is written, and every other letter in capitals.
TEST_F(TextLayoutTest, CapitalsLeaveUnitsAfterNumbersAndCountMarksAsWritten) {
  SetUnitTexts({"s", "h", "m", "d", "km/h", "N·m"});
  struct Case {
    const char* source;
    const char* drawn;  // the same glyphs, laid out without capitals
  } cases[] = {
      {"1h 56m 27s", "1h 56m 27s"},
      {"2d 14h", "2d 14h"},
      {"time left 1h 5m", "TIME LEFT 1h 5m"},
      {"+8.67 s", "+8.67 s"},
      {"[e60000]+0.100[-]  30.100 s", "+0.100  30.100 s"},
      {"0-100 km/h", "0-100 km/h"},
      {"410 N·m", "410 N·m"},
      {"1 mile", "1 MILE"},        // a word after a number is a word
      {"5 members", "5 MEMBERS"},  // "m" only where no letter follows
      {"3rd place", "3RD PLACE"},
      {"1  s", "1  S"},  // two blanks part a number from its unit
      {"h1 s", "H1 s"},
      {"race", "RACE"},
      {"x0", "x0"},
      {"kit x2", "KIT x2"},
      {"x12/40", "x12/40"},
      {"[e60000]x3[-]", "x3"},
      {"max2 box", "MAX2 BOX"},  // an x within a word is a letter
      {"x ray", "X RAY"},
  };
  TextStyle upper = Style("display", 38);
  upper.upper = true;
  upper.markup = {.inline_codes = true};
  TextStyle plain = Style("display", 38);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TextMesh drawn;
    layout_.Build(c.source, upper, 0, 0, drawn);
    layout_.Build(c.drawn, plain, 0, 0, mesh_);
    ASSERT_EQ(drawn.glyphs.size(), mesh_.glyphs.size());
    for (size_t i = 0; i < drawn.glyphs.size(); ++i)
      EXPECT_EQ(drawn.glyphs[i].uv0, mesh_.glyphs[i].uv0) << "glyph " << i;
  }

  // Without unit texts the capitals reach the units too; a text shaped before is not reused in
  // the old case. (Each screen test loads its texts, which sends the language's units again.)
  SetUnitTexts({});
  TextMesh drawn;
  layout_.Build("1h 56m 27s", upper, 0, 0, drawn);
  layout_.Build("1H 56M 27S", plain, 0, 0, mesh_);
  ASSERT_EQ(drawn.glyphs.size(), mesh_.glyphs.size());
  for (size_t i = 0; i < drawn.glyphs.size(); ++i)
    EXPECT_EQ(drawn.glyphs[i].uv0, mesh_.glyphs[i].uv0) << "glyph " << i;
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
  TextStyle style = Style("display", 38);
  style.align = HAlign::Right;
  style.valign = VAlign::Bottom;
  layout_.Build("TUNE", style, 400, 100, mesh_);
  EXPECT_NEAR(mesh_.lines[0].left + mesh_.lines[0].width, 400, 0.01f);
  style.align = HAlign::Center;
  style.valign = VAlign::Middle;
  layout_.Build("TUNE", style, 400, 100, mesh_);
  EXPECT_NEAR(mesh_.lines[0].left * 2 + mesh_.lines[0].width, 400, 0.01f);
  // Capitals are centred: the cap band sits in the middle of the box.
  float cap = fonts_->Find("display")->Face(FontStyle::Regular).CapHeight() * 38;
  EXPECT_NEAR(mesh_.lines[0].baseline - cap / 2, 50, 0.5f);
}

TEST_F(TextLayoutTest, HostileInputIsShownHarmlessly) {
  TextStyle style = Style("body", 28);
  style.markup = {.rich_tags = true, .inline_codes = true, .icon_marks = true};
  style.wrap = true;
  style.overflow = Overflow::Fit;
  const std::string inputs[] = {
      std::string("\xFF\xFE\xC0\x80<b><i><size=99999>\x01\x02", 14),
      "<sprite name=\"\">",
      "<sprite=>",
      "[FFFFFFFFFF]",
      "[",
      "<",
      "]]]>>>",
      std::string(3000, 'W'),
      "\u202E\u202Dabc\u2067",
      "\u0301\u0301",
      "\n\n\n",
      "",
  };
  for (const std::string& in : inputs) {
    layout_.Build(in, style, 200, 80, mesh_);
    for (const GlyphQuad& q : mesh_.glyphs) {
      EXPECT_TRUE(std::isfinite(q.corner[0].x) && std::isfinite(q.corner[2].y));
    }
  }
  // Invalid bytes become the replacement character's glyph, not nothing.
  layout_.Build(
      "a\xFF"
      "b",
      style, 0, 0, mesh_);
  EXPECT_EQ(mesh_.glyphs.size(), 3u);
}

TEST_F(TextLayoutTest, AFontTagDrawsItsRunInThatFamilyAtItsScale) {
  fonts_->DefineFamily(
      "unit", {std::string(testing::kFontDir) + "play/Play-Bold.ttf", "", "", "", {}, 0.5f});
  TextStyle style = Style("body", 40);
  style.markup.rich_tags = true;
  TextMesh plain, tagged, unit, unknown;
  layout_.Build("9s", style, 0, 0, plain);
  layout_.Build("9<font=\"label\">s</font>", style, 0, 0, tagged);
  layout_.Build("9<font=\"unit\">s</font>", style, 0, 0, unit);
  int warnings = 0;
  const int observer = LogSink::AddObserver([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning && line.find("no_such_font") != std::string_view::npos)
      ++warnings;
  });
  layout_.Build("9<font=\"no_such_font\">s</font>", style, 0, 0, unknown);
  layout_.Build("9<font=\"no_such_font\">s</font>", style, 0, 0, unknown);
  LogSink::RemoveObserver(observer);
  EXPECT_EQ(warnings, 1);  // once per name, not once per layout
  ASSERT_EQ(plain.glyphs.size(), 2u);
  ASSERT_EQ(tagged.glyphs.size(), 2u);
  ASSERT_EQ(unit.glyphs.size(), 2u);
  // The figure keeps the label's face; the unit is another face's glyph.
  EXPECT_EQ(tagged.glyphs[0].uv0, plain.glyphs[0].uv0);
  EXPECT_NE(tagged.glyphs[1].uv0, plain.glyphs[1].uv0);
  // A family drawn at half the size gives a glyph half as tall.
  auto height = [](const GlyphQuad& q) { return q.corner[3].y - q.corner[0].y; };
  TextMesh full;
  layout_.Build("<font=\"display\">s</font>", style, 0, 0, full);
  ASSERT_EQ(full.glyphs.size(), 1u);
  EXPECT_NEAR(height(unit.glyphs[1]), height(full.glyphs[0]) * 0.5f, 1.0f);
  // An unknown font falls back on the label's own.
  ASSERT_EQ(unknown.glyphs.size(), 2u);
  EXPECT_EQ(unknown.glyphs[1].uv0, plain.glyphs[1].uv0);
  EXPECT_EQ(unknown.size, plain.size);
}

TEST_F(TextLayoutTest, AtlasKeepsEachGlyphOnce) {
  TextStyle style = Style("display", 144);
  layout_.Build("AAAA", style, 0, 0, mesh_);
  size_t count = fonts_->Atlas().GlyphCount();
  style.size = 24;
  layout_.Build("AAAA", style, 0, 0, mesh_);
  EXPECT_EQ(fonts_->Atlas().GlyphCount(), count);
  // The distance field is centred on the outline: texels inside are above 128.
  const GlyphQuad& q = mesh_.glyphs[0];
  const AtlasPage& page = fonts_->Atlas().Pages()[q.page];
  int x = static_cast<int>((q.uv0.x + q.uv1.x) / 2), y0 = static_cast<int>(q.uv0.y);
  EXPECT_LT(page.texels[y0 * GlyphAtlas::kPageSize + x], 128);  // the padding is outside
}

TEST_F(TextLayoutTest, AColourTagColoursOnlyItsOwnGlyphsInARunOfOneFace) {
  TextStyle style = Style("body", 40);
  style.color = 0x55DFFFFF;
  style.markup.rich_tags = true;
  layout_.Build("<#E60000>+1</color> 2", style, 0, 0, mesh_);
  ASSERT_EQ(mesh_.glyphs.size(), 3u);
  EXPECT_EQ(mesh_.glyphs[0].color, 0xE60000FFu);
  EXPECT_EQ(mesh_.glyphs[1].color, 0xE60000FFu);
  EXPECT_EQ(mesh_.glyphs[2].color, 0x55DFFFFFu);  // after the tag, the label's own colour
}

TEST_F(TextLayoutTest, ALabelSetBackToATextItShowedIsNotShapedAgain) {
  TextStyle style = Style("body", 32);
  style.markup.rich_tags = true;
  const size_t before = layout_.ShapedCount();
  layout_.Build("1:59 <b>LEFT</b>", style, 0, 0, mesh_);
  const TextMesh first = mesh_;
  layout_.Build("1:58 <b>LEFT</b>", style, 0, 0, mesh_);
  // Measured at another width and drawn again: the shaped text is the one it had.
  layout_.Build("1:59 <b>LEFT</b>", style, 40, 0, mesh_);
  layout_.Build("1:59 <b>LEFT</b>", style, 0, 0, mesh_);
  EXPECT_EQ(layout_.ShapedCount() - before, 2u);
  ASSERT_EQ(mesh_.glyphs.size(), first.glyphs.size());
  for (size_t i = 0; i < first.glyphs.size(); ++i) {
    EXPECT_EQ(mesh_.glyphs[i].corner[0], first.glyphs[i].corner[0]);
    EXPECT_EQ(mesh_.glyphs[i].uv0, first.glyphs[i].uv0);
  }

  // What shaping depends on (the face, the case, the size, the markup) shapes it anew.
  TextStyle other[4] = {style, style, style, style};
  other[0].font = fonts_->Find("display");
  other[1].upper = true;
  other[2].size = 20;
  other[3].markup.rich_tags = false;
  for (const TextStyle& s : other) {
    const size_t shaped = layout_.ShapedCount();
    layout_.Build("1:59 <b>LEFT</b>", s, 0, 0, mesh_);
    EXPECT_EQ(layout_.ShapedCount(), shaped + 1);
  }
  layout_.Build("1:59 <b>left</b>", other[1], 0, 0, mesh_);
  EXPECT_EQ(mesh_.glyphs.size(), first.glyphs.size());
}

}  // namespace
}  // namespace text
