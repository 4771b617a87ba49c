// The widget toolkit's label: a text in the widget's box with letter spacing, an overflow
// rule and the toolkit's inline codes ("[ffcc00]gold[-]", "[b]", the invisible "[00]"
// marker of typewriter effects) and currency marks.
//
// A thin face of the core's text element: the label keeps a UiText on its object in step with
// its own fields; the text engine shapes, wraps, shrinks and draws it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/toolkit/tk_widget.h"

class UiText;

enum class TkOverflow : uint8_t { shrink_content, clamp_content, resize_freely, resize_height };
REFLECT_ENUM(TkOverflow, shrink_content, clamp_content, resize_freely, resize_height);
enum class TkAlignment : uint8_t { left, center, right };
REFLECT_ENUM(TkAlignment, left, center, right);

class TkLabel : public TkWidget {
  REFLECTED;

 public:
  std::string text;
  std::string font = "body";  // a type style of the theme
  float font_size = 0;        // 0 takes the style's
  // Extra room between letters (x) and between lines (y), in units at the font size, either
  // way; they replace the style's spacing once `spacing_set`.
  bool spacing_set = false;
  float spacing_x = 0, spacing_y = 0;
  TkOverflow overflow = TkOverflow::shrink_content;
  TkAlignment alignment = TkAlignment::center;
  bool multi_line = true;
  bool support_encoding = true;  // inline codes and currency marks

  const std::string& Text() const { return text; }
  void SetText(std::string t);
  // The text a player sees: the codes taken out.
  std::string PrintedText() const;
  // Sizes the widget to the text (resize_freely) or its height (resize_height).
  void ProcessText();
  // The size the text takes as printed now, wrapped at `max_width` (0: one line per break).
  glm::vec2 PrintedSize(float max_width);

  void Awake() override;

 protected:
  void OnResized() override;

 private:
  UiText& Inner();
  void Sync();
  Ref<UiText> inner_;
};
