/*
 * Shows one blueprint offer and hands its purchase to the shared upgrade offer code. Init stores
 * the offer and fills the screen from it, and the lookups and Buy all read that one stored
 * pointer. OnStart closes the screen if Init has left it without a blueprint offer. Buying passes
 * along a callback that closes the popup, so Buy itself changes nothing on screen.
 */
#include "shop/offers/offer_blueprint_screen.h"

#include "cars/car_asset_manager.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "shop/market/market_manager.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/offers/upgrade_offer_tiles.h"
#include "social/tickers/tickers_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/cards/blueprint_cards.h"
#include "wire/BlueprintOffer.h"
#include "wire/Price.h"
#include "wire/SpecialOffer.h"
#include "wire/UpgradeBlueprint.h"

REFLECT(OfferBlueprintScreen, PlanimatedScreen, FIELD(_blueprintBig), FIELD(_discountElements),
        FIELD(_oldPriceLabel), FIELD(_discountPriceLabel), FIELD(_closeButtons), FIELD(_buyButton),
        FIELD(_carImage), FIELD(_carModel), METHOD(Buy), METHOD(Close));

namespace {

std::string Premium(const Ptr<wire::Price>& price) {
  // A missing price reads as zero: 250 gives "№250", null gives "№0".
  return Format("{0}{1:0}", "№", price ? price->PremiumAmount() : 0);
}

}  // namespace

void OfferBlueprintScreen::OnStart() {
  PlanimatedScreen::OnStart();
  if (!_offer || !_offer->BlueprintOffer()) CloseScreen();
}

void OfferBlueprintScreen::Init(const Ptr<wire::SpecialOffer>& offer) {
  _offer = offer;
  if (_offer && _offer->BlueprintOffer()) Fill();
}

wire::BlueprintOffer* OfferBlueprintScreen::BlueprintOffer() const {
  // The raw pointer is borrowed from the record in _offer, so don't keep it across another Init.
  return _offer ? _offer->BlueprintOffer().get() : nullptr;
}

wire::UpgradeBlueprint* OfferBlueprintScreen::UpgradeBlueprint() const {
  wire::BlueprintOffer* offer = BlueprintOffer();
  return offer ? offer->UpgradeBlueprint().get() : nullptr;
}

int32_t OfferBlueprintScreen::BlueprintCarId() const {
  const wire::UpgradeBlueprint* blueprint = UpgradeBlueprint();
  return blueprint ? blueprint->CarId() : 0;
}

// Needs a blueprint offer, which is dereferenced unchecked; Init tests for it before calling.
void OfferBlueprintScreen::Fill() {
  const wire::BlueprintOffer& bp = *BlueprintOffer();
  // A discount of 0 switches these elements off, and paths that find no object are skipped.
  for (const std::string& path : _discountElements)
    if (SceneObject* o = GameObject()->Find(path)) o->SetActive(bp.DiscountInPercent() > 0);
  _oldPriceLabel->SetText(Premium(bp.FullPrice()));
  _discountPriceLabel->SetText(Premium(bp.DiscountPrice()));
  const wire::UpgradeBlueprint* blueprint = UpgradeBlueprint();
  // The prices are already set by now, so an offer without a blueprint still shows them and leaves
  // only the card and car untouched.
  if (!blueprint) return;
  if (SceneObject* slot = _blueprintBig.get())
    if (auto* card = AbstractItemSubcontroller::Create<ItemBigBlueprintSubcontroller>(slot, true))
      card->Init(*blueprint, false);
  const auto& cars = settings ? settings->Cars() : nullptr;
  if (Ptr<Cars::Car> car = cars ? cars->Item(BlueprintCarId()) : nullptr) {
    _carModel->SetText(car->ModelName());
    if (auto assets = DependencyInjector::Resolve<CarAssetManager>(); assets && _carImage)
      CarAssetManager::ShowThumbnail(_carImage.get(), assets->GetCarThumbnail(car));
  }
}

void OfferBlueprintScreen::Buy() {
  if (!_offer || !_offer->BlueprintOffer() || !settings || !settings->Profile()) return;
  UpgradeOffers::BuyBlueprint(settings->Profile(), _marketManager.get(), _tickersManager.get(),
                              _offer, this, {{this, [this] { CloseScreen(); }}});
}
