/*
 * Moves the finished glyph quads sideways so that their advances come from the character class and
 * not from the font. ModifyGlyphs parses the markup again to learn which character each quad
 * draws, then walks a pen over the quads, from the last one backwards when the text is
 * right-aligned.
 */
#include "ui/layout/monospaced_text.h"

#include <cctype>
#include <string>

#include "engine/text/markup.h"

REFLECT(MonospacedText, UiTextEffect, FIELD(charWidth), FIELD(punctuationWidth),
        FIELD(applyOnlyToDigits));

namespace {
// The text as printed: tags print nothing, and each glyph names the printed character it
// draws, so blanks and tags never move a glyph onto another character.
std::u32string Printed(const UiText& text) {
  text::StyledText printed;
  text::ParseMarkup(text.Text(),
                    {.rich_tags = text.rich, .inline_codes = text.codes, .icon_marks = text.codes},
                    printed);
  return std::move(printed.chars);
}
bool IsPunctuation(char32_t c) {
  // std::ispunct is undefined for values outside unsigned char, so wider characters must be turned
  // away first.
  return c < 128 && std::ispunct(int(c));
}
bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}
}  // namespace

void MonospacedText::ModifyGlyphs(const UiText& text, glm::vec2 box,
                                  std::vector<text::GlyphQuad>& glyphs) {
  if (glyphs.empty()) return;
  const std::u32string chars = Printed(text);
  const int n = int(glyphs.size());
  const bool right = text.align == text::HAlign::Right;
  const bool centred = text.align == text::HAlign::Center;
  // Centred text starts half of n full advances left of the middle: four digits of width 20 in a
  // box of 200 start at 100 - 40 = 60.
  float pen = right ? box.x : centred ? box.x * 0.5f - 0.5f * charWidth * float(n) : 0;
  for (int k = 0; k < n; ++k) {
    const int i = right ? n - 1 - k : k;
    text::GlyphQuad& g = glyphs[size_t(i)];
    const float left = g.corner[0].x, rightEdge = g.corner[1].x;
    const float shift = (right ? pen - rightEdge : pen - left);
    for (glm::vec2& c : g.corner) c.x += shift;
    // A source index past the printed text becomes a null character, which is neither punctuation
    // nor digit.
    const char32_t c = g.source < chars.size() ? chars[g.source] : U'\0';
    float advance = rightEdge - left;
    // Punctuation is tested first, so it gets its own width even with applyOnlyToDigits set. With
    // the default widths, a left-aligned "12:30" puts its glyphs at 0, 20, 40, 50 and 70.
    if (IsPunctuation(c)) {
      advance = punctuationWidth;
    } else if (IsDigit(c) || !applyOnlyToDigits) {
      advance = charWidth;
    }
    pen += right ? -advance : advance;
  }
}
