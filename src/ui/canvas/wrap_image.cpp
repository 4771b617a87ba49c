/*
 * Layout and placement run in two steps that share bounds_ and box_. ModifyGlyphs looks each key
 * up in the printed text, records where its glyphs lay and removes them; LateUpdate then takes
 * those bounds and has Place move, size and fade the matching pictures. Bounds and keys pair up by
 * index, so both loops must walk them in the same order.
 */
#include "ui/canvas/wrap_image.h"

#include <algorithm>
#include <limits>

#include "engine/runtime/data_node.h"
#include "engine/runtime/scene_object.h"
#include "engine/text/markup.h"
#include "engine/text/utf8_text.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_pictures.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_resources.h"

REFLECT(WrapImage, UiTextEffect, FIELD(keys));

// Parsing goes on after a bad scale, so a missing key is reported in the same pass. Absent fields
// keep the values `out` came with.
bool WrapImage::Entry::ParseData(const DataNode& n, Entry& out, ParseContext& ctx) {
  if (!n.IsMap()) {
    ctx.Error(n, "a wrapped picture is a map with its key and target");
    return false;
  }
  bool ok = true;
  if (const DataNode* v = n.Find("key")) out.key = v->scalar;
  if (const DataNode* v = n.Find("target")) out.target = v->scalar;
  if (const DataNode* v = n.Find("additionalScale"))
    ok = FieldTraits<float>::Parse(*v, out.additionalScale, ctx) && ok;
  if (out.key.empty()) {
    ctx.Error(n, "a wrapped picture needs its key");
    ok = false;
  }
  return ok;
}

void WrapImage::ModifyGlyphs(const UiText& text, glm::vec2 box,
                             std::vector<text::GlyphQuad>& glyphs) {
  if (text.Text().empty()) return;
  // Glyphs count the printed letters: tags (a typed text's hidden rest among them) print none,
  // so the key is looked for in the text as printed.
  text::StyledText printed;
  text::ParseMarkup(text.Text(),
                    {.rich_tags = text.rich, .inline_codes = text.codes, .icon_marks = text.codes},
                    printed);
  const std::u32string& chars = printed.chars;
  box_ = box;
  // One slot for each key, found or not. A key missing from the text keeps the zero bounds, so its
  // picture shrinks to nothing and turns transparent.
  std::vector<AlphaBounds> found(keys.size());
  for (size_t k = 0; k < keys.size(); ++k) {
    const std::u32string key = text::DecodeUtf8(keys[k].key);
    const size_t at = key.empty() ? std::u32string::npos : chars.find(key);
    if (at == std::u32string::npos) continue;
    const uint32_t first = static_cast<uint32_t>(at),
                   end = first + static_cast<uint32_t>(key.size());
    // The limits start inverted, so the first corner replaces both.
    glm::vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    bool any = false;
    auto inKey = [&](const text::GlyphQuad& g) { return g.source >= first && g.source < end; };
    for (const text::GlyphQuad& g : glyphs) {
      if (!inKey(g)) continue;
      // The first glyph of the key sets the opacity for the whole picture: a low byte of 0x80
      // gives about 0.5.
      if (!any) found[k].alpha = static_cast<float>(g.color & 0xFF) / 255.0f;
      any = true;
      for (const glm::vec2& c : g.corner) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
      }
    }
    if (!any) continue;
    found[k].center = (lo + hi) / 2.0f;
    found[k].extents = (hi - lo) / 2.0f;
    // The remaining glyphs keep their source indexes, so later keys still match. A second entry
    // with the same key finds no glyphs left.
    std::erase_if(glyphs, inKey);
  }
  bounds_ = std::move(found);
}

void WrapImage::LateUpdate() {
  if (!bounds_) return;
  // Taken out and reset, so one layout is placed once.
  std::vector<AlphaBounds> bounds = std::move(*bounds_);
  bounds_.reset();
  for (size_t k = 0; k < keys.size() && k < bounds.size(); ++k) Place(keys[k], bounds[k]);
}

void WrapImage::Place(Entry& entry, const AlphaBounds& b) {
  if (!entry.picture && !entry.target.empty()) {
    if (SceneObject* o = GameObject()->Find(entry.target))
      entry.picture = o->GetComponent<UiPicture>();
  }
  UiPicture* picture = entry.picture.get();
  if (!picture) return;
  SceneObject* o = picture->GameObject();
  if (o->Parent() != GameObject()) o->SetParent(GameObject(), false);
  UiRect* r = o->GetComponent<UiRect>();
  if (!r) r = o->AddComponent<UiRect>().get();
  // Extents are half sizes: 10 with a scale of 1.2 gives a height of 24.
  const float height = 2 * b.extents.y * entry.additionalScale;
  float aspect = 1;
  if (UiResources* res = UiResources::Current(); res && !picture->Picture().empty()) {
    const UiPictureEntry& e = res->Pictures().Get(picture->Picture(), height);
    // A picture still being drawn has its shape known at once all the same.
    const float shape = e.kind != UiPictureEntry::Kind::None
                            ? e.aspect
                            : res->Pictures().Aspect(picture->Picture());
    if (shape > 0) aspect = shape;
  }
  r->SetAnchor(Anchor::center);
  r->pivot = {0.5f, 0.5f};
  // Bounds count from the box's top left but the anchor is its centre: in a 200 by 40 box, (30,
  // 10) becomes (-70, -10).
  r->SetPos(b.center - box_ / 2.0f);
  r->SetSize({height * aspect, height});
  // The picture keeps its own tint; only the alpha byte follows the text.
  const uint32_t rgb = picture->Color().rgba & 0xFFFFFF00u;
  picture->SetColor(
      UiColor{rgb | static_cast<uint32_t>(std::clamp(b.alpha, 0.0f, 1.0f) * 255 + 0.5f)});
}
