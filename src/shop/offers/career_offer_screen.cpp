/*
 * Fills the offer popup from one cached copy of the pending offer and its car. Init takes that
 * copy first, and the later steps (picture, texts, timer, prices, bonus rewards) read it instead
 * of asking the product manager again. The drift screen replaces just the fetching of the offer
 * and the drawing of the car, so the other steps are common to both screens. OnShow marks the
 * cached offer as shown and reports it to analytics.
 */
#include "shop/offers/career_offer_screen.h"

#include <cmath>
#include <cstdio>

#include "cars/car_asset_manager.h"
#include "core/data/thrift_record_extensions.h"
#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/views/reward_views.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/offers/offer_car_picture.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/timer.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/SpecialOffer.h"
#include "wire/codec.h"

REFLECT(CareerOfferScreen, PlanimatedScreen, OPTIONAL(titleText), FIELD(buyOffer), FIELD(timer),
        FIELD(timerGO), FIELD(carImage), FIELD(carBrand), FIELD(carModel), FIELD(bonusRoot),
        FIELD(bonusSeparator), FIELD(oldPrice), FIELD(nowPrice), FIELD(storeOnlyRoot),
        FIELD(closeButton), METHOD(Close));
REFLECT(DriftOfferScreen, CareerOfferScreen);
// Explicit instantiation: it emits ScreenType for the drift screen in this translation unit, where
// the class is complete.
template const TypeInfo& ScreenType<DriftOfferScreen>();

namespace CareerOffers {

std::string TitleKey(const std::string& codeName) {
  if (codeName.empty()) return "labelOneTimeOffer";
  // Only the last character counts: a code name ending in 3 gives "labelCareerOffer3", and so does
  // one ending in 13.
  return "labelCareerOffer" + codeName.substr(codeName.size() - 1);
}

float CalculateOldPrice(float price, int32_t prizeDiscountPercent) {
  // The discount is divided by 1000 to get percent. With price 4000 and discount 20000, remaining
  // is 80 and the result is 4000 * 100 / 80 = 5000.
  const float remaining = 100.0f - static_cast<float>(prizeDiscountPercent) / 1000.0f;
  // Guards the division below: a discount of 100000 leaves 0, and a larger one would turn the old
  // price negative.
  if (remaining <= 0.0f) return price;
  return price * 100.0f / remaining;
}

std::string DollarsText(int64_t thousandths) {
  // Adding 5 before the integer division rounds to the nearest cent: 4990 becomes 499 and prints
  // "$4.99", while 4005 becomes 401 and prints "$4.01".
  const int64_t cents = (thousandths + 5) / 10;
  char text[32];
  std::snprintf(text, sizeof text, "$%lld.%02lld", static_cast<long long>(cents / 100),
                static_cast<long long>(cents % 100));
  return text;
}

}  // namespace CareerOffers

void CareerOfferScreen::CacheOfferAndCar() {
  careerOffer = productManager ? productManager->GetPendingCareerOffer() : std::nullopt;
  // The car is looked up only when there is an offer, so a non-null car implies a filled
  // careerOffer. Init relies on this and tests the car alone.
  car = careerOffer ? productManager->GetCareerOfferCar() : nullptr;
}

void DriftOfferScreen::CacheOfferAndCar() {
  careerOffer = productManager ? productManager->GetPendingDriftCareerOffer() : std::nullopt;
  car = careerOffer ? productManager->GetDriftCareerOfferCar() : nullptr;
}

void CareerOfferScreen::LoadCarSprite() {
  OfferCarPicture::Show(carImage.get(), car, OfferCarPicture::Kind::career, spriteManager.get(),
                        carAssetManager.get());
}

void DriftOfferScreen::LoadCarSprite() {
  OfferCarPicture::Show(carImage.get(), car, OfferCarPicture::Kind::drift, spriteManager.get(),
                        carAssetManager.get());
}

