// Styled text: the code points of a label with the spans its markup gives them.
//
// Two markup languages exist side by side. Canvas labels use tags in angle brackets
// (<b>, <i>, <u>, <s>, <color=#RGB[A]|#RRGGBB[AA]> or its short form <#RRGGBB> closed by
// </color>, <alpha=#AA>, <size=N|N%>, <font="name">, <sprite name="x">, <br>, <noparse>); toolkit
// labels use codes in square brackets ([RRGGBB], [RRGGBBAA], [-], an alpha [AA], [b], [i], [u],
// [s], [sub], [sup], [c], [url=...] and their closing forms). Anything that is not a well-formed
// tag is shown as it was written; a closing tag without its opening one is dropped. Nothing in the
// input can make parsing fail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// The object replacement character stands for an inline picture in the code points.
inline constexpr char32_t kPictureChar = 0xFFFC;

struct SpanStyle {
  uint32_t color = 0;  // 0xRRGGBBAA; meaningful only when has_color
  bool has_color = false;
  float alpha = 1;  // multiplies the label's alpha
  float size = 0;   // absolute size in layout units; 0 keeps the label's size
  float size_scale = 1;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  int8_t shift = 0;   // -1 subscript, +1 superscript
  uint16_t font = 0;  // 0 keeps the label's font; else 1 + an index into StyledText::fonts
  bool operator==(const SpanStyle&) const = default;
};

struct MarkupOptions {
  bool rich_tags = false;     // angle-bracket tags of canvas labels
  bool inline_codes = false;  // square-bracket codes of toolkit labels
  // Draws the currency and point marks of the game's bitmap fonts (~ № ^ ³ { } ª ¬) as
  // their pictures.
  bool icon_marks = false;
};

struct StyledText {
  std::u32string chars;              // logical order; kPictureChar for a picture
  std::vector<uint16_t> style_of;    // per char: index into styles
  std::vector<SpanStyle> styles;     // styles[0] is the label's own style
  std::vector<uint32_t> picture_of;  // per char: index into pictures, or kNoPicture
  std::vector<std::string> pictures;
  std::vector<std::string> fonts;  // the font names of <font> tags, each once
  static constexpr uint32_t kNoPicture = 0xFFFFFFFFu;

  void Clear();
  size_t size() const { return chars.size(); }
};

// Parses UTF-8 `source` (malformed bytes become U+FFFD) into `out`, which is cleared first.
void ParseMarkup(std::string_view source, const MarkupOptions& options, StyledText& out);

// The picture name that an icon mark stands for, or empty.
std::string_view IconMarkPicture(char32_t cp);

// Parses "#RGB", "#RRGGBB", "#RRGGBBAA" or a plain colour name into 0xRRGGBBAA.
bool ParseColor(std::string_view text, uint32_t& out);

}  // namespace text
