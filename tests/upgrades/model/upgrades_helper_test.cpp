/*
 * Tests which slots are offered a standard part, which stored blueprints count as gains for the
 * current car, and how an event's power range judges a car with parts fitted. The fixture's Store
 * puts blueprints in the inventory, while Own writes bought and fitted parts straight onto the
 * car's record, so no purchase is made. Both change state that the helper then reads:
 * GetDefaultUpgrades is given only a category, so the car and inventory must be in place before
 * the call.
 */
#include "upgrades/model/upgrades_helper.h"

#include <gtest/gtest.h>

#include "../garage_fixture.h"
#include "events/restrictions/event_restriction_checks.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "wire/EventRestrictions.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Range.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeBlueprint.h"

namespace {

using testing_garage::GarageTest;
using wire::UpgradeCategory;
using wire::UpgradeUnit;

class UpgradesHelperTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    profile_->Thrift()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
    // Ten bytes of 0xFF set all 80 unlock flags, so no lock hides a blueprint until a test clears
    // a bit itself.
    std::vector<uint8_t> bytes(10, 0xFF);
    profile_->Thrift()->SetUnlockedContent(wire::Bytes(bytes));
  }
  void Store(int32_t id, int32_t carId, UpgradeCategory category, UpgradeUnit unit,
             int16_t schema) {
    auto bp = New<wire::UpgradeBlueprint>();
    bp->SetCarId(carId);
    bp->SetCategory(category);
    bp->SetUnit(unit);
    bp->SetSchema(schema);
    auto item = New<wire::InventoryItem>();
    item->SetId(id);
    item->SetUpgradeBlueprint(bp);
    profile_->Thrift()->InventoryItems()->Add(item);
  }
  // Bought parts are kept by category, unit and then id, while the fitted map holds just one id
  // per unit. The outer maps are made only when absent, so entries from earlier calls survive, but
  // a second call for the same unit replaces its bought parts.
  void Own(UpgradeCategory category, UpgradeUnit unit, int32_t id, bool install) {
    auto& r = *car_->Thrift();
    if (!r.PurchasedUpgrades())
      r.SetPurchasedUpgrades(New<Map<UpgradeCategory, Ptr<UpgradesHelper::BoughtMap>>>());
    if (!r.ActiveUpgrades())
      r.SetActiveUpgrades(New<Map<UpgradeCategory, Ptr<UpgradesHelper::ActiveMap>>>());
    if (!r.PurchasedUpgrades()->Contains(category))
      r.PurchasedUpgrades()->Set(category, New<UpgradesHelper::BoughtMap>());
    if (!r.ActiveUpgrades()->Contains(category))
      r.ActiveUpgrades()->Set(category, New<UpgradesHelper::ActiveMap>());
    auto upgrade = New<wire::PlayerCarUpgrade>();
    upgrade->SetSchema(0x1000);
    auto byId = New<Map<int32_t, Ptr<wire::PlayerCarUpgrade>>>();
    byId->Set(id, upgrade);
    r.PurchasedUpgrades()->Get(category)->Set(unit, byId);
    if (install) r.ActiveUpgrades()->Get(category)->Set(unit, id);
  }
};

TEST_F(UpgradesHelperTest, DefaultEntriesOnlyForEmptySlots) {
  Own(UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1, 1, true);   // installed
  Own(UpgradeCategory::ENGINE, UpgradeUnit::UNIT_2, 2, false);  // bought, not installed
  Store(50, stock_->Id(), UpgradeCategory::ENGINE, UpgradeUnit::UNIT_3, 0x0048);
  Store(51, 99, UpgradeCategory::ENGINE, UpgradeUnit::UNIT_4, 0x0048);  // another car's
  auto defaults = UpgradesHelper::GetDefaultUpgrades(UpgradeCategory::ENGINE);
  // Unit 1 is fitted, unit 2 bought and unit 3 has a blueprint for this car. Unit 4's blueprint is
  // for car 99 and does not fill the slot, so units 4 and 5 remain, in unit order.
  ASSERT_EQ(defaults->Count(), 2);
  EXPECT_EQ((*defaults)[0]->Unit, UpgradeUnit::UNIT_4);
  EXPECT_EQ((*defaults)[1]->Unit, UpgradeUnit::UNIT_5);
  EXPECT_EQ((*defaults)[0]->DefaultUpgradeSchema, 0x1000);
  // A default entry stands for a part not yet owned, so it carries -1 in place of an owned id.
  EXPECT_EQ((*defaults)[0]->PlayerCarUpgradeId, -1);
  EXPECT_GT((*defaults)[0]->CarRankAffect, 0);
  EXPECT_EQ(UpgradesHelper::CreateDefault(*settings_, UpgradeCategory::NITRO, UpgradeUnit::UNIT_5),
            nullptr);  // the car has no such slot
}

