/*
 * Builds the cogs offer's strip element in one pass: the descriptor creates a scene object under
 * the strip, adds the element, loads the tile beneath it and hands the tile the good and the
 * season stage. The element itself only keeps references to the screen, the descriptor and the
 * tile. When the loader or the tile is missing, Build still returns an element of the right size,
 * just without a tile.
 */
#include "shop/products/shop_scroll_cogs_offer.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "shop/goods/car_cogs_offer_tile.h"
#include "shop/goods/shop_scroll_utility.h"
#include "shop/products/product_tile_loader.h"
#include "ui/screens/screen_controller.h"
#include "wire/PurchaseGood.h"
#include "wire/SeasonStageInfo.h"

REFLECT(ShopScrollElementCogsOffer, ShopScrollElement);
REFLECT(ShopScrollProductCogsOffer, ShopScrollProductInfo);

void ShopScrollElementCogsOffer::Init(ScreenController* controller,
                                      ShopScrollProductCogsOffer* product) {
  controller_ = controller;
  product_ = product;
  Refresh();
}

CarCogsOfferTile* ShopScrollElementCogsOffer::Tile() const {
  return tile_.get();
}

void ShopScrollElementCogsOffer::SetTile(CarCogsOfferTile* tile) {
  tile_ = tile;
}

ShopScrollProductCogsOffer::ShopScrollProductCogsOffer(ScreenController* controller,
                                                       glm::vec2 tileSize,
                                                       Ptr<wire::PurchaseGood> good,
                                                       Ptr<wire::SeasonStageInfo> stage)
    : Controller(controller),
      TileSize(tileSize),
      Good(std::move(good)),
      StageInfo(std::move(stage)) {}

ShopScrollElement* ShopScrollProductCogsOffer::Build(SceneObject* parent) {
  auto object = New<SceneObject>("ShopScrollElementCogsOffer");
  object->SetParent(parent);
  auto element = object->AddComponent<ShopScrollElementCogsOffer>();
  // Injection waits until the first Build, so making a descriptor needs no loader; a later Build
  // tries again if it is still null.
  if (!tileLoader) DependencyInjector::InjectObject(*this);
  if (CarCogsOfferTile* tile =
          tileLoader ? tileLoader->LoadCarCogsOfferTile(object.get(), false) : nullptr) {
    if (UiRect* rect = tile->GameObject()->GetComponent<UiRect>())
      ShopScrollUtility::StretchRectTransform(*rect);
    tile->Init(Good, StageInfo, true);
    // Set before Init, which ends in Refresh, so the tile is already in place when that refresh
    // runs.
    element->SetTile(tile);
  }
  element->Init(Controller.get(), this);
  if (UiRect* rect = element->RectTransform()) rect->SetSize(TileSize);
  return element.get();
}
