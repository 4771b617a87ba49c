/*
 * Sends the three crate requests (buy, open the free one, claim a milestone reward) and turns
 * their answers into display items. Both buy buttons store their callbacks in `pending_` and
 * `lost_` before a request leaves; the paid and the free path part in BuyCrate and meet again in
 * OpenCrate, which fires `pending_`. Claims leave these two slots alone and report through
 * `Claimed` and `ClaimAnswerLost`. Each request takes the balances beforehand and its answer
 * handler gets them back, because earnings are reported as the difference from the answer's
 * profile.
 */
#include "rewards/crates/crates.h"

#include "core/log.h"
#include "net/answer_lost.h"
#include "net/client.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/reward_prize.h"
#include "services/analytics/data_science_analytics.h"
#include "services/analytics/funnel_analytics.h"
#include "shop/funds/price_manager.h"
#include "tutorial/tutorials_manager.h"
#include "ui/text/localization.h"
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

// Last opening plus cool-down minus now: opened at 1000 with a cool-down of 600, it gives 200 at
// 1400 and 0 at 1600. Without a config the cool-down counts as 0, so the crate is due from the
// moment of the last opening.
int64_t CratesHelper::GetTimeToFreeCrate(const wire::OpenCratesInfo* info,
                                         const wire::CrateConfig* config, int64_t now) {
  if (!info) return 0;
  int64_t cooldown = config ? config->FreeCrateCoolDown() : 0;
  return static_cast<int64_t>(info->OpenFreeCrateDate()) + cooldown - now;
}

// Looked up anew on each call rather than kept, so the cool-down follows the current profile. Null
// when the settings, the profile or its data are absent, which GetTimeToFreeCrate reads as a free
// crate due now.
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

// The 0 without settings never enters the cool-down sum: OpenCratesInfo is null then too, and
// GetTimeToFreeCrate returns before using the time.
int64_t Crates::CurrentServerTimestamp() const {
  return settings ? settings->CurrentServerTimestamp() : 0;
}

int64_t Crates::TimeToFreeCrate() const {
  return CratesHelper::GetTimeToFreeCrate(OpenCratesInfo().get(), CrateConfig().get(),
                                          CurrentServerTimestamp());
}

void Crates::BuyCrate(ResultCallback success, LostCallback lost) {
  // Stored before the branch, since the free and the paid path both end in these callbacks. One
  // pair of slots serves both buttons, so a later press replaces the callbacks of an earlier one.
  pending_ = std::move(success);
  lost_ = std::move(lost);
  // The very second the cool-down ends already counts as free. This path asks for no confirmation
  // and checks no funds.
  if (TimeToFreeCrate() <= 0) {
    GetFreeCrate();
    return;
  }
  BuyCrates(OneCrate, OneCratePrice());
}

void Crates::BuyCrates(ResultCallback success, LostCallback lost) {
  pending_ = std::move(success);
  lost_ = std::move(lost);
  BuyCrates(ManyCrates, ManyCratesPrice());
}

Crates::Rewards Crates::GetRewardPrizes(
    const Ptr<List<Ptr<wire::PrizeAwardResult>>>& awardResults) {
  auto rewards = New<List<Ptr<RewardPrize>>>();
  // Callers get an empty list, never null, when the answer holds no awards.
  if (!awardResults) return rewards;
  PrizeExtention::ExtractPrizeConfig grouping;
  grouping.ShouldGroupConsumables = true;
  grouping.ShouldGroupCoupons = true;
  for (const auto& award : *awardResults) {
    // One award can yield several items; they are appended flat, so the list's length need not
    // match the number of crates.
    auto some = PrizeExtention::ToRewardPrizes(award, &grouping);
    for (const auto& reward : *some) rewards->Add(reward);
  }
  return rewards;
}

Crates::Balance Crates::Before() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile ? Balance{profile->Funds(), profile->PremiumFunds()} : Balance{};
}

Ptr<wire::BuyCrateRequest> Crates::GetBuyCrateRequest(int32_t count) {
  auto request = New<wire::BuyCrateRequest>();
  request->SetCount(count);
  return request;
}

Ptr<wire::ClaimCrateRewardRequest> Crates::GetClaimCrateRewardRequest(int32_t rewardIndex) {
  auto request = New<wire::ClaimCrateRewardRequest>();
  request->SetClaimIndex(rewardIndex);
  return request;
}

// The request carries only the count. The price here serves the confirmation, the funds check and
// the spending report, and is captured by value so that the report names the price the player was
// shown, even if the config changes meanwhile.
void Crates::BuyCrates(int32_t count, int32_t goldPrice) {
  auto price = New<wire::Price>();
  price->SetPremiumAmount(goldPrice);
  STV::ConfirmPurchaseScreenConfig confirm;
  confirm.message = priceManager->GetConfirmPurchaseMessage(
      price, {{Localize("labelPremiumShopTabChests"), count}});
  // The crate view closes the confirmation itself once the crates have arrived.
  confirm.closedByInvoker = true;
  priceManager->CheckFunds(
      price,
      {{this,
        [this, count, goldPrice] {
          // Read when this callback runs, not at the button press, so a balance change in between
          // is not reported as earned from the crates.
          const Balance before = Before();
          client->Send<wire::BuyCrateResponse>(
              wire::Operation::CRATE_BUY, GetBuyCrateRequest(count),
              {{this,
                [this, count, goldPrice, before](const Ptr<wire::BuyCrateResponse>& response) {
                  OnCratesPurchased(response, count, goldPrice, before);
                }}},
              Client::FailureHandler{{this, &Crates::OnPurchaseFailed}});
        }}},
      {}, false, false, std::move(confirm));
}

