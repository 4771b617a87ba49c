// The drift HUD in a drift race on the dock: the single-player HUD's panels and readings while
// the player's car is driven, the pause the HUD's button offers, and the rival's panel of a
// live race.
#pragma once

#include "automation/ui_test_with_races.h"

class UIManager;

class UITestDriftHud : public UITestWithRaces {
  REFLECTED;

 public:
  Ptr<UIManager> uiManager;

  Routine Init();
  // Waits for the race's intro and countdown to be over.
  Routine SkipIntro();
  // Loads the dock's race scene with a race of the given kind and waits for that race.
  Routine StartDriftRace(const TypeInfo* kind);
  // Opens the pause screen from the HUD's button; going back resumes the race.
  Routine Pause();
  Routine GoBack();
  // The pause screen offers home, tuning, restart and the control editor as each race kind
  // allows: a season race has no tuning or restart, a tuning race no way home.
  Routine PauseScreenButtonsConfig();
  // The steering and throttle choices of the pause screen put their controls on the HUD once
  // the race resumes, each cycle starting from what the one before chose.
  Routine PauseScreenHudControls();
  // The same choices made in the control editor opened from the pause screen; arrows with the
  // throttle slider take the brake pedal away, the steering slider with automatic throttle
  // brings it back.
  Routine ControlEditorToggles();
  // The wheel's element in the control editor moves without changing size, and each of its
  // four corners resizes it.
  Routine ControlEditorDrag();
  // The time, tachometer and total panels; the drift panel only while a drift scores; the
  // speed shown follows the car as it is driven, and the pause button holds the race's time.
  Routine SinglePlayerHud();
  // A short test race runs out, its result screen shows the score, and continue leaves.
  Routine ResultWhenTimeIsUp();
  // A live drift race offline against the recorded rival: the rival's score panel shows beside
  // the player's and follows the rival's run.
  Routine RealtimeRaceHud();
};