TEST_F(UpgradesHelperTest, PositiveBlueprints) {
  Store(60, stock_->Id(), UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1, 0x0048);
  Store(61, stock_->Id(), UpgradeCategory::TIRES, UpgradeUnit::UNIT_1, 0x0048);
  Store(62, 99, UpgradeCategory::ENGINE, UpgradeUnit::UNIT_2, 0x0048);            // another car
  Store(63, stock_->Id(), UpgradeCategory::NITRO, UpgradeUnit::UNIT_5, 0x0048);   // no slot
  Store(64, stock_->Id(), UpgradeCategory::ENGINE, UpgradeUnit::UNIT_3, 0x0400);  // changes nothing
  // Only 60 and 61 pass every condition: right car, existing slot and a real change.
  EXPECT_EQ(UpgradesHelper::CountPositiveBlueprintsForCurrentCar(profile_.get()), 2);
  EXPECT_EQ(
      UpgradesHelper::CountPositiveBlueprintsForCategory(profile_.get(), UpgradeCategory::TIRES),
      1);
  EXPECT_EQ(UpgradesHelper::CountPositiveBlueprintsForUnit(profile_.get(), UpgradeCategory::ENGINE,
                                                           UpgradeUnit::UNIT_2),
            0);
  // A locked category does not count.
  std::vector<uint8_t> bytes(10, 0xFF);
  const int engine = static_cast<int>(wire::UnlockableContent::UPGRADE_ENGINE);
  // Flags run from the lowest bit of each byte: a value of 13 would be byte 1, bit 5, and the mask
  // 0xDF would clear that flag alone.
  bytes[engine / 8] &= uint8_t(~(1u << (engine % 8)));
  profile_->Thrift()->SetUnlockedContent(wire::Bytes(bytes));
  // Blueprint 60 drops out with the engine category, which leaves 61 for the tires.
  EXPECT_EQ(UpgradesHelper::CountPositiveBlueprintsForCurrentCar(profile_.get()), 1);
  EXPECT_TRUE(UpgradesHelper::HasNitroUpgrade(stock_->Id()));
  // A missing inventory list, like a missing profile below, gives a count of zero.
  profile_->Thrift()->SetInventoryItems(nullptr);
  EXPECT_EQ(UpgradesHelper::CountPositiveBlueprintsForCurrentCar(profile_.get()), 0);
  EXPECT_EQ(UpgradesHelper::CountPositiveBlueprintsForCurrentCar(nullptr), 0);
}

}  // namespace

namespace {

TEST_F(UpgradesHelperTest, EventRangesReadTheUpgradedCar) {
  const float stockKw = PlayerCarUpgrades::Power(*car_);
  wire::EventRestrictions r;
  auto range = New<wire::Range>();
  range->SetMin(0);
  range->SetMax(stockKw + 1);
  r.SetCarPower(range);
  EXPECT_TRUE(EventRestrictionChecks::CheckCarForPower(r, *car_));
  // Both parts can use id 1 because ids are looked up under their own category and unit.
  Own(UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1, 1, true);
  Own(UpgradeCategory::INTAKE, UpgradeUnit::UNIT_1, 1, true);
  EXPECT_GT(PlayerCarUpgrades::Power(*car_), stockKw + 1);
  EXPECT_FALSE(EventRestrictionChecks::CheckCarForPower(r, *car_));  // too strong now
  // The restrictions hold this same range object, so changing it here takes effect without setting
  // it again.
  range->SetMetricUnits(true);                                       // horsepower
  // Power gives kilowatts, so the limit is converted: 100 kW would become 135.96 horsepower, plus
  // 1 of headroom.
  range->SetMax(PlayerCarUpgrades::Power(*car_) * 1.3596 + 1);
  EXPECT_TRUE(EventRestrictionChecks::CheckCarForPower(r, *car_));
}

}  // namespace
