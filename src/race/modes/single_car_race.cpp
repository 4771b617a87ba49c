/*
 * Gives a race with one car its development cheat and the steps that keep the player's statistics.
 * The two statistics methods are meant to be called on every tick by a mode that wants them: one
 * acts on the start tick alone, the other follows the car until its run ends.
 */
#include "race/modes/single_car_race.h"

#include "car_scene/car_race.h"
#include "engine/runtime/scene_object.h"
#include "race/drag_race_environment.h"
#include "race/drivers/drag_player_controller.h"
#include "race/race_constants.h"
#include "race/results/race_statistics.h"
#include "race/rules/finish_checker_on_tick.h"

REFLECT(SingleCarRace, DragRace);

void SingleCarRace::PostPhysicsUpdate() {
  DragRace::PostPhysicsUpdate();
  if (!RaceRules::kDevelopmentBuild) return;
  DragPlayerController* c = PlayerController.get();
  FinishCheckerOnTick* checker = FinishChecker.get();
  // Once all cars have finished, the cheat is ignored, so the finish is not reported again on
  // every later tick.
  if (!c || !c->CheatWin.has_value() || (checker && checker->AllCarsFinished())) return;
  // A cheated win is reported as 1 second and a cheated loss as 100 seconds.
  ReportFinish(RaceCar.get(), *c->CheatWin ? 1.0f : 100.0f);
  if (checker) checker->SetEndRace(true);
}

float SingleCarRace::StartToFinishDistance() const {
  FinishCheckerOnTick* checker = FinishChecker.get();
  DragRaceEnvironment* e = Env();
  if (!checker) return 0;
  SceneObject* o = checker->GameObject();
  // The checker's object marks the line, and its distance field serves when it has none. A line at
  // x 410 and a start at x 8 give 402.
  return (o ? o->Position().x : checker->distance) - (e ? e->StartX() : 0.0f);
}

void SingleCarRace::StartPlayerStatistics() {
  if (Tick() != RaceStartTick) return;
  DragPlayerController* c = PlayerController.get();
  RacingCar* car = RaceCar.get();
  if (FullPlayerStatistics* s = PlayerStatistics.get(); s && c && car) {
    s->CarStart(StartToFinishDistance(), car->Physics().EngineRpm(), c->OptimalLaunchRpm(),
                c->OptimalLaunchWidthInRpm);
  }
}

void SingleCarRace::UpdatePlayerStatistics() {
  DragPlayerController* c = PlayerController.get();
  RacingCar* car = RaceCar.get();
  // Progress freezes when the controller ends or the engine blows, which keeps the last values for
  // the result.
  if (!c || !car || c->IsEnded() || c->EngineBlown) return;
  DragRaceEnvironment* e = Env();
  FinishCheckerOnTick* checker = FinishChecker.get();
  if (FullPlayerStatistics* s = PlayerStatistics.get()) {
    s->UpdateStatistics(car->FrontX() - (e ? e->StartX() : 0.0f), c->ShiftGradeOnLastGearShift,
                        Tick() - RaceStartTick, checker && checker->PlayerCarFinished());
  }
}
