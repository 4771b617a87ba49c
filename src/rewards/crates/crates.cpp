#include "rewards/crates/crates.h"

#include "core/log.h"
#include "net/client.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/reward_prize.h"
#include "shop/funds/price_manager.h"
#include "ui/localization.h"
#include "wire/BuyCrateRequest.h"
#include "wire/BuyCrateResponse.h"
#include "wire/ClaimCrateRewardRequest.h"
#include "wire/ClaimCrateRewardResponse.h"
#include "wire/Config.h"
#include "wire/CrateConfig.h"
#include "wire/OpenCratesInfo.h"
#include "wire/OpenFreeCrateRequest.h"
#include "wire/OpenFreeCrateResponse.h"
#include "wire/Price.h"
#include "wire/PrizeAwardResult.h"
#include "wire/Profile.h"

namespace Crates {

REFLECT(Crates, Component);

int64_t CratesHelper::GetTimeToFreeCrate(const wire::OpenCratesInfo* info,
                                         const wire::CrateConfig* config, int64_t now) {
  if (!info) return 0;
  int64_t cooldown = config ? config->FreeCrateCoolDown() : 0;
  return static_cast<int64_t>(info->OpenFreeCrateDate()) + cooldown - now;
}

Ptr<wire::OpenCratesInfo> Crates::OpenCratesInfo() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->Thrift() ? profile->Thrift()->OpenCratesInfo() : nullptr;
}

Ptr<wire::CrateConfig> Crates::CrateConfig() const {
  const auto& config = settings ? settings->Config() : nullptr;
  return config && config->GetThriftData() ? config->GetThriftData()->CrateConfig() : nullptr;
}

int32_t Crates::OneCratePrice() const {
  auto config = CrateConfig();
  return config ? config->CrateGoldPrice() : 0;
}

int32_t Crates::ManyCratesPrice() const {
  auto config = CrateConfig();
  return config ? config->Crate10GoldPrice() : 0;
}

int64_t Crates::CurrentServerTimestamp() const {
  return settings ? settings->CurrentServerTimestamp() : 0;
}

int64_t Crates::TimeToFreeCrate() const {
  return CratesHelper::GetTimeToFreeCrate(OpenCratesInfo().get(), CrateConfig().get(),
                                          CurrentServerTimestamp());
}

void Crates::BuyCrate(ResultCallback success) {
  pending_ = std::move(success);
  if (TimeToFreeCrate() <= 0) {
    GetFreeCrate();
    return;
  }
  BuyCrates(OneCrate, OneCratePrice());
}

void Crates::BuyCrates(ResultCallback success) {
  pending_ = std::move(success);
  BuyCrates(ManyCrates, ManyCratesPrice());
}

Crates::Rewards Crates::GetRewardPrizes(
    const Ptr<List<Ptr<wire::PrizeAwardResult>>>& awardResults) {
  auto rewards = New<List<Ptr<RewardPrize>>>();
  if (!awardResults) return rewards;
  PrizeExtention::ExtractPrizeConfig grouping;
  grouping.ShouldGroupConsumables = true;
  grouping.ShouldGroupCoupons = true;
  for (const auto& award : *awardResults) {
    auto some = PrizeExtention::ToRewardPrizes(award, &grouping);
    for (const auto& reward : *some) rewards->Add(reward);
  }
  return rewards;
}

void Crates::BuyCrates(int32_t count, int32_t goldPrice) {
  auto price = New<wire::Price>();
  price->SetPremiumAmount(goldPrice);
  STV::ConfirmPurchaseScreenConfig confirm;
  confirm.message = priceManager->GetConfirmPurchaseMessage(
      price, {{Localize("labelPremiumShopTabChests"), count}});
  // The crate view closes the confirmation itself once the crates have arrived.
  confirm.closedByInvoker = true;
  priceManager->CheckFunds(price,
                           {{this,
                             [this, count] {
                               auto request = New<wire::BuyCrateRequest>();
                               request->SetCount(count);
                               client->Send<wire::BuyCrateResponse>(
                                   wire::Operation::CRATE_BUY, request,
                                   {{this,
                                     [this](const Ptr<wire::BuyCrateResponse>& response) {
                                       // TODO(DataScienceAnalytics.TrackSpendVirtualCurrency):
                                       // ("shop", "crate") and TrackEarnVirtualCurrency with the
                                       // balances before the purchase.
                                       pending_.Fire(GetRewardPrizes(response->AwardResults()),
                                                     false);
                                     }}},
                                   Callback<Failure>());
                             }}},
                           {}, false, false, std::move(confirm));
}

void Crates::GetFreeCrate() {
  // TODO(UpgradeFunnelAnalytics): SendChestTutorBuyFreePressed while UPGRADE_NITRO runs.
  client->Send<wire::OpenFreeCrateResponse>(
      wire::Operation::CRATE_OPEN_FREE, New<wire::OpenFreeCrateRequest>(),
      {{this,
        [this](const Ptr<wire::OpenFreeCrateResponse>& response) {
          // TODO(DataScienceAnalytics.TrackEarnVirtualCurrency): {"is_free": true}.
          auto awards = New<List<Ptr<wire::PrizeAwardResult>>>();
          if (response->AwardResult()) awards->Add(response->AwardResult());
          pending_.Fire(GetRewardPrizes(awards), true);
          FreeCrateClaimed.Fire();
        }}},
      Callback<Failure>());
}

void Crates::ClaimReward(int32_t rewardIndex) {
  auto request = New<wire::ClaimCrateRewardRequest>();
  request->SetClaimIndex(rewardIndex);
  client->Send<wire::ClaimCrateRewardResponse>(
      wire::Operation::CLAIM_CRATE_REWARD, request,
      {{this,
        [this](const Ptr<wire::ClaimCrateRewardResponse>& response) {
          // TODO(DataScienceAnalytics.TrackEarnVirtualCurrency): {"reward_index": index}.
          Claimed.Fire(GetRewardPrizes(response->Rewards()));
        }}},
      Callback<Failure>());
}

}  // namespace Crates
