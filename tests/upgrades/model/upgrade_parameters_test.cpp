/*
 * Checks how an upgrade is described to the player: which attributes change and by how much, the
 * rank it brings, its texts and its prices. Some tests start from the catalogue car and others
 * from the player's car, and the overloads differ in what rank they report: the total for a
 * catalogue car, the difference for an owned one. Expected values are mostly computed through the
 * same result model rather than written as numbers, so changes to the test car carry through. Text
 * and price checks use fixed inputs instead.
 */
#include "upgrades/model/upgrade_parameters.h"

#include <gtest/gtest.h>

#include "../garage_fixture.h"
#include "core/settings/options.h"
#include "upgrades/model/player_car_upgrades.h"
#include "wire/Price.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/Upgrades.h"

namespace {

using testing_garage::GarageTest;
using wire::UpgradeAttribute;
using wire::UpgradeCategory;
using wire::UpgradeUnit;

// TextsSignsAndPositiveness changes the unit system through a static setter, so the options are
// reset after every test to keep that choice from reaching the next one.
class UpgradeParametersTest : public GarageTest {
 protected:
  void TearDown() override {
    Options::ResetForTests();
    GarageTest::TearDown();
  }
};

TEST_F(UpgradeParametersTest, ParametersOfAStockCar) {
  // Starts at -1 so that a call which never writes the rank cannot pass as a valid result.
  int32_t rank = -1;
  auto intake = Upgrade::GetAffections(*stock_, UpgradeCategory::INTAKE, UpgradeUnit::UNIT_1,
                                       int16_t{0x0008}, rank);
  ASSERT_EQ(intake->Count(), 3);
  EXPECT_EQ((*intake)[0]->Attribute, UpgradeAttribute::POWER);
  EXPECT_GT((*intake)[0]->BaseAffect, 0);
  EXPECT_EQ((*intake)[2]->Attribute, UpgradeAttribute::DURABILITY);
  EXPECT_GT(rank, 0);
  // Power and torque that do not move stay shown, as a change of nothing: the result is the
  // value it starts from, not one more. Other attributes that do not move are hidden.
  auto same = Upgrades::UpgradeResult::For(*stock_);
  Upgrade::Parameters unchanged;
  // The same result stands in for all three states compared, so every difference is exactly zero.
  Upgrade::GetAffections(unchanged, UpgradeCategory::INTAKE, *same, *same, *same);
  for (int i : {0, 1}) {
    EXPECT_EQ(unchanged[i]->BaseAffect, 0);
    EXPECT_EQ(unchanged[i]->ResultValue, unchanged[i]->BaseValue);
    EXPECT_EQ(unchanged[i]->GetAffectText(false, false, false), "+0");
    EXPECT_TRUE(unchanged[i]->Visible);
  }
  EXPECT_EQ(unchanged[2]->BaseAffect, 0);
  EXPECT_FALSE(unchanged[2]->Visible);
  // Shift time is not rounded.
  auto drive = Upgrade::GetAffections(*stock_, UpgradeCategory::DRIVETRAIN, UpgradeUnit::UNIT_1,
                                      int16_t{0x0003}, rank);
  auto stock = Upgrades::UpgradeResult::For(*stock_);
  // Repeats by hand the steps behind the list: the influence of the same unit and schema, then the
  // upgraded result. The plain difference of the two shift times must match with no rounding in
  // between.
  Upgrades::UpgradeInfluence i;
  Upgrades::CalculateInfluence(i, *stock_->Thrift()->Upgrades(), UpgradeCategory::DRIVETRAIN,
                               UpgradeUnit::UNIT_1, 0x0003);
  auto upgraded = Upgrades::UpgradeResult::For(*stock_, i);
  EXPECT_EQ((*drive)[0]->BaseAffect, upgraded->ShiftTimeInMillis - stock->ShiftTimeInMillis);
  EXPECT_TRUE((*drive)[0]->Inverted);
  // With no schema there is nothing to describe: the list comes back empty and the rank is
  // overwritten with 0, not left at its earlier value.
  auto none = Upgrade::GetAffections(*stock_, UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1,
                                     std::nullopt, rank);
  EXPECT_EQ(none->Count(), 0);
  EXPECT_EQ(rank, 0);
  EXPECT_THROW(Upgrade::GetAttributes(static_cast<UpgradeCategory>(12)), std::runtime_error);
}

TEST_F(UpgradeParametersTest, PlayerCarFilterAndRankDifference) {
  auto bp = New<wire::UpgradeBlueprint>();
  bp->SetCarId(stock_->Id());
  bp->SetCategory(UpgradeCategory::TIRES);
  bp->SetUnit(UpgradeUnit::UNIT_2);
  bp->SetSchema(0x0048);  // grip in full, durability kept
  int32_t diff = 0;
  // A non-zero rank makes the subtraction visible: a unit that brings the car to rank 40 would be
  // reported as 35.
  car_->Thrift()->SetPotentialRank(5);
  auto all = Upgrade::GetAffections(*settings_, *bp, diff, false);
  auto kept = Upgrade::GetAffections(*settings_, *bp, diff, true);
  ASSERT_EQ(all->Count(), 2);
  ASSERT_EQ(kept->Count(), 1);  // durability does not move: dropped
  EXPECT_EQ((*kept)[0]->Attribute, UpgradeAttribute::GRIP);
  int32_t rank = 0;
  Upgrade::GetAffections(*car_, UpgradeCategory::TIRES, UpgradeUnit::UNIT_2, int16_t{0x0048}, rank,
                         false);
  EXPECT_EQ(diff, rank - 5);
  // A car the player does not own is described against the stock car.
  auto other = testing_upgrades::TestCar(8);
  // Car 8 has the same build as car 7, so its rank equals the one computed above. With no owned
  // car there is no current rank to subtract, and the full rank is reported.
  settings_->Cars()->AddCar(other);
  bp->SetCarId(8);
  Upgrade::GetAffections(*settings_, *bp, diff, false);
  EXPECT_EQ(diff, rank);
}

// An answer that arrives after the profile or its cars were dropped describes the blueprint
// against the catalogue car, as for a car the player does not own.
TEST_F(UpgradeParametersTest, WithoutThePlayersCarsTheCatalogueCarIsDescribed) {
  auto bp = New<wire::UpgradeBlueprint>();
  bp->SetCarId(stock_->Id());
  bp->SetCategory(UpgradeCategory::TIRES);
  bp->SetUnit(UpgradeUnit::UNIT_2);
  bp->SetSchema(0x0048);
  int32_t stockRank = 0;
  Upgrade::GetAffections(*stock_, UpgradeCategory::TIRES, UpgradeUnit::UNIT_2, int16_t{0x0048},
                         stockRank);
  // Kept aside because the first pass of the loop clears the cars on the shared profile.
  const auto cars = profile_->PlayerCars;
  for (const bool dropProfile : {false, true}) {
    SCOPED_TRACE(dropProfile ? "no profile" : "a profile without its cars");
    if (dropProfile)
      settings_->ResetActiveProfile();
    else
      profile_->PlayerCars = nullptr;
    // Reset in each pass, so a call that leaves the difference untouched is noticed.
    int32_t diff = -1;
    Ptr<Upgrade::Parameters> list;
    EXPECT_NO_THROW(list = Upgrade::GetAffections(*settings_, *bp, diff, true));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ((*list)[0]->Attribute, UpgradeAttribute::GRIP);
    EXPECT_EQ(diff, stockRank);
  }
  // Puts the cars back and makes the profile active again before TearDown runs.
  profile_->PlayerCars = cars;
  settings_->SetProfile(profile_);
}

TEST_F(UpgradeParametersTest, TextsSignsAndPositiveness) {
  // Fixes the unit system, since the expected texts below are in kilowatts.
  Options::SetIsMetric(true);
  Upgrade::Parameter zero(true, UpgradeAttribute::POWER, 0, 100, 0, 100);
  EXPECT_EQ(zero.GetAffectText(false, false, false), "+0");
  // The second flag drops the plus sign of a zero change; the third, used below, adds the unit.
  EXPECT_EQ(zero.GetAffectText(false, true, false), "0");
  Upgrade::Parameter down(false, UpgradeAttribute::POWER, -10, 100, -10, 100);
  EXPECT_EQ(down.GetAffectText(false, false, true), "-10 kW");
  EXPECT_FALSE(down.Visible == false);  // a non-zero change shows
  struct Case {
    UpgradeAttribute attribute;
    float change;
    bool positive;
  } cases[] = {{UpgradeAttribute::WEIGHT, -10, true},
               {UpgradeAttribute::POWER, -10, false},
               {UpgradeAttribute::WEIGHT, 0, false},
               {UpgradeAttribute::POWER, 0, true}};
  for (const auto& c : cases) {
    Upgrade::Parameter p(false, c.attribute, c.change, 50, c.change, 50);
    EXPECT_EQ(p.GetPositiveness(false, false), c.positive);
  }
  // Both pairs lead to the same result: 100 + 10 from the base value and 106 + 4 from the active
  // one. The result text uses the first pair and the difference text the second.
  Upgrade::Parameter up(true, UpgradeAttribute::POWER, 10, 100, 4, 106);
  EXPECT_EQ(up.ResultValueText(), "110 kW");
  EXPECT_EQ(up.ActiveDifferenceText(), "+4");
  EXPECT_EQ(Upgrade::GetAttributeSuffix(UpgradeAttribute::DURABILITY), "%");
  EXPECT_EQ(Upgrade::GetAttributeSuffix(UpgradeAttribute::GRIP), "");
  EXPECT_EQ(Upgrade::GetAttributeSuffix(UpgradeAttribute::POWER), " kW");
}

TEST_F(UpgradeParametersTest, PricesFromTheUnitMaps) {
  auto prices = New<Map<int32_t, Ptr<wire::Price>>>();
  auto price = New<wire::Price>();
  price->SetAmount(1500);
  prices->Set(3001, price);
  settings_->UpdateCarPriceList(prices);
  auto unit = stock_->Thrift()->Upgrades()->Engine()->Unit_1();
  auto install = New<Map<wire::UpgradeBlueprintType, int32_t>>();
  install->Set(wire::UpgradeBlueprintType::WHITE, 3001);
  unit->SetInstallPriceMap(install);
  // The blueprint sale map is the same object as the install map, so both lead to price id 3001.
  unit->SetBlueprintSalePriceMap(install);
  auto got = Upgrade::GetUpgradePrice(*settings_, *stock_, UpgradeCategory::ENGINE,
                                      UpgradeUnit::UNIT_1, wire::UpgradeBlueprintType::WHITE);
  EXPECT_EQ(got->Amount(), 1500);
  EXPECT_NE(got.get(), price.get());  // a copy
  // A blueprint type without an entry gives a price object with no amount, not null, so callers
  // may dereference it but must check the amount.
  EXPECT_FALSE(Upgrade::GetUpgradePrice(*settings_, *stock_, UpgradeCategory::ENGINE,
                                        UpgradeUnit::UNIT_1, wire::UpgradeBlueprintType::BLUE)
                   ->HasAmount());
  EXPECT_FALSE(Upgrade::GetUpgradeSalePrice(*settings_, *stock_, 0, UpgradeCategory::ENGINE,
                                            UpgradeUnit::UNIT_1)
                   ->HasAmount());
  wire::UpgradeBlueprint bp;
  bp.SetCategory(UpgradeCategory::ENGINE);
  bp.SetUnit(UpgradeUnit::UNIT_1);
  bp.SetPlusPoints(0);  // priced as white
  EXPECT_EQ(Upgrade::GetBlueprintSalePrice(*settings_, *stock_, bp)->Amount(), 1500);
}

}  // namespace
