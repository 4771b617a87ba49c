/*
 * Sets the picture of a loading screen from a numeric id and hides an icon on waking; Awake
 * injects the asset manager that Init loads through.
 */
#include "ui/loading_screens.h"

#include <string>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "ui/sprites/ui_asset_manager.h"

REFLECT(LoadingRumble, Component, FIELD(typeImage));
REFLECT(LoadingStart, Component, FIELD(iranIcon));

void LoadingRumble::Awake() {
  DependencyInjector::InjectObject(*this);
}

void LoadingRumble::Init(int id) {
  if (!typeImage) return;
  Ptr<UiSprite> sprite;
  if (UIAssetManager* assets = assetManager.get()) {
    sprite = assets->LoadTexture2D(kPicturePrefix + std::to_string(id));
  }
  if (sprite) {
    sprite->ApplyTo(typeImage.get());
  } else {
    // Clears the picture when nothing was loaded, so that one from an earlier id does not stay.
    typeImage->SetPicture({});
  }
}

void LoadingStart::Awake() {
  if (iranIcon) iranIcon->SetActive(false);
}
