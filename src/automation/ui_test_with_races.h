// The base of scenarios that drive races: driving a drag race on the HUD's accelerator with a
// shift at every perfect or over-revving grade. It has no tests of its own.
#pragma once

#include "automation/ui_test.h"

class UITestWithRaces : public UITest {
  REFLECTED;

 public:
  // Drives the player's drag race to its end (or until the engine blows or the HUD goes).
  Routine RunRaceOnPerfects();
  // TODO(CameraRigIntro): StartRaceScene and SkipIntro, which wait for the race intro to play
  // and skip it with a tap.
  // TODO(RaceResultScreenController): CheckWinRaceResultScreen and CloseResults, through the
  // reward box (SuperBoxController) and the result screen the race opens.
  // TODO(RaceRewardsScreenController): CloseRewards.
};
