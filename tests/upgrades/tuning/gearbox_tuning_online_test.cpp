// Saving a gearbox against the test game server: the tuning screen's save goes out as
// PLAYER_CAR_GEARBOX_TUNING, and the car the server sends back carries the saved gearbox and the
// physics details it races with, which the car builder then hands to the vehicle.
#include <gtest/gtest.h>

#include "car_scene/car_factory.h"
#include "car_scene/physics/car_details_extension.h"
#include "cars/car_purchase_manager.h"
#include "core/injector.h"
#include "net/first_car.h"
#include "net/test_device.h"
#include "net/test_server.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarDetails.h"
#include "wire/GearboxTuning.h"
#include "wire/PlayerCar.h"
#include "wire/PurchaseCarResponse.h"

using namespace net_testing;

namespace {

TEST(GearboxTuningOnlineTest, ASavedFinalDriveComesBackInTheDetailsTheCarIsBuiltFrom) {
  TestServer server{{.records = true}};
  TempDir dir;
  Device device{server, dir.path};
  Register(device);
  Ptr<Object> owner = New<Object>();
  auto profile = device.settings()->Profile();
  Ptr<PlayerCar> car = TakeFirstCar(device, owner);
  ASSERT_TRUE(car);
  const int32_t stockFinalDrive = car->StockCar()->Thrift()->Details()->FinalDrive();
  ASSERT_NE(stockFinalDrive, 4360);

  auto tuning = DependencyInjector::Resolve<TuningManager>();
  tuning->Init();
  tuning->CurrentGearbox()->SetFinalDrive(4360);
  bool saved = false;
  tuning->Save({{Keep{owner}, [&] { saved = true; }}}, {});
  ASSERT_TRUE(device.Pump([&] { return saved; }));
  auto requests = server.Control("stats")["requests"];
  EXPECT_EQ(requests.back()["op"], 14);
  EXPECT_EQ(requests.back()["request"]["activeTuning"]["finalDrive"], 4360);

  car = profile->PlayerCars->CurrentCar();
  ASSERT_TRUE(car->Thrift()->ActiveTuning());
  EXPECT_EQ(car->Thrift()->ActiveTuning()->FinalDrive(), 4360);
  ASSERT_TRUE(car->Thrift()->Details());
  EXPECT_EQ(car->Thrift()->Details()->FinalDrive(), 4360);
  // The catalogue car keeps its own gearbox.
  EXPECT_EQ(car->StockCar()->Thrift()->Details()->FinalDrive(), stockFinalDrive);
  // What a race's car builder takes from the player car.
  auto assembly = DependencyInjector::Resolve<CarFactory>()->Car();
  assembly->For(car);
  ASSERT_TRUE(assembly->Details());
  EXPECT_FLOAT_EQ(CarDetailsExtension::ToCarDesc(*assembly->Details()).gearbox.finalDrive, 4.36f);
  tuning->Clear();
}

}  // namespace
