/*
 * Runs the normal race step, then ends the race early when the development cheat is set.
 */
#include "race/single_car_race.h"

#include "race/drag_player_controller.h"
#include "race/finish_checker_on_tick.h"
#include "race/race_constants.h"

REFLECT(SingleCarRace, DragRace);

void SingleCarRace::PostPhysicsUpdate() {
  DragRace::PostPhysicsUpdate();
  if (!RaceRules::kDevelopmentBuild) return;
  DragPlayerController* c = PlayerController.get();
  FinishCheckerOnTick* checker = FinishChecker.get();
  if (!c || !c->CheatWin.has_value() || (checker && checker->AllCarsFinished())) return;
  ReportFinish(RaceCar.get(), *c->CheatWin ? 1.0f : 100.0f);
  // Makes AllCarsFinished true, so the next step returns above and the finish is not reported
  // again.
  if (checker) checker->SetEndRace(true);
}
