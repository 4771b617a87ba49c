/*
 * Takes the player through searching, joining, leaving and founding a team, and checks both the
 * screens and the team recorded in the profile. The routines build on one another: JoinToTeam goes
 * from the lobby through the search into a team and back to the lobby, OpenOwnTeam then reopens
 * that team's card, and the joining and leaving scenarios continue from there. List positions
 * start at 0 and team ids at 1, so one is added wherever a position becomes an id or a name.
 */
#include "automation/scenarios/ui_test_teams.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "player/profile.h"
#include "player/settings.h"
#include "teams/screens/search_team_screen.h"
#include "teams/screens/team_create_screen.h"
#include "teams/screens/team_info_screen.h"
#include "ui/screens/alert.h"
#include "ui/screens/scene_name.h"
#include "ui/screens/ui_manager.h"
#include "wire/Team.h"

REFLECT(UITestTeams, UITest);
UI_TEST_FIXTURE(UITestTeams)
UI_TEST(UITestTeams, TeamCanBeFoundWithTeamSearch)
UI_TEST(UITestTeams, TeamCanBeJoined)
UI_TEST(UITestTeams, TeamCanBeLeft)
UI_TEST(UITestTeams, CreateTeam)
UI_SET_UP(UITestTeams, Init)

std::string UITestTeams::GetSearchTeamListElementPath(int32_t index) {
  // The position is padded to four digits: index 3 ends in /Element-0003.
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

// The custom top panel button is expected here and expected to be gone in TeamInfoAppeared, which
// tells the two screens apart beyond their own appearance.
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

Routine UITestTeams::TeamInfoShows(std::string name, std::string description) {
  // The card reads its team when it opens; the name and description are what the player sees.
  auto shown = [](Ref<UiText> TeamInfoController::* field) {
    auto* card = DependencyInjector::Resolve<UIManager>()->GetScreen<TeamInfoController>();
    // A missing card or label reads as "none". An empty string would not do, because the open
    // teams have an empty description and a label not yet there would pass for a correct one.
    if (!card || !(card->*field)) return std::string("none");
    return (card->*field)->Text();
  };
  // Both labels have to match in the same test, so a card that has its name but not yet its
  // description keeps the wait going.
  co_await WaitFor(New<Predicate>("the team card shows \"" + name + "\"", [=] {
    return shown(&TeamInfoController::teamNameLabel) == name &&
           shown(&TeamInfoController::teamDescriptionLabel) == description;
  }));
}

Routine UITestTeams::OpenTeamInfoFromSearchTeam(int32_t index) {
  co_await Press(GetSearchTeamListElementPath(index));
  co_await TeamInfoAppeared();
  // The offline teams are listed by their ids, 1 to 9, and named after them, with no description.
  co_await TeamInfoShows("Team " + std::to_string(index + 1), "");
}

Routine UITestTeams::CloseTeamInfoWithBackButton() {
  co_await Press(TopPanelButtonBack);
  co_await WaitScreenDisappeared<TeamInfoController>();
}

// Waits for the search to be back in full, so that the next list entry can be pressed right away.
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
  // Position 0 in the list is the team with id 1.
  const int64_t joined = index + 1;
  // The profile is polled because the join need not be complete when the press returns. A missing
  // profile counts as not joined yet.
  co_await WaitFor(New<Predicate>("the player is in team " + std::to_string(joined), [=, this] {
    return settings->Profile() && settings->Profile()->IsInTeam() &&
           settings->Profile()->TeamId() == joined;
  }));
  co_await PressBack();
  co_await WaitScreenDisappeared<TeamInfoController>();
  // The search closes with the card once the player has a team, which brings the lobby back.
  co_await WaitScreenDisappeared<SearchTeamController>();
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestTeams::OpenOwnTeam() {
  // Joins the first team in the list, which is why the card is expected to say "Team 1".
  co_await JoinToTeam(0);
  co_await OpenTeamTile();
  // A member's team tile opens the team's card instead of the search.
  co_await WaitScreenAppeared<TeamInfoController>();
  co_await TeamInfoShows("Team 1", "");
}

Routine UITestTeams::TeamCanBeFoundWithTeamSearch() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  // The second pass repeats the search after a return to the lobby, to show that it opens and
  // lists the same teams again. Each pass visits positions 0 to 3, which are Team 1 to Team 4.
  for (int pass = 0; pass < 2; ++pass) {
    co_await OpenTeamTile();
    co_await SearchTeamAppeared();
    for (int32_t index = 0; index < 4; ++index) {
      co_await OpenTeamInfoFromSearchTeam(index);
      co_await CloseTeamInfoOpenedFromSearchTeam();
    }
    // The first pass goes back to the lobby, where the team tile is; the last one ends in the
    // search.
    if (pass == 0) {
      co_await PressBack();
      co_await WaitScreenAppeared<LobbyScreen>();
    }
  }
}

Routine UITestTeams::TeamCanBeJoined() {
  // The joining itself is checked inside OpenOwnTeam; what remains here is the way back from the
  // card to the lobby.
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
  // Leaving has to clear both the membership and the id, with 0 standing for no team.
  Check(
      settings->Profile() && !settings->Profile()->HasTeam() && settings->Profile()->TeamId() == 0,
      "the player who left is in no team");
  // Without a team the tile opens the search again.
  co_await OpenTeamTile();
  co_await SearchTeamAppeared();
}

Routine UITestTeams::CreateTeam() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await OpenTeamTile();
  co_await SearchTeamAppeared();
  co_await Press("Button-CreateTeam");
  co_await WaitScreenAppeared<TeamCreateController>();
  // The same two values are typed into the form and compared with the card at the end, so a text
  // changed on the way would be noticed.
  const std::string name = "Team Nr999";
  const std::string description =
      "This is a very nice and funny team, becuase it was created automatically";
  co_await SetInputValue("Input-TeamName", name);
  co_await SetInputValue("Input-TeamDescription", description);
  co_await Press("Button-Create");
  // The form has to close and the lobby return before the profile is checked and the team tile
  // pressed again.
  co_await WaitScreenDisappeared<TeamCreateController>();
  co_await WaitScreenAppeared<LobbyScreen>();
  // The founder leads the new team, the tenth after the nine open ones, and its card shows the
  // name and description as typed.
  Check(settings->Profile() && settings->Profile()->IsTeamLeader() &&
            settings->Profile()->TeamId() == 10,
        "the founder leads team 10, not team " +
            std::to_string(settings->Profile() ? settings->Profile()->TeamId() : -1));
  // The founder is already a member, so the tile leads to the card and not to the search.
  co_await OpenTeamTile();
  co_await WaitScreenAppeared<TeamInfoController>();
  co_await TeamInfoShows(name, description);
}
