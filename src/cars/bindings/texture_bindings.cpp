/*
 * Puts bound values onto toolkit textures: an avatar picture, a brand logo and a rim thumbnail.
 * Each binding takes its value from the view model and hands it to the texture in ApplyNewValue.
 * The avatar and brand bindings note the widget's size in Awake, before any value can alter it,
 * and return to it later. The brand and rim bindings also get their asset manager injected there,
 * so Awake must run before a value is applied.
 */
#include "cars/bindings/texture_bindings.h"

#include <cmath>

#include "cars/car_asset_manager.h"
#include "core/log.h"
#include "customization/car_customization_data.h"
#include "engine/render/texture.h"
#include "engine/ui/toolkit/tk_texture.h"
#include "social/avatar_loader.h"

REFLECT(AvatarTextureBinding, ToolkitBindingExtended);
REFLECT(BrandTextureBinding, ToolkitBindingExtended);
REFLECT(CustomRimsTextureBinding, ToolkitBindingExtended, FIELD(keepTextureReference));

namespace {
std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// The last part of a picture name: "sprites/Brands/Arvik" is "Arvik".
std::string_view LastPart(std::string_view name) {
  size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}
}  // namespace

// Whatever the widget shows at this point becomes the picture for a missing avatar.
void AvatarTextureBinding::Awake() {
  if (TkTexture* t = Texture()) {
    defaultTexture_ = t->Texture();
    width_ = static_cast<float>(t->Width());
    height_ = static_cast<float>(t->Height());
  }
}

// A missing context is logged and nothing is bound, so the widget keeps its current picture.
void AvatarTextureBinding::Bind() {
  if (!FindContext(GetPath())) {
    Log::Warning("ToolkitTexture.UpdateBinding - context is null");
    return;
  }
  ValueKind::Bind();
}

void AvatarTextureBinding::ApplyNewValue(const Ptr<Texture2D>& texture) {
  TkTexture* t = Texture();
  if (!t) return;
  if (texture) {
    AvatarLoader::Apply(t, texture, width_, height_);
    return;
  }
  // Null restores both the picture and the size, since an earlier avatar may have changed the two.
  t->SetTexture(defaultTexture_);
  t->SetDimensions(static_cast<int>(std::nearbyint(width_)),
                   static_cast<int>(std::nearbyint(height_)));
}

void BrandTextureBinding::Awake() {
  DependencyInjector::InjectObject(*this);
  if (TkTexture* t = Texture())
    awakeDimensions_ = {static_cast<float>(t->Width()), static_cast<float>(t->Height())};
}

void BrandTextureBinding::Unbind() {
  ValueKind::Unbind();
  // Clearing the name also resets the comparison in ApplyNewValue, so the same brand is loaded
  // again after the next bind.
  if (TkTexture* t = Texture()) t->SetTexture("");
}

void BrandTextureBinding::ApplyNewValue(const std::string& brand) {
  TkTexture* t = Texture();
  if (!IsActiveAndEnabled() || !t || brand.empty()) return;
  // Skips a logo already on show. Blanks are dropped from the brand before comparing, so a brand
  // "A B" matches a picture whose name ends in "/AB".
  if (!t->Texture().empty() && LastPart(t->Texture()) == WithoutBlanks(brand)) return;
  t->SetTexture(carAssetManager->GetBrandLogo(brand));
  t->SetDimensions(static_cast<int>(std::nearbyint(awakeDimensions_.x)),
                   static_cast<int>(std::nearbyint(awakeDimensions_.y)));
}

void CustomRimsTextureBinding::Awake() {
  DependencyInjector::InjectObject(*this);
}

void CustomRimsTextureBinding::Unbind() {
  ValueKind::Unbind();
  // With the flag set, the last thumbnail stays on the widget after unbinding.
  if (keepTextureReference) return;
  if (TkTexture* t = Texture()) t->SetTexture("");
}

void CustomRimsTextureBinding::ApplyNewValue(const std::string& rimId) {
  // An empty id keeps the thumbnail shown before.
  if (rimId.empty()) return;
  if (TkTexture* t = Texture()) t->SetTexture(carAssetManager->GetRimThumbnail(rimId));
}
