// The investment plans popup: one plan a column (monthly, quarterly, yearly, as the catalogue
// lists them), each with its gold at once, its gold a day, its total, its price and, for the
// longer plans, the price of one month; the plan the player holds says so and cannot be bought
// again. Under the plans, what a plan does and the links to the terms of use and the privacy
// policy.
//
//   SubscriptionsManager::OpenSubscriptionPopupScreen();   // opens and fills it
//
// A plan is bought through the shop's purchase service like every product; where the device has
// no store to sell it the purchase fails and the popup says so, with nothing charged or given.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "ui/screens/screen_controller.h"
#include "wire/SubscriptionTypeV2.h"
#include "wire/wire_fwd.h"

class InAppProductInfo;
class InAppPurchaseManager;
class Settings;
class SubscriptionsManager;
class TickersManager;
class UiButton;
class UiText;

class SubscriptionPlanElement : public Component {
  REFLECTED;

 public:
  static constexpr const char* SubscriptionPriceLabel = "labelSubscriptionPriceTemplate";
  static constexpr const char* ActiveLabel = "labelActive";
  static constexpr const char* DiscountLabelKey = "sub5";

  Inject<::Settings> settings{this};
  Inject<SubscriptionsManager> subscriptionsManager{this};
  Inject<InAppPurchaseManager> purchaseManager{this};
  Inject<TickersManager> tickersManager{this};

  // Set from the template. `periodTxt` names the plan's length.
  Ref<UiText> statusText, priceTxt, discountTxt, bonusGoldAmount, baseGoldAmount;
  Ref<UiText> totalGoldAmount, priceForOneMonthTxt, periodTxt;
  Ref<UiButton> buyButton;

  Ptr<wire::SubscriptionV2> activeInvestmentSubscription;
  Ptr<InAppProductInfo> inAppProductInfo;
  wire::SubscriptionTypeV2 subscriptionType = wire::SubscriptionTypeV2::MONTHLY;

  // Shows the plan of `product`; `onSuccess` runs once a purchase of it went through.
  void Init(const Ptr<InAppProductInfo>& product, Callback<> onSuccess);
  // The buy button: the plan goes to the purchase service.
  void Buy();

  // The price of one month of a plan that costs `thousandths` of a dollar: a third of a
  // quarterly plan's, a twelfth of a yearly plan's, the whole of any other.
  static std::string PricePerMonth(wire::SubscriptionTypeV2 type, int64_t thousandths);

 protected:
  void Awake() override;

 private:
  Callback<> onSuccess_;
};

class SubscriptionsPopupScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<SubscriptionsManager> subscriptionsManager{this};

  // Set from the template. The plan columns are the plan elements under `subscriptionsRoot`,
  // in order, found when the popup is made.
  Ref<SceneObject> subscriptionsRoot, subscriptionActiveOnAnotherProfileGo;
  std::vector<Ref<SubscriptionPlanElement>> subscriptions;
  Ref<UiText> subscriptionsDescriptionTxt;

  // Plan i shows product i while both last; columns left over keep their template look.
  void Init(const std::vector<Ptr<InAppProductInfo>>& products);
  void OnTermsOfServiceClick();
  void OnPrivacyPolicyClick();
  void Close() { CloseScreen(); }
  void OnBackPressed() override { Close(); }

 protected:
  void OnAwake() override;

 private:
  // A plan was bought: every column shows the player's plans anew.
  // Links the open plans' buy buttons to each other for the arrow keys.
  void LinkBuyButtons();
  void Refresh();
  std::vector<Ptr<InAppProductInfo>> products_;
};
