// Scenarios of an ended car introduction as the lobby shows it: the result of the event greets
// the player once, opens the event's standings and hands over to the top prize's popup; the next
// visit to the lobby shows neither again. And the event's older briefing, which races from the
// season screen.
#pragma once

#include "automation/ui_test.h"

class UIManager;

class UITestCarIntro : public UITest {
  REFLECTED;

 public:
  Ptr<UIManager> uiManager;

  Routine Init();
  Routine EndedEventShowsItsResultOnce();
  Routine OlderBriefingRacesFromTheSeasonScreen();
  Routine TheBriefingPresentsANewCarOnce();
};
