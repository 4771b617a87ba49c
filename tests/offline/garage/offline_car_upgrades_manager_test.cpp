/*
 * Installs, removes and tunes upgrades through the offline manager, then checks where the results
 * must land: the car's active and purchased upgrades, the details the race reads, the rank, and
 * the profile's wallet or inventory. One fixture builds the manager itself and sends its installs
 * through Run, with Buy on top to plant an upgrade under a chosen id. The other takes the manager
 * from the injector inside a whole offline world. Both need the callbacks to have run when the
 * call returns, because the locals they write are asserted straight away.
 */
#include "offline/garage/offline_car_upgrades_manager.h"

#include <gtest/gtest.h>

#include "core/application_event_dispatcher.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_world_fixture.h"
#include "platform/data_folders.h"
#include "player/settings_loader.h"
#include "upgrades/garage_fixture.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "wire/CarDetails.h"
#include "wire/CustomizationVariant.h"
#include "wire/GearboxTuning.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/Upgrades.h"

namespace {

using testing_garage::GarageTest;
using wire::UpgradeCategory;
using wire::UpgradeUnit;

class OfflineCarUpgradesTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    manager_ = New<OfflineCarUpgradesManager>();
  }
  // Returns true when the success callback ran. The amount defaults to 0, so setup installs leave
  // the wallet alone.
  bool Run(UpgradeCategory category, std::optional<UpgradeUnit> unit,
           const Ptr<UpgradeItemDataModel>& model, int32_t amount = 0) {
    auto price = New<wire::Price>();
    price->SetAmount(amount);
    // Both flags start false so that the comparison below catches a call that answered neither way
    // as well as one that answered both ways.
    bool ok = false, failed = false;
    manager_->Upgrade(car_, category, unit, price, model, {{Keep{manager_}, [&] { ok = true; }}},
                      {{Keep{manager_}, [&] { failed = true; }}});
    EXPECT_NE(ok, failed);  // answered before returning, once
    return ok;
  }
  void Buy(UpgradeCategory category, UpgradeUnit unit, int32_t id, int16_t schema) {
    auto model = New<UpgradeItemDataModel>();
    model->DefaultUpgradeSchema = schema;
    ASSERT_TRUE(Run(category, unit, model));
    // Re-key the new upgrade under the wanted id.
    auto bought = PlayerCarUpgrades::GetPurchasedUpgrades(*car_, category, unit);
    int32_t lastId = 0;
    Ptr<wire::PlayerCarUpgrade> upgrade;
    // Ends on the last pair, which is taken for the upgrade just bought; this counts on the map
    // yielding the newest entry last.
    for (const auto& [k, v] : *bought) {
      lastId = k;
      upgrade = v;
    }
    // Erase comes before Set because the wanted id may equal the generated one: in the other order
    // the upgrade would be dropped again.
    bought->Erase(lastId);
    bought->Set(id, upgrade);
    // The slot still names the erased id, so it has to be pointed at the new one for the upgrade
    // to count as active.
    car_->Thrift()->ActiveUpgrades()->Get(category)->Set(unit, id);
  }
  Ptr<OfflineCarUpgradesManager> manager_;
};

TEST_F(OfflineCarUpgradesTest, StandardUpgradeTakesTheNextIdAndCharges) {
  // Ids 1 and 4 leave a gap on purpose: the next id must be 5, one above the highest, where
  // counting entries would give 3 and filling the gap would give 2.
  Buy(UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1, 1, 0x1000);
  Buy(UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1, 4, 0x1000);
  auto model = New<UpgradeItemDataModel>();
  model->DefaultUpgradeSchema = 0x2000;
  ASSERT_TRUE(Run(UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1, model, 250));
  EXPECT_EQ(
      PlayerCarUpgrades::GetActiveUpgradeId(*car_, UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1),
      5);
  EXPECT_EQ(PlayerCarUpgrades::GetActiveUpgradeSchema(*car_, UpgradeCategory::ENGINE,
                                                      UpgradeUnit::UNIT_1),
            0x2000);
  // Both Buy calls ran at price 0, so the 250 of the last install is all that leaves the starting
  // 10000.
  EXPECT_EQ(profile_->Funds(), 10000 - 250);
  EXPECT_GT(car_->Thrift()->PotentialRank(), 0);
  // The rank is stored on the car, so it must match a fresh calculation from the stock car and the
  // active upgrades.
  EXPECT_EQ(car_->Thrift()->PotentialRank(),
            Upgrade::GetPotentialRank(*stock_, *PlayerCarUpgrades::GetActiveUpgradesResult(*car_)));
  // The race takes the upgraded physics from the car's own details.
  EXPECT_GT(car_->Thrift()->Details()->TorqueCurveSamples()->Items().back()->Torque(),
            stock_->Thrift()->Details()->TorqueCurveSamples()->Items().back()->Torque());
}

