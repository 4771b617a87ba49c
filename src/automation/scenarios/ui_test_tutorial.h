// Scenarios of the drift tutorials as a player meets them from the lobby: the real-time drift
// tutorial from the online events' real-time tile to its race, and the drift season tutorial
// from its event tile to the league tournament and back.
#pragma once

#include "automation/ui_test_with_races.h"

class UITestTutorial : public UITestWithRaces {
  REFLECTED;

 public:
  Routine RealtimeDriftTutor();
  Routine SeasonDriftTutor();

  // Gives the player a running drift real-time league and switches its tutorial on.
  static void CreateDriftRealtimeLeague();
};
