// What each standard part of the offline world's upgrade schema does to the career's first car,
// fitted alone through the garage's upgrade service: the figures the performance model gives,
// the rank, and the quarter mile the car's own physics runs as the drag race drives it. The
// schema's quotas give the engine and intake parts a little power, the nitro kit a few N·m and
// seconds, and the forced-induction, drivetrain, tyre and weight parts nothing at all: those
// leave the details the car races exactly as they were.
#include <gtest/gtest.h>

#include <string>

#include "../../race/race_scene_fixture.h"
#include "car_scene/physics/standing_start.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/scene_initializer.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/codec.h"

namespace {

using wire::UpgradeCategory;
using wire::UpgradeUnit;

class OfflinePartGainsTest : public race::testing::RaceSceneTest {
 protected:
  void SetUp() override {
    playedWorld = true;  // the career car the game itself starts with
    RaceSceneTest::SetUp();
    SceneInitializer::OfflineModeEntered = true;
  }
  void TearDown() override {
    RaceSceneTest::TearDown();
    SceneInitializer::OfflineModeEntered = false;
  }

  Ptr<PlayerCar> Car() {
    return DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  }
  // The upgrade screen's install of a slot's standard part, or (schema 0, id 0) its removal.
  void Fit(UpgradeCategory category, UpgradeUnit unit, int16_t schema, int32_t id = -1) {
    auto model = New<UpgradeItemDataModel>();
    model->DefaultUpgradeSchema = schema;
    model->PlayerCarUpgradeId = id;
    bool ok = false;
    auto manager = DependencyInjector::Resolve<CarUpgradesManager>();
    manager->Upgrade(Car(), category, unit, New<wire::Price>(), model,
                     {{Keep{manager}, [&] { ok = true; }}}, {});
    ASSERT_TRUE(ok);
  }
  // The details the car races (its own, else its catalogue car's), without the durability the
  // garage writes into them: the race reads that only for the engine's wear.
  Ptr<wire::CarDetails> Raced() {
    const Ptr<wire::CarDetails>& own = Car()->Thrift()->Details();
    auto details =
        wire::Clone(own ? own : PlayerCarUpgrades::StockCarOf(*Car())->Thrift()->Details());
    details->UnsetField("durability");
    return details;
  }
};

struct PartGain {
  UpgradeCategory category;
  float powerKw;      // added to the stock 408.4 kW
  float nitroTorque;  // N·m of the kit
  float nitroMs;      // added to the car's own 4 s
};

TEST_F(OfflinePartGainsTest, EachStandardPartChangesWhatItsSchemaGivesAndRacesIt) {
  const auto stock = PlayerCarUpgrades::GetActiveUpgradesResult(*Car());
  const float stockRun = CarCalculator::RunStandingStart(*Car()).quarterMile;
  const Ptr<wire::CarDetails> stockRaced = Raced();
  ASSERT_GT(stockRun, 10);
  const PartGain gains[] = {
      {UpgradeCategory::ENGINE, 1.63f, 0, 0}, {UpgradeCategory::FORCED_INDUCTION, 0, 0, 0},
      {UpgradeCategory::DRIVETRAIN, 0, 0, 0}, {UpgradeCategory::INTAKE, 1.63f, 0, 0},
      {UpgradeCategory::TIRES, 0, 0, 0},      {UpgradeCategory::WEIGHT, 0, 0, 0},
      {UpgradeCategory::NITRO, 0, 4, 7200}};
  auto catalogue = PlayerCarUpgrades::StockCarOf(*Car());
  for (const PartGain& g : gains) {
    const std::string name(wire::EnumName(g.category));
    auto schema =
        PlayerCarUpgrades::GetDefaultUpgradeSchema(*catalogue, g.category, UpgradeUnit::UNIT_1);
    ASSERT_TRUE(schema) << name;
    Fit(g.category, UpgradeUnit::UNIT_1, *schema);
    const auto fitted = PlayerCarUpgrades::GetActiveUpgradesResult(*Car());
    EXPECT_NEAR(fitted->Power - stock->Power, g.powerKw, 0.01) << name;
    EXPECT_EQ(fitted->NitroTorqueBonus - stock->NitroTorqueBonus, g.nitroTorque) << name;
    EXPECT_EQ(fitted->NitroDurationInMillis - stock->NitroDurationInMillis, g.nitroMs) << name;
    EXPECT_EQ(fitted->Weight, stock->Weight) << name;
    EXPECT_EQ(fitted->Grip, stock->Grip) << name;
    EXPECT_EQ(fitted->ShiftTimeInMillis, stock->ShiftTimeInMillis) << name;
    const float run = CarCalculator::RunStandingStart(*Car()).quarterMile;
    if (g.powerKw == 0 && g.nitroTorque == 0) {
      EXPECT_EQ(PlayerCarUpgrades::CarRank(*Car()), 0) << name;
      EXPECT_TRUE(Raced()->Equals(*stockRaced)) << name;
      EXPECT_EQ(run, stockRun) << name;
    } else {
      EXPECT_GT(PlayerCarUpgrades::CarRank(*Car()), 0) << name;
      EXPECT_LT(run, stockRun) << name;
    }
    Fit(g.category, UpgradeUnit::UNIT_1, 0, 0);
  }
}

// The manage screen's SELL asks a plain blueprint's price of the sale map and a starred one's of
// the blueprint map: offline, each pays the default price, never nothing.
TEST_F(OfflinePartGainsTest, EveryBlueprintSellsToTheSystemForTheDefaultPrice) {
  auto catalogue = PlayerCarUpgrades::StockCarOf(*Car());
  ASSERT_TRUE(catalogue);
  auto settings = DependencyInjector::Resolve<Settings>();
  for (UpgradeCategory category : {UpgradeCategory::ENGINE, UpgradeCategory::NITRO})
    for (int32_t plus = 0; plus <= 3; ++plus) {
      wire::UpgradeBlueprint bp;
      bp.SetCategory(category);
      bp.SetUnit(UpgradeUnit::UNIT_1);
      bp.SetPlusPoints(plus);
      auto price = plus < 1 ? Upgrade::GetUpgradeSalePrice(*settings, *catalogue, plus, category,
                                                           UpgradeUnit::UNIT_1)
                            : Upgrade::GetBlueprintSalePrice(*settings, *catalogue, bp);
      ASSERT_TRUE(price);
      EXPECT_EQ(price->Amount(), 1) << wire::EnumName(category) << " plus " << plus;
    }
}

}  // namespace
