#include "engine/ui/ui_text.h"

#include <algorithm>

#include "engine/text/font_library.h"
#include "engine/ui/ui_mesh_builder.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_resources.h"

REFLECT(UiTextEffect, Component);
REFLECT(UiText, UiGraphic, FIELD(text), FIELD(type), FIELD(align), FIELD(valign), FIELD(overflow),
        FIELD(wrap), FIELD(rich), FIELD(codes), FIELD(size), FIELD(tracking), FIELD(own_tracking),
        FIELD(line_spacing), FIELD(outline), FIELD(outline_color), FIELD(upright), FIELD(upper),
        FIELD(strike), FIELD(strike_color), FIELD(font), FIELD(right_to_left), PROPERTY(Text));

void UiText::SetText(std::string t) {
  if (t == text) return;
  text = std::move(t);
  MarkLayoutDirty();
}

void UiText::SetType(std::string t) {
  if (t == type) return;
  type = std::move(t);
  MarkLayoutDirty();
}

text::TextStyle UiText::MakeStyle() const {
  text::TextStyle s;
  UiResources* res = UiResources::Current();
  if (!res) return s;
  const UiTypeStyle* ts = res->Theme().Type(type);
  UiTypeStyle fallback;
  if (!ts) ts = &fallback;
  s.font = res->Fonts().Find(ts->font.empty() ? "body" : ts->font);
  if (!font.empty()) {
    if (const text::FontFamily* own = res->Fonts().Find(font))
      s.font = own;
    else
      res->Fonts().WarnUnknownFamily(font);
  }
  s.size = size > 0 ? size : ts->size;
  s.tracking = own_tracking || tracking >= 0 ? tracking : ts->tracking;
  s.line_height = ts->line > 0 ? ts->line * s.size / ts->size : 0;
  if (line_spacing != 0 && s.font) {
    // The face's own line height, closer or wider apart.
    const text::FontFace& face = s.font->Face(text::FontStyle::Regular);
    const float own = s.line_height > 0
                          ? s.line_height
                          : (face.Ascender() - face.Descender() + face.LineGap()) * s.size;
    s.line_height = std::max(1.0f, own + line_spacing);
  }
  s.upper = ts->upper && upper;
  s.lean = upright ? 0 : ts->lean;
  s.color = color.rgba;
  s.outline = outline;
  s.outline_color = outline_color;
  s.align = align;
  s.valign = valign;
  s.wrap = wrap;
  s.overflow = overflow;
  s.markup = {.rich_tags = rich, .inline_codes = codes, .icon_marks = codes};
  s.right_to_left = right_to_left;
  return s;
}

namespace {
// The style a layout was made in, as far as it changes after a label is first drawn: its type,
// whether it reads the currency marks, which a price writer may switch on, the size and
// spacing a toolkit label may set on it, and the font and direction of a right-to-left language.
std::string LaidStyle(const UiText& t) {
  std::string style = t.codes ? t.type + "\n+codes" : t.type;
  if (!t.font.empty() || t.right_to_left) style += "\n" + t.font + (t.right_to_left ? " rtl" : "");
  if (t.size > 0 || t.own_tracking || t.tracking >= 0 || t.line_spacing != 0) {
    style += "\n" + std::to_string(t.size) + " " + std::to_string(t.tracking) + " " +
             std::to_string(t.line_spacing) + (t.own_tracking ? " own" : "");
  }
  return style;
}
}  // namespace

void UiText::Relayout(float width, float height) {
  glm::vec2 box{width, height};
  if (box == laid_box_ && text == laid_text_ && LaidStyle(*this) == laid_type_ &&
      color.rgba == laid_color_) {
    return;
  }
  UiResources* res = UiResources::Current();
  mesh_.Clear();
  laid_box_ = box;
  laid_text_ = text;
  laid_type_ = LaidStyle(*this);
  laid_color_ = color.rgba;
  if (!res) return;
  text::TextStyle style = MakeStyle();
  res->Layout().Build(text, style, width, height, mesh_);
}

glm::vec2 UiText::Measure(float max_width) {
  UiResources* res = UiResources::Current();
  if (!res) return {0, 0};
  text::TextStyle style = MakeStyle();
  style.overflow = text::Overflow::Overflow;
  style.wrap = wrap && max_width > 0;
  text::TextMesh m;
  res->Layout().Build(text, style, max_width, 0, m);
  laid_box_ = {-1, -1};  // the shared layout was used for another box
  return m.size;
}

bool UiText::Preferred(float max_width, glm::vec2& out) {
  out = Measure(max_width);
  return true;
}

void UiText::Fill(ui::UiMeshBuilder& b, const UiRect& rect) {
  const ui::Rect& r = rect.LocalRect();
  Relayout(r.Width(), r.Height());
  UiResources* res = UiResources::Current();
  if (!res) return;
  const glm::vec2 origin{r.x0, r.y0};
  const std::vector<text::GlyphQuad>* glyphs = &mesh_.glyphs;
  // Effects work on one scratch list shared by every text, so the laid-out mesh stays as it
  // was laid out.
  static std::vector<text::GlyphQuad> effected;
  for (UiTextEffect* effect : GameObject()->GetComponents<UiTextEffect>()) {
    if (!effect->Enabled()) continue;
    if (glyphs != &effected) effected = mesh_.glyphs;
    glyphs = &effected;
    effect->ModifyGlyphs(*this, r.Size(), effected);
  }
  for (const text::GlyphQuad& g : *glyphs) b.Glyph(g, origin, 0xFFFFFFFF);
  for (const text::RuleQuad& q : mesh_.rules) {
    glm::vec2 c[4];
    for (int k = 0; k < 4; ++k) c[k] = origin + q.corner[k];
    b.Quad(c, q.color);
  }
  for (const text::PictureQuad& p : mesh_.pictures) {
    const std::string& name = mesh_.picture_names[p.picture];
    float h = p.corner[3].y - p.corner[0].y;
    const UiPictureEntry& e = res->Pictures().Get(name, h * b.PixelScale());
    // An icon is drawn in its words' ink (a price's coin in ink on a bright button, in gold on a
    // dark ground); a picture with colours of its own takes only the words' alpha, or a tag's.
    const uint32_t tint = e.icon || p.tagged ? p.color : 0xFFFFFF00u | (p.color & 0xFFu);
    if (e.kind == UiPictureEntry::Kind::Image) {
      glm::vec2 c[4];
      for (int k = 0; k < 4; ++k) c[k] = origin + p.corner[k];
      b.Picture(c, e.uv0, e.uv1, e.page, tint);
    } else if (e.kind == UiPictureEntry::Kind::Glyph) {
      ui::Rect box{origin.x + p.corner[0].x + e.offset.x * h,
                   origin.y + p.corner[0].y + e.offset.y * h, 0, 0};
      box.x1 = box.x0 + e.box.x * h;
      box.y1 = box.y0 + e.box.y * h;
      b.GlyphBox(box, e.uv0, e.uv1, e.page, e.range * h, tint);
    }
  }
  if (strike > 0 && !mesh_.lines.empty()) {
    // A straight line across the figures, leaning up to the right like the type.
    const text::TextLine& l = mesh_.lines[0];
    float y = origin.y + l.baseline - mesh_.font_size * 0.35f;
    glm::vec2 a{origin.x + l.left - 2, y + 4}, c{origin.x + l.left + l.width + 2, y - 4};
    b.Segment(a, c, strike, strike_color);
  }
}