TEST_F(OfflineCarUpgradesTest, RemovingKeepsWhatWasBought) {
  Buy(UpgradeCategory::TIRES, UpgradeUnit::UNIT_2, 3, 0x1000);
  Buy(UpgradeCategory::TIRES, UpgradeUnit::UNIT_3, 1, 0x1000);
  // Taken with both tyre units fitted, as the mark that removing one of them has to fall below.
  const int rank = car_->Thrift()->PotentialRank();
  auto remove = New<UpgradeItemDataModel>();
  // Id 0 asks for the slot to be emptied rather than for an upgrade to be fitted.
  remove->PlayerCarUpgradeId = 0;
  ASSERT_TRUE(Run(UpgradeCategory::TIRES, UpgradeUnit::UNIT_2, remove));
  EXPECT_FALSE(
      PlayerCarUpgrades::HaveActiveUpgrade(*car_, UpgradeCategory::TIRES, UpgradeUnit::UNIT_2));
  EXPECT_TRUE(
      PlayerCarUpgrades::HaveActiveUpgrade(*car_, UpgradeCategory::TIRES, UpgradeUnit::UNIT_3));
  EXPECT_LT(car_->Thrift()->PotentialRank(), rank);
  // One slot is empty now, yet both purchases are still owned: removal touches the active id and
  // not the purchased map.
  EXPECT_EQ(PlayerCarUpgrades::GetPurchasedUpgradesCount(*car_), 2);
  // Without a unit the removal covers the whole category. UNIT_3 was the one part left, so the
  // installed count drops from 1 to 0 and the rank with it.
  ASSERT_TRUE(Run(UpgradeCategory::TIRES, std::nullopt, New<UpgradeItemDataModel>()));
  EXPECT_EQ(PlayerCarUpgrades::GetTotalInstalledUpgradesCount(*car_), 0);
  EXPECT_EQ(car_->Thrift()->PotentialRank(), 0);
  // An owned upgrade goes back in under its own id.
  auto again = New<UpgradeItemDataModel>();
  again->PlayerCarUpgradeId = 3;
  again->PlayerCarUpgrade =
      PlayerCarUpgrades::GetPurchasedUpgrade(*car_, UpgradeCategory::TIRES, UpgradeUnit::UNIT_2, 3);
  ASSERT_TRUE(Run(UpgradeCategory::TIRES, UpgradeUnit::UNIT_2, again));
  EXPECT_EQ(
      PlayerCarUpgrades::GetActiveUpgradeId(*car_, UpgradeCategory::TIRES, UpgradeUnit::UNIT_2), 3);
  // Still 2, since refitting an owned upgrade must not record another purchase.
  EXPECT_EQ(PlayerCarUpgrades::GetPurchasedUpgradesCount(*car_), 2);
}

TEST_F(OfflineCarUpgradesTest, BlueprintsAreConsumedAndNitroSetsItsValues) {
  auto bp = New<wire::UpgradeBlueprint>();
  bp->SetCarId(stock_->Id());
  bp->SetCategory(UpgradeCategory::NITRO);
  bp->SetUnit(UpgradeUnit::UNIT_2);
  bp->SetSchema(0x0048);
  bp->SetPlusPoints(2);
  auto item = New<wire::InventoryItem>();
  item->SetId(900);
  item->SetUpgradeBlueprint(bp);
  // An item with another id and no blueprint, there to show that just the used one leaves the
  // inventory.
  auto other = New<wire::InventoryItem>();
  other->SetId(901);
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  items->Add(item);
  items->Add(other);
  profile_->Thrift()->SetInventoryItems(items);
  auto model = New<UpgradeItemDataModel>();
  // For a blueprint this field carries the inventory item's id, 900, and not the id of a purchased
  // upgrade.
  model->PlayerCarUpgradeId = 900;
  model->InventoryItem = item;  // the screen's own item is replaced by the new upgrade's
  ASSERT_TRUE(Run(UpgradeCategory::NITRO, UpgradeUnit::UNIT_2, model));
  auto installed =
      PlayerCarUpgrades::GetActiveUpgrade(*car_, UpgradeCategory::NITRO, UpgradeUnit::UNIT_2);
  ASSERT_TRUE(installed);
  EXPECT_EQ(installed->Schema(), 0x0048);
  EXPECT_EQ(installed->PlusPoints(), 2);
  ASSERT_EQ(profile_->Thrift()->InventoryItems()->Count(), 1);
  EXPECT_EQ((*profile_->Thrift()->InventoryItems())[0]->Id(), 901);
  // The kit's torque and burn time in the details the race builds from are the model's.
  auto result = PlayerCarUpgrades::GetActiveUpgradesResult(*car_);
  // Rules out a bonus of 0, with which the equality below could hold without the kit having done
  // anything.
  EXPECT_GE(result->NitroTorqueBonus, 1);
  EXPECT_EQ(car_->Thrift()->Details()->NitroTorqueBonus(), result->NitroTorqueBonus);
  EXPECT_EQ(car_->Thrift()->Details()->NitroDurationInMillis(), result->NitroDurationInMillis);
}

