// Scenarios of the online races' leagues as the lobby's tile and the real-time select screen
// show them: the tile and the two cards' league names and distances, the cards without any
// league, the drag card's league passing from active to completed (which leaves for the lobby)
// to upcoming, the team tab of the league tables for a player without teams, outside a team,
// waiting for approval and in one, the personal and team league blocks with their names and
// points for a team member, and the player's own line in the tables with its short profile.
#pragma once

#include <cstdint>

#include "automation/ui_test.h"
#include "wire/Distance.h"

class OfflineGameEventManager;
class RTMDragEventElement;
class RTMDriftEventElement;
class Settings;
namespace wire {
class RealtimeLeague;
enum class TeamPosition : int32_t;
}  // namespace wire

class UITestRTMLeague : public UITest {
  REFLECTED;

 public:
  // The players online of the seeded status answer, and the player's team.
  static constexpr const char* RESPONSE_PLAYERS_ONLINE = "101";
  static constexpr const char* TEAM_NAME = "MyTeam";

  Routine Init();
  Routine BriefingAndTileCheck();
  Routine LeaguesUnavaliable();
  Routine ActiveToCompletedToUpcomingLeague();
  Routine CheckTeamRTMTab();
  Routine CheckPersonalToTeamBriefing();
  Routine PlayerPositionAndShortProfile();

 protected:
  // Builds the drag leagues and seeds the status answer with the active ones.
  void CreateDefaultLeagues();
  // Gives the profile a live drift event with an active league.
  void CreateDriftRealtimeLeagues();
  RTMDriftEventElement* Drift() const;
  // The league tables of a card ("Drag", "Drift"), from its leaderboard button.
  Routine OpenLeaderboard(const char* card);
  // From the lobby to the drag tables, and a press on their team tab.
  Routine PressTeamRating();
  // From the lobby's online events to the select screen with its drag card ready.
  Routine OpenBriefing();
  // The online races' tile on the lobby's events page, pressed.
  Routine PressEventTile();
  // Back to the lobby, the status answer seeded with `distance` alone, the select screen
  // opened again: its drag card shows the distance.
  Routine CheckDistance(std::string distanceText, wire::Distance distance);
  void SetProfileTeam(wire::TeamPosition position);
  RTMDragEventElement* Drag() const;
  void CheckLeagueName(const std::string& expected);

  Ptr<Settings> settings;
  Ptr<OfflineGameEventManager> offlineGameEventManager;
  Ptr<wire::RealtimeLeague> activeLeague, completedLeague, upcomingLeague, activeTeamLeague;
};
