/*
 * Checks the smallest and largest attribute values a catalogue keeps over its cars: how an update
 * derives them, that saving and restoring carries them over, and what they are without cars.
 * UpgradeResult's cache is static and shared between tests, so the fixture clears it after each
 * one.
 */
#include <gtest/gtest.h>

#include <limits>

#include "player/catalogue/cars.h"
#include "player/catalogue/upgrades.h"
#include "upgrades/model/upgrade_fixtures.h"
#include "wire/Car.h"
#include "wire/Cars.h"
#include "wire/CarsData.h"
#include "wire/UpgradeResultData.h"

namespace {

using Upgrades::UpgradeResult;

class CarsAttributesTest : public ::testing::Test {
 protected:
  void TearDown() override { UpgradeResult::ClearCache(); }
};

TEST_F(CarsAttributesTest, BoundsOfEveryCarAfterADelta) {
  Cars cars;
  auto delta = New<wire::Cars>();
  delta->SetItems(New<List<Ptr<wire::Car>>>());
  delta->Items()->Add(testing_upgrades::TestCar(1, 200)->Thrift());
  delta->Items()->Add(testing_upgrades::TestCar(2, 400)->Thrift());
  auto bare = New<wire::Car>();  // no physics: left out
  bare->SetId(3);
  delta->Items()->Add(bare);
  cars.Update(delta);
  EXPECT_EQ(UpgradeResult::CachedCount(), 0);  // emptied after the bounds were taken
  auto min = cars.AttributesMin();
  auto max = cars.AttributesMax();
  EXPECT_EQ(min->Power, 50);
  EXPECT_EQ(max->Power, 1200);
  EXPECT_EQ(min->Weight, 800);
  EXPECT_EQ(max->Grip, 800);
  EXPECT_EQ(max->Durability, 100);
  EXPECT_EQ(min->Durability, 0);
  // The others come from the cars: best results shift faster than stock ones.
  auto stock = UpgradeResult::For(*cars.Item(1));
  auto best = UpgradeResult::BestOf(*cars.Item(1));
  // Only an inequality can be asked for, since the second car may have set the bound.
  EXPECT_LE(min->ShiftTimeInMillis, best->ShiftTimeInMillis);
  EXPECT_GE(max->ShiftTimeInMillis, stock->ShiftTimeInMillis);
  EXPECT_GT(max->NitroTorqueBonus, 0);
  // A value below the float maximum shows that some car replaced the start value.
  EXPECT_LT(min->NitroDurationInMillis, std::numeric_limits<float>::max());

  // Saved and restored as they were, not recomputed.
  auto data = cars.GetThriftData();
  ASSERT_TRUE(data->Min());
  // 1234 is planted in the saved data, so a restore that recalculated the bounds would lose it.
  data->Max()->SetShiftTimeInMillis(1234);
  Cars restored(data);
  EXPECT_EQ(restored.AttributesMax()->ShiftTimeInMillis, 1234);
  EXPECT_EQ(restored.AttributesMax()->Power, 1200);
}

TEST_F(CarsAttributesTest, AnEmptyCatalogueKeepsTheStartValues) {
  Cars cars;
  // Minimums start at the largest float so that the first car's value lowers them; the maximum
  // shift time starts at 0 for the opposite reason.
  EXPECT_EQ(cars.AttributesMin()->ShiftTimeInMillis, std::numeric_limits<float>::max());
  EXPECT_EQ(cars.AttributesMin()->NitroDurationInMillis, std::numeric_limits<float>::max());
  EXPECT_EQ(cars.AttributesMax()->ShiftTimeInMillis, 0);
}

}  // namespace
