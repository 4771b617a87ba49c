// Scenarios of the tutorials as a player meets them: a new player's first start, taken into the
// tutorial drag race and on to the first car's choice; the real-time drift tutorial from the
// online events' real-time tile to its race; and the drift season tutorial from its event tile
// to the league tournament and back.
#pragma once

#include "automation/ui_test_with_races.h"

class UITestTutorial : public UITestWithRaces {
  REFLECTED;

 public:
  // The game started again from its first scene with no profile: the tutorial race's prompts
  // are answered on the HUD (the accelerator, then a shift at every perfect or over-revving
  // grade) until the race ends, and the message after it leads to the first car's choice.
  Routine TutorialCanBeCompleted();
  Routine RealtimeDriftTutor();
  Routine SeasonDriftTutor();

  // Gives the player a running drift real-time league and switches its tutorial on.
  void CreateDriftRealtimeLeague();
};
