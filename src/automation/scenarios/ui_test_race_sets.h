// Scenarios of the drivers battle and the special race set: each opens from its lobby tile,
// shows its briefing and goes back to the lobby by its close button or the back key.
#pragma once

#include "automation/scenarios/ui_test_career.h"

class UITestRaceSets : public UITestCareer {
  REFLECTED;

 public:
  Routine BriefingsOpenFromTheirTiles();
};
