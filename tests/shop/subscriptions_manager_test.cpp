/*
 * Checks how the subscriptions manager reads the profile record and the bonus config. Each test
 * resolves the manager first and changes the data afterwards, so the expectations hold only if the
 * manager looks the data up at each call instead of keeping what it saw when resolved.
 */
#include "shop/funds/subscriptions_manager.h"

#include <gtest/gtest.h>

#include "player/config.h"
#include "shop/service_fixture.h"
#include "wire/Bonus.h"
#include "wire/BonusPrize.h"
#include "wire/BonusType.h"
#include "wire/BonusesConfig.h"
#include "wire/Config.h"
#include "wire/Platform.h"
#include "wire/Prize.h"
#include "wire/ProfileSubscriptions.h"
#include "wire/SubscriptionTypeV2.h"
#include "wire/SubscriptionV2.h"

namespace {

class SubscriptionsManagerTest : public shop_testing::ServiceTest {
 protected:
  Ptr<SubscriptionsManager> subscriptions_;  // resolved in each test, once SetUp chose the folders
};

TEST_F(SubscriptionsManagerTest, OnlyInvestmentTypesAreInvestmentsButAnyEntryIsASubscription) {
  subscriptions_ = DependencyInjector::Resolve<SubscriptionsManager>();
  EXPECT_FALSE(subscriptions_->HasActiveSubscriptionInProfile());
  auto silver = New<wire::SubscriptionV2>();
  silver->SetType(wire::SubscriptionTypeV2::SILVER);
  auto all = New<wire::ProfileSubscriptions>();
  all->SetInvestments(New<Map<wire::Platform, Ptr<wire::SubscriptionV2>>>());
  // An entry's type plays no part in the first check: SILVER alone makes the profile subscribed,
  // yet the investment lookup still returns null.
  all->Investments()->Set(static_cast<wire::Platform>(1), silver);
  Record()->SetSubscriptionsV2(all);
  EXPECT_TRUE(subscriptions_->HasActiveSubscriptionInProfile());
  EXPECT_EQ(subscriptions_->GetActiveInvestmentSubscriptionV2(), nullptr);
  auto yearly = New<wire::SubscriptionV2>();
  yearly->SetType(wire::SubscriptionTypeV2::YEARLY);
  // The record already holds this map, so the entry shows without setting the record again. The
  // key differs from SILVER's, so both entries stay and the lookup has to pass over SILVER to
  // return YEARLY.
  all->Investments()->Set(static_cast<wire::Platform>(2), yearly);
  EXPECT_EQ(subscriptions_->GetActiveInvestmentSubscriptionV2(), yearly);
}

TEST_F(SubscriptionsManagerTest, TheDailyRewardIsTheFirstDailyBonus) {
  subscriptions_ = DependencyInjector::Resolve<SubscriptionsManager>();
  EXPECT_EQ(subscriptions_->PremiumAmountReward(), 0);
  // With nullopt the type is never set, which gives a bonus that has a prize but no kind.
  auto bonus = [](std::optional<wire::BonusType> type, int32_t premium) {
    auto prize = New<wire::Prize>();
    prize->SetPremiumFunds(premium);
    auto bonusPrize = New<wire::BonusPrize>();
    bonusPrize->SetPrize(prize);
    auto b = New<wire::Bonus>();
    if (type) b->SetType(*type);
    b->SetBonusPrize(bonusPrize);
    return b;
  };
  auto bonuses = New<wire::BonusesConfig>();
  bonuses->SetBonuses(New<List<Ptr<wire::Bonus>>>());
  // Of 10, 50 and 70, the untyped 10 is skipped although it comes first, and the search stops at
  // 50, so amounts are neither summed nor compared.
  bonuses->Bonuses()->Add(bonus(std::nullopt, 10));
  bonuses->Bonuses()->Add(bonus(wire::BonusType::DAILY, 50));
  bonuses->Bonuses()->Add(bonus(wire::BonusType::DAILY, 70));
  auto record = New<wire::Config>();
  record->SetBonusConfig(bonuses);
  settings_->Config()->Update(record);
  EXPECT_EQ(subscriptions_->PremiumAmountReward(), 50);
}

}  // namespace
