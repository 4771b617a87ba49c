/*
 * Presents one of two upgrade offers and runs its purchase. An Init method stores the offer, its
 * price and the done action, and sets accept_, which later decides what the accept button buys.
 * The button goes through the funds check first, and only its callback starts a purchase. While
 * one runs, purchasing_ is set and input is locked until either result callback releases both.
 * Most ways out lead through CloseAndDone, but a bought drift upgrade goes to the garage instead.
 */
#include "shop/offers/offer_car_screen.h"

#include "cars/car_asset_manager.h"
#include "cars/car_purchase_manager.h"
#include "core/data/thrift_record_extensions.h"
#include "core/log.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/funds/price_manager.h"
#include "shop/funds/product_manager.h"
#include "shop/market/market_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "wire/CarUpgradeOffer.h"
#include "wire/DriftUpgradeOffer.h"
#include "wire/InventoryItem.h"
#include "wire/OfferType.h"
#include "wire/Price.h"
#include "wire/SpecialOffer.h"
#include "wire/SuspensionTuningUpgrade.h"

REFLECT(OfferCarScreen, PlanimatedScreen, FIELD(carThumbnal), FIELD(potentialRankText),
        FIELD(potentialRankGO), FIELD(finalPriceText), FIELD(titleText), FIELD(titleMainText),
        FIELD(blueprintParent), FIELD(closeButton), METHOD(ButtonAcceptOffer), METHOD(OpenGarage));

namespace {

void SetText(const Ref<UiText>& text, const std::string& value) {
  // Labels the template leaves unset are skipped.
  if (UiText* t = text.get()) t->SetText(value);
}

std::string Premium(const Ptr<wire::Price>& price) {
  return Format("{0}{1:0}", "№", price ? price->PremiumAmount() : 0);
}

}  // namespace

void OfferCarScreen::ShowCurrentCar() {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  // Without a current car, the asset manager or the picture, the thumbnail stays as it was.
  if (car && carAssetManager && carThumbnal)
    CarAssetManager::ShowThumbnail(carThumbnal.get(), carAssetManager->GetCarThumbnail(car));
}

void OfferCarScreen::InitCarUpgradeOffer(const Ptr<wire::CarUpgradeOffer>& offer, Callback<> done) {
  onDone_ = std::move(done);
  // A null offer still fills the screen, with rank 0 and price 0, but PurchaseCarUpgrade returns
  // without buying when no offer is stored.
  carUpgradeOffer_ = offer;
  purchasePrice_ = offer ? offer->PurchasePrice() : nullptr;
  accept_ = Accept::CarUpgrade;
  potentialRankGO->SetActive(true);
  SetText(titleText, Localize(TitleTextLocalizationKey));
  SetText(titleMainText, Localize("labelOfferTitle"));
  ShowCurrentCar();
  SetText(potentialRankText, Format("{0}{1:0}", "^", offer ? offer->PotentialRank() : 0));
  SetText(finalPriceText, Premium(purchasePrice_));
}

void OfferCarScreen::InitCarSuspensionUpgradeOffer(Callback<> declined,
                                                   const Ptr<wire::SpecialOffer>& offer) {
  onDone_ = std::move(declined);
  // An offer passed in wins; the product manager is asked only when the caller gave none.
  driftUpgradeOffer_ =
      offer
          ? offer
          : (productManager ? productManager->GetCurrentSpecialOffer(wire::OfferType::DRIFT_UPGRADE)
                            : nullptr);
  if (!driftUpgradeOffer_ || !driftUpgradeOffer_->DriftUpgradeOffer()) {
    Log::Warning("no drift upgrade offer");
    // The copy keeps the callable alive on the stack, so it can finish even if it replaces onDone_
    // or ends this screen. Returning before accept_ is set means that a fresh screen's accept
    // button does nothing.
    Callback<> done = onDone_;
    done.Fire();
    return;
  }
  const wire::DriftUpgradeOffer& block = *driftUpgradeOffer_->DriftUpgradeOffer();
  accept_ = Accept::DriftUpgrade;
  purchasePrice_ = block.DiscountPrice();
  // Only the car upgrade bundle has a rank to show, so the rank block is switched off here and on
  // in InitCarUpgradeOffer.
  potentialRankGO->SetActive(false);
  SetText(titleText, Localize("labelDriftUpgrOffer_sub"));
  SetText(titleMainText, Localize("labelDriftUpgrOffer_h"));
  ShowCurrentCar();
  SetText(finalPriceText, Premium(purchasePrice_));
  if (block.SuspensionUpgrade()) {
    // The tile takes an inventory item, so the bare upgrade is wrapped in a new one made just for
    // display.
    auto item = New<wire::InventoryItem>();
    item->SetSuspensionTuningUpgrade(block.SuspensionUpgrade());
    SuspensionUpgradeTileSmall::SpawnViewOnly(item, blueprintParent.get());
  }
  // Comes last, so an offer that failed the check above is not marked as shown.
  ThriftExtensions::SetSpecialOfferShown(*driftUpgradeOffer_);
}

