// Scenarios of the tutorials over the real lobby and career screens: the first career race's
// tutorial from the lobby's career tile to the first race, pressing only what each stage frames,
// the car-series one from its lobby tile, the real-time bet's from the hub's events button and
// the underground tournament's, which only a forced start begins, from the event page button.
// The offline player is given the registration version a server would give a new player, so
// that the version gate lets the tutorials run.
#pragma once

#include <string>

#include "automation/scenarios/ui_test_career.h"
#include "wire/UnlockableContent.h"

class TutorialElement;

class UITestTutorials : public UITestCareer {
  REFLECTED;

 public:
  Routine FirstCareerRace();
  Routine ControlsOutsideTheFrameAreLocked();
  Routine FirstSwitchCar();
  Routine FirstRacePassPrize();
  Routine CarSeries();
  Routine RealtimeBet();
  Routine Underground();

 private:
  void RegisterAsNewPlayer();
  // Waits until the object at `path` is framed by the running tutorial, takes a picture when
  // pictures are asked for, and presses it.
  Routine PressFramed(std::string path, std::string label);
  Routine WaitFramed(std::string path);
  // Presses whatever the running tutorial frames once it has reached `stage`.
  Routine PressFramedAtStage(int32_t stage, std::string label);
  // Presses and releases a framed control as a tap does; `what` names it when it is missing.
  Routine PressElement(TutorialElement* element, std::string what);
  // Waits until the tutorial hands the UI's input back.
  Routine InputGivenBack();
  void Unlock(wire::UnlockableContent content);
};
