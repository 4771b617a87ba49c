// Scenarios of the career: the stage list and race lists with their states, the class and
// licence warnings, the due race's way to the car choice or the dealer, and the animations
// after a won race and after a stage's last race. They run through the real lobby and
// career screens on the offline career (nine stages of ten races, at stage 0, race 0).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "automation/ui_test_generic_functions.h"

class CareerScreen;
class CareerScreenSkeleton;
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
  // The screen whose lists the finds below search: the career screen's object, or null while
  // it is closed.
  virtual SceneObject* ListScreen() const;
  // An active object of the open list screen by its path from a list, or null.
  SceneObject* FindInCareer(const std::string& path) const;
  Routine Appears(std::string path);
  Routine Disappears(std::string path);
  Routine PressIn(std::string path);
  static std::string StageTile(int stage);
  static std::string StageHeader(int stage);
  static std::string RaceTile(int stage, int race);
  static std::string RaceContent(int stage, int race);
  // Waits until the object shows and its state animator is in `state`.
  Routine WaitTileState(std::string path, std::string state);
  // Walks the stage list's first nine tiles in the steps that `bounds` end, waiting for each
  // tile `tile(i)` to be in `state(i)` and snapping the list on to the step's last tile; then
  // snaps it back to the first tile.
  Routine WalkStageList(CareerScreenSkeleton* skeleton, std::function<std::string(int)> tile,
                        std::vector<int> bounds, std::function<std::string(int)> state);
  // The same down the first ten race tiles `tile(i)` of the race list: the due race highlighted
  // and each other one pressed on the way; back at the first, a picture of the list is saved.
  Routine WalkRaceList(CareerScreenSkeleton* skeleton, std::function<std::string(int)> tile);
  Routine WaitSeconds(float seconds);
  // The top bar's back button, once the screen takes input again.
  Routine PressBack();
  // The first owned street compact car becomes the current car.
  void SuitableCar();
  static bool IsSuitableCar(const PlayerCar& car);
  // Sells none: every owned street compact car leaves the garage.
  static void RemoveSuitableCars();
  // A new street compact car joins the garage, and the first car of another class becomes the
  // current one.
  static void AddSuitableCarBesideCurrent();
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
  // The stage's last race, won on perfect shifts, and back on the career screen: the race and
  // the stage completed and the stage's race header gone.
  Routine WinStageLastRace(int stage);
};
