#include "shop/offers/offer_car_picture.h"

#include <string>

#include "cars/car_asset_manager.h"
#include "engine/ui/ui_picture.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"

namespace OfferCarPicture {

namespace {

// The offer art of the car itself, or null. Most cars have none, which is no fault here: the
// quiet look first keeps the getters from warning of a missing picture that the thumbnail
// stands in for. The career getter would answer with its stand-in, the drift getter with
// nothing.
Ptr<UiSprite> OwnOfferArt(SpriteManager& sprites, const Cars::Car& car, Kind kind) {
  const std::string name = CarAssetManager::AdditionalAssetName(car);
  const std::string path =
      kind == Kind::drift ? "DriftOffer/driftoffer_" + name : "CareerOffer/" + name;
  auto assets = DependencyInjector::Resolve<UIAssetManager>();
  if (name.empty() || !assets || !assets->LoadSprite(path, true)) return nullptr;
  if (kind == Kind::drift) return sprites.GetDriftCarOfferSprite(name, false);
  return sprites.GetCareerOfferCarSprite(name);
}

}  // namespace

bool Show(UiPicture* picture, const Ptr<Cars::Car>& car, Kind kind, SpriteManager* sprites,
          CarAssetManager* carAssets) {
  if (!picture || !car) return false;
  if (sprites) {
    if (Ptr<UiSprite> art = OwnOfferArt(*sprites, *car, kind)) {
      art->ApplyTo(picture);
      return true;
    }
  }
  if (carAssets) CarAssetManager::ShowThumbnail(picture, carAssets->GetCarThumbnail(car));
  return false;
}

}  // namespace OfferCarPicture
