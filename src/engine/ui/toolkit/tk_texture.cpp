/*
 * Draws a picture, or a uv part of it, in the widget's box and manages a picture made at run time
 * for this widget alone. The runtime picture is registered under a key held in ownKey_, which is
 * what OnDestroy later uses to release it.
 */
#include "engine/ui/toolkit/tk_texture.h"

#include <cstdint>

#include "engine/render/texture.h"
#include "engine/ui/ui_mesh_builder.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_pictures.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_resources.h"

REFLECT(TkTexture, TkWidget, FIELD(texture), FIELD(uv_rect), PROPERTY(Texture));

void TkTexture::SetTexture(std::string name) {
  if (name == texture) return;
  texture = std::move(name);
  MarkDirty();
}

bool TkTexture::SetOwnPicture(std::string_view kind, const Texture2D& picture) {
  // The widget's address makes the key its own, so two widgets using the same kind do not
  // overwrite each other's picture.
  std::string key = std::string(kind) + "/" + std::to_string(reinterpret_cast<uintptr_t>(this));
  if (ownKey_ != key) ForgetOwnPicture();
  if (!UiPicture::MakeRuntimePicture(key, picture)) return false;
  ownKey_ = std::move(key);
  std::string name = UiPictureAtlas::RuntimeName(ownKey_);
  // The name stays the same when a picture is replaced in place, and SetTexture would return
  // early, so the redraw has to be requested directly.
  if (texture == name) {
    MarkDirty();
  } else {
    SetTexture(std::move(name));
  }
  return true;
}

void TkTexture::OnDestroy() {
  ForgetOwnPicture();
  TkWidget::OnDestroy();
}

void TkTexture::ForgetOwnPicture() {
  if (ownKey_.empty()) return;
  if (UiResources* res = UiResources::Current()) res->Pictures().ForgetRuntimePicture(ownKey_);
  ownKey_.clear();
}

void TkTexture::Fill(ui::UiMeshBuilder& b, const UiRect& rect) {
  UiResources* res = UiResources::Current();
  if (!res || texture.empty()) return;
  const ui::Rect r = rect.LocalRect();
  if (r.Empty()) return;
  // Drawn at the height that shows the chosen part at the box's size.
  const float share = uv_rect.w > 0 ? uv_rect.w : 1;
  const UiPictureEntry& e = res->Pictures().Get(texture, r.Height() * b.PixelScale() / share);
  if (e.kind != UiPictureEntry::Kind::Image) return;
  const glm::vec2 size = e.uv1 - e.uv0;
  // Maps the part into the picture's own area of the atlas page: with an area from 0.2 to 0.6, x =
  // 0.5 and width 0.5 give 0.4 to 0.6.
  const glm::vec2 uv0 = e.uv0 + size * glm::vec2(uv_rect.x, uv_rect.y);
  const glm::vec2 uv1 = uv0 + size * glm::vec2(uv_rect.z, uv_rect.w);
  uint32_t colors[4];
  CornerColors(colors);
  const glm::vec2 corners[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
  b.Picture(corners, uv0, uv1, e.page, colors);
}
