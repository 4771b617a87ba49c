// The loading screen's tap and hold: holding the screen while a race loads keeps the race
// from starting, and letting go after five seconds still brings the race up. Runs the
// training event of a car made for the scenario, in offline mode.
#pragma once

#include "automation/ui_test_generic_functions.h"
#include "engine/runtime/object.h"

class ApplicationEventDispatcher;
class GameEventManager;

class UITestTapAndHoldLoadingScreen : public UITestGenericFunctions {
  REFLECTED;

 public:
  // The generic set-up first, then the services the race is seeded through.
  Routine Init();
  Routine CheckHolding();

 protected:
  // Beside the generic set-up's settings: the events' services the race is seeded through.
  Ptr<GameEventManager> gameEventManager;
  Ptr<ApplicationEventDispatcher> applicationEventDispatcher;
};
