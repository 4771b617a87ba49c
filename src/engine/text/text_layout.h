// Lays styled text out as distance-field glyph quads, inline pictures and rules.
//
// One call takes a label's text, style and box and gives everything needed to draw it:
// bidirectional reordering, shaping with font fallback, wrapping at break opportunities,
// the fitting rule (shrink, then wrap, then ellipsis), alignment, lean and outline. Results
// are in layout units with the origin at the box's top left, y down. The layout keeps its
// scratch buffers, so laying out a label again allocates nothing once it has warmed up, and the
// shaped form of the texts it laid out last, so a text laid out again (measured, then drawn;
// a label set back to what it showed) is not shaped again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/text/markup.h"

namespace text {

class FontFamily;
class FontFace;
class FontLibrary;

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };
enum class Overflow : uint8_t {
  Overflow,  // drawn as it is, past the box if need be
  Shrink,    // made smaller until it fits
  Ellipsis,  // wrapped when allowed, then cut with "…"
  Fit,       // shrunk down to min_scale (not below min_size), then wrapped, then cut
};

struct TextStyle {
  const FontFamily* font = nullptr;
  float size = 28;
  float line_height = 0;  // baseline to baseline; 0 takes the face's own
  float tracking = 0;     // extra advance after each character
  float lean = 0;         // degrees; the top leans right
  bool upper = false;
  uint32_t color = 0xFFFFFFFF;  // 0xRRGGBBAA
  float outline = 0;
  uint32_t outline_color = 0x000000FF;
  HAlign align = HAlign::Left;
  VAlign valign = VAlign::Top;
  bool wrap = false;
  Overflow overflow = Overflow::Overflow;
  float min_size = 24;
  float min_scale = 0.75f;
  MarkupOptions markup;
  // A right-to-left interface: a paragraph that holds a right-to-left letter reads right to
  // left as a whole, even when it begins with a Latin name or a figure. Other paragraphs take
  // the direction of their first letter, as always.
  bool right_to_left = false;
};

struct GlyphQuad {
  glm::vec2 corner[4];  // top left, top right, bottom right, bottom left
  glm::vec2 uv0, uv1;   // atlas texels, top left and bottom right
  uint16_t page = 0;
  uint32_t color = 0xFFFFFFFF;
  uint32_t outline_color = 0;
  float outline = 0;
  float weight = 0;     // extra thickness of a synthetic bold
  float sdf_range = 1;  // layout units between the outline and a texel of 255
  uint32_t source = 0;  // the first code point of the glyph's cluster in the printed text
};

struct PictureQuad {
  glm::vec2 corner[4];
  uint32_t picture = 0;  // index into TextMesh::pictures
  // The colour of the words around the picture: its colour tag's, else the label's. A one-colour
  // icon is drawn in it, in the same ink as its words; a picture with colours of its own keeps
  // them and takes only its alpha, unless a colour tag around it names the colour.
  uint32_t color = 0xFFFFFFFF;
  bool tagged = false;  // a colour tag gave `color`
};

struct RuleQuad {  // underline and strike-through
  glm::vec2 corner[4];
  uint32_t color = 0xFFFFFFFF;
};

struct TextLine {
  float left = 0, baseline = 0, width = 0;
  uint32_t first_char = 0, end_char = 0;  // logical code points of the line
};

struct TextMesh {
  std::vector<GlyphQuad> glyphs;
  std::vector<PictureQuad> pictures;
  std::vector<RuleQuad> rules;
  std::vector<std::string> picture_names;
  std::vector<TextLine> lines;
  glm::vec2 size{0, 0};  // extent of the laid-out text
  float font_size = 0;   // the size the fitting rule chose
  bool truncated = false;
  void Clear();
};

class TextLayout {
 public:
  explicit TextLayout(FontLibrary& fonts);
  ~TextLayout();

  // Lays `source` out in a box of `width` x `height` (0 for unbounded) into `out`.
  void Build(std::string_view source, const TextStyle& style, float width, float height,
             TextMesh& out);

  // Width over height of a named picture; pictures without an answer are square.
  std::function<float(std::string_view)> picture_aspect;

  // How many texts were shaped; a text found shaped already does not count.
  size_t ShapedCount() const { return shaped_; }

 private:
  struct Item;
  struct Line;
  void Shape(const TextStyle& style);
  void ShapeParagraph(const TextStyle& style, uint32_t begin, uint32_t end);
  void ShapeRun(FontFace& face, uint32_t begin, uint32_t end, uint32_t par_begin, uint32_t par_end,
                int level, float scale, bool bold, bool italic, uint16_t style_index);
  float LineBreak(const TextStyle& style, float size, float max_width, size_t max_lines);
  void Ellipsize(const TextStyle& style, float size, float max_width);
  void Emit(const TextStyle& style, float size, float width, float height, TextMesh& out);
  float ItemWidth(const Item& item, float size, float tracking) const;
  float LineHeight(const TextStyle& style, float size) const;
  // The family a span draws in: its <font> when the library has it, else the label's.
  const FontFamily& FamilyOf(const SpanStyle& span, const TextStyle& style) const;

  FontLibrary& fonts_;
  StyledText styled_;
  std::vector<Item> items_;
  std::vector<Line> lines_;
  std::vector<uint8_t> levels_;
  std::vector<uint32_t> order_;
  std::vector<const FontFamily*> span_fonts_;  // per name of StyledText::fonts; null: unknown
  std::vector<bool> no_break_;  // per code point: a no-break space, shaped as a plain one
  struct Scratch;
  Scratch* scratch_;
  struct ShapeCache;
  // Finds the shaped form of `source` in `style`, or shapes it and keeps it.
  void ShapeOrReuse(std::string_view source, const TextStyle& style);
  ShapeCache* cache_;
  size_t shaped_ = 0;
};

}  // namespace text
