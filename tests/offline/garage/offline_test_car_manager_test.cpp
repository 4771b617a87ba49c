/*
 * Checks how descriptions of test cars turn into cars: first the parsing of a scene's keyed entry,
 * then the building of stock, player and tutorial cars from it. The three builders differ in what
 * they touch, which the tests measure by lookups and by counts taken before and after. A stock car
 * is handed back unregistered, a player car joins both catalogue and garage, and a tutorial car
 * joins neither.
 */
#include <gtest/gtest.h>

#include "offline/offline_world_fixture.h"

#include <string>
#include <vector>

#include "car_scene/physics/car_details_extension.h"
#include "car_scene/physics/car_physics_template.h"
#include "core/injector.h"
#include "engine/runtime/resources.h"
#include "offline/garage/offline_test_car_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/Customization.h"
#include "wire/PlayerCar.h"
#include "wire/Rims.h"

namespace {

// Collects parse errors in order instead of reporting them, so a test can count them and search
// their text.
struct Errors : ParseContext {
  std::vector<std::string> messages;
  void Error(const DataNode&, std::string message) override {
    messages.push_back(std::move(message));
  }
};

class OfflineTestCarTest : public offline_testing::OfflineWorldTest {
 protected:
  Ptr<OfflineTestCarManager> Manager() {
    return DependencyInjector::Resolve<OfflineTestCarManager>();
  }
};

// A plain TEST without the world fixture, since parsing a description needs no profile or
// catalogue.
TEST(OfflineTestCarDescriptionTest, ScenesDescribeTestCarsByKey) {
  Errors errors;
  OfflineTestCarManager::TestPlayerCar car;
  ASSERT_TRUE(OfflineTestCarManager::TestPlayerCar::ParseData(
      ParseYaml("{assetName: Golf_GTI, variant: B, rimId: 4, tuningAtelier: LB, "
                "carDetails: offline/a.yaml}",
                "scene"),
      car, errors));
  EXPECT_EQ(car.assetName, "Golf_GTI");
  EXPECT_EQ(car.variant, wire::CustomizationVariant::B);
  EXPECT_EQ(car.rimId, 4);
  EXPECT_EQ(car.tuningAtelier, wire::TuningAtelier::LB);
  EXPECT_EQ(car.carDetails, "offline/a.yaml");
  EXPECT_TRUE(car.physicsPrefab.empty());

  // Starts from a fresh description but keeps the same error list: the single message expected
  // below also proves that the valid entry reported none.
  OfflineTestCarManager::TestPlayerCar bad;
  EXPECT_FALSE(OfflineTestCarManager::TestPlayerCar::ParseData(
      ParseYaml("{assetName: x, rims: 4}", "scene"), bad, errors));
  ASSERT_EQ(errors.messages.size(), 1u);
  // The message has to name the offending key, so that whoever wrote the scene can find it.
  EXPECT_NE(errors.messages[0].find("rims"), std::string::npos);
}

TEST_F(OfflineTestCarTest, AStockTestCarIsAStreetRacerUnderItsLowerCaseName) {
  // Mixed case on purpose: the car must come out as "golf_gti".
  OfflineTestCarManager::TestCar test{.assetName = "Golf_GTI",
                                      .variant = wire::CustomizationVariant::B};
  Ptr<Cars::Car> car = Manager()->CreateOfflineStockCar(test);
  ASSERT_TRUE(car);
  EXPECT_EQ(car->AssetName(), "golf_gti");
  EXPECT_EQ(car->Class(), wire::CarClass::STREET_RACER);
  EXPECT_EQ(car->Tier(), wire::Tier::STREET);
  EXPECT_FALSE(settings_->Cars()->Item(car->Id())) << "the caller adds it";
}

TEST_F(OfflineTestCarTest, ANamedPhysicsTemplateGivesTheCarItsDetailsWithTheWheelPoints) {
  // Loaded separately from the manager, to work out the expected details from the template's
  // description and its wheels.
  auto physics = Resources::Load<CarPhysicsTemplate>("Physics/golf_gti");
  ASSERT_TRUE(physics);
  Ptr<Cars::Car> car = Manager()->CreateOfflineStockCar(
      {.assetName = "golf_gti", .physicsPrefab = "Physics/golf_gti"});
  ASSERT_TRUE(car && car->Thrift()->Details());
  EXPECT_TRUE(car->Thrift()->Details()->Equals(
      *CarDetailsExtension::ToCarDetails(physics->desc, physics->wheels)));
}

TEST_F(OfflineTestCarTest, APlayerTestCarJoinsTheCatalogueAndTheGarageWithItsRims) {
  const int32_t carsBefore = settings_->Profile()->PlayerCars->Count();
  OfflineTestCarManager::TestPlayerCar test;
  test.assetName = "golf_gti";
  test.rimId = 3;
  Ptr<PlayerCar> car = Manager()->CreateOfflinePlayerCar(test);
  ASSERT_TRUE(car);
  // The garage count grows by one and the catalogue knows the car's id, because a player car
  // refers to its stock car through that id.
  EXPECT_EQ(settings_->Profile()->PlayerCars->Count(), carsBefore + 1);
  EXPECT_TRUE(settings_->Cars()->Item(car->CarId()));
  ASSERT_TRUE(car->Customization() && car->Customization()->Rims());
  EXPECT_EQ(car->Customization()->Rims()->RimsId(), 3);
}

TEST_F(OfflineTestCarTest, ATuningAtelierCatalogueMakesAnAtelierCar) {
  OfflineTestCarManager::TestPlayerCar test;
  test.assetName = "golf_gti";
  // tuningAtelier is not set in this description, so the ABT expected below has to come from the
  // manager's handling of the catalogue path.
  test.customization = "offline/missing-TA-catalogue.yaml";
  Ptr<PlayerCar> car = Manager()->CreateOfflinePlayerCar(test);
  ASSERT_TRUE(car);
  EXPECT_EQ(car->StockCar()->Thrift()->TuningAtelier(), wire::TuningAtelier::ABT);
}

TEST_F(OfflineTestCarTest, TheTutorialCarHasPhysicsAndLeavesTheWorldAlone) {
  // Both sizes are taken before the call, as the proof that nothing was registered is that they
  // stay the same.
  const int32_t carsBefore = settings_->Profile()->PlayerCars->Count();
  const size_t catalogueBefore = settings_->Cars()->All().size();
  OfflineTestCarManager::TestPlayerCar test;
  test.assetName = "golf_gti";
  Ptr<PlayerCar> car = Manager()->CreateTutorialCar(test);
  ASSERT_TRUE(car && car->StockCar());
  // With -1 the car points at no catalogue entry, so its stock car has to be reached through the
  // car itself.
  EXPECT_EQ(car->CarId(), -1);
  EXPECT_EQ(car->StockCar()->AssetName(), "golf_gti");
  ASSERT_TRUE(car->StockCar()->Thrift()->Details());
  // The description names no physics, yet the car must be drivable, so details with a real mass
  // are required.
  EXPECT_GT(car->StockCar()->Thrift()->Details()->Mass(), 0);
  EXPECT_EQ(settings_->Profile()->PlayerCars->Count(), carsBefore);
  EXPECT_EQ(settings_->Cars()->All().size(), catalogueBefore);
}

}  // namespace
