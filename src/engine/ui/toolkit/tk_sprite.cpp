/*
 * Builds the mesh of a widget that shows a named picture, an icon glyph or a plain coloured box.
 * The setters mark the widget dirty only on a real change, and Fill then looks the picture up,
 * cuts the box for partly filled sprites and picks the way to draw it. GradientBoxes draws
 * everything except glyphs and sliced pictures.
 */
#include "engine/ui/toolkit/tk_sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_mesh_builder.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_resources.h"

REFLECT(TkSprite, TkWidget, FIELD(atlas), FIELD(sprite_name), FIELD(type), FIELD(border),
        FIELD(fill_center), FIELD(fill_direction), FIELD(fill_amount), FIELD(invert),
        PROPERTY(SpriteName), PROPERTY(FillAmount));

void TkSprite::SetSpriteName(std::string name) {
  if (name == sprite_name) return;
  sprite_name = std::move(name);
  MarkDirty();
}

void TkSprite::SetAtlas(std::string name) {
  if (name == atlas) return;
  atlas = std::move(name);
  MarkDirty();
}

void TkSprite::SetFillAmount(float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount == fill_amount) return;
  fill_amount = amount;
  MarkDirty();
}

// An atlas "icons" with the sprite "star" gives "icons/star". An empty sprite name stays empty
// even when an atlas is set, and Fill takes that as a plain box.
std::string TkSprite::PictureName() const {
  if (atlas.empty() || sprite_name.empty()) return sprite_name;
  return atlas + "/" + sprite_name;
}

namespace {

// A box with a colour per corner; a three-point gradient is two boxes meeting at the middle.
void GradientBoxes(const TkWidget& w, const ui::Rect& r, glm::vec2 uv0, glm::vec2 uv1, int page,
                   ui::UiMeshBuilder& b) {
  uint32_t c[4];
  w.CornerColors(c);
  auto quad = [&](ui::Rect box, glm::vec2 t0, glm::vec2 t1, const uint32_t cs[4]) {
    const glm::vec2 corners[4] = {
        {box.x0, box.y0}, {box.x1, box.y0}, {box.x1, box.y1}, {box.x0, box.y1}};
    // Page -1 means there is no picture, so the box is drawn as two untextured triangles sharing
    // the diagonal from corner 0 to corner 2. The colours are repeated in the same order as the
    // corners.
    if (page >= 0) {
      b.Picture(corners, t0, t1, page, cs);
    } else {
      const glm::vec2 tri[6] = {corners[0], corners[1], corners[2],
                                corners[0], corners[2], corners[3]};
      const uint32_t tc[6] = {cs[0], cs[1], cs[2], cs[0], cs[2], cs[3]};
      b.Triangles(tri, tc, 6);
    }
  };
  // Corners run top left, top right, bottom right, bottom left. Both halves carry color2 and the
  // same middle uv along the shared edge, so no seam shows in either colour or picture.
  if (w.gradient == TkGradient::vertical3) {
    const float ym = (r.y0 + r.y1) / 2, vm = (uv0.y + uv1.y) / 2;
    const uint32_t top[4] = {w.color, w.color, w.color2, w.color2};
    const uint32_t bottom[4] = {w.color2, w.color2, w.color3, w.color3};
    quad({r.x0, r.y0, r.x1, ym}, uv0, {uv1.x, vm}, top);
    quad({r.x0, ym, r.x1, r.y1}, {uv0.x, vm}, uv1, bottom);
  } else if (w.gradient == TkGradient::horizontal3) {
    const float xm = (r.x0 + r.x1) / 2, um = (uv0.x + uv1.x) / 2;
    const uint32_t left[4] = {w.color, w.color2, w.color2, w.color};
    const uint32_t right[4] = {w.color2, w.color3, w.color3, w.color2};
    quad({r.x0, r.y0, xm, r.y1}, uv0, {um, uv1.y}, left);
    quad({xm, r.y0, r.x1, r.y1}, {um, uv0.y}, uv1, right);
  } else {
    quad(r, uv0, uv1, c);
  }
}

}  // namespace

void TkSprite::Fill(ui::UiMeshBuilder& b, const UiRect& rect) {
  ui::Rect r = rect.LocalRect();
  glm::vec2 uv0{0}, uv1{0};
  int page = -1;
  const std::string name = PictureName();
  UiResources* res = UiResources::Current();
  if (!name.empty()) {
    // A sprite that names a picture draws nothing while the resources or the picture are absent;
    // only a sprite without a name falls back to the plain box.
    if (!res) return;
    // Asked for at the full box height in pixels, before any fill cut, so a meter's level does not
    // change the size requested.
    const UiPictureEntry& e = res->Pictures().Get(name, r.Height() * b.PixelScale());
    if (e.kind == UiPictureEntry::Kind::None) return;
    if (e.kind == UiPictureEntry::Kind::Glyph) {
      // Icon-font glyphs are distance fields: one colour, kept square in the box.
      const float em = std::min(r.Width(), r.Height());
      const glm::vec2 c = r.Center();
      ui::Rect box{c.x - em / 2 + e.offset.x * em, c.y - em / 2 + e.offset.y * em, 0, 0};
      box.x1 = box.x0 + e.box.x * em;
      box.y1 = box.y0 + e.box.y * em;
      b.GlyphBox(box, e.uv0, e.uv1, e.page, e.range * em, color);
      return;
    }
    uv0 = e.uv0;
    uv1 = e.uv1;
    page = e.page;
  }
  // The box and its uv range are cut by the same share, so the picture is cropped rather than
  // squeezed. At a width of 200 and an amount of 0.25, the normal direction keeps the left 50
  // units and the first quarter of the uv range; inverted keeps the right 50 and the last quarter.
  if (type == TkSpriteType::filled) {
    const float a = fill_amount;
    if (fill_direction == TkFillDirection::horizontal) {
      if (!invert) {
        r.x1 = r.x0 + r.Width() * a;
        uv1.x = uv0.x + (uv1.x - uv0.x) * a;
      } else {
        r.x0 = r.x1 - r.Width() * a;
        uv0.x = uv1.x - (uv1.x - uv0.x) * a;
      }
    } else if (!invert) {  // from the bottom up
      r.y0 = r.y1 - r.Height() * a;
      uv0.y = uv1.y - (uv1.y - uv0.y) * a;
    } else {
      r.y1 = r.y0 + r.Height() * a;
      uv1.y = uv0.y + (uv1.y - uv0.y) * a;
    }
  }
  // An amount of 0 ends here, as the cut leaves a box with no extent.
  if (r.Empty()) return;
  // Slicing needs both a picture and a border; without either, a sliced sprite is drawn whole like
  // a simple one.
  if (type != TkSpriteType::sliced || page < 0 || border == glm::vec4(0)) {
    GradientBoxes(*this, r, uv0, uv1, page, b);
    return;
  }
  // Nine patches in the main colour: corners keep their texel size.
  b.SlicedPicture(r, uv0, uv1, border, page, color, fill_center);
}
