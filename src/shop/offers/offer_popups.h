// Two offer popups of the lobby.
//
// The ad-free offer sells the good that takes the adverts away: its VIP points and price, and
// the way to buy it (the note that the phone's store sells it, for a real-money good). It is
// shown once: hidden, it closes instead of coming back.
//
//   if (auto* popup = uiManager->Open<PurchasingNoAdsOfferScreen>())
//     popup->Init(good, wire::GoodPopupPlacement::LOBBY, "", {}, true);
//
// The notification popup presents an offer the server announces in a notification: its texts,
// one of its icons, the discount and the time left, and a button that leads to the shop. Set
// `notification` before the popup shows; without one it closes at once.
//
// Main thread only.
#pragma once

#include <string>

#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "shop/goods/custom_in_app_popup.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class InAppPriceInfoView;
class PurchaseGoodPriceView;
class UiText;

class PurchasingNoAdsOfferScreen : public OnceShownInAppPopup {
  REFLECTED;

 public:
  static constexpr const char* InvestOfferShownAnalyticsEvent = "no_ads_offer_shown";

  // Set from the template.
  Ref<InAppPriceInfoView> inAppPriceInfo;
  Ref<UiText> vipAmount;
  Ref<PurchaseGoodPriceView> buyButton;  // the good's purchase, or the store-only note

  void Init(const Ptr<wire::PurchaseGood>& good, wire::GoodPopupPlacement placement,
            const std::string& screenOpenedFrom, Callback<> closedAction, bool isPopup) override;
  void Close() { CloseScreen(); }

 protected:
  void OnAwake() override;
};

class CustomizableOfferPopupController : public ToolkitScreenController {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiText> labelHeader, labelMessage1, labelDiscount, labelMessage2, labelTimeLeft,
      labelMainButtonText;
  // Its children are the icons, each named after the icon it shows; the first is the default.
  Ref<SceneObject> icons;

  Ptr<wire::ServerNotification> notification;
  std::string timeLeftFormat, timeLeftSuffix;

  // The days, hours and minutes to the notification's end; empty without both texts.
  void UpdateTimeLeft();
  // Closes the popup, then opens the shop.
  void OnMainButtonPressed();
  void OnBackPressed() override;
  void Update() override;

 protected:
  void OnShow() override;
};
