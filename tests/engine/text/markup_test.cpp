/*
 * Checks the two steps that turn raw label text into styled characters: UTF-8 decoding, then
 * ParseMarkup with its rich tags, inline codes and icon marks, each switched on by its own option.
 * ParseMarkup fills a StyledText whose style_of and picture_of run parallel to chars and index
 * into its styles and pictures. The tests therefore read a character's style as
 * styles[style_of[i]], counting only characters that remain after the tags are gone.
 */
#include "engine/text/markup.h"

#include <gtest/gtest.h>

#include "engine/text/utf8_text.h"

namespace text {
namespace {

TEST(Utf8Text, MalformedInputBecomesReplacementCharacters) {
  // Literals such as "a\xFF" "b" are split because a hex escape would otherwise take the b as
  // another digit.
  struct Case {
    std::string in;
    std::u32string out;
  } cases[] = {
      {"abc", U"abc"},
      {"\xD0\x9C\xD0\xBE", U"Мо"},
      {"a\xFF"
       "b",
       U"a\uFFFDb"},
      {"\xC0\xAF", U"\uFFFD"},          // overlong slash
      {"\xED\xA0\x80", U"\uFFFD"},      // surrogate
      {"\xE2\x82", U"\uFFFD"},          // cut short at the end
      {"\xF4\x90\x80\x80", U"\uFFFD"},  // past U+10FFFF
      {"x\xF0\x9F\x98\x80", U"x\U0001F600"},
  };
  for (const Case& c : cases) {
    std::u32string got = DecodeUtf8(c.in);
    // One or more replacement characters are both harmless; what matters is where they are.
    std::u32string squeezed;
    // Squeezes a run of U+FFFD into one, so a decoder may give one per bad byte (two for C0 AF) or
    // one per sequence. Ordinary characters are kept, so a marker in the wrong place still fails.
    for (char32_t cp : got) {
      if (cp == kReplacement && !squeezed.empty() && squeezed.back() == kReplacement) continue;
      squeezed.push_back(cp);
    }
    EXPECT_EQ(squeezed, c.out) << c.in;
  }
  // Two letters of two bytes each, then a code point above U+FFFF that takes four.
  EXPECT_EQ(EncodeUtf8(U"Мо\U0001F600"), "\xD0\x9C\xD0\xBE\xF0\x9F\x98\x80");
}

// Flattens a parse into one comparable string, with "@" standing for a picture. A literal "@"
// would look the same, so the inputs here contain none.
std::string Visible(const StyledText& t) {
  std::u32string out;
  for (size_t i = 0; i < t.size(); ++i) {
    out.push_back(t.picture_of[i] == StyledText::kNoPicture ? t.chars[i] : U'@');
  }
  return EncodeUtf8(out);
}

// A known, well-formed tag disappears even when it is unclosed or stray, while an unknown name or
// a bad value stays as typed. In "<color=#GGG>x</color>" the opening tag stays but the closing one
// still goes. Syntax whose option is off is plain text, as "<b>x</b>" under codes shows.
TEST(Markup, TagsAndCodesBecomeSpansAndMalformedOnesStayText) {
  MarkupOptions rich{.rich_tags = true};
  MarkupOptions codes{.inline_codes = true};
  struct Case {
    const char* in;
    MarkupOptions options;
    const char* visible;
  } cases[] = {
      {"<b>Bold</b> plain", rich, "Bold plain"},
      {"<color=#FF9400>^</color> 612", rich, "^ 612"},
      {"<sprite name=\"cash\">120", rich, "@120"},
      {"<sprite name=cash>", rich, "@"},
      {"a<br>b", rich, "a\nb"},
      {"<noparse><b></noparse>", rich, "<b>"},
      {"<b>unclosed", rich, "unclosed"},
      {"stray</b>end", rich, "strayend"},
      {"<unknown>x", rich, "<unknown>x"},
      {"<color=#GGG>x</color>", rich, "<color=#GGG>x"},
      {"<#FABF01>\xE2\x84\x96"
       "600</color> gold",
       rich,
       "\xE2\x84\x96"
       "600 gold"},
      {"<#GG>x", rich, "<#GG>x"},
      {"a < b > c", rich, "a < b > c"},
      {"<size=", rich, "<size="},
      {"1.2<font=\"label\">s</font>", rich, "1.2s"},
      {"<font=label>a</font>b", rich, "ab"},
      {"<font=\"\">x</font>", rich, "<font=\"\">x"},
      {"<font=\"a b\">x", rich, "<font=\"a b\">x"},
      {"[FF0000]red[-] back", codes, "red back"},
      {"[00]hidden[-]", codes, "hidden"},
      {"[b]x[/b][url=a]y[/url]", codes, "xy"},
      {"[not a code] [12345]", codes, "[not a code] [12345]"},
      {"<b>x</b>", codes, "<b>x</b>"},
      {"~500 \xE2\x84\x96"
       "20",
       MarkupOptions{.icon_marks = true}, "@500 @20"},
  };
  // Reused across the cases, so anything a parse failed to reset would show up in the next one.
  StyledText t;
  for (const Case& c : cases) {
    ParseMarkup(c.in, c.options, t);
    EXPECT_EQ(Visible(t), c.visible) << c.in;
    // One style index per character; a shorter style_of would send later lookups out of range.
    ASSERT_EQ(t.style_of.size(), t.chars.size());
  }
}

// The rank trend's three marks each draw a picture: a climb, a fall, and one that held.
TEST(Markup, TheTrendMarksDrawTheirPictures) {
  StyledText t;
  ParseMarkup("{}*", MarkupOptions{.icon_marks = true}, t);
  EXPECT_EQ(Visible(t), "@@@");
  EXPECT_EQ(t.pictures, (std::vector<std::string>{"arrow_up", "arrow_down", "trend_equal"}));
  // Without the marks an asterisk is only an asterisk.
  ParseMarkup("*", MarkupOptions{}, t);
  EXPECT_EQ(Visible(t), "*");
}

TEST(Markup, SpansCarryTheirStyle) {
  StyledText t;
  // Leaves a, b, c, d at indices 0 to 3. b sits inside both tags and so carries bold and colour
  // together.
  ParseMarkup("a<color=#FF940080><b>b</b>c</color>d", {.rich_tags = true}, t);
  ASSERT_EQ(t.size(), 4u);
  const SpanStyle& b = t.styles[t.style_of[1]];
  EXPECT_TRUE(b.bold);
  EXPECT_TRUE(b.has_color);
  // Colours are packed as RRGGBBAA, so the tag's last two digits, 80, are the alpha.
  EXPECT_EQ(b.color, 0xFF940080u);
  EXPECT_FALSE(t.styles[t.style_of[2]].bold);
  EXPECT_TRUE(t.styles[t.style_of[2]].has_color);
  EXPECT_FALSE(t.styles[t.style_of[3]].has_color);

  // The short forms: what a typewriter has not typed yet is hidden behind #0000.
  ParseMarkup("kee<color=#0000>p</color><color=#F80>o</color>", {.rich_tags = true}, t);
  ASSERT_EQ(t.size(), 5u);
  // Four digits are doubled one by one, alpha included, which gives 0. has_color is what tells
  // this invisible colour from no colour at all.
  EXPECT_EQ(t.styles[t.style_of[3]].color, 0x00000000u);
  EXPECT_TRUE(t.styles[t.style_of[3]].has_color);
  // Three digits double to FF, 88, 00, and the missing alpha becomes FF.
  EXPECT_EQ(t.styles[t.style_of[4]].color, 0xFF8800FFu);
  ParseMarkup("a<#0D94F2>b</color>c", {.rich_tags = true}, t);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t.styles[t.style_of[1]].color, 0x0D94F2FFu);
  EXPECT_FALSE(t.styles[t.style_of[2]].has_color);

