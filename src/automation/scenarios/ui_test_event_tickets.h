// Event tickets, the entries a season race costs. The set-up gives the drag and the drift
// seasons a ticket allowance of five that comes back every ten seconds, starting from none,
// and opens every season stage to the player's car. The scenarios open the drag season from
// the lobby's seasons page with tickets, with none and waiting for one, with none and buying
// one for premium currency, and with none and watching a video for one; each ends when the
// season race loads.
#pragma once

#include "automation/ui_test_generic_functions.h"

class OfflineEventTicketsManager;
class OfflineSeasonManager;

class UITestEventTickets : public UITestGenericFunctions {
  REFLECTED;

 public:
  static constexpr int TICKETS_RESTORE_TIME_IN_SECONDS = 10;
  static constexpr int AVALIABLE_TICKETS = 3;
  static constexpr int MAX_TICKETS = 5;
  static constexpr const char* DRAG_SEASON_LOBBY_TILE = "EventTile-SEASON";
  static constexpr const char* DRIFT_SEASON_LOBBY_TILE = "EventTile-SEASON_DRIFT";

  Routine Init();
  Routine RaceCanBeStartedWhenEnoughTickets();
  Routine TicketsRestoredByTime();
  Routine RaceDontStartWhenNotEnoughTickets();
  Routine GetTicketWithVideoAd();

  // Start their checks beside the steps that follow and return at once; a check that does not
  // hold within the wait time-out logs an error, which fails the scenario. A scenario that
  // started them settles them before it ends, so that none is cut short by its end.
  void CheckLobbyTickets(int amount, int max, bool isDrift);
  void CheckBriefingTickets(int amount, int max, bool isDrift);

 private:
  Routine OpenSeasonWithoutTickets();
  Routine WaitSeasonTile();
  Routine WaitRaceScene();
  Routine CheckAside(Ptr<WaitCondition> condition);
  // Waits until every check started aside has held or failed.
  Routine SettleAsideChecks();

  Ref<OfflineEventTicketsManager> eventTicketsManager;
  Ref<OfflineSeasonManager> seasonsManager;
  int asideChecks_ = 0;
};
