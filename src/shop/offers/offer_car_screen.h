// An upgrade offer for the player's current car, sold for gold, in one of two forms: the car
// upgrade bundle that the dealer hands out with a bought car (the rank it lifts the car to and
// its price), or the discounted drift suspension upgrade of a running DRIFT_UPGRADE special
// offer (its card and price).
//
//   if (auto* screen = uiManager->Open<OfferCarScreen>())
//     screen->InitCarSuspensionUpgradeOffer({this, &Flow::Next});
//
// Accepting goes through the funds check (asking first above 100 gold). A bought bundle closes
// the screen and runs the done action; a bought suspension upgrade closes it and takes the
// player to the garage's upgrades. Back closes it and runs the done action. A refused bundle
// purchase leaves the screen open; a refused suspension purchase closes it with the done action.
// Main thread only.
#pragma once

#include <string>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class CarAssetManager;
class CarPurchaseManager;
class DataScienceAnalytics;
class MarketManager;
class PriceManager;
class ProductManager;
class UiButton;
class UiPicture;
class UiText;

class OfferCarScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  static constexpr const char* TitleTextLocalizationKey = "labelOfferBundle";

  Inject<CarAssetManager> carAssetManager{this};
  Inject<ProductManager> productManager{this};
  Inject<CarPurchaseManager> carPurchaseManager{this};
  Inject<MarketManager> marketManager{this};
  Inject<PriceManager> priceManager{this};
  Inject<DataScienceAnalytics> analytics{this};

  // Set from the template.
  Ref<UiPicture> carThumbnal;
  Ref<UiText> potentialRankText;
  Ref<SceneObject> potentialRankGO;
  Ref<UiText> finalPriceText;
  Ref<UiText> titleText;
  Ref<UiText> titleMainText;
  Ref<SceneObject> blueprintParent;
  Ref<UiButton> closeButton;

  void InitCarUpgradeOffer(const Ptr<wire::CarUpgradeOffer>& offer, Callback<> done);
  // Without an offer the current DRIFT_UPGRADE special offer; without either (or without its
  // upgrade) the declined action runs at once and nothing is shown.
  void InitCarSuspensionUpgradeOffer(Callback<> declined, const Ptr<wire::SpecialOffer>& offer);
  void InitCarSuspensionUpgradeOffer(Callback<> declined);
  // Bound to the accept button.
  void ButtonAcceptOffer();
  // The garage scene with its upgrade categories.
  void OpenGarage();

  const Ptr<wire::Price>& PurchasePrice() const { return purchasePrice_; }
  const Ptr<wire::SpecialOffer>& DriftUpgradeOffer() const { return driftUpgradeOffer_; }
  const Ptr<wire::CarUpgradeOffer>& CarUpgradeOffer() const { return carUpgradeOffer_; }

  void OnBackPressed() override;

 protected:
  void OnShow() override;

 private:
  enum class Accept { None, CarUpgrade, DriftUpgrade };
  void ShowCurrentCar();
  void PurchaseCarUpgrade();
  void PurchaseDriftUpgrade();
  void CloseAndDone();

  Callback<> onDone_;
  Accept accept_ = Accept::None;
  Ptr<wire::Price> purchasePrice_;
  Ptr<wire::SpecialOffer> driftUpgradeOffer_;
  Ptr<wire::CarUpgradeOffer> carUpgradeOffer_;
  bool purchasing_ = false;
};
