// The invest offer's two screens. The offer popup sells the offer: its car, the premium funds
// its stages pay together, the VIP points it brings and its price; a good sold for real money
// says the phone's store sells it. It is shown once: hidden, it closes instead of coming back.
//
//   if (auto* popup = uiManager->OpenOverlay<PurchasingInvestOfferScreen>())
//     popup->Init(good, wire::GoodPopupPlacement::STORE, "ShopScrollMainScreen", {}, false);
//
// The stages screen, for a player who has the offer: the strip of career stages, what the
// selected stage pays, and its claim button, on only for a reached stage not claimed yet. A
// claim goes to the server (the input locked until the answer) and shows the prize; once every
// stage is claimed the screen closes after the prize. A refused claim changes nothing here.
//
//   if (auto* stages = uiManager->Open<ActiveInvestOfferScreen>()) stages->Init();
//
// Main thread only.
#pragma once

#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "player/catalogue/cars.h"
#include "shop/goods/custom_in_app_popup.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class CarAssetManager;
class Client;
class InAppPriceInfoView;
class InvestOfferStages;
class PurchaseGoodPriceView;
class UiButton;
class UiPicture;
class UiText;

class ActiveInvestOfferScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  static constexpr const char* InvestOfferLocalizationKey = "lblInvestOffer";
  static constexpr const char* InvestOfferWindowBtnReadyLocalizationKey =
      "lblInvestOfferWindowBtnReady";
  static constexpr const char* InvestOfferWindowBtnNotReadyLocalizationKey =
      "lblInvestOfferWindowBtnNotReady";

  Inject<::Client> client{this};
  Inject<CarAssetManager> carAssetManager{this};

  // Set from the template.
  Ref<InvestOfferStages> stages;
  Ref<UiPicture> carImage;
  Ref<UiText> prizeDescription;
  Ref<UiText> claimButtonHeader;
  Ref<UiButton> claimButton;

  void Init();
  void UpdateView();
  // Bound to the claim button: claims the selected stage's prize.
  void ClaimReward();
  void Close() { CloseScreen(); }

 protected:
  void OnAwake() override;
  void OnClose() override;

 private:
  void OnClaimed(Ptr<wire::InvestOfferResponse> response);
  void OnClaimFailed(Failure failure);
};

class PurchasingInvestOfferScreen : public OnceShownInAppPopup {
  REFLECTED;

 public:
  static constexpr const char* InvestOfferShownAnalyticsEvent = "invest_offer_shown";

  Inject<CarAssetManager> carAssetManager{this};

  // Set from the template.
  Ref<InAppPriceInfoView> inAppPriceInfo;
  Ref<UiPicture> carImage;
  Ref<UiText> vipPointsLabel;
  Ref<UiText> descriptionLabel;
  Ref<PurchaseGoodPriceView> buyButton;  // the good's purchase, or the store-only note

  void Init(const Ptr<wire::PurchaseGood>& good, wire::GoodPopupPlacement placement,
            const std::string& screenOpenedFrom, Callback<> closedAction, bool isPopup) override;
  void Close() { CloseScreen(); }
  const Ptr<Cars::Car>& OfferCar() const { return offerCar_; }

 protected:
  void OnAwake() override;

 private:
  Ptr<Cars::Car> offerCar_;
};
