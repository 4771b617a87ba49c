// What a player fits and tunes in the garage is what races: the offline profile's car gets its
// engine parts, its nitro kit and its gearbox tuning through the garage services, and the
// career race it then runs, started as the career screen starts it and driven by keys, builds
// its vehicle from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../race/race_scene_fixture.h"
#include "car_scene/car_base.h"
#include "car_scene/physics/car_details_extension.h"
#include "car_scene/physics/standing_start.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "race/modes/race_career.h"
#include "ui/screens/scene_initializer.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/CarShopStats.h"
#include "wire/GearboxTuning.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/RaceDetails.h"

namespace {

using wire::UpgradeCategory;
using wire::UpgradeUnit;

// What a career race showed of the player's car: its vehicle as built, and the run.
struct RaceSeen {
  vehicle::VehicleDesc desc;
  float nitroTime = 0;               // s
  float nitroBonus = 0;              // N·m added to every curve sample while nitro burns
  bool boostWhileBurning = false;    // the engine's curve carried the bonus on every burning tick
  int nitroStart = 0, nitroEnd = 0;  // physics ticks
  int timeMs = 0;
  float barLeftAtLine = -1;  // the share of the HUD's nitro bar left as the car finished

  int BurnTicks() const { return nitroEnd - nitroStart; }
  int StatedTicks() const { return static_cast<int>(nitroTime / vehicle::kFixedStep); }
};

class UpgradesReachTheRaceTest : public race::testing::OfflineRaceSceneTest {
 protected:
  void SetUp() override {
    playedWorld = true;  // the career car and rivals the game itself races
    OfflineRaceSceneTest::SetUp();
  }

  Ptr<PlayerCar> Car() {
    return DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  }

  // The upgrade screen's install of a unit's standard part (schema 0 with an owned id 0 takes
  // the unit's part off).
  void Install(UpgradeCategory category, UpgradeUnit unit, int16_t schema) {
    auto model = New<UpgradeItemDataModel>();
    model->DefaultUpgradeSchema = schema;
    bool ok = false;
    auto manager = DependencyInjector::Resolve<CarUpgradesManager>();
    manager->Upgrade(Car(), category, unit, New<wire::Price>(), model,
                     {{Keep{manager}, [&] { ok = true; }}}, {});
    ASSERT_TRUE(Until([&] { return ok; }));
  }
  void InstallEngine() {
    for (auto unit : {UpgradeUnit::UNIT_1, UpgradeUnit::UNIT_2, UpgradeUnit::UNIT_3,
                      UpgradeUnit::UNIT_4, UpgradeUnit::UNIT_5})
      Install(UpgradeCategory::ENGINE, unit, Upgrades::Schema_A);
  }

  // The gearbox tuning screen: the final drive set, then Save.
  void TuneFinalDrive(int32_t finalDrive) {
    auto tuning = DependencyInjector::Resolve<TuningManager>();
    tuning->Init();
    tuning->CurrentGearbox()->SetFinalDrive(finalDrive);
    bool saved = false;
    tuning->Save({{Keep{tuning}, [&] { saved = true; }}}, {});
    ASSERT_TRUE(Until([&] { return saved; }));
    tuning->Clear();
  }