void CareerOfferScreen::Init(Callback<> declined, const std::string& openedFrom, bool popup) {
  isPopup = popup;
  openedFromScreen = openedFrom;
  CacheOfferAndCar();
  // Hooked before the check for a car, so the caller hears of the closing even when there was
  // nothing to offer. Each call of Init adds its handlers again, so call it once per opened
  // screen.
  if (declined) OnClosed += {this, [declined] { declined.Fire(); }};
  if (!car) {
    Log::Warning("no offer found");
    // Closing waits for OnShown rather than happening here, while the screen may still be opening.
    OnShown += {this, [this] { CloseScreen(); }};
    return;
  }
  const wire::SpecialOffer& offer = *careerOffer->Offer;
  if (UiText* title = titleText.get())
    title->SetText(Localize(CareerOffers::TitleKey(offer.CodeName())));
  LoadCarSprite();
  carBrand->SetText(Localize("brand_" + std::to_string(car->BrandId())));
  carModel->SetText(car->ShortModelName());
  // An expiration time of 0 means the offer has no end: the timer's object is hidden and nothing
  // closes the screen by itself.
  if (offer.ExpirationTime() != 0 && timer) {
    timerGO->SetActive(true);
    timer->Init(offer.ExpirationTime(), {{this, [this] { CloseScreen(); }}}, "", "");
  } else if (SceneObject* go = timerGO.get()) {
    go->SetActive(false);
  }
  ShowPrices();
  ShowBonusRewards();
}

void CareerOfferScreen::ShowPrices() {
  const wire::PurchaseProduct* product =
      careerOffer->InApp ? careerOffer->InApp->Product.get() : nullptr;
  // Despite its name the value is handled as thousandths of a dollar, the unit DollarsText takes.
  // Without a product both prices come out as "$0.00".
  const int32_t price = product ? product->PriceInDollars() : 0;
  const float old = CareerOffers::CalculateOldPrice(static_cast<float>(price),
                                                    product ? product->PrizeDiscountPercent() : 0);
  const std::string nowText = CareerOffers::DollarsText(price);
  const std::string oldText = CareerOffers::DollarsText(static_cast<int64_t>(std::lround(old)));
  nowPrice->SetText(nowText);
  oldPrice->SetText(oldText);
  // The texts are compared, not the numbers, so an old price that differs by less than the shown
  // cents is hidden along with one that has no discount.
  oldPrice->GameObject()->SetActive(oldText != nowText);
  Log::Info("Old price calculated " + oldText + "\t" + nowText);
  // The product is the phone store's to sell: this computer has no store, so nothing is sold.
  buyOffer->SetInteractable(false);
  storeOnlyRoot->SetActive(true);
}

void CareerOfferScreen::ShowBonusRewards() {
  rewardsWithoutCar = rewardsManager && careerOffer->InApp
                          ? rewardsManager->ToCareerOfferBonusReward(careerOffer->InApp->Product)
                          : std::vector<Ptr<Object>>{};
  SceneObject* root = bonusRoot.get();
  if (!root) return;
  // Hides the whole bonus block when the product gives nothing besides the car.
  root->SetActive(!rewardsWithoutCar.empty());
  if (!rewardsManager) return;
  SceneObject* separator = bonusSeparator.get();
  // Separators go between rewards and not after the last: three rewards get two. The copies are
  // switched on explicitly, so the template's own separator may stay inactive. Nothing here
  // removes earlier rewards, so a second run would append to them.
  for (size_t i = 0; i < rewardsWithoutCar.size(); ++i) {
    rewardsManager->SpawnReward<MiniRewardController>(rewardsWithoutCar[i], root);
    if (separator && i + 1 < rewardsWithoutCar.size())
      if (Ptr<SceneObject> copy = Instantiate(*separator, root)) copy->SetActive(true);
  }
}

void CareerOfferScreen::OnShow() {
  PlanimatedScreen::OnShow();
  // Nothing is marked or reported unless Init has already cached an offer.
  if (!careerOffer || !careerOffer->Offer) return;
  ThriftExtensions::SetSpecialOfferShown(*careerOffer->Offer);
  if (dataScienceAnalytics)
    dataScienceAnalytics->TrackCareerOfferShown(*careerOffer, openedFromScreen, isPopup);
}
