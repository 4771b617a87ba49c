/*
 * Builds one daily bonus from the inside out, premium prize first, then the bonus that carries it
 * and its subscriber types, and hangs the finished configuration on the shared settings record.
 */
#include "offline/shop/offline_subscriptions_manager.h"

#include "player/config.h"
#include "player/settings.h"
#include "wire/Bonus.h"
#include "wire/BonusPrize.h"
#include "wire/BonusType.h"
#include "wire/BonusesConfig.h"
#include "wire/Config.h"
#include "wire/Prize.h"
#include "wire/SubscriptionTypeV2.h"

REFLECT(OfflineSubscriptionsManager, SubscriptionsManager);

OfflineSubscriptionsManager::OfflineSubscriptionsManager() = default;
OfflineSubscriptionsManager::~OfflineSubscriptionsManager() = default;

void OfflineSubscriptionsManager::CreateInvestmentDailyBonus(int32_t premiumAmount) {
  auto prize = New<wire::Prize>();
  prize->SetPremiumFunds(premiumAmount);
  auto bonusPrize = New<wire::BonusPrize>();
  bonusPrize->SetPrize(prize);
  auto bonus = New<wire::Bonus>();
  bonus->SetType(wire::BonusType::DAILY);
  auto types = New<Set<wire::SubscriptionTypeV2>>();
  for (auto type : InvestmentSubscriptionTypes) types->Add(type);
  bonus->SetSubscriptions(types);
  bonus->SetBonusPrize(bonusPrize);
  // A fresh configuration holds only this bonus, so a second call replaces the first amount
  // instead of adding another bonus.
  auto bonuses = New<wire::BonusesConfig>();
  bonuses->SetBonuses(New<List<Ptr<wire::Bonus>>>());
  bonuses->Bonuses()->Add(bonus);
  // Without a configuration record the built bonus is dropped silently.
  if (auto record = settings->Config()->GetThriftData()) record->SetBonusConfig(bonuses);
}