// The install screen names a stored blueprint by its storage item alone; offline storage ids
// count down from 0.
TEST_F(OfflineCarUpgradesTest, AStoredBlueprintNamedByItsItemIsUsedUp) {
  auto bp = New<wire::UpgradeBlueprint>();
  bp->SetCarId(stock_->Id());
  bp->SetCategory(UpgradeCategory::ENGINE);
  bp->SetUnit(UpgradeUnit::UNIT_1);
  bp->SetSchema(0x0048);
  bp->SetPlusPoints(1);
  auto item = New<wire::InventoryItem>();
  // A negative id is a valid storage id here, so code that took ids below 1 for "no item" would
  // miss this blueprint.
  item->SetId(-3);
  item->SetUpgradeBlueprint(bp);
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  items->Add(item);
  profile_->Thrift()->SetInventoryItems(items);
  auto model = New<UpgradeItemDataModel>();
  // PlayerCarUpgradeId stays at its default, which leaves the item itself as the way to find what
  // to use up.
  model->InventoryItem = item;
  model->Blueprint = bp;
  ASSERT_TRUE(Run(UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1, model));
  auto installed =
      PlayerCarUpgrades::GetActiveUpgrade(*car_, UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1);
  ASSERT_TRUE(installed);
  EXPECT_EQ(installed->Schema(), 0x0048);
  EXPECT_EQ(profile_->Thrift()->InventoryItems()->Count(), 0);
}

TEST_F(OfflineCarUpgradesTest, AModelWithoutItemFailsAndChangesNothing) {
  // A clone, because the manager writes to the car's own record: a second pointer to it would
  // compare the record with itself.
  auto before = wire::Clone(car_->Thrift());
  auto model = New<UpgradeItemDataModel>();
  model->PlayerCarUpgradeId = 555;  // no such blueprint
  // The price is 100 and not 0 so that a charge made before the failure would show in the funds.
  EXPECT_FALSE(Run(UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1, model, 100));
  EXPECT_FALSE(
      PlayerCarUpgrades::HaveActiveUpgrade(*car_, UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1));
  EXPECT_EQ(profile_->Funds(), 10000);
  EXPECT_EQ(car_->Thrift()->PotentialRank(), before->PotentialRank());
}

TEST_F(OfflineCarUpgradesTest, GearboxTuningSavesTheRevLimiterFinalDriveAndGearsIntoTheDetails) {
  auto tuning = New<wire::GearboxTuning>();
  tuning->SetOverRevLimiter(7300);
  bool ok = false;
  // The first argument is null, so the gearbox is saved alone, and the failure callback is null
  // too: a failure would leave ok false.
  manager_->SaveTuningPresets(nullptr, tuning, {{Keep{manager_}, [&] { ok = true; }}}, nullptr);
  EXPECT_TRUE(ok);
  EXPECT_EQ(car_->Thrift()->OverRevLimiter(), 7300);
  EXPECT_EQ(car_->Thrift()->Details()->RevLimiter(), 7300);
  // The catalogue car keeps 7000, so the save must write to details of the player car's own and
  // not to shared ones.
  EXPECT_EQ(stock_->Thrift()->Details()->RevLimiter(), 7000);  // the catalogue is untouched
  EXPECT_EQ(PlayerCarUpgrades::OverRevLimiter(*car_), 7300);
  // The final drive and the gears saved are the ones the details race with.
  tuning->SetFinalDrive(4360);
  auto gears = New<List<int32_t>>();
  for (int32_t g : {3300, 2100, 1500, 1100}) gears->Add(g);
  tuning->SetGears(gears);
  // The same tuning object is saved again with more fields set, so it still carries the 7300
  // limiter.
  manager_->SaveTuningPresets(nullptr, tuning, {{Keep{manager_}, [] {}}}, nullptr);
  EXPECT_EQ(car_->Thrift()->Details()->FinalDrive(), 4360);
  EXPECT_EQ(car_->Thrift()->Details()->Gears()->Items(),
            (std::vector<int32_t>{3300, 2100, 1500, 1100}));
  EXPECT_NE(stock_->Thrift()->Details()->FinalDrive(), 4360);
}

