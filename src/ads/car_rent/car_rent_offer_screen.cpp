/*
 * Fills and runs a screen that sells one car. Init stores the good, finds its car through the
 * player's catalogue and puts the car's texts, price, button style and picture into the template's
 * objects; Buy later reads the stored good. Injection has to come first, because the catalogue,
 * the analytics and the pictures come from injected services.
 */
#include "ads/car_rent/car_rent_offer_screen.h"

#include <utility>

#include "cars/car_asset_manager.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/goods/in_app_price_info_view.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PurchaseGood.h"

REFLECT(CarRentOfferScreen, PlanimatedScreen, FIELD(brand), FIELD(model), FIELD(cogs),
        FIELD(carImage), FIELD(bestUpgradesTxt), FIELD(price), FIELD(buyButton), METHOD(Buy));

namespace {

// The first car of the good's first prize.
Ptr<wire::PrizeCar> FirstPrizeCar(const wire::PurchaseGood& good) {
  // Gives null at the first missing or empty link, which Init treats like a car the catalogue does
  // not know.
  if (!good.Prizes() || good.Prizes()->Count() == 0) return nullptr;
  const Ptr<wire::GoodPrize>& first = (*good.Prizes())[0];
  const Ptr<wire::Prize> prize = first ? first->Prize() : nullptr;
  if (!prize || !prize->PrizeCars() || prize->PrizeCars()->Count() == 0) return nullptr;
  return (*prize->PrizeCars())[0];
}

}  // namespace

void CarRentOfferScreen::Init(const Ptr<wire::PurchaseGood>& good, bool /*wonRace*/,
                              Callback<> onClosed) {
  DependencyInjector::InjectObject(*this);
  good_ = good;
  // Hooked up before the lookup, since an unknown car closes the screen a few lines down and the
  // caller must still hear of it.
  if (onClosed) OnClosed += {this, [onClosed] { onClosed.Fire(); }};
  Ptr<wire::PrizeCar> prizeCar = good ? FirstPrizeCar(*good) : nullptr;
  const auto& catalogue = settings ? settings->Cars() : nullptr;
  Ptr<Cars::Car> car = prizeCar && catalogue ? catalogue->Item(prizeCar->CarId()) : nullptr;
  if (!car) {
    CloseScreen();
    return;
  }
  // From here on good is not null, because a car can only be found through it. A screen that
  // closed at once is not tracked as shown.
  if (dataScienceAnalytics)
    dataScienceAnalytics->TrackGoodProductPopupShown(*good, Placement, true);
  brand->SetText(Localize("brand_" + std::to_string(car->BrandId())));
  model->SetText(car->ModelName());
  // A rank of 0 or less hides both the number and the upgrades text.
  const int32_t rank = prizeCar->PotentialRank();
  cogs->SetText(std::string(UiFormat::CPR_ICON_SDF) + std::to_string(rank));
  cogs->GameObject()->SetActive(rank > 0);
  bestUpgradesTxt->SetActive(rank > 0);
  price->Init(good);
  // A car sold for premium funds is bought on the premium button, as at the dealer; any other
  // price stays on the go button.
  const wire::GoodPrice* goodPrice = good->Price().get();
  // A premium amount of 250 gives button_premium; an amount of 0, a free good or a missing price
  // gives button_go.
  const bool premium = goodPrice && !goodPrice->Free() && goodPrice->Price() &&
                       goodPrice->Price()->PremiumAmount() > 0;
  buyButton->SetStyle(premium ? "button_premium" : "button_go");
  if (carAssetManager) {
    if (Ptr<UiSprite> sprite = carAssetManager->GetRentCarSprite(car))
      sprite->ApplyTo(carImage.get());
    else
      CarAssetManager::ShowThumbnail(carImage.get(), carAssetManager->GetCarThumbnail(car));
  }
}

void CarRentOfferScreen::Buy() {
  if (!good_) return;
  InAppPurchasingMediator::PurchaseCommonGood(good_, {{this, [this] { CloseScreen(); }}}, {});
}
