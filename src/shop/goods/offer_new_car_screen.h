// The new-car offer: the goods popup of a good that gives a car and belongs to a car series of
// the career. It shows the car's facts, the gold the series pays for winning it, and buttons
// to buy the good or to go to the series.
//
//   if (auto* offer = uiManager->Open<OfferNewCarScreen>()) {
//     if (offer->IsInAppAvailable(good->GoodEventLinks()))
//       offer->Init(good, wire::GoodPopupPlacement::LOBBY, "", next, true);
//     else
//       offer->CloseCustomInAppScreen();
//   }
//
// The popup refuses a good whose series is finished or does not belong to the running set of
// series. Init throws for a good without prizes (std::invalid_argument) or without a car among
// them (std::runtime_error), naming the good. Main thread only.
#pragma once

#include <string>

#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "shop/goods/custom_in_app_popup.h"
#include "wire/wire_fwd.h"

class CarInfoView;
class CarSeriesManager;
class InAppPriceInfoView;
class UiButton;
class UiText;

class OfferNewCarScreen : public CustomInAppPopup {
  REFLECTED;

 public:
  Inject<CarSeriesManager> carSeriesManager{this};

  // Set from the template.
  Ref<CarInfoView> carInfoView;
  Ref<UiText> goldPrizeLabel;
  Ref<UiButton> closeScreenButton, purchaseButton, openCarSeriesButton;
  Ref<SceneObject> carSeriesLinkButton;   // the series button's root, hidden without a series
  Ref<InAppPriceInfoView> purchasePrice;  // the good's price on the purchase button

  Ptr<wire::PurchaseGood> good;
  Ptr<wire::CarSeries> offerCarSeries;  // null: the good belongs to no running series

  // Finds the good's series; true while that series has races left.
  bool IsInAppAvailable(const Ptr<wire::GoodEventLinks>& goodEventLinks) override;
  void Init(const Ptr<wire::PurchaseGood>& good, wire::GoodPopupPlacement placement,
            const std::string& screenOpenedFrom, Callback<> closedAction, bool isPopup) override;

  void Purchase();
  // Leaves for the car series screen, opened on the offer's series.
  void OpenCarSeries();
  void Close() { CloseScreen(); }

  // Without links, or without any set of series in the profile, the series stays as it was.
  void SetCarSeriesForOffer(const Ptr<wire::GoodEventLinks>& goodEventLinks);
  // Shows the catalogue car of the last prize that gives cars (its first car).
  void UpdateCarInfo(const Ptr<wire::PurchaseGood>& good);
  void UpdateButtonsState();
  void UpdarePurchaseButton();
  void UpdateCarSeriesLinkButtonState(const Ptr<wire::PurchaseGood>& good);
  void SetCarSeriesReward();
  static Ptr<wire::CarSeries> GetCarSeries(const Ptr<List<Ptr<wire::CarSeries>>>& series,
                                           int32_t id);
};
