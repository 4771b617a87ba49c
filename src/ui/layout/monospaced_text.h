// Gives a canvas text fixed advances: digits (or every character) take `charWidth`,
// punctuation `punctuationWidth`, laid from the rectangle's left edge, its right edge
// (right-aligned, walked backwards) or round the middle (centred). Meant for counters and
// clocks whose figures should not jitter as they change.
#pragma once

#include <vector>

#include "engine/ui/ui_text.h"

class MonospacedText : public UiTextEffect {
  REFLECTED;

 public:
  float charWidth = 20;
  float punctuationWidth = 10;
  bool applyOnlyToDigits = true;

  void ModifyGlyphs(const UiText& text, glm::vec2 box,
                    std::vector<text::GlyphQuad>& glyphs) override;
};
