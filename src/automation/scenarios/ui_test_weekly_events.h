// Scenarios of the weekly league leaderboard event on the offline player: the briefing's league
// and group texts for three groups, the final prizes popup or ticker that the lobby shows once an
// event has ended (by the player's rank), the standings opened from the briefing, and the hint
// popup of the place prizes stepping through its ranges. The event, its group and the final
// results come from a game-event service of the scenarios' own, told what to make next.
#pragma once

#include <cstdint>
#include <optional>

#include "automation/ui_test.h"
#include "offline/races/offline_game_event_manager.h"
#include "wire/CountryGroup.h"
#include "wire/LeaderboardEventLeague.h"

class Settings;

class UITestWeeklyEvents : public UITest {
  REFLECTED;

 public:
  // The offline event service whose next load makes the event list afresh: the offline events
  // without their league event, then (when asked) one league event of the next group, and (when
  // asked) the final results of a league event with the next rank, prizes and promotion.
  class WeeklyEventsOfflineGameEventManager : public OfflineGameEventManager {
   public:
    bool GenerateOfflineData = true;
    bool GenerateLeagueLeaderboardEvent = true;
    wire::LeaderboardEventLeague NextEventLeague = wire::LeaderboardEventLeague::BRONZE;
    wire::CountryGroup NextCountryGroup = wire::CountryGroup::A;
    int32_t NextGroupNumber = 1;
    bool GenerateLeagueLeaderboardStats = false;
    int32_t NextLeagueLeaderboardStatsRank = 1;
    Ptr<List<Ptr<wire::PlacePrize>>> NextLeagueLeaderboardStatsPlacePrizes;
    std::optional<wire::LeaderboardEventLeague> NextLeagueLeaderboardStatsLeagueUpdate;
    int32_t NextPrepareRank = 0;  // 1 or more: the player's rank in a league race's preparation

    void InitPrepareResponse(const Ptr<GameEvent>& event) override;
    Ptr<wire::LeaderboardEventGroup> CreateLEG();
    Ptr<wire::LeagueLeaderboardStats> CreateLeagueLeaderboardStats(
        int32_t rank, const Ptr<List<Ptr<wire::PlacePrize>>>& placePrizes,
        std::optional<wire::LeaderboardEventLeague> nextLeague);

   protected:
    void LoadEvents(Callback<> callback) override;
  };

  Routine Init();
  Routine CheckLeagueLeaderboardBriefing();
  Routine CheckLeagueLeaderboardFinalPrizesPopup();
  Routine CheckLeagueLeaderboardScreen();
  Routine CheckLeagueLeaderboardHintPrizesPopup();

 protected:
  // The events made afresh and the lobby loaded again.
  Routine ReloadEvents();
  Routine OpenBriefing();
  // The league event loaded once with the player ranked 1st, and its standings opened.
  Routine OpenStandings();
  Routine CheckLabel(std::string path, std::string text);
  // The hint popup's range markers: only the one of `shown` is up.
  Routine CheckRangeMarkers(int shown, int count);

  Ptr<Settings> settings;
  Ptr<WeeklyEventsOfflineGameEventManager> gameEventManager;
};
