/*
 * Drives one scenario that opens two season screens in turn, each helper loading the seasons page
 * itself and ending once its screen has appeared. The scenario returns to the lobby between them,
 * and holds the running TestsRunner's freeze limit raised for the whole walk.
 */
#include "automation/scenarios/ui_test_seasons.h"

#include <algorithm>
#include <string>

#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "automation/wait_conditions.h"
#include "engine/ui/ui_controls.h"
#include "wire/LeaderboardEntry.h"

class LeagueTournamentScreen;
class LobbyScreen;
class SeasonStandingLeaderboardScreen;

REFLECT(UITestSeasons, UITestGenericFunctions);
UI_TEST_FIXTURE(UITestSeasons)
UI_SET_UP(UITestSeasons, Init)
UI_TEST(UITestSeasons, OpenSeasonsScreensFromLobby)

Routine UITestSeasons::OpenSeasonBriefing() {
  co_await LoadLobbySeasons();
  co_await WaitFor(New<ObjectAppeared>(LOBBY_TILE));
  // The tile appears with a Loading child, so the press waits until that child is gone.
  co_await WaitFor(New<ObjectDisappeared>(std::string(LOBBY_TILE) + "/Loading"));
  co_await Press(LOBBY_TILE);
  co_await WaitScreenAppeared<LeagueTournamentScreen>();
}

Routine UITestSeasons::OpenSeasonsLeaderBoardLobby() {
  co_await LoadLobbySeasons();
  co_await WaitFor(New<ObjectAppeared>(SEASON_LEADERBOARD));
  co_await Press(SEASON_LEADERBOARD);
  co_await WaitScreenAppeared<SeasonStandingLeaderboardScreen>();
}

Routine UITestSeasons::OpenSeasonsScreensFromLobby() {
  // The five minutes' wait outlasts the runner's usual freeze watch: it gets ten minutes here.
  TestsRunner* runner = TestsRunner::Running();
  const int32_t freezeLimit = runner ? runner->TestFreezedTimeMs : 0;
  // std::max can raise the limit but not lower it: a larger one stays as it was.
  if (runner) runner->TestFreezedTimeMs = std::max(freezeLimit, 600);
  co_await OpenSeasonBriefing();
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Seconds{300};
  co_await OpenSeasonsLeaderBoardLobby();
  // The runner is asked for again, since many suspensions lie between this and the first lookup.
  if (TestsRunner* r = TestsRunner::Running()) r->TestFreezedTimeMs = freezeLimit;
}
