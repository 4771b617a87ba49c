// Scenarios of the real-time drag race started straight away, without the search and the bets:
// against a bot opponent that replays its recorded run, and against a live opponent whose peer
// link never opened, so the player races alone. Both end on the race's result screen.
#pragma once

#include "automation/ui_test_with_races.h"

class UIManager;

class UITestRTM : public UITestWithRaces {
  REFLECTED;

 public:
  Routine Init();
  Routine RaceWithBotOpponentCanBeCompleted();
  Routine RaceWithDisconnectedOpponentCanBeCompleted();
  // Offline the search finds a recorded rival at once and the bets lead to the race.
  Routine SearchFindsARecordedRivalAndTheRaceReplaysIt();

 protected:
  // Waits for the race to come up, drives it on perfect shifts and waits for its result.
  Routine RaceToResult();

  Ptr<UIManager> uiManager;
};
