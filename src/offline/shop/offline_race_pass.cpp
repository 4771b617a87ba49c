#include "offline/shop/offline_race_pass.h"

#include "net/client.h"
#include "net/client_server_exception.h"
#include "net/error_handler.h"
#include "offline/shop/offline_prize_payment.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/ClaimRacePassTierRewardResponse.h"
#include "wire/Consumable.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeConsumable.h"
#include "wire/Profile.h"
#include "wire/RacePassConfig.h"
#include "wire/RacePassInfo.h"
#include "wire/RacePassTierInfo.h"
#include "wire/ResponseError.h"
#include "wire/SkipRacePassTierResponse.h"

REFLECT(OfflineRacePassRequests, RacePass::RacePassRequests);

namespace {

// As the server link does: the caller hears of the failure, then the error handler says so.
void Refuse(const Callback<Failure>& onFailure, wire::ResponseError error) {
  Failure failure = std::make_exception_ptr(ClientServerException(error));
  onFailure.Fire(failure);
  DependencyInjector::Resolve<ErrorHandler>()->Handle(failure, {});
}

}  // namespace

namespace OfflineRacePass {

namespace {

Ptr<wire::Prize> Cash(int32_t amount) {
  auto prize = New<wire::Prize>();
  prize->SetFunds(amount);
  return prize;
}

Ptr<wire::Prize> Gold(int32_t amount) {
  auto prize = New<wire::Prize>();
  prize->SetPremiumFunds(amount);
  return prize;
}

Ptr<wire::Prize> Kits(wire::Consumable kind, int32_t amount) {
  auto kit = New<wire::PrizeConsumable>();
  kit->SetConsumable(kind);
  kit->SetAmount(amount);
  auto list = New<List<Ptr<wire::PrizeConsumable>>>();
  list->Add(kit);
  auto prize = New<wire::Prize>();
  prize->SetConsumables(list);
  return prize;
}

}  // namespace

Ptr<wire::RacePassConfig> CreateConfig(int64_t now) {
  auto config = New<wire::RacePassConfig>();
  config->SetSeasonId(1);
  config->SetVersion(1);
  config->SetStartTime(static_cast<int32_t>(now));
  config->SetEndTime(static_cast<int32_t>(now + SeasonSeconds));
  config->SetTierSkipPrice(TierSkipPrice);
  config->SetActive(true);
  auto tiers = New<List<Ptr<wire::RacePassTierInfo>>>();
  for (int32_t i = 0; i < Tiers; ++i) {
    auto tier = New<wire::RacePassTierInfo>();
    tier->SetTierXP(100 + 50 * i);
    switch (i % 3) {
      case 0:
        tier->SetSinglePrize(Cash(2000 + 1000 * i));
        tier->SetPremiumPrize(Cash(10000 + 5000 * i));
        break;
      case 1:
        tier->SetSinglePrize(Kits(wire::Consumable::ENGINE_UPGRADE_KIT, 1));
        tier->SetPremiumPrize(Kits(wire::Consumable::NITROUS_KIT, 3));
        break;
      default:
        tier->SetSinglePrize(Gold(5 + i));
        tier->SetPremiumPrize(Gold(25 + 5 * i));
        break;
    }
    tiers->Add(tier);
  }
  config->SetTiersInfo(tiers);
  return config;
}

Ptr<wire::RacePassInfo> CreateInfo() {
  auto info = New<wire::RacePassInfo>();
  info->SetAvailable(true);
  info->SetPremium(false);
  info->SetCurrentTierIndex(3);
  info->SetCurrentXp(40);
  auto received = New<Set<int32_t>>();
  received->Add(0);
  info->SetReceivedRewards(received);
  info->SetReceivedPremiumRewards(New<Set<int32_t>>());
  return info;
}

}  // namespace OfflineRacePass

OfflineRacePassRequests::OfflineRacePassRequests() = default;
OfflineRacePassRequests::~OfflineRacePassRequests() = default;

void OfflineRacePassRequests::ClaimTierReward(int32_t tierIndex, bool premium,
                                              ClaimSuccess onSuccess, Callback<Failure> onFailure) {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  const Ptr<wire::RacePassConfig>& config = settings ? settings->RacePassConfig : nullptr;
  const Ptr<wire::RacePassInfo> info =
      profile && profile->Thrift() ? profile->Thrift()->RacePassInfo() : nullptr;
  const auto* tiers = config ? config->TiersInfo().get() : nullptr;
  const bool reached = info && tiers && tierIndex >= 0 && tierIndex < info->CurrentTierIndex() &&
                       tierIndex < static_cast<int32_t>(tiers->Count());
  if (reached && !premium && !info->ReceivedRewards())
    info->SetReceivedRewards(New<Set<int32_t>>());
  if (reached && premium && !info->ReceivedPremiumRewards())
    info->SetReceivedPremiumRewards(New<Set<int32_t>>());
  const Ptr<Set<int32_t>> received = !reached  ? nullptr
                                     : premium ? info->ReceivedPremiumRewards()
                                               : info->ReceivedRewards();
  if (!reached || (premium && !info->Premium()) || received->Contains(tierIndex)) {
    Refuse(onFailure, wire::ResponseError::TECHNICAL_ERROR);
    return;
  }
  const Ptr<wire::RacePassTierInfo>& tier = (*tiers)[static_cast<size_t>(tierIndex)];
  const Ptr<wire::Prize> prize = premium ? tier->PremiumPrize() : tier->SinglePrize();
  received->Add(tierIndex);
  if (prize) OfflinePrizePayment::Pay(*profile, *prize);
  OfflinePrizePayment::Announce(*profile);
  auto award = New<wire::PrizeAwardResult>();
  award->SetFullPrize(prize);
  award->SetCollectedPrize(prize);
  auto response = New<wire::ClaimRacePassTierRewardResponse>();
  response->SetAward(award);
  onSuccess.Fire(response);
}

void OfflineRacePassRequests::SkipTier(SkipSuccess onSuccess, Callback<Failure> onFailure) {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  const Ptr<wire::RacePassConfig>& config = settings ? settings->RacePassConfig : nullptr;
  const Ptr<wire::RacePassInfo> info =
      profile && profile->Thrift() ? profile->Thrift()->RacePassInfo() : nullptr;
  const int32_t tiers =
      config && config->TiersInfo() ? static_cast<int32_t>(config->TiersInfo()->Count()) : 0;
  const int32_t price = config ? config->TierSkipPrice() : 0;
  if (!info || info->CurrentTierIndex() >= tiers) {
    Refuse(onFailure, wire::ResponseError::TECHNICAL_ERROR);
    return;
  }
  if (profile->PremiumFunds() < price) {
    Refuse(onFailure, wire::ResponseError::CLIENT_MISBEHAVE_ERROR);
    return;
  }
  profile->SetPremiumFunds(profile->PremiumFunds() - price);
  info->SetCurrentTierIndex(info->CurrentTierIndex() + 1);
  info->SetCurrentXp(0);
  OfflinePrizePayment::Announce(*profile);
  onSuccess.Fire(New<wire::SkipRacePassTierResponse>());
}
