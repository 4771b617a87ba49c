// The offline career's first races as a new player meets them: a fresh offline profile, the
// stock starter car, each race loaded through the screen manager and driven by keys. A player who
// launches in the green and shifts in the green the HUD shows must beat the rival; one who shifts
// late, at the limiter, is slower than that; one who buys parts for the third race runs it
// quicker than the stock car ran the first two.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "../../race/race_scene_fixture.h"
#include "engine/vehicle/vehicle.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/race_career.h"
#include "race/results/race_statistics.h"
#include "ui/screens/scene_initializer.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "wire/Career.h"
#include "wire/Price.h"
#include "wire/RaceDetails.h"

namespace {

// What one race showed: the times in seconds, 0 where a car did not reach the line.
struct Outcome {
  double player = 0;
  double rival = 0;
  bool won = false;
};

enum class Driver { Good, Late };

class CareerFirstRacesTest : public race::testing::RaceSceneTest {
 protected:
  void SetUp() override {
    RaceSceneTest::SetUp();
    SceneInitializer::OfflineModeEntered = true;
    SceneInitializer::AppStartInitialized = true;
  }
  void TearDown() override {
    RaceSceneTest::TearDown();
    SceneInitializer::AppStartInitialized = false;
    SceneInitializer::OfflineModeEntered = false;
  }

  // The career's next race number, 1-based.
  static int NextCareerRace() {
    const auto& career = DependencyInjector::Resolve<Settings>()->Profile()->Career;
    return career ? career->CurrentStageNr() * 10 + career->CurrentRaceNr() + 1 : 0;
  }

  // Where a good driver shifts out of the car's gear: where the HUD's green window stands for
  // that gear, near the limiter where the car shows none.
  static float ShiftRpm(const DragPlayerController& c, RacingCar& car) {
    const std::vector<float>& points = c.LaunchAndShiftPoints();
    const size_t gear = static_cast<size_t>(std::max(car.Physics().Gear(), 1));
    if (gear < points.size() && points[gear] > 0) return points[gear];
    return 0.92f * car.Physics().RevLimiter();
  }

