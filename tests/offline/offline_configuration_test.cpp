/*
 * Reads back what the offline world offers the game in place of server data: the video offers, the
 * team, rumble and surface settings, the stock cars and a car built with options. The fixture sets
 * the world up first, and the tests then look at it through the settings, the raw configuration
 * record and the profile record. Two tests also act on it: one activates the free-gold video and
 * watches the wallet, the other empties the car catalogue and has the garage builders fill it
 * again.
 */
#include <gtest/gtest.h>

#include "core/extensions/base_types_extensions.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_settings.h"
#include "offline/offline_world_fixture.h"
#include "player/config.h"
#include "services/video_offers_manager.h"
#include "wire/Car.h"
#include "wire/CarClassTierConfig.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarOffer.h"
#include "wire/CarOfferEntry.h"
#include "wire/CarPart.h"
#include "wire/CarPartInfo.h"
#include "wire/CarShopStats.h"
#include "wire/Config.h"
#include "wire/Customization.h"
#include "wire/NotificationConfig.h"
#include "wire/OfferType.h"
#include "wire/PaintFinishType.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/RumbleConfig.h"
#include "wire/SpecialOffer.h"
#include "wire/Surface.h"
#include "wire/SurfaceConfig.h"
#include "wire/SurfaceDetails.h"
#include "wire/TeamBonus.h"
#include "wire/TeamBonusType.h"
#include "wire/TeamConfig.h"
#include "wire/TeamLeague.h"
#include "wire/TeamLeagueLevel.h"
#include "wire/TeamLeagueLevelConfig.h"
#include "wire/UnixTimeInterval.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"
#include "wire/network_common_constants.h"
#include "wire/schema.h"

