// The client side of the prize crates: the single-crate button opens the free crate when its
// cool-down is over and otherwise buys one, the ten-crate button always buys ten, and the
// milestone rewards are claimed one track at a time. Answers become display items for the
// crate views. A component on the shop's crate widget; main thread only.
//
// A failure of any of the three requests goes to the server link's error handling, and neither
// the result callback nor the events fire. A purchase whose answer was lost and that the link
// does not send again (it found it applied, or nothing tells) fires the lost callback instead,
// so that its confirmation closes rather than offering a second charge; a milestone claim in
// that case fires `ClaimAnswerLost`, so that the tracks show what the sync left. The error
// handler still tells the player what became of it.
#pragma once

#include <cstdint>
#include <exception>

#include <nlohmann/json.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class Client;
class PriceManager;
class RewardPrize;
class Settings;

namespace Crates {

namespace CratesHelper {
// Seconds until the next free crate by the server clock; 0 or less: it can be opened now.
// Without crate state the free crate is due at once.
int64_t GetTimeToFreeCrate(const wire::OpenCratesInfo* openCratesInfo,
                           const wire::CrateConfig* crateConfig, int64_t currentServerTimestamp);
}  // namespace CratesHelper

class Crates : public Component {
  REFLECTED;

 public:
  static constexpr int32_t OneCrate = 1;
  static constexpr int32_t ManyCrates = 10;
  using Rewards = Ptr<List<Ptr<RewardPrize>>>;
  // The display items of the opened crates, and whether it was the free crate.
  using ResultCallback = Callback<Rewards, bool>;
  // A purchase whose answer was lost and that is not sent again: true when the server applied
  // it (the profile now holds the crates), false when nothing tells.
  using LostCallback = Callback<bool>;

  Inject<::Settings> settings{this};
  Inject<::Client> client{this};
  Inject<::PriceManager> priceManager{this};

  Event<> FreeCrateClaimed;
  Event<Rewards> Claimed;
  // A milestone claim whose answer was lost and that is not sent again; the profile holds what
  // the sync brought.
  Event<> ClaimAnswerLost;

  Ptr<wire::OpenCratesInfo> OpenCratesInfo() const;
  Ptr<wire::CrateConfig> CrateConfig() const;
  int32_t OneCratePrice() const;
  int32_t ManyCratesPrice() const;
  int64_t CurrentServerTimestamp() const;
  int64_t TimeToFreeCrate() const;

  // The single-crate button.
  void BuyCrate(ResultCallback success, LostCallback lost = {});
  // The ten-crate button; never free.
  void BuyCrates(ResultCallback success, LostCallback lost = {});
  // Claims the milestone reward of one track.
  void ClaimReward(int32_t rewardIndex);

  // The display items of award results in order, consumables and coupons grouped.
  static Rewards GetRewardPrizes(const Ptr<List<Ptr<wire::PrizeAwardResult>>>& awardResults);

 private:
  // The balances just before a request, for the currency reports of its answer.
  struct Balance {
    int32_t funds = 0, premiumFunds = 0;
  };
  Balance Before() const;
  void BuyCrates(int32_t count, int32_t goldPrice);
  void GetFreeCrate();
  static Ptr<wire::BuyCrateRequest> GetBuyCrateRequest(int32_t count);
  static Ptr<wire::ClaimCrateRewardRequest> GetClaimCrateRewardRequest(int32_t rewardIndex);
  void OnCratesPurchased(const Ptr<wire::BuyCrateResponse>& response, int32_t count,
                         int32_t goldPrice, Balance before);
  void OnFreeCrateOpened(const Ptr<wire::OpenFreeCrateResponse>& response, Balance before);
  void OnRewardClaimed(const Ptr<wire::ClaimCrateRewardResponse>& response, int32_t rewardIndex,
                       Balance before);
  // What the profile of an answer gained against `before`, reported as earned from the shop.
  void ReportEarnings(const Ptr<wire::Profile>& profile, Balance before,
                      const nlohmann::json& parameters) const;
  void OpenCrate(const Ptr<List<Ptr<wire::PrizeAwardResult>>>& awardResults, bool isFree);
  // The failure handler of a purchase: hands a lost answer to the lost callback and leaves
  // every failure to the error handler.
  bool OnPurchaseFailed(const std::exception_ptr& failure);
  // The failure handler of a milestone claim: tells of a lost answer and leaves every failure
  // to the error handler.
  bool OnClaimFailed(const std::exception_ptr& failure);
  ResultCallback pending_;
  LostCallback lost_;
};

}  // namespace Crates