void OfferCarScreen::InitCarSuspensionUpgradeOffer(Callback<> declined) {
  InitCarSuspensionUpgradeOffer(std::move(declined), Ptr<wire::SpecialOffer>());
}

void OfferCarScreen::OnShow() {
  PlanimatedScreen::OnShow();
  // The drift offer may have ended or been replaced since Init, so it is compared with the current
  // one at each show. With offer 12 stored, a current offer 15, or none, closes the screen and
  // runs the done action. The bundle has no such running offer and is left alone.
  if (accept_ != Accept::DriftUpgrade || !driftUpgradeOffer_) return;
  Ptr<wire::SpecialOffer> current =
      productManager ? productManager->GetCurrentSpecialOffer(wire::OfferType::DRIFT_UPGRADE)
                     : nullptr;
  if (!current || current->Id() != driftUpgradeOffer_->Id()) CloseAndDone();
}

void OfferCarScreen::OnBackPressed() {
  CloseAndDone();
}

void OfferCarScreen::CloseAndDone() {
  // A screen already on its way out is left alone, so a second back press or a late callback can't
  // run the done action twice.
  if (GetState() == State::HIDING || GetState() == State::HIDDEN) return;
  // Copied before closing, so the action no longer depends on the screen's own member once
  // CloseScreen has run.
  Callback<> done = onDone_;
  CloseScreen();
  done.Fire();
}

void OfferCarScreen::ButtonAcceptOffer() {
  // purchasing_ blocks a second press while a purchase is waiting for its answer.
  if (accept_ == Accept::None || purchasing_ || !priceManager) return;
  STV::ConfirmPurchaseScreenConfig confirm;
  confirm.message = priceManager->GetConfirmPurchaseMessage(
      purchasePrice_, {{Localize(TitleTextLocalizationKey), 1}});
  // None was ruled out above, so everything but CarUpgrade counts as the drift upgrade. A new
  // Accept value needs its own case here, or it would buy the drift offer.
  Callback<> accept = accept_ == Accept::CarUpgrade
                          ? Callback<>{{this, &OfferCarScreen::PurchaseCarUpgrade}}
                          : Callback<>{{this, &OfferCarScreen::PurchaseDriftUpgrade}};
  priceManager->CheckFunds(purchasePrice_, accept, {}, false, false, confirm);
}

void OfferCarScreen::PurchaseCarUpgrade() {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->PlayerCars || !carPurchaseManager || !carUpgradeOffer_) return;
  // Read before the purchase, because the success callback runs after the charge and the report
  // needs the balance from before it.
  const int32_t fundsBefore = profile->Funds();
  const int32_t premiumBefore = profile->PremiumFunds();
  // Set only after the checks above, so an early return leaves nothing to undo. From here both
  // callbacks must clear the flag and unlock the input, or the player stays locked out.
  purchasing_ = true;
  LockInput();
  carPurchaseManager->PurchaseCarOffer(
      profile, profile->PlayerCars->CurrentCar(), carUpgradeOffer_,
      {{this,
        [this, fundsBefore, premiumBefore] {
          purchasing_ = false;
          UnlockInput();
          // The report says what was taken, which is nothing where the bundle comes free
          // (offline): a missing price reports no spending.
          if (analytics) {
            DataScienceAnalytics::Dictionary balance = DataScienceAnalytics::Dictionary::object();
            balance["premium_funds"] = premiumBefore;
            balance["funds"] = fundsBefore;
            analytics->TrackSpendVirtualCurrency(
                carPurchaseManager->CarOfferCharge(carUpgradeOffer_), "offer", "car_upgrade_offer",
                balance, {{"potential_rank", carUpgradeOffer_->PotentialRank()}});
          }
          // Last, since the report above still reads this screen's members.
          CloseAndDone();
        }}},
      // The server link has told the player; the offer stays on screen to try again.
      {{this, [this](const Failure&) {
          purchasing_ = false;
          UnlockInput();
        }}});
}

void OfferCarScreen::PurchaseDriftUpgrade() {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !marketManager || !driftUpgradeOffer_) return;
  purchasing_ = true;
  LockInput();
  // The drift offer is bought through the market manager's blueprint offer call, which takes the
  // whole special offer and not just its drift block.
  marketManager->PurchaseBlueprintOffer(profile, driftUpgradeOffer_,
                                        {{this,
                                          [this] {
                                            purchasing_ = false;
                                            UnlockInput();
                                            // CloseScreen and not CloseAndDone: the garage takes
                                            // over from here, so the done action is not run.
                                            CloseScreen();
                                            OpenGarage();
                                          }}},
                                        {{this, [this](const Failure&) {
                                            purchasing_ = false;
                                            UnlockInput();
                                            // Here a refusal moves the caller's flow on through
                                            // the done action, while a refused bundle can be tried
                                            // again.
                                            CloseAndDone();
                                          }}});
}

void OfferCarScreen::OpenGarage() {
  if (uiManager) uiManager->LoadScene<UpgradeCategoriesScreen>(SceneName::Garage);
}
