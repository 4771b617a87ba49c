// Scenarios of the career: the stage list and race lists with their states, the class and
// licence warnings, the due race's way to the car choice or the dealer, and the animations
// after a won race and after a stage's last race. They run through the real lobby and
// career screens on the offline career (nine stages of ten races, at stage 0, race 0).
#pragma once

#include <string>

#include "automation/ui_test_generic_functions.h"

class CareerScreen;
class PlayerCar;

class UITestCareer : public UITestGenericFunctions {
  REFLECTED;

 public:
  Routine CheckStageListAndRaceList();
  Routine Warnings();
  Routine RaceTileActions();
  Routine RaceEndAnimation();
  Routine JustRace();
  Routine StageEndAnimation();
  Routine CareerEndAnimation();

 protected:
  // Shared with the car-series scenarios.
  // The lobby's career tile, then the career screen.
  Routine OpenCareer();
  // An active object of the open career screen by its path from a list, or null.
  static SceneObject* FindInCareer(const std::string& path);
  Routine Appears(std::string path);
  Routine Disappears(std::string path);
  Routine PressIn(std::string path);
  static std::string StageTile(int stage);
  static std::string StageHeader(int stage);
  static std::string RaceTile(int stage, int race);
  static std::string RaceContent(int stage, int race);
  // Waits until the object shows and its state animator is in `state`.
  Routine WaitTileState(std::string path, std::string state);
  Routine WaitSeconds(float seconds);
  // The top bar's back button, once the screen takes input again.
  Routine PressBack();
  // The first owned street compact car becomes the current car.
  void SuitableCar();
  static bool IsSuitableCar(const PlayerCar& car);
  // On the car choice, the allowed cars' second-to-last car (or, with `last` or only one car,
  // the last one): its toggle, then its button.
  Routine ChooseAllowedCar(bool last);
  // The offline world with a street compact owned beside the current car (GiveStreetCompact).
  void ResetWorld() override;
  static void GiveStreetCompact();
  // The lobby's career tile, the stage and the race's tile.
  Routine StartRaceInCareer(int stage, int race);
  // The career messages after a race ("Button-Next", then "Button-OK") and, after any stage but
  // the first, the stage's rewards popup.
  Routine SkipBriefing();
  Routine RaceTileCompleted(int stage, int race);
  Routine StageTileCompleted(int stage);
};