void Crates::OnCratesPurchased(const Ptr<wire::BuyCrateResponse>& response, int32_t count,
                               int32_t goldPrice, Balance before) {
  // Analytics are optional: without them the report is skipped and the crates still open.
  if (auto analytics = DependencyInjector::Resolve<DataScienceAnalytics>()) {
    auto price = New<wire::Price>();
    price->SetPremiumAmount(goldPrice);
    nlohmann::json balance = {{"premium_funds", before.premiumFunds}, {"funds", before.funds}};
    analytics->TrackSpendVirtualCurrency(price, "shop", "crate", balance, {{"crate_count", count}});
  }
  ReportEarnings(response->Profile(), before, {{"is_free", false}, {"crate_count", count}});
  OpenCrate(response->AwardResults(), false);
}

void Crates::GetFreeCrate() {
  if (DependencyInjector::Resolve<TutorialsManager>()->IsTutorialActiveByType(
          wire::TutorialType::UPGRADE_NITRO))
    UpgradeFunnelAnalytics::SendChestTutorBuyFreePressed();
  const Balance before = Before();
  // Shares the failure handler of paid purchases, so a lost answer here also reaches `lost_`.
  client->Send<wire::OpenFreeCrateResponse>(
      wire::Operation::CRATE_OPEN_FREE, New<wire::OpenFreeCrateRequest>(),
      {{this,
        [this, before](const Ptr<wire::OpenFreeCrateResponse>& response) {
          OnFreeCrateOpened(response, before);
        }}},
      Client::FailureHandler{{this, &Crates::OnPurchaseFailed}});
}

// Rethrowing is how the type behind the pointer is found out; `failure` must not be null. The
// catch-all keeps other failures from escaping the handler, and false is returned for a lost
// answer too, so the error handler still sees it.
bool Crates::OnPurchaseFailed(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const AnswerLost& lost) {
    // Only the outcome Applied gives true; any other gives false, which means unknown rather than
    // not charged.
    lost_.Fire(lost.GetOutcome() == AnswerLost::Outcome::Applied);
  } catch (...) {
  }
  return false;
}

void Crates::OnFreeCrateOpened(const Ptr<wire::OpenFreeCrateResponse>& response, Balance before) {
  ReportEarnings(response->Profile(), before, {{"is_free", true}});
  auto awards = New<List<Ptr<wire::PrizeAwardResult>>>();
  // The free answer holds a single award, wrapped in a list so that OpenCrate can serve both
  // paths. Without an award the list stays empty and the result callback still fires.
  if (response->AwardResult()) awards->Add(response->AwardResult());
  OpenCrate(awards, true);
  // Fired last, so its listeners run after the result callback has been given the prizes.
  FreeCrateClaimed.Fire();
}

void Crates::ClaimReward(int32_t rewardIndex) {
  const Balance before = Before();
  client->Send<wire::ClaimCrateRewardResponse>(
      wire::Operation::CLAIM_CRATE_REWARD, GetClaimCrateRewardRequest(rewardIndex),
      {{this,
        [this, rewardIndex, before](const Ptr<wire::ClaimCrateRewardResponse>& response) {
          OnRewardClaimed(response, rewardIndex, before);
        }}},
      Client::FailureHandler{{this, &Crates::OnClaimFailed}});
}

// Unlike a purchase, the outcome is not passed on: applied or unknown, the listeners get the same
// event.
bool Crates::OnClaimFailed(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const AnswerLost&) {
    ClaimAnswerLost.Fire();
  } catch (...) {
  }
  return false;
}

void Crates::OnRewardClaimed(const Ptr<wire::ClaimCrateRewardResponse>& response,
                             int32_t rewardIndex, Balance before) {
  ReportEarnings(response->Profile(), before, {{"reward_index", rewardIndex}});
  Claimed.Fire(GetRewardPrizes(response->Rewards()));
}

void Crates::ReportEarnings(const Ptr<wire::Profile>& profile, Balance before,
                            const nlohmann::json& parameters) const {
  auto analytics = DependencyInjector::Resolve<DataScienceAnalytics>();
  if (!analytics) return;
  // The gain is the new balance minus the old: 500 funds before and 800 in the answer report 300.
  // An answer without a profile reports gains of 0 instead of a loss of the whole balance.
  const int32_t funds = profile ? profile->Funds() - before.funds : 0;
  const int32_t premium = profile ? profile->PremiumFunds() - before.premiumFunds : 0;
  nlohmann::json balance = {{"funds", before.funds}, {"premium_funds", before.premiumFunds}};
  analytics->TrackEarnVirtualCurrency("shop", "crate", funds, premium, balance, parameters);
}

void Crates::OpenCrate(const Ptr<List<Ptr<wire::PrizeAwardResult>>>& awardResults, bool isFree) {
  pending_.Fire(GetRewardPrizes(awardResults), isFree);
}

}  // namespace Crates
