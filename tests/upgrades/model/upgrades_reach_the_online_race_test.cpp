// What a player fits and tunes against the test game server reaches the career race: every
// install and the gearbox save come back as the car with its upgrades and the details the
// server computes for them, the career race's start answer carries those details, and the car
// builder hands them to the vehicle. The server's figures are held to the client's own
// performance model, sample for sample.
#include <gtest/gtest.h>

#include <algorithm>

#include "car_scene/car_factory.h"
#include "car_scene/physics/car_details_extension.h"
#include "cars/car_purchase_manager.h"
#include "core/injector.h"
#include "lobby/lobby_requests_manager.h"
#include "net/first_car.h"
#include "net/test_device.h"
#include "net/test_server.h"
#include "player/catalogue/cars.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/market/market_manager.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/model/upgrade_parameters.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarDetails.h"
#include "wire/CareerRaceStartResponse.h"
#include "wire/CareerState.h"
#include "wire/GearboxTuning.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/PurchaseCarResponse.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/Upgrades.h"

using namespace net_testing;

namespace {

using wire::UpgradeCategory;
using wire::UpgradeUnit;

constexpr UpgradeUnit kUnits[] = {UpgradeUnit::UNIT_1, UpgradeUnit::UNIT_2, UpgradeUnit::UNIT_3,
                                  UpgradeUnit::UNIT_4, UpgradeUnit::UNIT_5};

std::vector<float> Torques(const vehicle::VehicleDesc& desc) {
  std::vector<float> t;
  for (const auto& s : desc.engine.torqueCurve) t.push_back(s.torque);
  return t;
}

float Peak(const vehicle::VehicleDesc& desc) {
  auto t = Torques(desc);
  return t.empty() ? 0 : *std::max_element(t.begin(), t.end());
}

class UpgradesReachTheOnlineRaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Register(device);
    ASSERT_TRUE(TakeFirstCar(device, owner));
    Upgrades::UpgradeResult::ClearCache();
  }

  Ptr<PlayerCar> Car() { return device.settings()->Profile()->PlayerCars->CurrentCar(); }

  // The upgrade screen's install of a unit's standard part at the catalogue's price; false when
  // the server refused it.
  bool Install(UpgradeCategory category, UpgradeUnit unit, int16_t schema) {
    auto model = New<UpgradeItemDataModel>();
    model->DefaultUpgradeSchema = schema;
    bool ok = false, failed = false;
    DependencyInjector::Resolve<CarUpgradesManager>()->Upgrade(
        Car(), category, unit,
        Upgrade::GetUpgradePrice(*device.settings(), *Car()->StockCar(), category, unit,
                                 wire::UpgradeBlueprintType::WHITE),
        model, {{Keep{owner}, [&] { ok = true; }}}, {{Keep{owner}, [&] { failed = true; }}});
    EXPECT_TRUE(device.Pump([&] { return ok || failed; }));
    return ok;
  }

  void TuneFinalDrive(int32_t finalDrive) {
    auto tuning = DependencyInjector::Resolve<TuningManager>();
    tuning->Init();
    tuning->CurrentGearbox()->SetFinalDrive(finalDrive);
    bool saved = false;
    tuning->Save({{Keep{owner}, [&] { saved = true; }}}, {});
    ASSERT_TRUE(device.Pump([&] { return saved; }));
    tuning->Clear();
  }

  // The career race's start, as the race scene takes it: the answer's details become the
  // player car's, and the car builder makes the race car's vehicle from them.
  Ptr<wire::CarDetails> StartCareerRace() {
    Ptr<wire::CareerRaceStartResponse> answer;
    DependencyInjector::Resolve<LobbyRequestsManager>()->StartRaceCareer(
        -1, {{Keep{owner}, [&](Ptr<wire::CareerRaceStartResponse> r) { answer = r; }}}, {});
    EXPECT_TRUE(device.Pump([&] { return answer != nullptr; }));
    if (!answer || !answer->State() || !answer->State()->PlayerCarDetails()) return nullptr;
    EXPECT_FALSE(answer->State()->Token().empty());
    EXPECT_TRUE(answer->State()->OpponentGame());
    Car()->Thrift()->SetDetails(answer->State()->PlayerCarDetails());
    auto assembly = DependencyInjector::Resolve<CarFactory>()->Car();
    assembly->For(Car());
    return assembly->Details();
  }

  // The details the client's own performance model gives for the car's installed parts.
  Ptr<wire::CarDetails> ModelDetails() {
    auto car = Car();
    auto stock = PlayerCarUpgrades::StockCarOf(*car);
    return Upgrades::UpgradedDetails(*stock, *PlayerCarUpgrades::GetActiveUpgradesResult(*car),
                                     stock->Thrift()->Details().get());
  }

  TestServer server{{.records = true}};
  TempDir dir;
  Device device{server, dir.path};
  Ptr<Object> owner = New<Object>();
};

