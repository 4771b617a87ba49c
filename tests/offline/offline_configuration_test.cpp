#include <gtest/gtest.h>

#include "offline/offline_settings.h"
#include "offline/offline_world_fixture.h"
#include "player/config.h"
#include "services/video_offers_manager.h"
#include "wire/CarClassTierConfig.h"
#include "wire/Config.h"
#include "wire/NotificationConfig.h"
#include "wire/RumbleConfig.h"
#include "wire/Surface.h"
#include "wire/SurfaceConfig.h"
#include "wire/SurfaceDetails.h"
#include "wire/TeamBonus.h"
#include "wire/TeamBonusType.h"
#include "wire/TeamConfig.h"
#include "wire/TeamLeague.h"
#include "wire/TeamLeagueLevel.h"
#include "wire/TeamLeagueLevelConfig.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"
#include "wire/network_common_constants.h"
#include "wire/schema.h"

namespace {

using offline_testing::OfflineWorldTest;

class OfflineConfigurationTest : public OfflineWorldTest {
 protected:
  const Ptr<wire::Config>& ConfigRecord() { return settings_->Config()->GetThriftData(); }
};

TEST_F(OfflineConfigurationTest, EveryVideoOfferTypeIsOnAndPaysTheOfflineFreeGold) {
  auto types = settings_->Config()->VideoOfferConfig()->TypeConfigs();
  ASSERT_TRUE(types);
  const wire::EnumInfo& info = wire::Describe(wire::VideoOfferType{});
  EXPECT_EQ(types->Count(), static_cast<int32_t>(info.count));
  for (uint32_t i = 0; i < info.count; ++i) {
    auto type = static_cast<wire::VideoOfferType>(info.entries[i].value);
    auto entry = types->Get(type, nullptr);
    ASSERT_TRUE(entry) << info.entries[i].name;
    EXPECT_TRUE(entry->Active());
    EXPECT_EQ(entry->CooldownInSeconds(), 10);
    ASSERT_TRUE(entry->ExcludedEventTypes());
    EXPECT_EQ(entry->ExcludedEventTypes()->Count(), 0);
    EXPECT_EQ(wire::network_commonConstants::VIDEO_OFFER_PRICELIST()->Get(type, 0),
              OfflineSettings::kFreeGoldPriceListId);
  }

  // The free-gold video grants the premium of that price at once, and then cools down.
  auto offers = DependencyInjector::Resolve<VideoOffersManager>();
  ASSERT_TRUE(offers->IsActive(wire::VideoOfferType::FREE_GOLD));
  int32_t before = Record()->PremiumFunds();
  offers->Activate(wire::VideoOfferType::FREE_GOLD, {});
  EXPECT_EQ(Record()->PremiumFunds(), before + 1);
  EXPECT_FALSE(offers->IsActive(wire::VideoOfferType::FREE_GOLD));
  EXPECT_GT(offers->GetCooldown(wire::VideoOfferType::FREE_GOLD), 0);
}

TEST_F(OfflineConfigurationTest, ConfigurationCarriesTheOfflineTeamsRumbleAndSurfaces) {
  const auto& record = ConfigRecord();
  auto team = record->Team();
  ASSERT_TRUE(team);
  auto level = team->Entries()->Get(wire::TeamLeague::BRONZE)->Get(wire::TeamLeagueLevel::ONE);
  EXPECT_EQ(level->Rating(), 1);
  EXPECT_EQ(level->TeamSizeLimit(), 30);
  EXPECT_EQ(level->PassiveBonusInPercent(), 10);
  ASSERT_EQ(team->Bonuses()->Count(), 1);
  auto bonus = (*team->Bonuses())[0];
  EXPECT_EQ(bonus->Id(), 123);
  EXPECT_EQ(bonus->Type(), wire::TeamBonusType::BLUEPRINT_DROP);
  EXPECT_EQ(bonus->EffectiveTimeInSeconds(), 1800);
  EXPECT_EQ(bonus->ExpirationTime(), 25000);
  EXPECT_EQ(bonus->Percent(), 20);
  EXPECT_TRUE(bonus->Active());
  EXPECT_EQ(team->ChatRefreshIntervalInSeconds(), 2);
  EXPECT_EQ(team->ChatRefreshIntervalInSecondsWhileOnMap(), 2);
  EXPECT_EQ(team->TeamJoinCooldownInSeconds(), 2);

  ASSERT_TRUE(record->Notification());
  EXPECT_EQ(record->Notification()->ServerNotifications()->Count(), 0);
  EXPECT_EQ(record->Notification()->NotificationDelaysInSeconds()->Count(), 0);
  EXPECT_EQ(record->RumbleConfig()->StatusRefreshIntervalInMillis(), 3000);

  auto wet = record->SurfaceConfig()->Surfaces()->Get(wire::Surface::WET_ASPHALT, nullptr);
  ASSERT_TRUE(wet);
  EXPECT_EQ(wet->Surface(), wire::Surface::WET_ASPHALT);
  EXPECT_EQ(wet->FrictionMultiplier(), 800);
  EXPECT_EQ(wet->WheelRollFriction(), 70);
  EXPECT_FALSE(record->SurfaceConfig()->Surfaces()->Get(wire::Surface::ASPHALT, nullptr));
}

TEST_F(OfflineConfigurationTest, StockCarsArePlayerSelectableWithAPremiumDivisorOfOne) {
  // Entry built the whitelist's first car: selectable, and its class and tier priced 1:1.
  const auto& record = ConfigRecord();
  ASSERT_TRUE(record->NewPlayerSelectableCars());
  ASSERT_EQ(record->NewPlayerSelectableCars()->Count(), 1);
  EXPECT_EQ((*record->NewPlayerSelectableCars())[0], 0);
  auto first = settings_->Cars()->Item(0);
  ASSERT_TRUE(first);
  auto& config = *settings_->Config();
  EXPECT_EQ(config.GetCarClassTierConfig(first->Class(), first->Tier())->PriceToPremiumDivisor(),
            1);

  // A filled catalogue is left alone.
  auto manager = DependencyInjector::Resolve<OfflineModeManager>();
  settings_->Cars()->Version = 7;
  manager->InitStockCars();
  EXPECT_EQ(settings_->Cars()->Count(), 1);
  EXPECT_EQ(settings_->Cars()->Version, 7);

  // An empty one is filled from the whitelist, and every car becomes the selectable list.
  settings_->Cars()->Clear();
  manager->InitStockCars();
  EXPECT_EQ(settings_->Cars()->Version, 0);
  auto all = settings_->Cars()->All();
  ASSERT_EQ(all.size(), manager->CarsWhitelist().size());
  auto selectable = record->NewPlayerSelectableCars();
  ASSERT_EQ(selectable->Count(), static_cast<int32_t>(all.size()));
  for (const auto& car : all) {
    EXPECT_TRUE(selectable->Contains(car->Id())) << car->AssetName();
    EXPECT_EQ(config.GetCarClassTierConfig(car->Class(), car->Tier())->PriceToPremiumDivisor(), 1)
        << car->AssetName();
  }
}

}  // namespace
