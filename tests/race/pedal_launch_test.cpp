// The on-screen pedal before the green light, held and let go with the mouse as a player on a
// desktop does: the revs climb at a pace the eye can follow, so the launch window can be caught
// and held for the start, as with the keys. Races of a real offline car in a track scene.
#include <gtest/gtest.h>

#include "offline/garage/offline_test_car_manager.h"
#include "race/hud/drag_hud.h"
#include "race/modes/race_shop_test_drive.h"
#include "race/results/race_statistics.h"
#include "real_car_test_drive.h"
#include "wire/CarCustomBuild.h"

namespace {

class PedalLaunchTest : public race::testing::RealCarTestDriveTest {
 protected:
  // The pedal pressed or let go by the mouse, at its middle on the screen.
  void Pedal(DragRace* race, bool down) {
    SceneObject* hud = race->GetDragHud() ? race->GetDragHud()->GameObject() : nullptr;
    SceneObject* pedal = hud ? hud->Find("Button-Accelerator") : nullptr;
    ASSERT_NE(pedal, nullptr);
    const glm::vec2 at = CentreOf(pedal);
    Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, at)});
  }
  static Grade LaunchGrade(DragPlayerController& c, RacingCar& car) {
    return StatisticsUtils::CalculateRpmGrade(car.Physics().EngineRpm(), c.OptimalLaunchRpm(),
                                              c.OptimalLaunchWidthInRpm);
  }
};

TEST_F(PedalLaunchTest, AHeldPedalClimbsThroughTheLaunchWindowAtAPaceToCatch) {
  RaceShopTestDrive* race = LoadTestDrive();
  ASSERT_NE(race, nullptr);
  Pedal(race, true);
  // Held, the needle stays a good part of a second in the window on its way to the limiter.
  int perfectFrames = 0;
  bool overRev = false;
  for (int frame = 0; frame < 60 * 4 && !race->PlayerController->RaceStarted; ++frame) {
    Frame();
    const Grade grade = LaunchGrade(*race->PlayerController, *race->PlayerRaceCar());
    if (grade == Grade::PERFECT && !overRev) ++perfectFrames;
    overRev = overRev || grade == Grade::OVERREV;
  }
  EXPECT_GE(perfectFrames, 12);
  EXPECT_TRUE(overRev) << "held on, the revs still reach the limiter";
  Pedal(race, false);
}

// The same player on the mouse and on W: held while the needle is below the launch window's
// middle, let go above it, looked at every six frames until the light turns green. The two
// controls bring the car to the light at the same revs, graded alike.
TEST_F(PedalLaunchTest, TheMouseAndTheKeyBringTheCarToTheLightAtTheSameRevs) {
  struct Launch {
    float rpm = -1;
    Grade grade = Grade::EARLY;
  };
  auto drive = [&](bool byMouse) {
    Launch launch;
    RaceShopTestDrive* race = LoadTestDrive();
    if (!race) return launch;
    auto press = [&](bool down) {
      if (byMouse)
        Pedal(race, down);
      else
        Frame({Key(SDL_SCANCODE_W, SDLK_w, down)});
    };
    DragPlayerController* c = race->PlayerController.get();
    const float middle = c->OptimalLaunchRpm() - c->OptimalLaunchWidthInRpm / 2;
    press(true);
    bool held = true;
    for (int frame = 0; frame < 60 * 10 && !c->RaceStarted; ++frame) {
      if (frame % 6 == 0) {
        const bool down = race->PlayerRaceCar()->Physics().EngineRpm() < middle;
        if (down != held) {
          held = down;
          press(down);
          continue;
        }
      }
      Frame();
    }
    EXPECT_TRUE(c->RaceStarted);
    if (race->PlayerStatistics) launch.grade = race->PlayerStatistics->RaceStartGrade;
    launch.rpm = race->PlayerRaceCar()->Physics().EngineRpm();
    press(false);
    return launch;
  };
  const Launch byKey = drive(false);
  const Launch byMouse = drive(true);
  ASSERT_GT(byKey.rpm, 0);
  // The mouse's press reaches the HUD a frame apart from the key's: within a tick's rise.
  EXPECT_NEAR(byMouse.rpm, byKey.rpm, 150);
  EXPECT_EQ(byMouse.grade, byKey.grade);
}

}  // namespace
