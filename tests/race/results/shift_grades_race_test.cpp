// The grades on the result's shift bar, from a real race driven by keys: a player who shifts
// whenever the HUD's lamp shows a perfect shift finds every shift graded perfect on the bar. (A
// shift reads "n/a" only when the revs were more than two windows below the gear's point, as
// after a first gear left at the launch's revs, when the next gear starts far down.)
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../real_car_test_drive.h"
#include "race/hud/drag_hud.h"
#include "race/results/race_statistics.h"

namespace {

class ShiftGradesRaceTest : public race::testing::RealCarTestDriveTest {
 protected:
  // W held from the countdown on; Space whenever `shiftNow` says so, until the car finishes.
  // Returns the grade the HUD's lamp showed at each shift.
  std::vector<Grade> Drive(RaceShopTestDrive* race, const std::function<bool()>& shiftNow) {
    std::vector<Grade> seen;
    Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
    DragPlayerController* c = race->PlayerController.get();
    DragHud* hud = race->GetDragHud();
    for (int frame = 0; frame < 60 * 60 && !c->IsEnded(); ++frame) {
      RacingCar* car = race->PlayerRaceCar();
      if (c->RaceStarted && car->Physics().Gear() < car->Physics().NumGears() &&
          !car->Physics().Shifting() && shiftNow()) {
        seen.push_back(hud->RpmGrade());
        Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
        continue;
      }
      Frame();
    }
    Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
    return seen;
  }

  static std::vector<Grade> RecordedShiftGrades(const FullStatistics& stats) {
    std::vector<Grade> grades;
    for (const Ptr<SwitchData>& s : *stats.SwitchDataList)
      if (s && s->Type == SwitchType::GEAR) grades.push_back(s->Grade);
    return grades;
  }
};

TEST_F(ShiftGradesRaceTest, ShiftsMadeOnThePerfectLampAreGradedPerfectOnTheBar) {
  RaceShopTestDrive* race = LoadTestDrive();
  ASSERT_NE(race, nullptr);
  DragHud* hud = race->GetDragHud();
  ASSERT_NE(hud, nullptr);
  // Not in the first instants after the green light, while the needle still shows the revs the
  // car was held at: a first gear left then leaves the next one too low to pull, and it stalls.
  const std::vector<Grade> seen = Drive(race, [&] {
    return race->PlayerRaceCar()->Speed() > 20 && hud->RpmGrade() == Grade::PERFECT;
  });
  ASSERT_TRUE(race->PlayerController->IsEnded());
  ASSERT_FALSE(race->PlayerController->PrematureEnded()) << "the engine stalled";
  // A quarter mile ends before the top gears' windows come: every shift made is on the bar.
  const std::vector<Grade> recorded = RecordedShiftGrades(*race->PlayerStatistics);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen, std::vector<Grade>(seen.size(), Grade::PERFECT));
  EXPECT_EQ(recorded, seen);
}

// A key let go in the frame it went down in (a quick tap at a low frame rate) still shifts, and
// shifts once.
TEST_F(ShiftGradesRaceTest, ATapInsideOneFrameShiftsOnce) {
  RaceShopTestDrive* race = LoadTestDrive();
  ASSERT_NE(race, nullptr);
  DragPlayerController* c = race->PlayerController.get();
  Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  int taps = 0;
  for (int frame = 0; frame < 60 * 60 && !c->IsEnded() && taps < 3; ++frame) {
    RacingCar* car = race->PlayerRaceCar();
    auto& physics = car->Physics();
    if (!c->RaceStarted || car->Speed() < 20 || physics.Shifting() ||
        physics.Gear() >= physics.NumGears() || physics.EngineRpm() < 6000) {
      Frame();
      continue;
    }
    const int gear = physics.Gear();
    Frame({Key(SDL_SCANCODE_SPACE, SDLK_SPACE, true), Key(SDL_SCANCODE_SPACE, SDLK_SPACE, false)});
    for (int i = 0; i < 120 && (physics.Shifting() || physics.Gear() == gear); ++i) Frame();
    ++taps;
    EXPECT_EQ(physics.Gear(), gear + 1) << "tap " << taps;
  }
  EXPECT_EQ(taps, 3);
  Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
}

}  // namespace