  // The career's due race, loaded as the career screen loads it and driven by keys (in the green
  // windows when `inTheGreen`, else with the fixture's everyday driver).
  RaceSeen Race(bool inTheGreen = false) {
    RaceSeen seen;
    RaceCareer* race = LoadRace<RaceCareer>();
    if (!race || !UntilInControl(race)) {
      ADD_FAILURE() << "the career race gave no control";
      return seen;
    }
    RacingCar* car = race->PlayerRaceCar();
    seen.desc = car->Physics().Desc();
    seen.nitroTime = car->NitroTime();
    auto* base = dynamic_cast<CarBase*>(car);
    if (base && !base->NitroCurve.empty())
      seen.nitroBonus = base->NitroCurve[0].torque - base->NitroCurveBackup[0].torque;
    int burning = 0, boosted = 0;
    const Driving driving = inTheGreen ? Driving{true, 1, true, 2} : Driving{};
    DriveByKeys(
        race,
        [&] {
          DragPlayerController* controller = race->PlayerController.get();
          if (DragHud* hud = race->GetDragHud(); hud && controller && !controller->IsEnded())
            seen.barLeftAtLine = hud->NitroLeft();
          if (RacingCar* c = race->PlayerRaceCar(); c && base && c->IsNitroActive()) {
            ++burning;
            const auto& now = c->Physics().Desc().engine.torqueCurve;
            bool raised = now.size() == base->NitroCurveBackup.size();
            for (size_t i = 0; raised && i < now.size(); ++i)
              raised = now[i].torque == base->NitroCurveBackup[i].torque + seen.nitroBonus;
            if (raised) ++boosted;
          }
          return race->ResultShown() || race->LeftForLobby();
        },
        driving);
    seen.boostWhileBurning = burning > 0 && boosted == burning;
    EXPECT_TRUE(race->ResultShown());
    if (race->RaceDetails) {
      seen.timeMs = race->RaceDetails->RaceTime();
      seen.nitroStart = race->RaceDetails->NitroStart();
      seen.nitroEnd = race->RaceDetails->NitroEnd();
    }
    return seen;
  }

