// The base of scenarios that drive races: driving a drag race on the HUD's accelerator with a
// shift at every perfect or over-revving grade. It has no tests of its own.
#pragma once

#include <source_location>
#include <string>

#include "automation/ui_test.h"

class UITestWithRaces : public UITest {
  REFLECTED;

 public:
  // Drives the player's drag race to its end (or until the engine blows or the HUD goes).
  Routine RunRaceOnPerfects();
  // Presses a race control (a HUD button answers the pointer going down and up, not a click)
  // once a player's press would reach it (ButtonAccessible).
  Routine PressControl(std::string path,
                       std::source_location where = std::source_location::current());
  // The path from the object's scene root, as the waits and presses take it.
  static std::string ScenePath(const SceneObject* object);
  // The start of a race scene: the race intro, once it plays, is skipped as a tap would.
  Routine StartRaceScene();
  Routine SkipIntro();
  // Takes the race's prize popups (SuperBoxController) one after another, a tap on each, until
  // the race's result screen is up.
  Routine CloseRewardBoxes();
  // A won race: at least one prize popup, then the result screen with the winner's badge on the
  // player's card and none on the rival's, left with its continue button.
  Routine CheckWinRaceResultScreen();
  // The older result screen of team, rumble and drift events, left with its continue button.
  Routine CloseResults();
  // The older rewards screen that follows it, left with its continue button.
  Routine CloseRewards();
};