namespace {

using offline_testing::OfflineWorldTest;

class OfflineConfigurationTest : public OfflineWorldTest {
 protected:
  // Gives the tests the raw record beneath the wrapper. Team, rumble, surface and selectable-car
  // data are read here, while video offers and class tiers are read through the wrapper itself.
  const Ptr<wire::Config>& ConfigRecord() { return settings_->Config()->GetThriftData(); }
};

TEST_F(OfflineConfigurationTest, EveryVideoOfferTypeIsOnAndPaysTheOfflineFreeGold) {
  auto types = settings_->Config()->VideoOfferConfig()->TypeConfigs();
  ASSERT_TRUE(types);
  // The enum's own description drives the loop, so a type added to the enum but not to the offline
  // configuration fails the count and then the lookup.
  const wire::EnumInfo& info = wire::Describe(wire::VideoOfferType{});
  EXPECT_EQ(types->Count(), static_cast<int32_t>(info.count));
  for (uint32_t i = 0; i < info.count; ++i) {
    auto type = static_cast<wire::VideoOfferType>(info.entries[i].value);
    // The nullptr default turns a missing type into a null entry, which the assert reports by name
    // before anything dereferences it.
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
  // Asserted first, because the inactive state expected after the video proves something only if
  // the offer was active before.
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
  // The list has to be empty rather than null, since Count() is called through the pointer.
  EXPECT_EQ(record->Notification()->ServerNotifications()->Count(), 0);
  EXPECT_EQ(record->Notification()->NotificationDelaysInSeconds()->Count(), 0);
  EXPECT_EQ(record->RumbleConfig()->StatusRefreshIntervalInMillis(), 3000);

  auto wet = record->SurfaceConfig()->Surfaces()->Get(wire::Surface::WET_ASPHALT, nullptr);
  ASSERT_TRUE(wet);
  EXPECT_EQ(wet->Surface(), wire::Surface::WET_ASPHALT);
  EXPECT_EQ(wet->FrictionMultiplier(), 800);
  EXPECT_EQ(wet->WheelRollFriction(), 70);
  // Plain asphalt has no entry, so the lookup yields its nullptr default. A reader of this map has
  // to expect surfaces that are not listed.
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
  // The same config object is used before and after the refill, so the tiers of the newly built
  // cars must turn up in it without it being replaced.
  auto& config = *settings_->Config();
  EXPECT_EQ(config.GetCarClassTierConfig(first->Class(), first->Tier())->PriceToPremiumDivisor(),
            1);

  // A filled catalogue is left alone.
  auto manager = DependencyInjector::Resolve<OfflineModeManager>();
  // The 7 is a marker. A fill ends with Version 0, as seen further down, so a 7 that survives
  // shows that InitStockCars left the catalogue untouched.
  settings_->Cars()->Version = 7;
  DependencyInjector::Resolve<OfflineGarageBuilders>()->InitStockCars();
  EXPECT_EQ(settings_->Cars()->Count(), 1);
  EXPECT_EQ(settings_->Cars()->Version, 7);

  // An empty one is filled from the whitelist, and every car becomes the selectable list.
  settings_->Cars()->Clear();
  DependencyInjector::Resolve<OfflineGarageBuilders>()->InitStockCars();
  EXPECT_EQ(settings_->Cars()->Version, 0);
  auto all = settings_->Cars()->All();
  // One car is expected for each whitelist entry. The loop below visits just the cars that exist,
  // so one that was not built would show up here alone.
  ASSERT_EQ(all.size(), manager->CarsWhitelist().size());
  auto selectable = record->NewPlayerSelectableCars();
  ASSERT_EQ(selectable->Count(), static_cast<int32_t>(all.size()));
  for (const auto& car : all) {
    EXPECT_TRUE(selectable->Contains(car->Id())) << car->AssetName();
    EXPECT_EQ(config.GetCarClassTierConfig(car->Class(), car->Tier())->PriceToPremiumDivisor(), 1)
        << car->AssetName();
  }
}

TEST_F(OfflineConfigurationTest, ScenarioCarsCarryTheirCustomBuildAndSaleOffer) {
  // Two switches matter here: hasCustomBuilds puts one build on the car's record, and onSale adds
  // a car offer to the profile's special offers.
  OfflineStockCarOptions options;
  options.assetName = "bmw_m4";
  options.modelName = "Test M4";
  options.hasCustomBuilds = true;
  options.onSale = true;
  auto car = DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateStockCar(options);
  const auto& builds = car->Thrift()->CustomBuilds();
  ASSERT_TRUE(builds);
  ASSERT_EQ(builds->Count(), 1);
  auto build = (*builds)[0];
  EXPECT_EQ(build->Id(), "J0kpGFvBPudpMC2CooPn");
  // The name is derived from the model name: "Test M4" gives "Test M4 CustomBuild".
  EXPECT_EQ(build->Name(), "Test M4 CustomBuild");
  EXPECT_EQ(build->PotentialRank(), 500);
  EXPECT_EQ(build->ActiveInterval()->Starts(), 1492529400);
  EXPECT_FALSE(build->ActiveInterval()->HasEnds());
  ASSERT_EQ(build->Upgrades()->Count(), 1);
  EXPECT_EQ((*build->Upgrades())[0]->CarId(), car->Id());
  EXPECT_EQ(build->ShopStats()->Power(), 781628);
  auto parts = build->Customization()->Parts();
  ASSERT_EQ(parts->Count(), 9);
  // Part colours travel as one integer, so the expected value is packed by the shared helper
  // instead of being written out as a number.
  EXPECT_EQ(parts->Get(wire::CarPart::DOORS)->Color(),
            BaseTypesExtensions::ColorToInt({1, 0, 0, 1}));
  EXPECT_EQ(parts->Get(wire::CarPart::MIRRORS)->FinishType(), wire::PaintFinishType::NORMAL);

  const auto& offers = Record()->SpecialOffers();
  ASSERT_TRUE(offers);
  // The new offer is looked for at the end of the list, so offers that were already there do not
  // disturb the test.
  auto offer = (*offers)[offers->Count() - 1];
  EXPECT_EQ(offer->Type(), wire::OfferType::CAR);
  // The difference is compared because it holds at whatever time the car was built.
  EXPECT_EQ(offer->ExpirationTime() - offer->ActivationTime(), 100010);
  auto entry = (*offer->CarOffer()->Entries())[0];
  EXPECT_EQ(entry->CarId(), car->Id());
  EXPECT_EQ(entry->DiscountInPercent(), 25);
  EXPECT_EQ(entry->DiscountPrice()->Amount(), 1);
}

}  // namespace
