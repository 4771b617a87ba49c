// The fortune wheel of offline mode: a wheel of cash, gold and upgrade kits; a spin picks a slot
// at random, pays its prize into the player's balances and storage and answers at once. A video
// spin starts the wheel's video cool-down as a watched offline video would.
#pragma once

#include <cstdint>

#include "rewards/fortune_wheel/fortune_wheel_manager.h"

class Config;

class OfflineFortuneWheelManager : public FortuneWheelManager {
  REFLECTED;

 public:
  static constexpr int32_t SpinCost = 20;

  // The wheel the offline world offers: eight slots in each set.
  static void InitConfig(Config& config);

 protected:
  void SpinWheelWithAd(SpinSuccess onSuccess, Callback<> onFail) override;
  void SendPremiumSpin(int32_t cost, SpinSuccess onSuccess, Callback<> onFail) override;

 private:
  // A slot of the list at random, its prize paid; the index, -1 for an empty list.
  int32_t PickAndPay(const Ptr<List<Ptr<wire::FortuneWheelSlotPrize>>>& slots,
                     Ptr<wire::PrizeAwardResult>& award);
};
