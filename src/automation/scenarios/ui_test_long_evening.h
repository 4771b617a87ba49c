// A long evening's visits, one after another in one session: the styling with its rims list
// (a rim fitted each time) and a short drift test race on the dock left through its result
// screen, each visit ending back in the lobby after the memory clean of its scene load. After
// every visit the session's resident memory, live heap and run-time pictures are logged as a
// "long-evening" line, so a run of many visits shows whether memory follows the visits or
// levels off (SESSION_TEST=UITestLongEvening. bench/long_session.sh). LONG_EVENING_ROUNDS in
// the environment sets the rounds (two by default, as the scenario check runs it).
#pragma once

#include "automation/ui_test_with_races.h"

class UIManager;

class UITestLongEvening : public UITestWithRaces {
  REFLECTED;

 public:
  Ptr<UIManager> uiManager;

  Routine Init();
  Routine StylingAndDriftVisits();

 private:
  Routine StylingVisit(int round);
  Routine DriftVisit();
  // Waits for the memory clean that the lobby's load starts, then writes the "long-evening" line.
  Routine Report(int round, const char* visit);
};
