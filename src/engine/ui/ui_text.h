// A text element: one string laid out in its rectangle by the text engine, in a type style
// of the theme. Canvas labels read rich-text tags; toolkit labels read inline codes and the
// currency marks. The layout is redone only when the text, style or rectangle changes.
#pragma once

#include <string>

#include "engine/text/text_layout.h"
#include "engine/ui/ui_graphic.h"

REFLECT_ENUM(text::HAlign, Left, Center, Right);
REFLECT_ENUM(text::VAlign, Top, Middle, Bottom);
REFLECT_ENUM(text::Overflow, Overflow, Shrink, Ellipsis, Fit);

class UiText;

// A component beside a text that re-places the text's glyphs each time they are drawn. The
// glyphs' corners are relative to the top left of the text's rectangle of size `box`.
class UiTextEffect : public Component {
  REFLECTED;

 public:
  virtual void ModifyGlyphs(const UiText& text, glm::vec2 box,
                            std::vector<text::GlyphQuad>& glyphs) = 0;
};

class UiText : public UiGraphic {
  REFLECTED;

 public:
  std::string text;
  std::string type = "body";  // a type style of the theme
  text::HAlign align = text::HAlign::Center;
  text::VAlign valign = text::VAlign::Middle;
  text::Overflow overflow = text::Overflow::Fit;
  bool wrap = false;
  bool rich = true;           // rich-text tags
  bool codes = false;         // toolkit inline codes and currency marks
  float size = 0;             // overrides the type's size when set
  float tracking = -1;        // overrides the type's tracking when not negative
  bool own_tracking = false;  // `tracking` overrides the type's even when negative
  float line_spacing = 0;     // added between lines, at the text's size
  float outline = 0;
  UiColor outline_color{0x000000FF};
  bool upright = false;  // no lean, even for a leaning type
  bool upper = true;     // let a capitalised type capitalise; false keeps case
  float strike = 0;      // a line through the text of this width (old prices)
  UiColor strike_color{0xDE1260FF};
  // A family of the font library drawn in place of the type's (a script's own font); empty:
  // the type's.
  std::string font;
  // Shown in a right-to-left interface: a paragraph with a right-to-left letter reads right to
  // left as a whole (text::TextStyle::right_to_left).
  bool right_to_left = false;

  const std::string& Text() const { return text; }
  void SetText(std::string t);
  void SetType(std::string t);
  // The laid-out text (valid after the canvas built its mesh, or after Measure).
  const text::TextMesh& Mesh() const { return mesh_; }
  glm::vec2 Measure(float max_width);

  void Fill(ui::UiMeshBuilder& builder, const UiRect& rect) override;
  bool Preferred(float max_width, glm::vec2& out) override;

 private:
  text::TextStyle MakeStyle() const;
  void Relayout(float width, float height);

  text::TextMesh mesh_;
  std::string laid_text_;
  std::string laid_type_;
  glm::vec2 laid_box_{-1, -1};
  uint32_t laid_color_ = 0;
};