// The offline world as the game enters it: its stock car carries the standard upgrade record
// and a potential, so that an upgrade raises the car's rank.
class OfflineGarageEntryTest : public offline_testing::OfflineWorldTest {};

TEST_F(OfflineGarageEntryTest, StandardUpgradesRaiseTheRank) {
  auto manager = DependencyInjector::Resolve<CarUpgradesManager>();
  // Resolved by its base type, then checked for the concrete one: the rest of the test means
  // little if another manager is bound.
  ASSERT_TRUE(dynamic_cast<OfflineCarUpgradesManager*>(manager.get()));
  auto car = DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  auto stock = car->StockCar();
  const auto& upgrades = *stock->Thrift()->Upgrades();
  ASSERT_TRUE(upgrades.Potential());
  EXPECT_FALSE(upgrades.Nitro()->HasUnit_5());
  EXPECT_EQ(upgrades.Nitro()->Unit_1()->DefaultSchema(), Upgrades::Schema_B);
  // Read as a plain number before the installs, to compare the upgraded car with at the end.
  const float stockPower = Upgrades::UpgradeResult::For(*stock)->Power;
  int ok = 0;
  for (auto category : {UpgradeCategory::ENGINE, UpgradeCategory::INTAKE}) {
    auto model = New<UpgradeItemDataModel>();
    model->DefaultUpgradeSchema =
        *PlayerCarUpgrades::GetDefaultUpgradeSchema(*stock, category, UpgradeUnit::UNIT_1);
    // No failure callback is given, so a refused install shows up as a count below 2.
    manager->Upgrade(car, category, UpgradeUnit::UNIT_1, New<wire::Price>(), model,
                     {{Keep{manager}, [&] { ++ok; }}}, nullptr);
  }
  EXPECT_EQ(ok, 2);
  EXPECT_GT(car->Thrift()->PotentialRank(), 0);
  EXPECT_LE(car->Thrift()->PotentialRank(), 1000);
  EXPECT_GT(PlayerCarUpgrades::Power(*car), stockPower);
}

// A suspension kit installs for the price its tile shows: the wallet pays it, as it does for the
// other upgrades.
TEST_F(OfflineGarageEntryTest, ASuspensionInstallChargesItsPrice) {
  auto manager = DependencyInjector::Resolve<CarUpgradesManager>();
  auto settings = DependencyInjector::Resolve<Settings>();
  auto& record = *settings->Profile()->Thrift();
  // Both currencies get known balances, because the price below takes 1200 of one and 3 of the
  // other and each must be charged from its own.
  record.SetFunds(5000);
  record.SetPremiumFunds(40);
  auto car = settings->Profile()->PlayerCars->CurrentCar();
  auto upgrade = New<wire::SuspensionTuningUpgrade>();
  upgrade->SetType(wire::SuspensionTuningType::FRONT_COILOVERS);
  upgrade->SetLevel(wire::SuspensionTuningLevel::MEDIUM);
  upgrade->SetCarId(car->CarId());
  auto item = New<wire::InventoryItem>();
  item->SetSuspensionTuningUpgrade(upgrade);
  auto price = New<wire::Price>();
  price->SetAmount(1200);
  price->SetPremiumAmount(3);
  int updates = 0;
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  // Serves as the key under which the handler is subscribed.
  auto owner = New<Object>();
  dispatcher->OnProfileUpdate += {owner.get(), [&](const Ptr<Profile>&) { ++updates; }};
  bool ok = false;
  // No car is passed: the kit has to end up on the profile's current car, the one held in car.
  manager->UpgradeSuspension(item, price, {{Keep{manager}, [&] { ok = true; }}}, {});
  ASSERT_TRUE(ok);
  EXPECT_EQ(car->Thrift()->SuspensionActiveUpgrades()->Count(), 1);
  EXPECT_EQ(settings->Profile()->Funds(), 5000 - 1200);
  EXPECT_EQ(settings->Profile()->PremiumFunds(), 40 - 3);
  // At least one, as the number of updates an install sends is not part of the rule.
  EXPECT_GE(updates, 1) << "the top bar's wallet hears of it";
}

}  // namespace
