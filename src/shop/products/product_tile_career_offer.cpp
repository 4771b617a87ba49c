/*
 * Shows the pending career offer with its car and a countdown. `Init` keeps the owner's callback,
 * takes the offer from the product manager, draws the car and starts the timer; enabling the tile
 * again restarts the timer from the server's time. An offer already over and a timer that runs out
 * both reach the owner through `Ended`. The view-only setup draws a car from a product instead and
 * starts no timer.
 */
#include "shop/products/product_tile_career_offer.h"

#include "cars/car_asset_manager.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "player/settings.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/offers/career_offer_screen.h"
#include "shop/offers/offer_car_picture.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/widgets/timer.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchaseProduct.h"
#include "wire/SpecialOffer.h"

REFLECT(ProductTileCareerOffer, Component, FIELD(button), FIELD(carImage), FIELD(timer),
        reflect::Field<Self, &Self::disableWhenPurchasedPaths>("disableWhenPurchased"),
        METHOD(OnClicked));

void ProductTileCareerOffer::Awake() {
  DependencyInjector::InjectObject(*this);
}

void ProductTileCareerOffer::OnEnable() {
  // The flag is set only once `Init` has found an offer, so a tile enabled before that, or set up
  // for viewing only, starts no timer.
  if (inited_) UpdateTimer();
}

void ProductTileCareerOffer::Init(Callback<ProductTileCareerOffer*> onOfferEnded) {
  // A tile made on a page that is not shown has not woken yet.
  DependencyInjector::InjectObject(*this);
  onOfferEnded_ = std::move(onOfferEnded);
  offer_ = productManager ? productManager->GetPendingCareerOffer() : std::nullopt;
  if (!offer_) return;
  OfferCarPicture::Show(carImage.get(), productManager->GetCareerOfferCar(),
                        OfferCarPicture::Kind::career, spriteManager.get(), carAssetManager.get());
  inited_ = true;
  UpdateTimer();
}

void ProductTileCareerOffer::UpdateTimer() {
  if (!offer_ || !offer_->Offer || !settings) return;
  const int32_t end = offer_->Offer->ExpirationTime();
  // For an end of 1000, a server time of 999 leaves 1 and the timer starts; at 1000 nothing is
  // left and the offer ends at once.
  if (end - settings->CurrentServerTimestamp() < 1) {
    Ended();
    return;
  }
  timer->Init(end, {{this, &ProductTileCareerOffer::Ended}}, "", "");
}

void ProductTileCareerOffer::Ended() {
  // The call goes through a local copy, so it does not depend on the member if the owner removes
  // this tile while handling it.
  Callback<ProductTileCareerOffer*> ended = onOfferEnded_;
  ended.Fire(this);
}

void ProductTileCareerOffer::OnClicked() {
  if (!uiManager) return;
  if (auto* screen = uiManager->Open<CareerOfferScreen>()) screen->Init({}, "Store", false);
}

void ProductTileCareerOffer::InitViewOnly(const Ptr<InAppProductInfo>& product) {
  const wire::PurchaseProduct* record = product ? product->Product.get() : nullptr;
  const auto& cars = record && record->Prize() ? record->Prize()->PrizeCars() : nullptr;
  // Without a prize car in the product, or without the player's car list, the picture stays as it
  // was.
  if (cars && !cars->empty() && settings && settings->Cars())
    OfferCarPicture::Show(carImage.get(), settings->Cars()->Item((*cars)[0]->CarId()),
                          OfferCarPicture::Kind::career, spriteManager.get(),
                          carAssetManager.get());
  for (const std::string& path : disableWhenPurchasedPaths)
    if (SceneObject* o = GameObject()->Find(path)) o->SetActive(false);
  button->SetInteractable(false);
}
