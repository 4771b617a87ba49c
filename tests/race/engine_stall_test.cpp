// When a drag car's engine stalls: only when the clutch has stayed open in second gear or above
// for the armed 40 ticks, as it does after a shift into second at the launch; a car shifted at
// its shift points never stalls. Races of a real offline car, driven by keys.
#include <gtest/gtest.h>

#include "offline/garage/offline_test_car_manager.h"
#include "race/modes/race_shop_test_drive.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_statistics.h"
#include "race_scene_fixture.h"
#include "wire/CarCustomBuild.h"

namespace {

class EngineStallTest : public race::testing::RaceSceneTest {
 protected:
  void TearDown() override {
    RaceShopTestDrive::CustomPlayerCar = nullptr;
    RaceSceneTest::TearDown();
  }
  struct Run {
    int shiftTick = -1;
    bool stalled = false;
    float time = -1;
    bool resultShown = false;
    // Frames from the stall to the result screen, -1 without either.
    int stallToResultFrames = -1;
  };
  // Holds the throttle from the countdown on; the first shift comes `firstShiftTicks` after the
  // start, the others when the needle nears the limiter.
  Run Drive(int firstShiftTicks) {
    OfflineTestCarManager::TestPlayerCar car{{.assetName = "strevo_falke_rs"}};
    RaceShopTestDrive::CustomPlayerCar =
        DependencyInjector::Resolve<OfflineTestCarManager>()->CreateOfflinePlayerCar(car);
    RaceShopTestDrive* race = LoadRace<RaceShopTestDrive>();
    EXPECT_TRUE(UntilInControl(race));
    Run run;
    int stallFrame = -1;
    Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
    int frame = 0;
    for (; frame < 60 * 40 && !race->ResultShown(); ++frame) {
      FullPlayerStatistics* s = race->PlayerStatistics.get();
      if (stallFrame < 0 && s && s->EngineStalled) stallFrame = frame;
      RacingCar* car = race->PlayerRaceCar();
      DragPlayerController* c = race->PlayerController.get();
      if (car && c && c->RaceStarted && !c->IsEnded()) {
        auto& p = car->Physics();
        bool first = run.shiftTick < 0;
        bool due = first ? race->Tick() >= race->RaceStartTick + firstShiftTicks
                         : p.EngineRpm() >= 0.95f * p.RevLimiter();
        if (due && !p.Shifting()) {
          if (first) run.shiftTick = race->Tick();
          Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
          continue;
        }
      }
      Frame();
    }
    Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
    FullPlayerStatistics* stats = race->PlayerStatistics.get();
    run.stalled = stats && stats->EngineStalled;
    run.time = stats ? stats->Time : -1;
    run.resultShown = race->ResultShown();
    if (stallFrame >= 0 && run.resultShown) run.stallToResultFrames = frame - stallFrame;
    return run;
  }
};

TEST_F(EngineStallTest, ShiftingIntoSecondAtTheLaunchStallsAndShiftingOnTimeDoesNot) {
  Run early = Drive(1);
  ASSERT_GE(early.shiftTick, 0);
  EXPECT_LT(early.shiftTick, 230);
  EXPECT_TRUE(early.stalled);
  // The stalled run ends on the result screen, 3 s after the stall, which lets the player on.
  ASSERT_TRUE(early.resultShown);
  EXPECT_GE(early.stallToResultFrames, 3 * 60 - 2);  // the stall is seen a frame late
  EXPECT_LE(early.stallToResultFrames, 3 * 60 + 10);
  RaceResultScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<RaceResultScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  }));
  screen->OnContinue();
  // The test drive goes back to the shop it came from.
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Shop"; }));
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));

  Run onTime = Drive(60);
  EXPECT_FALSE(onTime.stalled);
  EXPECT_GT(onTime.time, 5.0f);
}

}  // namespace
