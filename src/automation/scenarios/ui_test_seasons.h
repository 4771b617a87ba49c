// The season screens from the lobby's seasons page: the season's briefing from its tile and
// back, and five minutes later the season standings from the standings tile of a freshly
// loaded page. Nothing is seeded: the season comes from the offline world.
#pragma once

#include "automation/ui_test_generic_functions.h"

class UITestSeasons : public UITestGenericFunctions {
  REFLECTED;

 public:
  static constexpr const char* LOBBY_TILE = "EventTile-SEASON";
  // The standings tile of the seasons page, as the page's template names it.
  static constexpr const char* SEASON_LEADERBOARD = "Tile-SeasonLeaderboard";

  Routine OpenSeasonsScreensFromLobby();

 private:
  Routine OpenSeasonBriefing();
  Routine OpenSeasonsLeaderBoardLobby();
};
