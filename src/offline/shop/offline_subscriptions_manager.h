// The subscriptions of offline mode: whether they can be bought is what the automation sets,
// and it can give subscribers a daily premium reward.
#pragma once

#include <cstdint>

#include "shop/funds/subscriptions_manager.h"

class OfflineSubscriptionsManager : public SubscriptionsManager {
  REFLECTED;

 public:
  OfflineSubscriptionsManager();
  ~OfflineSubscriptionsManager() override;

  bool IsSupported() const override { return isSupported_; }
  void SetIsSupported(bool supported) { isSupported_ = supported; }
  // The configuration's bonuses become one daily bonus of that premium amount for monthly,
  // quarterly and yearly subscribers.
  void CreateInvestmentDailyBonus(int32_t premiumAmount);

 private:
  bool isSupported_ = false;
};
