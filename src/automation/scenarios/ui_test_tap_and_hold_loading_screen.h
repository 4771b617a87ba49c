// The loading screen's tap and hold: holding the screen while a race loads keeps the race
// from starting, and letting go after five seconds still brings the race up. Runs the
// training event of a car made for the scenario, in offline mode.
#pragma once

#include "automation/ui_test.h"

class UITestTapAndHoldLoadingScreen : public UITest {
  REFLECTED;

 public:
  Routine Init();
  Routine CheckHolding();
};