TEST_F(UpgradesReachTheOnlineRaceTest,
       PartsNitroAndFinalDriveFittedOnlineAreWhatTheCareerCarRaces) {
  ASSERT_TRUE(Car()->StockCar()->Thrift()->Upgrades());  // the catalogue says what may be fitted
  const auto stockDetails = StartCareerRace();
  ASSERT_TRUE(stockDetails);
  const auto stock = CarDetailsExtension::ToCarDesc(*stockDetails);
  EXPECT_LT(stockDetails->NitroTorqueBonus(), 1);

  for (auto unit : kUnits) ASSERT_TRUE(Install(UpgradeCategory::ENGINE, unit, Upgrades::Schema_A));
  ASSERT_TRUE(Install(UpgradeCategory::NITRO, UpgradeUnit::UNIT_1, Upgrades::Schema_B));
  // Each install went out for the current car, and the car came back with its parts.
  const auto stats = server.Control("stats");  // held: the loop reads into it
  for (const auto& request : stats["requests"])
    if (request["op"] == 23) EXPECT_EQ(request["request"]["playerCarId"], Car()->Id());
  EXPECT_EQ(PlayerCarUpgrades::GetTotalInstalledUpgradesCount(*Car()), 6);
  // The server's upgraded details are the client's model, figure for figure.
  const auto model = ModelDetails();
  const auto result = PlayerCarUpgrades::GetActiveUpgradesResult(*Car());
  ASSERT_TRUE(Car()->Thrift()->Details());
  EXPECT_EQ(Torques(CarDetailsExtension::ToCarDesc(*Car()->Thrift()->Details())),
            Torques(CarDetailsExtension::ToCarDesc(*model)));
  EXPECT_EQ(Car()->Thrift()->Details()->Mass(), model->Mass());
  EXPECT_EQ(Car()->Thrift()->Details()->NitroTorqueBonus(),
            Upgrades::RoundToInt(result->NitroTorqueBonus));
  EXPECT_EQ(Car()->Thrift()->Details()->NitroDurationInMillis(),
            Upgrades::RoundToInt(result->NitroDurationInMillis));
  EXPECT_GE(result->NitroTorqueBonus, 1);
  // The nitro screen's figures: the fitted kit's entry states the torque and time it burns;
  // the unit's removal preview (the slot emptied) states what is left, none, and the loss.
  int32_t rank = 0;
  auto kit = Upgrade::GetAffections(*Car(), UpgradeCategory::NITRO, UpgradeUnit::UNIT_1,
                                    Upgrades::Schema_B, rank, false);
  auto removal = Upgrade::GetAffections(*Car(), UpgradeCategory::NITRO, UpgradeUnit::UNIT_1,
                                        int16_t{0}, rank, false);
  ASSERT_TRUE(kit && removal && kit->size() >= 2 && removal->size() >= 2);
  EXPECT_EQ((*kit)[0]->ResultValue, result->NitroTorqueBonus);
  EXPECT_EQ((*kit)[1]->ResultValue, result->NitroDurationInMillis);
  EXPECT_EQ((*removal)[1]->ResultValue, 0);
  EXPECT_EQ((*removal)[1]->ActiveDifference(), -result->NitroDurationInMillis);

  TuneFinalDrive(4360);
  const auto raced = StartCareerRace();
  ASSERT_TRUE(raced);
  const auto desc = CarDetailsExtension::ToCarDesc(*raced);
  EXPECT_EQ(Torques(desc), Torques(CarDetailsExtension::ToCarDesc(*model)));
  EXPECT_GT(Peak(desc), Peak(stock));
  EXPECT_FLOAT_EQ(desc.gearbox.finalDrive, 4.36f);
  EXPECT_EQ(desc.gearbox.ratios, stock.gearbox.ratios);
  // The nitro the race car burns: the model's torque for the model's time.
  EXPECT_EQ(raced->NitroTorqueBonus(), Upgrades::RoundToInt(result->NitroTorqueBonus));
  EXPECT_EQ(raced->NitroDurationInMillis(), Upgrades::RoundToInt(result->NitroDurationInMillis));
}

