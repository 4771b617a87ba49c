// A test drive of a real offline car in a track scene, as the dealer's test drive starts it: the
// car is built from its catalogue asset, the race is loaded and waits for the player's first
// press; the car is forgotten when the test ends.
#pragma once

#include <string>

#include "offline/garage/offline_test_car_manager.h"
#include "race/modes/race_shop_test_drive.h"
#include "race_scene_fixture.h"
#include "wire/CarCustomBuild.h"

namespace race::testing {

class RealCarTestDriveTest : public RaceSceneTest {
 protected:
  void TearDown() override {
    RaceShopTestDrive::CustomPlayerCar = nullptr;
    RaceSceneTest::TearDown();
  }
  RaceShopTestDrive* LoadTestDrive(const std::string& assetName = "strevo_falke_rs") {
    OfflineTestCarManager::TestPlayerCar car{{.assetName = assetName}};
    RaceShopTestDrive::CustomPlayerCar =
        DependencyInjector::Resolve<OfflineTestCarManager>()->CreateOfflinePlayerCar(car);
    RaceShopTestDrive* race = LoadRace<RaceShopTestDrive>();
    EXPECT_TRUE(race && UntilInControl(race));
    return race;
  }
};

}  // namespace race::testing
