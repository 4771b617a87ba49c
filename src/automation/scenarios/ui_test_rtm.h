// Scenarios of the real-time drag race started straight away, without the search and the bets:
// against a bot opponent that replays its recorded run, and against a live opponent whose peer
// link never opened, so the player races alone. Both end on the race's result screen. And the
// online races' cards: the league tables, and a live drift race against a recording.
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
  // From the online races' drift card through the search to a live drift race against the
  // recorded rival, and its result with the rival beside the player.
  Routine DriftCardLeadsToALiveDriftRace();
  // The drag card's leagues open the league tables, and back returns to the cards.
  Routine DragCardOpensTheLeagueTables();
  // After the rank has counted on the player's card, more info shows the bar of shifts, each
  // mark's time on its own line, and its close button goes back to the result.
  Routine MoreInfoShowsEveryShiftWithItsTime();

 protected:
  // Waits for the race to come up, drives it on perfect shifts and waits for its result.
  Routine RaceToResult();

  Ptr<UIManager> uiManager;
};
