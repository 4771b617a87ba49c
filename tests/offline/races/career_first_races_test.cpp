// The offline career's first races as a new player meets them: a fresh offline profile, the
// stock starter car, each race loaded through the screen manager and driven by keys. A player who
// launches in the green and shifts in the green the HUD shows must beat the rival; one who shifts
// late, at the limiter, is slower than that.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "../../race/race_scene_fixture.h"
#include "engine/vehicle/vehicle.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/race_career.h"
#include "race/results/race_statistics.h"
#include "ui/screens/scene_initializer.h"
#include "wire/Career.h"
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
  // the accelerator held from the start on, shifts as the driver shifts. After the player's
  // finish the race runs on until the rival has crossed the line too, for its time.
  Outcome Race(Driver driver) {
    Outcome out;
    auto* race = LoadRace<RaceCareer>();
    if (!race || !UntilInControl(race)) return out;
    Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
    bool held = true;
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

}  // namespace
