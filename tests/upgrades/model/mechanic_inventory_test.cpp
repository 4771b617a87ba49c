/*
 * Checks how a player's items become the mechanic's counts, lookups and blueprint groups. The
 * fixture starts each test with an empty item list, and its helpers append blueprints and improver
 * cards to that list. Each test fills the list first and calls BuildArgs afterwards, then reads
 * the object it returns. Whether a blueprint counts as workable depends on both the cars the
 * player owns and the cards in the same list, so the two have to be set up together.
 */
#include "upgrades/model/mechanic_inventory.h"

#include <gtest/gtest.h>

#include "../garage_fixture.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCar.h"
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
  // The item joins the list before it has any content. The returned pointer refers to that same
  // item, so what a caller sets on it afterwards is seen through the list.
  Ptr<wire::InventoryItem> Add(int32_t id) {
    auto item = New<wire::InventoryItem>();
    item->SetId(id);
    profile_->Thrift()->InventoryItems()->Add(item);
    return item;
  }
  void Blueprint(int32_t id, int32_t carId, int32_t plusPoints,
                 wire::UpgradeCategory category = wire::UpgradeCategory::ENGINE) {
    auto bp = New<wire::UpgradeBlueprint>();
    bp->SetCarId(carId);
    bp->SetPlusPoints(plusPoints);
    bp->SetCategory(category);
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
  // The universal card names car 55 but is counted under car -1, which is the key the lookup below
  // uses.
  Improver(12, T::UNIVERSAL_MODIFY_2, 55);
  auto card = New<wire::WildCard>();
  card->SetType(wire::WildCardType::BLUEPRINT_YELLOW);
  Add(20)->SetWildCard(card);
  auto inv = MechanicInventory::BuildArgs(*settings_);
  // A fatal check, because the next line indexes element 0.
  ASSERT_EQ(inv->BlueprintsWithAvailableImprover()->Count(), 1);
  EXPECT_EQ((*inv->BlueprintsWithAvailableImprover())[0]->Id(), 1);
  EXPECT_EQ(inv->TotalImproversCount()->At(T::UPGRADE_1), 2);
  // A type without any card has to read as 0 rather than be missing.
  EXPECT_EQ(inv->TotalImproversCount()->At(T::MODIFY_3), 0);
  EXPECT_EQ(inv->ImproversForCarCount()->At({T::UNIVERSAL_MODIFY_2, -1}), 1);
  EXPECT_EQ(inv->OneImproverForCar()->At({T::UPGRADE_1, 7})->Id(), 11);  // the last one
  EXPECT_EQ(inv->WildCardsCount()->At(wire::WildCardType::BLUEPRINT_YELLOW), 1);
  EXPECT_EQ(inv->WildCardsCount()->At(wire::WildCardType::BLUEPRINT_BLACK), 0);
  EXPECT_TRUE(inv->HasWildCards());
  wire::UpgradeBlueprint yellow;
  yellow.SetCarId(7);
  // With two plus points the UPGRADE_1 cards of car 7 no longer fit, so only the
  // UNIVERSAL_MODIFY_2 card counts.
  yellow.SetPlusPoints(2);
  EXPECT_EQ(inv->RedrawersForBp(yellow), 1);  // the universal modify card of any car
  EXPECT_EQ(inv->UpgradersForBp(yellow), 0);
}

// The manage list's groups: the current car first, categories ascending, plus points
// descending, each group in its own order and equal blueprints in inventory order.
TEST_F(MechanicInventoryTest, FilterBlueprintsGroupsByCarCategoryAndPlusPoints) {
  using MechanicInventoryFilter::FilterMode;
  using C = wire::UpgradeCategory;
  settings_->Cars()->AddCar(testing_upgrades::TestCar(8));
  auto second = New<wire::PlayerCar>();
  second->SetId(42);
  second->SetCarId(8);
  profile_->PlayerCars->Add(second);
  // The lookup takes the id of the player's record, 42, not the catalogue id 8.
  profile_->PlayerCars->SetCurrentCar(profile_->PlayerCars->GetCarById(42));
  Blueprint(1, 7, 1, C::NITRO);
  Blueprint(2, 8, 1, C::ENGINE);
  Blueprint(3, 7, 3, C::ENGINE);
  Blueprint(4, 8, 2, C::NITRO);
  Blueprint(5, 8, 1, C::ENGINE);  // equal to 2 in every key
  // One universal modify card for each of 1, 2 and 3 plus points makes all five blueprints
  // workable. Adding the enum value to 10 keeps the item ids apart.
  for (T type : {T::UNIVERSAL_MODIFY_1, T::UNIVERSAL_MODIFY_2, T::UNIVERSAL_MODIFY_3}) {
    Improver(10 + static_cast<int>(type), type, -1);
  }
  auto inv = MechanicInventory::BuildArgs(*settings_);
  ASSERT_EQ(inv->BlueprintsWithAvailableImprover()->Count(), 5);
  auto ids = [](const MechanicInventoryFilter::FilterEntry& g) {
    std::vector<int64_t> out;
    for (const auto& item : *g.Items) out.push_back(item->Id());
    return out;
  };
  auto byCar = inv->FilterBlueprints(FilterMode::ByCar, *settings_);
  ASSERT_EQ(byCar.size(), 2u);
  EXPECT_EQ(byCar[0].Key.StockCarId, 8);  // the current car, though car 7 comes first
  // Item 4 leads with two plus points; items 2 and 5 tie and keep their inventory order.
  EXPECT_EQ(ids(byCar[0]), (std::vector<int64_t>{4, 2, 5}));
  EXPECT_EQ(ids(byCar[1]), (std::vector<int64_t>{3, 1}));
  auto byCategory = inv->FilterBlueprints(FilterMode::ByCategory, *settings_);
  ASSERT_EQ(byCategory.size(), 2u);
  EXPECT_EQ(byCategory[0].Key.Category, C::ENGINE);
  // Item 3 leads with three plus points although it belongs to car 7, so inside a category the
  // points outrank the current car.
  EXPECT_EQ(ids(byCategory[0]), (std::vector<int64_t>{3, 2, 5}));
  EXPECT_EQ(byCategory[0].Key.GetFilterMode(), FilterMode::ByCategory);
  auto byPlus = inv->FilterBlueprints(FilterMode::ByPlusPoints, *settings_);
  ASSERT_EQ(byPlus.size(), 3u);
  EXPECT_EQ(byPlus[0].Key.PlusPoints, 3);
  EXPECT_EQ(ids(byPlus[2]), (std::vector<int64_t>{1, 2, 5}));  // nitro before engine
  EXPECT_THROW(inv->FilterBlueprints(static_cast<FilterMode>(3), *settings_), std::out_of_range);
}

}  // namespace