  // Races the career's due race: the revs held in the launch window before the green light,
  // the accelerator held from the start on, shifts as the driver shifts, the nitro fired in
  // third gear when `fireNitro` is set. After the player's
  // finish the race runs on until the rival has crossed the line too, for its time.
  bool fireNitro = false;
  Outcome Race(Driver driver) {
    Outcome out;
    auto* race = LoadRace<RaceCareer>();
    if (!race || !UntilInControl(race)) return out;
    Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
    bool held = true, nitroFired = false;
    int onLimiter = 0;  // frames the late driver has spent near the limiter in this gear
    for (int frame = 0; frame < 60 * 60 && !race->ResultShown(); ++frame) {
      RacingCar* car = race->PlayerRaceCar();
      DragPlayerController* c = race->PlayerController.get();
      if (car && c && !c->RaceStarted && frame % 6 == 0) {
        float middle = c->OptimalLaunchRpm() - c->OptimalLaunchWidthInRpm / 2;
        bool down = car->Physics().EngineRpm() < middle;
        if (down != held) {
          held = down;
          Frame({Key(SDL_SCANCODE_W, SDLK_w, down)});
          continue;
        }
      } else if (car && c && c->RaceStarted && !held) {
        held = true;
        Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
        continue;
      } else if (car && c && c->RaceStarted && !c->IsEnded()) {
        if (fireNitro && !nitroFired && car->Physics().Gear() >= 3) {
          nitroFired = true;
          Tap(SDL_SCANCODE_N, SDLK_n);
          continue;
        }
        // The late driver holds the gear for a third of a second on the limiter.
        const float rpm = car->Physics().EngineRpm();
        const bool shift =
            driver == Driver::Good
                ? rpm >= ShiftRpm(*c, *car)
                : (onLimiter =
                       rpm >= 0.97f * car->Physics().RevLimiter() ? onLimiter + 1 : onLimiter) > 20;
        if (shift) {
          onLimiter = 0;
          Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
          continue;
        }
      }
      Frame();
      if (race->OpponentStatistics && race->OpponentStatistics->Time > 0)
        out.rival = race->OpponentStatistics->Time;
    }
    Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
    if (!race->ResultShown() || !race->RaceDetails) return out;
    out.player = race->RaceDetails->RaceTime() / 1000.0;
    out.won = race->PlayerStatistics && race->PlayerStatistics->Winner;
    // The rival's car drives on behind the result.
    for (int frame = 0; frame < 60 * 20 && out.rival == 0; ++frame) {
      Frame();
      if (race->OpponentStatistics && race->OpponentStatistics->Time > 0)
        out.rival = race->OpponentStatistics->Time;
    }
    return out;
  }
};

TEST_F(CareerFirstRacesTest, AGoodDriverWinsTheFirstRacesInTheStockStarter) {
  // Each win is judged by the offline end answer from the two times, and moves the career on.
  for (int nr = 1; nr <= 3; ++nr) {
    ASSERT_EQ(NextCareerRace(), nr);
    Outcome o = Race(Driver::Good);
    ASSERT_GT(o.player, 0) << "race " << nr;
    ASSERT_GT(o.rival, 0) << "race " << nr;
    EXPECT_LT(o.player, o.rival) << "race " << nr;
    EXPECT_TRUE(o.won) << "race " << nr;
  }
  EXPECT_EQ(NextCareerRace(), 4);
}

TEST_F(CareerFirstRacesTest, ALateShiftCostsTimeAgainstTheSameRival) {
  Outcome good = Race(Driver::Good);
  ASSERT_EQ(NextCareerRace(), 2);
  Outcome late = Race(Driver::Late);
  ASSERT_GT(late.player, 0);
  EXPECT_GT(late.player, good.player);
  // The rival's recorded run does not care how the player drove.
  EXPECT_FLOAT_EQ(late.rival, good.rival);
}

// What the player buys before the third race, through the garage's services.
enum class Parts { Engine, Nitro, Every };

class CareerUpgradedRaceTest : public CareerFirstRacesTest,
                               public ::testing::WithParamInterface<Parts> {
 protected:
  static Ptr<PlayerCar> Car() {
    return DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  }
  void Install(wire::UpgradeCategory category, wire::UpgradeUnit unit, int16_t schema) {
    auto model = New<UpgradeItemDataModel>();
    model->DefaultUpgradeSchema = schema;
    bool ok = false;
    auto manager = DependencyInjector::Resolve<CarUpgradesManager>();
    manager->Upgrade(Car(), category, unit, New<wire::Price>(), model,
                     {{Keep{manager}, [&] { ok = true; }}}, {});
    ASSERT_TRUE(Until([&] { return ok; }));
  }
  void Fit(Parts parts) {
    using wire::UpgradeCategory;
    using wire::UpgradeUnit;
    if (parts == Parts::Engine) {
      for (auto unit : {UpgradeUnit::UNIT_1, UpgradeUnit::UNIT_2, UpgradeUnit::UNIT_3,
                        UpgradeUnit::UNIT_4, UpgradeUnit::UNIT_5})
        Install(UpgradeCategory::ENGINE, unit, Upgrades::Schema_A);
    } else if (parts == Parts::Nitro) {
      Install(UpgradeCategory::NITRO, UpgradeUnit::UNIT_1, Upgrades::Schema_B);
    } else {
      // Every unit the car has, with the part its garage tile offers first.
      auto stock = PlayerCarUpgrades::StockCarOf(*Car());
      for (int c = 0; c <= static_cast<int>(UpgradeCategory::NITRO); ++c)
        for (int u = 0; u <= static_cast<int>(UpgradeUnit::UNIT_5); ++u) {
          const auto category = static_cast<UpgradeCategory>(c);
          const auto unit = static_cast<UpgradeUnit>(u);
          if (auto schema = PlayerCarUpgrades::GetDefaultUpgradeSchema(*stock, category, unit))
            Install(category, unit, *schema);
        }
    }
  }
};

TEST_P(CareerUpgradedRaceTest, PartsBoughtForTheThirdRaceMakeItQuickerThanTheStockRuns) {
  Outcome first = Race(Driver::Good);
  Outcome second = Race(Driver::Good);
  ASSERT_TRUE(first.won && second.won);
  ASSERT_EQ(NextCareerRace(), 3);
  const double stock = std::min(first.player, second.player);
  const float stockPower = PlayerCarUpgrades::Power(*Car());
  Fit(GetParam());
  fireNitro = true;
  if (GetParam() != Parts::Nitro) EXPECT_GT(PlayerCarUpgrades::Power(*Car()), stockPower);
  Outcome third = Race(Driver::Good);
  ASSERT_GT(third.player, 0);
  EXPECT_LT(third.player, stock);
  EXPECT_TRUE(third.won);
}

std::string PartsName(const ::testing::TestParamInfo<Parts>& info) {
  static const char* const names[] = {"FiveEngineParts", "NitroKit", "EveryPart"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Career, CareerUpgradedRaceTest,
                         ::testing::Values(Parts::Engine, Parts::Nitro, Parts::Every), PartsName);

}  // namespace