TEST_F(UpgradesReachTheOnlineRaceTest, APartTakenOffOrRefusedLeavesTheRaceDetailsAsTheServerHolds) {
  ASSERT_TRUE(Install(UpgradeCategory::NITRO, UpgradeUnit::UNIT_1, Upgrades::Schema_B));
  ASSERT_GE(Car()->Thrift()->Details()->NitroTorqueBonus(), 1);
  // A preset the unit cannot take, and a unit the nitro kit does not have, are refused.
  EXPECT_FALSE(Install(UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1, Upgrades::Schema_C));
  EXPECT_FALSE(Install(UpgradeCategory::NITRO, UpgradeUnit::UNIT_5, Upgrades::Schema_B));
  EXPECT_EQ(PlayerCarUpgrades::GetTotalInstalledUpgradesCount(*Car()), 1);
  // Taken off again (owned id 0), the kit's nitro leaves the details the car races with.
  auto off = New<UpgradeItemDataModel>();
  off->PlayerCarUpgradeId = 0;
  bool ok = false;
  DependencyInjector::Resolve<CarUpgradesManager>()->Upgrade(
      Car(), UpgradeCategory::NITRO, UpgradeUnit::UNIT_1, New<wire::Price>(), off,
      {{Keep{owner}, [&] { ok = true; }}}, {});
  ASSERT_TRUE(device.Pump([&] { return ok; }));
  EXPECT_EQ(PlayerCarUpgrades::GetTotalInstalledUpgradesCount(*Car()), 0);
  const auto raced = StartCareerRace();
  ASSERT_TRUE(raced);
  EXPECT_LT(raced->NitroTorqueBonus(), 1);
}

}  // namespace

// An installed part sold to the game, as the blueprint manager's SELL sends it: the price its
// car's sale prices give, which the server pays once as it takes the part off the car.
TEST_F(UpgradesReachTheOnlineRaceTest, AnInstalledPartSoldToTheGameLeavesTheCarForItsSalePrice) {
  ASSERT_TRUE(Install(UpgradeCategory::ENGINE, UpgradeUnit::UNIT_2, Upgrades::Schema_A));
  const int32_t id =
      PlayerCarUpgrades::GetActiveUpgradeId(*Car(), UpgradeCategory::ENGINE, UpgradeUnit::UNIT_2);
  ASSERT_GT(id, 0);
  const Ptr<wire::Price> price = Upgrade::GetUpgradeSalePrice(
      *device.settings(), *Car()->StockCar(), 0, UpgradeCategory::ENGINE, UpgradeUnit::UNIT_2);
  EXPECT_EQ(price->Amount(), 20);
  const int32_t funds = device.settings()->Profile()->Funds();
  bool sold = false, failed = false;
  DependencyInjector::Resolve<MarketManager>()->SellUpgrade(
      id, UpgradeCategory::ENGINE, UpgradeUnit::UNIT_2, price,
      {{Keep{owner}, [&] { sold = true; }}}, {{Keep{owner}, [&](Failure) { failed = true; }}});
  ASSERT_TRUE(device.Pump([&] { return sold || failed; }));
  ASSERT_TRUE(sold);
  EXPECT_EQ(PlayerCarUpgrades::GetTotalInstalledUpgradesCount(*Car()), 0);
  EXPECT_FALSE(PlayerCarUpgrades::IsUpgradePurchased(*Car(), UpgradeCategory::ENGINE,
                                                     UpgradeUnit::UNIT_2, id));
  EXPECT_EQ(device.settings()->Profile()->Funds(), funds + 20);
  // The same part again is no longer the car's to sell.
  sold = failed = false;
  DependencyInjector::Resolve<MarketManager>()->SellUpgrade(
      id, UpgradeCategory::ENGINE, UpgradeUnit::UNIT_2, price,
      {{Keep{owner}, [&] { sold = true; }}}, {{Keep{owner}, [&](Failure) { failed = true; }}});
  ASSERT_TRUE(device.Pump([&] { return sold || failed; }));
  EXPECT_TRUE(failed);
  EXPECT_EQ(device.settings()->Profile()->Funds(), funds + 20);
}
