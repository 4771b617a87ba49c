#include "upgrades/model/mechanic_inventory.h"

#include <gtest/gtest.h>

#include "../garage_fixture.h"
#include "wire/InventoryItem.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/WildCard.h"

namespace {

using testing_garage::GarageTest;
using T = wire::UpgradeBlueprintImproverType;

class MechanicInventoryTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    profile_->Thrift()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  }
  Ptr<wire::InventoryItem> Add(int32_t id) {
    auto item = New<wire::InventoryItem>();
    item->SetId(id);
    profile_->Thrift()->InventoryItems()->Add(item);
    return item;
  }
  void Blueprint(int32_t id, int32_t carId, int32_t plusPoints) {
    auto bp = New<wire::UpgradeBlueprint>();
    bp->SetCarId(carId);
    bp->SetPlusPoints(plusPoints);
    Add(id)->SetUpgradeBlueprint(bp);
  }
  void Improver(int32_t id, T type, int32_t carId) {
    auto improver = New<wire::UpgradeBlueprintImprover>();
    improver->SetType(type);
    improver->SetCarId(carId);
    Add(id)->SetUpgradeBlueprintImprover(improver);
  }
};

TEST_F(MechanicInventoryTest, CountsSamplesAndWorkableBlueprints) {
  Blueprint(1, 7, 1);   // an upgrade card of its car fits
  Blueprint(2, 7, 3);   // only a universal black modify card would fit
  Blueprint(3, 99, 1);  // a car the player does not own
  Blueprint(4, 7, 0);   // white: no card works on it
  Improver(10, T::UPGRADE_1, 7);
  Improver(11, T::UPGRADE_1, 7);
  Improver(12, T::UNIVERSAL_MODIFY_2, 55);
  auto card = New<wire::WildCard>();
  card->SetType(wire::WildCardType::BLUEPRINT_YELLOW);
  Add(20)->SetWildCard(card);
  auto inv = MechanicInventory::BuildArgs(*settings_);
  ASSERT_EQ(inv->BlueprintsWithAvailableImprover()->Count(), 1);
  EXPECT_EQ((*inv->BlueprintsWithAvailableImprover())[0]->Id(), 1);
  EXPECT_EQ(inv->TotalImproversCount()->At(T::UPGRADE_1), 2);
  EXPECT_EQ(inv->TotalImproversCount()->At(T::MODIFY_3), 0);
  EXPECT_EQ(inv->ImproversForCarCount()->At({T::UNIVERSAL_MODIFY_2, -1}), 1);
  EXPECT_EQ(inv->OneImproverForCar()->At({T::UPGRADE_1, 7})->Id(), 11);  // the last one
  EXPECT_EQ(inv->WildCardsCount()->At(wire::WildCardType::BLUEPRINT_YELLOW), 1);
  EXPECT_EQ(inv->WildCardsCount()->At(wire::WildCardType::BLUEPRINT_BLACK), 0);
  EXPECT_TRUE(inv->HasWildCards());
  wire::UpgradeBlueprint yellow;
  yellow.SetCarId(7);
  yellow.SetPlusPoints(2);
  EXPECT_EQ(inv->RedrawersForBp(yellow), 1);  // the universal modify card of any car
  EXPECT_EQ(inv->UpgradersForBp(yellow), 0);
}

}  // namespace
