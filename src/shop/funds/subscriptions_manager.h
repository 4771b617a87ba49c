// The player's subscriptions as the profile holds them: whether there is an investment
// subscription, which one, and the premium currency of the daily subscriber bonus. Presence
// in the profile is what counts; the times are not compared with the clock. A service; main
// thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/SubscriptionTypeV2.h"
#include "wire/wire_fwd.h"

class InAppProductInfo;
class Settings;

class SubscriptionsManager : public Object {
  REFLECTED;

 public:
  SubscriptionsManager();
  ~SubscriptionsManager() override;

  const std::vector<wire::SubscriptionTypeV2> InvestmentSubscriptionTypes;

  // The first DAILY bonus's premium funds; 0 without one.
  int32_t PremiumAmountReward() const;
  // The profile holds at least one investment entry, of any type.
  bool HasActiveSubscriptionInProfile() const;
  // The first investment entry of a monthly, quarterly or yearly type, or null.
  Ptr<wire::SubscriptionV2> GetActiveInvestmentSubscriptionV2() const;
  bool HasActiveInvestmentSubscriptionInProfile() const;
  // The profile holds an entry of that type.
  bool HasSubscription(wire::SubscriptionTypeV2 type) const;
  // The catalogue's investment plans: the products with a subscription type, in catalogue order.
  std::vector<Ptr<InAppProductInfo>> GetAllInvestmentSubscriptionProducts() const;
  // The first of them of `type`, or null.
  Ptr<InAppProductInfo> GetSubscriptionProduct(wire::SubscriptionTypeV2 type) const;
  // Whether subscriptions can be bought on this device.
  virtual bool IsSupported() const { return true; }
  // Opens the investment plans popup with GetAllInvestmentSubscriptionProducts.
  void OpenSubscriptionPopupScreen();
  // What the plans popup says of the plans.
  std::string GetSubscriptionInfoDescription() const;

  Inject<::Settings> settings{this};
};
