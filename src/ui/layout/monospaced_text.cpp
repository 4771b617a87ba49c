#include "ui/layout/monospaced_text.h"

#include <cctype>
#include <string>

#include "engine/text/utf8_text.h"

REFLECT(MonospacedText, UiTextEffect, FIELD(charWidth), FIELD(punctuationWidth),
        FIELD(applyOnlyToDigits));

namespace {
// The characters that have glyphs, in order: blanks draw none.
std::u32string Drawn(const std::string& text) {
  const std::u32string all = text::DecodeUtf8(text);
  std::u32string out;
  for (char32_t c : all) {
    if (c < 128 && std::isspace(int(c))) continue;
    out.push_back(c);
  }
  return out;
}
bool IsPunctuation(char32_t c) {
  return c < 128 && std::ispunct(int(c));
}
bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}
}  // namespace

void MonospacedText::ModifyGlyphs(const UiText& text, glm::vec2 box,
                                  std::vector<text::GlyphQuad>& glyphs) {
  if (glyphs.empty()) return;
  const std::u32string chars = Drawn(text.text);
  const int n = int(glyphs.size());
  const bool right = text.align == text::HAlign::Right;
  const bool centred = text.align == text::HAlign::Center;
  float pen = right ? box.x : centred ? box.x * 0.5f - 0.5f * charWidth * float(chars.size()) : 0;
  for (int k = 0; k < n; ++k) {
    const int i = right ? n - 1 - k : k;
    text::GlyphQuad& g = glyphs[size_t(i)];
    const float left = g.corner[0].x, rightEdge = g.corner[1].x;
    const float shift = (right ? pen - rightEdge : pen - left);
    for (glm::vec2& c : g.corner) c.x += shift;
    const char32_t c = i < int(chars.size()) ? chars[size_t(i)] : U'\0';
    float advance = rightEdge - left;
    if (IsPunctuation(c)) {
      advance = punctuationWidth;
    } else if (IsDigit(c) || !applyOnlyToDigits) {
      advance = charWidth;
    }
    pen += right ? -advance : advance;
  }
}
