// Scenarios of the team screens in offline mode, over the nine open teams of the offline team
// service and a profile in no team: the search lists teams whose cards open and close, a team
// is joined (after which the lobby's team tile opens its card) and left again, and a new team is
// founded from the search.
#pragma once

#include <cstdint>
#include <string>

#include "automation/ui_test.h"

class Settings;

class UITestTeams : public UITest {
  REFLECTED;

 public:
  static constexpr const char* SearchTeamListObjectPath = "View-SearchTeam/Teams/List";

  Routine Init();
  Routine TeamCanBeFoundWithTeamSearch();
  Routine TeamCanBeJoined();
  Routine TeamCanBeLeft();
  Routine CreateTeam();

 private:
  static std::string GetSearchTeamListElementPath(int32_t index);
  Routine OpenTeamTile();
  Routine SearchTeamAppeared();
  Routine TeamInfoAppeared();
  // Waits until the open team card shows exactly that name and description.
  Routine TeamInfoShows(std::string name, std::string description);
  Routine OpenTeamInfoFromSearchTeam(int32_t index);
  Routine CloseTeamInfoWithBackButton();
  Routine CloseTeamInfoOpenedFromSearchTeam();
  Routine JoinToTeam(int32_t index);
  // The first team joined, and its card opened from the lobby's team tile.
  Routine OpenOwnTeam();

  Ptr<Settings> settings;
};