  // The car's details as the performance model gives them for its installed parts.
  Ptr<wire::CarDetails> ModelDetails() {
    auto car = Car();
    return Upgrades::UpgradedDetails(*PlayerCarUpgrades::StockCarOf(*car),
                                     *PlayerCarUpgrades::GetActiveUpgradesResult(*car),
                                     car->Thrift()->Details().get());
  }
};

std::vector<float> Torques(const vehicle::VehicleDesc& desc) {
  std::vector<float> t;
  for (const auto& s : desc.engine.torqueCurve) t.push_back(s.torque);
  return t;
}

float Peak(const vehicle::VehicleDesc& desc) {
  auto t = Torques(desc);
  return t.empty() ? 0 : *std::max_element(t.begin(), t.end());
}

TEST_F(UpgradesReachTheRaceTest, FiveEnginePartsRaiseTheCurveTheCareerCarRacesAndCutItsTime) {
  const RaceSeen stock = Race();
  const float stockPower = PlayerCarUpgrades::Power(*Car());
  InstallEngine();
  EXPECT_GT(PlayerCarUpgrades::Power(*Car()), stockPower);  // what the garage shows
  const RaceSeen upgraded = Race();
  // The race car's engine is the model's raised curve, sample for sample.
  EXPECT_EQ(Torques(upgraded.desc), Torques(CarDetailsExtension::ToCarDesc(*ModelDetails())));
  EXPECT_GT(Peak(upgraded.desc), Peak(stock.desc));
  EXPECT_EQ(upgraded.desc.weight.mass, stock.desc.weight.mass);
  EXPECT_GT(stock.timeMs, 5000);
  EXPECT_LT(upgraded.timeMs, stock.timeMs);
}

TEST_F(UpgradesReachTheRaceTest, ASavedFinalDriveIsTheOneTheCareerCarShiftsThrough) {
  const RaceSeen stock = Race();
  ASSERT_NE(stock.desc.gearbox.finalDrive, 4.36f);
  TuneFinalDrive(4360);
  // The tuning saved is still what the garage holds, and now what the car races.
  ASSERT_TRUE(Car()->Thrift()->ActiveTuning());
  EXPECT_EQ(Car()->Thrift()->ActiveTuning()->FinalDrive(), 4360);
  const RaceSeen tuned = Race();
  EXPECT_FLOAT_EQ(tuned.desc.gearbox.finalDrive, 4.36f);
  EXPECT_EQ(tuned.desc.gearbox.ratios, stock.desc.gearbox.ratios);
  EXPECT_EQ(tuned.desc.engine.revLimiter, stock.desc.engine.revLimiter);
  EXPECT_NE(tuned.timeMs, stock.timeMs);
  // Engine parts fitted after the save keep the tuned gearbox.
  InstallEngine();
  const RaceSeen both = Race();
  EXPECT_FLOAT_EQ(both.desc.gearbox.finalDrive, 4.36f);
  EXPECT_GT(Peak(both.desc), Peak(stock.desc));
}

// The career car carries nitro of its own (its file's 180 N·m for 4 s); a kit adds the model's
// torque and time to it, and taken off leaves the car's own again.
TEST_F(UpgradesReachTheRaceTest, AFittedNitroKitBurnsTheModelsBoostForItsStatedTime) {
  const Ptr<wire::CarDetails>& own = PlayerCarUpgrades::StockCarOf(*Car())->Thrift()->Details();
  ASSERT_TRUE(own);
  ASSERT_GE(own->NitroTorqueBonus(), 1);
  const RaceSeen stock = Race();
  EXPECT_FLOAT_EQ(stock.nitroTime, own->NitroDurationInMillis() / 1000.0f);
  // The nitro screen states the time the car's own nitro burns.
  EXPECT_FLOAT_EQ(PlayerCarUpgrades::GetActiveUpgradesResult(*Car())->NitroDurationInMillis / 1000,
                  stock.nitroTime);
  EXPECT_EQ(stock.nitroBonus, own->NitroTorqueBonus());
  EXPECT_TRUE(stock.boostWhileBurning);
  EXPECT_EQ(stock.BurnTicks(), stock.StatedTicks());
  Install(UpgradeCategory::NITRO, UpgradeUnit::UNIT_1, Upgrades::Schema_B);
  auto result = PlayerCarUpgrades::GetActiveUpgradesResult(*Car());
  ASSERT_GE(result->NitroTorqueBonus, 1);
  ASSERT_GT(result->NitroDurationInMillis, 0);
  const RaceSeen nitro = Race();
  // The kit's torque and burn time are the performance model's, as the nitro screen states.
  EXPECT_EQ(nitro.nitroBonus, own->NitroTorqueBonus() + result->NitroTorqueBonus);
  EXPECT_FLOAT_EQ(nitro.nitroTime, result->NitroDurationInMillis / 1000);
  // Fired in third gear, it raises every curve sample by the bonus until its time is up or, as
  // here, the line comes first.
  EXPECT_TRUE(nitro.boostWhileBurning);
  EXPECT_GT(nitro.nitroStart, 150);
  EXPECT_LE(nitro.BurnTicks(), nitro.StatedTicks());
  EXPECT_GT(nitro.BurnTicks(), stock.BurnTicks());
  EXPECT_LT(nitro.timeMs, stock.timeMs);
  // The HUD's bar drains over the same shot: the car's own runs out before the line, the kit's
  // leaves what the line cut off, to within a frame.
  EXPECT_EQ(stock.barLeftAtLine, 0);
  const float unburnt = 1 - static_cast<float>(nitro.BurnTicks()) / nitro.StatedTicks();
  EXPECT_GT(unburnt, 0.1f);
  EXPECT_NEAR(nitro.barLeftAtLine, unburnt, 2 / (60 * nitro.nitroTime));
  // Taken off again, the car races on its own nitro.
  auto off = New<UpgradeItemDataModel>();
  off->PlayerCarUpgradeId = 0;
  bool ok = false;
  auto manager = DependencyInjector::Resolve<CarUpgradesManager>();
  manager->Upgrade(Car(), UpgradeCategory::NITRO, UpgradeUnit::UNIT_1, New<wire::Price>(), off,
                   {{Keep{manager}, [&] { ok = true; }}}, {});
  ASSERT_TRUE(ok);
  const RaceSeen without = Race();
  EXPECT_FLOAT_EQ(without.nitroTime, stock.nitroTime);
  EXPECT_EQ(without.nitroBonus, stock.nitroBonus);
  EXPECT_GT(without.timeMs, nitro.timeMs);
}

// What the game says a car runs is what it runs, for the car as fitted: stock, with five engine
// parts, with every part the car takes, with a saved final drive and with a nitro kit, each
// raced in the green windows by keys with its nitro fired. The figure is the car's own physics
// driven as the drag race drives it, the dealer's figure for the stock car. What the key driver
// adds is its reaction: it sees the needle pass a shift point after a frame and its shift lands
// one or two physics ticks (20 to 40 ms) late, three or four times a run, and its revs at the
// light stand up to one tick's rise above the launch point. So a run lies within 0.03 s of the
// figure; a figure that left out a part of the car as the race builds it (its model's wheel
// positions, its tuning, its nitro) is a tenth of a second or more off.
enum class Fitted { Stock, EngineParts, EveryPart, FinalDrive, NitroKit };

class CarAsFittedTest : public UpgradesReachTheRaceTest,
                        public ::testing::WithParamInterface<Fitted> {
 protected:
  void Fit(Fitted fitted) {
    switch (fitted) {
      case Fitted::Stock:
        break;
      case Fitted::EngineParts:
        InstallEngine();
        break;
      case Fitted::EveryPart: {
        auto stock = PlayerCarUpgrades::StockCarOf(*Car());
        for (int c = 0; c <= static_cast<int>(UpgradeCategory::NITRO); ++c)
          for (int u = 0; u <= static_cast<int>(UpgradeUnit::UNIT_5); ++u) {
            const auto category = static_cast<UpgradeCategory>(c);
            const auto unit = static_cast<UpgradeUnit>(u);
            if (auto schema = PlayerCarUpgrades::GetDefaultUpgradeSchema(*stock, category, unit))
              Install(category, unit, *schema);
          }
        break;
      }
      case Fitted::FinalDrive:
        TuneFinalDrive(4360);
        break;
      case Fitted::NitroKit:
        Install(UpgradeCategory::NITRO, UpgradeUnit::UNIT_1, Upgrades::Schema_B);
        break;
    }
  }
};

constexpr int kDriverReactionMs = 30;

TEST_P(CarAsFittedTest, RacesWithinTheDriversReactionOfTheTimeTheGameShowsForIt) {
  Fit(GetParam());
  const CarCalculator::StandingStartTimes shown = CarCalculator::RunStandingStart(*Car());
  ASSERT_GT(shown.quarterMile, 5);
  if (GetParam() == Fitted::Stock) {
    // The dealer's card of the catalogue car shows the same run.
    const auto& stats = PlayerCarUpgrades::StockCarOf(*Car())->Thrift()->ShopStats();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->Time14mileInMillis(), std::lround(shown.quarterMile * 1000));
  }
  const RaceSeen raced = Race(true);
  ASSERT_GT(raced.timeMs, 0);
  EXPECT_NEAR(raced.timeMs, shown.quarterMile * 1000, kDriverReactionMs);
  // The nitro burned for as long as the figure's did: its stated time, or up to the line.
  ASSERT_GT(shown.nitroBurn, 0);
  EXPECT_NEAR(raced.BurnTicks() * vehicle::kFixedStep, shown.nitroBurn, 0.1);
}

std::string FittedName(const ::testing::TestParamInfo<Fitted>& info) {
  static const char* const names[] = {"Stock", "FiveEngineParts", "EveryPart", "FinalDrive436",
                                      "NitroKit"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(CareerCar, CarAsFittedTest,
                         ::testing::Values(Fitted::Stock, Fitted::EngineParts, Fitted::EveryPart,
                                           Fitted::FinalDrive, Fitted::NitroKit),
                         FittedName);

}  // namespace
