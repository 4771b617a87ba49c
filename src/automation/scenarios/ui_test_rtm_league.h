// Scenarios of the online races' leagues as the real-time select screen shows them: the drag
// card's league passing from active to completed (which leaves for the lobby) to upcoming, and
// the personal and team league blocks with their names and points for a team member.
#pragma once

#include <cstdint>

#include "automation/ui_test.h"

class OfflineGameEventManager;
class RTMDragEventElement;
class Settings;
namespace wire {
class RealtimeLeague;
enum class TeamPosition : int32_t;
}  // namespace wire

class UITestRTMLeague : public UITest {
  REFLECTED;

 public:
  Routine Init();
  Routine ActiveToCompletedToUpcomingLeague();
  Routine CheckPersonalToTeamBriefing();

 protected:
  // Builds the drag leagues and seeds the status answer with the active ones.
  void CreateDefaultLeagues();
  // From the lobby's online events to the select screen with its drag card ready.
  Routine OpenBriefing();
  // The lobby's page of events, opened from its hub.
  Routine OpenLobbyEvents();
  // The online races' tile on the lobby's events page, pressed.
  Routine PressEventTile();
  void SetProfileTeam(wire::TeamPosition position);
  RTMDragEventElement* Drag() const;
  void CheckLeagueName(const std::string& expected);

  Ptr<Settings> settings;
  Ptr<OfflineGameEventManager> offlineGameEventManager;
  Ptr<wire::RealtimeLeague> activeLeague, completedLeague, upcomingLeague, activeTeamLeague;
};