  // Colour codes stack: the first [-] goes back from green to red, the second to no colour. The
  // two-digit [80] sets only alpha, 0x80 = 128 of 255, or about 0.5.
  ParseMarkup("[FF0000]r[00FF00]g[-]r[-]w[80]a", {.inline_codes = true}, t);
  EXPECT_EQ(t.styles[t.style_of[0]].color, 0xFF0000FFu);
  EXPECT_EQ(t.styles[t.style_of[1]].color, 0x00FF00FFu);
  EXPECT_EQ(t.styles[t.style_of[2]].color, 0xFF0000FFu);
  EXPECT_FALSE(t.styles[t.style_of[3]].has_color);
  EXPECT_NEAR(t.styles[t.style_of[4]].alpha, 128 / 255.0f, 1e-4);

  ParseMarkup("<sprite name=\"gold\"><sprite name=\"timer\">", {.rich_tags = true}, t);
  ASSERT_EQ(t.pictures.size(), 2u);
  // Goes through picture_of, so the second character must point at the second name.
  EXPECT_EQ(t.pictures[t.picture_of[1]], "timer");
}

TEST(Markup, FontTagsNameEachFontOnceAndNest) {
  StyledText t;
  ParseMarkup("a<font=\"label\">b<b>c</b></font><font='label'>d</font><font=body>e</font>f",
              {.rich_tags = true}, t);
  ASSERT_EQ(t.size(), 6u);
  // label is named twice, in different quotes, yet stored once.
  ASSERT_EQ(t.fonts, (std::vector<std::string>{"label", "body"}));
  // Font numbers start at 1 for the first name in fonts; 0 means no font tag applies.
  EXPECT_EQ(t.styles[t.style_of[0]].font, 0);
  EXPECT_EQ(t.styles[t.style_of[1]].font, 1);
  // A bold tag nested in a font tag adds to the style and keeps the font.
  EXPECT_EQ(t.styles[t.style_of[2]].font, 1);
  EXPECT_TRUE(t.styles[t.style_of[2]].bold);
  EXPECT_EQ(t.styles[t.style_of[3]].font, 1);
  EXPECT_EQ(t.styles[t.style_of[4]].font, 2);
  EXPECT_EQ(t.styles[t.style_of[5]].font, 0);
  // A parse starts again with no fonts named.
  ParseMarkup("plain", {.rich_tags = true}, t);
  EXPECT_TRUE(t.fonts.empty());
}

TEST(Markup, DeepNestingIsHarmless) {
  std::string deep;
  // None of these is closed, so the parser has to carry 5000 open tags to the end of the text and
  // still apply bold to the x.
  for (int i = 0; i < 5000; ++i) deep += "<b>";
  deep += "x";
  StyledText t;
  ParseMarkup(deep, {.rich_tags = true}, t);
  EXPECT_EQ(Visible(t), "x");
  EXPECT_TRUE(t.styles[t.style_of[0]].bold);
}

}  // namespace
}  // namespace text
