#include "automation/scenarios/ui_test_teams.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/alert.h"
#include "ui/screens/scene_name.h"

class LobbyScreen;
class SearchTeamController;
class TeamCreateController;
class TeamInfoController;

REFLECT(UITestTeams, UITest);
UI_TEST_FIXTURE(UITestTeams)
UI_TEST(UITestTeams, TeamCanBeFoundWithTeamSearch)
UI_TEST(UITestTeams, TeamCanBeJoined)
UI_TEST(UITestTeams, TeamCanBeLeft)
UI_TEST(UITestTeams, CreateTeam)
UI_SET_UP(UITestTeams, Init)

std::string UITestTeams::GetSearchTeamListElementPath(int32_t index) {
  return std::string(SearchTeamListObjectPath) + "/Element-" + Format("{0:D4}", index);
}

Routine UITestTeams::Init() {
  settings = DependencyInjector::Resolve<Settings>();
  co_return;
}

Routine UITestTeams::OpenTeamTile() {
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-Team");
}

Routine UITestTeams::SearchTeamAppeared() {
  co_await WaitScreenAppeared<SearchTeamController>();
  co_await WaitFor(New<ObjectAppeared>(TopPanelButtonBack));
  co_await WaitFor(New<ObjectAppeared>(TopPanelButtonCustom));
}

Routine UITestTeams::TeamInfoAppeared() {
  co_await WaitScreenAppeared<TeamInfoController>();
  co_await WaitFor(New<ObjectAppeared>(TopPanelButtonBack));
  co_await WaitFor(New<ObjectDisappeared>(TopPanelButtonCustom));
}

Routine UITestTeams::OpenTeamInfoFromSearchTeam(int32_t index) {
  co_await Press(GetSearchTeamListElementPath(index));
  co_await TeamInfoAppeared();
}

Routine UITestTeams::CloseTeamInfoWithBackButton() {
  co_await Press(TopPanelButtonBack);
  co_await WaitScreenDisappeared<TeamInfoController>();
}

Routine UITestTeams::CloseTeamInfoOpenedFromSearchTeam() {
  co_await CloseTeamInfoWithBackButton();
  co_await SearchTeamAppeared();
}

Routine UITestTeams::JoinToTeam(int32_t index) {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await NextFrame{};
  co_await OpenTeamTile();
  co_await SearchTeamAppeared();
  co_await OpenTeamInfoFromSearchTeam(index);
  co_await Press(TeamInfoGuestButtonJoin);
  co_await WaitFor(New<Predicate>("the player is in a team", [this] {
    return settings->Profile() && settings->Profile()->IsInTeam();
  }));
  co_await PressBack();
  co_await WaitScreenDisappeared<TeamInfoController>();
  // The search closes with the card once the player has a team, which brings the lobby back.
  co_await WaitScreenDisappeared<SearchTeamController>();
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestTeams::OpenOwnTeam() {
  co_await JoinToTeam(0);
  co_await OpenTeamTile();
  // A member's team tile opens the team's card instead of the search.
  co_await WaitScreenAppeared<TeamInfoController>();
}

Routine UITestTeams::TeamCanBeFoundWithTeamSearch() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  for (int pass = 0; pass < 2; ++pass) {
    co_await OpenTeamTile();
    co_await SearchTeamAppeared();
    for (int32_t index = 0; index < 4; ++index) {
      co_await OpenTeamInfoFromSearchTeam(index);
      co_await CloseTeamInfoOpenedFromSearchTeam();
    }
    if (pass == 0) {
      co_await PressBack();
      co_await WaitScreenAppeared<LobbyScreen>();
    }
  }
}

Routine UITestTeams::TeamCanBeJoined() {
  co_await OpenOwnTeam();
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestTeams::TeamCanBeLeft() {
  co_await OpenOwnTeam();
  co_await Press(TeamInfoMemberButtonLeaveTeam);
  // The leave is confirmed first.
  co_await WaitFor(New<ComponentAppeared<Alert>>());
  co_await Press(AlertOk);
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestTeams::CreateTeam() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await OpenTeamTile();
  co_await SearchTeamAppeared();
  co_await Press("Button-CreateTeam");
  co_await WaitScreenAppeared<TeamCreateController>();
  co_await SetInputValue("Input-TeamName", "Team Nr999");
  co_await SetInputValue(
      "Input-TeamDescription",
      "This is a very nice and funny team, becuase it was created automatically");
  co_await Press("Button-Create");
  co_await WaitScreenDisappeared<TeamCreateController>();
  co_await WaitScreenAppeared<LobbyScreen>();
}
