/*
 * Checks what the offline shop puts into the player's storage and into the market's lists. The
 * fixture fixes the clock and then builds the world through its base class, which supplies the
 * settings and the car the tests work with. Most tests call a builder and inspect the objects it
 * returns, but the starting storage and the full blueprint set are read back from the profile.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_world_fixture.h"
#include "offline/shop/offline_shop_builders.h"
#include "platform/data_folders.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

namespace {

class OfflineInventoryTest : public offline_testing::OfflineWorldTest {
 protected:
  void SetUp() override {
    runtime_.SetVirtualClock(true, 1'800'000'000'000);
    // The base class builds the world here, so the clock has to be set first for the creation to
    // run on virtual time.
    OfflineWorldTest::SetUp();
  }
  wire::CustomizationVariant Variant() const override { return {}; }
  Runtime runtime_;
};

TEST_F(OfflineInventoryTest, TheStartingStorageHoldsTwentyFourItemsWithConsecutiveIds) {
  ASSERT_TRUE(car_);
  const auto& items = settings_->Profile()->Thrift()->InventoryItems();
  ASSERT_TRUE(items);
  ASSERT_EQ(items->Count(), 24);
  int consumables = 0, blueprints = 0, suspension = 0;
  for (int i = 0; i < items->Count(); ++i) {
    const auto& item = (*items)[static_cast<size_t>(i)];
    // Ids fall by one per item, so the sixth item's id is the first one's minus 5.
    EXPECT_EQ(item->Id(), (*items)[0]->Id() - i);
    // Each test yields 0 or 1, so the sums count the items of each kind; 9, 3 and 12 make up the
    // full 24.
    consumables += item->HasConsumable();
    blueprints += item->UpgradeBlueprint() != nullptr;
    suspension += item->SuspensionTuningUpgrade() != nullptr;
  }
  EXPECT_EQ(consumables, 9);
  EXPECT_EQ(blueprints, 3);
  EXPECT_EQ(suspension, 12);
}

TEST_F(OfflineInventoryTest, PatternsImproversAndTheFullBlueprintSet) {
  auto seventh = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(*car_, 7);
  EXPECT_EQ(seventh->Category(), wire::UpgradeCategory::ENGINE);
  EXPECT_EQ(seventh->Unit(), wire::UpgradeUnit::UNIT_3);
  EXPECT_EQ(seventh->PlusPoints(), 2);
  // The overload that takes a blueprint wraps a new one in an inventory item and halves the
  // schema: 8192 goes in and 4096 comes out.
  seventh->SetSchema(8192);
  EXPECT_EQ(DependencyInjector::Resolve<OfflineShopBuilders>()
                ->CreateBlueprint(*seventh)
                ->UpgradeBlueprint()
                ->Schema(),
            4096);
  // Both improvers follow the blueprint they are made for: its two plus points lead to the types
  // ending in 2.
  EXPECT_EQ(DependencyInjector::Resolve<OfflineShopBuilders>()
                ->CreateImproverRedrawForBlueprint(*seventh)
                ->UpgradeBlueprintImprover()
                ->Type(),
            wire::UpgradeBlueprintImproverType::MODIFY_2);
  EXPECT_EQ(DependencyInjector::Resolve<OfflineShopBuilders>()
                ->CreateImproverUpgradeForBlueprint(*seventh)
                ->UpgradeBlueprintImprover()
                ->Type(),
            wire::UpgradeBlueprintImproverType::UPGRADE_2);

  int cars = settings_->Profile()->PlayerCars->Count();
  DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprintsAndImporvers();
  // Each car accounts for 264 items, so two cars would give 528. The 24 starting items are not in
  // the sum, because the new set replaces the storage instead of adding to it.
  EXPECT_EQ(settings_->Profile()->Thrift()->InventoryItems()->Count(), cars * (99 + 99 + 66));
}

TEST_F(OfflineInventoryTest, MarketListingsAndFixedSaleItems) {
  auto listings = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateMarketItems(*car_);
  ASSERT_EQ(listings->Count(), 8);
  EXPECT_FALSE(listings->Items().back()->Price()->HasAmount());
  EXPECT_EQ(listings->Items().back()->Username(), "amber falcon");
  // Without a car the builder still makes blueprints for the fixture's car, as the car id below
  // shows.
  auto sell = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateSellMarketItems(nullptr);
  ASSERT_EQ(sell->Count(), 3);
  EXPECT_EQ((*sell)[0]->Id(), 1);
  EXPECT_EQ((*sell)[2]->Id(), 3);
  EXPECT_FALSE((*sell)[2]->HasAmount());
  EXPECT_EQ((*sell)[0]->UpgradeBlueprint()->CarId(), car_->CarId());
  auto own = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateSaleItems(*car_);
  ASSERT_EQ(own->Count(), 3);
  EXPECT_TRUE((*own)[0]->InventoryItem()->UpgradeBlueprintImprover());
  EXPECT_EQ((*own)[2]->Username(), "amberfalcon");
}

}  // namespace
