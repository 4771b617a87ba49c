/*
 * Fills a drift offer's tile from its product's wire record: the first prize car's id is looked up
 * among the cars in the settings, and the car found there supplies picture, brand and model.
 */
#include "shop/products/product_tile_drift_offer.h"

#include "cars/car_asset_manager.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/offers/offer_car_picture.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/text/localization.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"

REFLECT(ProductTileDriftOffer, Component, FIELD(carImage), FIELD(brand), FIELD(model));

void ProductTileDriftOffer::InitView(const Ptr<InAppProductInfo>& product) {
  DependencyInjector::InjectObject(*this);
  const wire::PurchaseProduct* record = product ? product->Product.get() : nullptr;
  const auto& prizeCars = record && record->Prize() ? record->Prize()->PrizeCars() : nullptr;
  // Everything is checked before the first widget is touched, so a product that falls short here
  // leaves no half-filled tile.
  if (!prizeCars || prizeCars->empty() || !(*prizeCars)[0] || !settings || !settings->Cars())
    return;
  Ptr<Cars::Car> car = settings->Cars()->Item((*prizeCars)[0]->CarId());
  if (!car) return;
  OfferCarPicture::Show(carImage.get(), car, OfferCarPicture::Kind::drift, spriteManager.get(),
                        carAssetManager.get());
  // The brand name comes from a localization key built on the id: brand 12 reads "brand_12".
  brand->SetText(Localize("brand_" + std::to_string(car->BrandId())));
  model->SetText(car->ShortModelName());
}
