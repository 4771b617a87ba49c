// The team screens by mouse against the test game server while it refuses a request or applies
// it and loses the answer. A refused founding leaves the form up with what was typed, and the
// next press founds the team; a founding that went through but whose answer was lost takes the
// form down once the player has read so, as an answer would, and nothing is sent twice. A join
// from another player's team card and a booster bought by the leader meet the same refusals
// and the same lost answer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "../../net/online_screens_fixture.h"
#include "../../ui/ui_test_fixture.h"
#include "core/device/server_utils.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "firstrun/login_manager.h"
#include "firstrun/privacy_policy_screen.h"
#include "lobby/lobby_screen.h"
#include "net/client.h"
#include "net/client_server_exception.h"
#include "net/test_server.h"
#include "platform/data_folders.h"
#include "platform/deployment.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "social/short_profile_screen.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/search_team_screen.h"
#include "teams/screens/team_boosters_screen.h"
#include "teams/screens/team_create_screen.h"
#include "teams/screens/team_info_screen.h"
#include "teams/screens/team_logo_library.h"
#include "teams/screens/team_member_list.h"
#include "teams/screens/team_requests_screen.h"
#include "teams/screens/team_settings_screen.h"
#include "teams/team_rules.h"
#include "teams/teams_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/layout/universal_list.h"
#include "ui/screens/alert.h"
#include "ui/screens/scene_initializer.h"
#include "ui/screens/scene_name.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "wire/Config.h"
#include "wire/NetworkConfig.h"
#include "wire/Operation.h"
#include "wire/PurchaseCarRequest.h"
#include "wire/PurchaseCarResponse.h"
#include "wire/ResponseError.h"
#include "wire/Team.h"
#include "wire/TeamEventMemberFullInfo.h"
#include "wire/TeamJoinPetition.h"
#include "wire/TeamLogo.h"
#include "wire/TeamMember.h"
#include "wire/TeamMemberRestriction.h"
#include "wire/TeamPosition.h"
#include "wire/TeamStyle.h"
#include "wire/TeamType.h"

namespace fs = std::filesystem;

namespace {

class TeamScreensOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  template <class T>
  T* ShownIdle() {
    T* screen = nullptr;
    int idle = 0;
    Await([&] {
      screen = Ui().GetScreen<T>();
      const bool still = screen && screen->Shown() && Ui().IsInputEnabled() &&
                         !Client()->Active() && !(Ui().GetAlert() && Ui().GetAlert()->Shown());
      idle = still ? idle + 1 : 0;
      return idle >= 30;
    });
    return idle >= 30 ? screen : nullptr;
  }
  SearchTeamController* OpenSearch() {
    if (!OpenSearchOrCard()) return nullptr;
    auto* search = ShownIdle<SearchTeamController>();
    EXPECT_NE(search, nullptr);
    Frames(2);  // the list switches its rows on in its next frame
    return search;
  }
  // Presses the lobby's team tile once the lobby is idle; false without the tile.
  bool OpenSearchOrCard() {
    LobbyOnTop();
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    SceneObject* tile = lobby ? lobby->GameObject()->FindDeep("Tile-Team") : nullptr;
    EXPECT_NE(tile, nullptr);
    if (!tile) return false;
    lobby->GoToPageByType(LobbyPageType::Garage);
    Frames(30);
    Press(tile);
    return true;
  }
  TeamCreateController* OpenCreate() {
    SearchTeamController* search = OpenSearch();
    if (!search) return nullptr;
    Press(search->createTeamButton.get());
    return ShownIdle<TeamCreateController>();
  }
  // The lobby's team tile: the player's own team card for a member.
  TeamInfoController* OpenOwnTeam() {
    if (!OpenSearchOrCard()) return nullptr;
    return ShownIdle<TeamInfoController>();
  }
  // The card of the search's first team, opened by its row.
  TeamInfoController* OpenFirstTeam() {
    SearchTeamController* search = OpenSearch();
    if (!search) return nullptr;
    SceneObject* row =
        search->teamsList ? search->teamsList->GameObject()->Find("Element-0000") : nullptr;
    EXPECT_NE(row, nullptr);
    if (!row) return nullptr;
    Press(row);
    return ShownIdle<TeamInfoController>();
  }
  // Founds the player's team "Night Owls" of `type`, open to every car; true once the player
  // leads it.
  bool FoundTeam(wire::TeamType type) {
    auto restriction = New<wire::TeamMemberRestriction>();
    restriction->SetMinCarPotentialRank(0);
    Ptr<Object> owner = New<Object>();
    DependencyInjector::Resolve<TeamsManager>()->CreateTeam(
        Saves()->Profile().get(), "Night Owls", "We race after dark", type, wire::TeamStyle::FUN,
        restriction, TeamLogoLibrary::GetDefaultTeamLogo(), {{owner, [](Ptr<wire::Team>) {}}}, {});
    return Await([&] { return Saves()->Profile()->IsTeamLeader(); });
  }
  void TypeInto(UiInputField* field, const std::string& text) {
    Press(field->GameObject());
    field->SetText("");
    field->Type(text);
  }
  // The new player's free first car, which a join's requirements are held against.
  void TakeFirstCar() {
    auto request = New<wire::PurchaseCarRequest>();
    request->SetCarId(1);
    bool bought = false;
    Ptr<Object> owner = New<Object>();
    Client()->Send<wire::PurchaseCarResponse>(
        wire::Operation::PURCHASE_CAR, request,
        {{owner, [&](Ptr<wire::PurchaseCarResponse>) { bought = true; }}}, Callback<Failure>{});
    ASSERT_TRUE(Await([&] { return bought && !Client()->Active(); }));
    ASSERT_TRUE(Saves()->Profile()->PlayerCars && !Saves()->Profile()->PlayerCars->Items().empty());
  }
  bool Ticked(const std::string& key) {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    const std::string message = Localize(key);
    if (tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == message)
      return true;
    for (const auto& t : tickers->Queue())
      if (t.Message == message) return true;
    return false;
  }
};

// A search by keys whose answer comes from the server some frames later: the keys go on to the
// first team found, and its row is ringed at once, before any further key.
TEST_F(TeamScreensOnlineTest, AfterASearchByKeysTheFirstTeamFoundIsRingedAtOnce) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  server_->Control("team Night Riders");
  server_->Control("team Drift Kings");
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  UiInputField* field = search->searchTeamsNameInput.get();
  Ui().InputModule()->SetSelected(field->GameObject());
  Frames(2);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);  // after the mouse, the first Return shows the ring
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(field->Editing());
  for (const char c : std::string("Night")) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.text[0] = c;
    Frame({typed});
  }
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Await([&] { return !search->Searching() && !Asking(); }));
  Frames(5);
  ASSERT_EQ(search->Rows().size(), 1u);
  SceneObject* first = search->Rows().front()->GameObject();
  EXPECT_EQ(Ui().InputModule()->Selected(), first);
  EXPECT_EQ(first->GetComponent<UiStyled>()->State(), "focus");
}

// The leader of another player's team, opened from that team's members, is shown leading it.
TEST_F(TeamScreensOnlineTest, ALeadersCardOpenedFromHisTeamsMembersNamesTheTeamHeLeads) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  server_->Control("team Harbour Lights");
  TeamInfoController* info = OpenFirstTeam();
  ASSERT_NE(info, nullptr);
  SceneObject* leaderLine = nullptr;
  ASSERT_TRUE(Await([&] {
    for (auto* line : info->membersContent->GetComponentsInChildren<TeamMembersItemSubcontroller>())
      if (line->GameObject()->ActiveInHierarchy() && line->memberInfo &&
          line->memberInfo->Member() &&
          line->memberInfo->Member()->TeamPosition() == wire::TeamPosition::LEADER)
        leaderLine = line->GameObject();
    return leaderLine != nullptr;
  }));
  Press(leaderLine);
  auto* card = ShownIdle<ShortProfileScreen>();
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->nonTeamOrClanRoot->ActiveInHierarchy());
  ASSERT_TRUE(card->teamOrClanNameRoot->ActiveInHierarchy());
  EXPECT_EQ(card->teamOrClanNameText->Text(), "Harbour Lights");
  EXPECT_TRUE(card->teamLogoRoot->ActiveInHierarchy());
}

TEST_F(TeamScreensOnlineTest, ARefusedFoundingKeepsTheFormAndALostAnswerEndsItOnce) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  const int op = static_cast<int>(wire::Operation::TEAM_CREATE);
  TeamCreateController* create = OpenCreate();
  ASSERT_NE(create, nullptr);
  TypeInto(create->teamNameInput.get(), "Night Owls");
  TypeInto(create->teamDescriptionInput.get(), "We race after dark");

  // Refused with the errors a founding meets: the player reads why, and the form stays with
  // what was typed and takes the next press.
  int sent = 0;
  for (const wire::ResponseError code :
       {wire::ResponseError::TEAM_NAME_IN_USE, wire::ResponseError::FORBIDDEN_WORDS_DETECTED,
        wire::ResponseError::TECHNICAL_ERROR}) {
    const std::string name(ClientServerException::ErrorName(code));
    SCOPED_TRACE(name);
    server_->Control(fmt::format("fault error_op {}:{}", op, static_cast<int>(code)));
    Press(create->GameObject()->Find("Button-Create"));
    EXPECT_EQ(ReadAndCloseAlert(), Localize(name));
    EXPECT_EQ(ShownIdle<TeamCreateController>(), create);
    EXPECT_EQ(create->teamNameInput->Text(), "Night Owls");
    EXPECT_FALSE(Saves()->Profile()->HasTeam());
    EXPECT_EQ(Sent(op), ++sent);
  }

  // The server founds the team and the answer is lost: the player is told it went through,
  // leads the team, and the form is gone instead of offering to found it again.
  server_->Control(fmt::format("fault drop_after_apply_op {}", op));
  Press(create->GameObject()->Find("Button-Create"));
  EXPECT_EQ(ReadAndCloseAlert(), Localize("labelAnswerLostApplied"));
  EXPECT_TRUE(Await([&] { return !Ui().GetScreen<TeamCreateController>(); }));
  EXPECT_NE(ShownIdle<LobbyScreen>(), nullptr);
  EXPECT_TRUE(Saves()->Profile()->IsTeamLeader());
  EXPECT_EQ(Sent(op), sent + 1);
}

}  // namespace

namespace {

// A founding dropped before the server made the team, while a payout raised the profile's
// version: the versions have moved, but no team was made, so the player meets the network
// alert rather than being told it went through, and its try again founds the team once.
TEST_F(TeamScreensOnlineTest, AFoundingDroppedWhileAPayoutArrivedIsFoundedByTryAgain) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  const int op = static_cast<int>(wire::Operation::TEAM_CREATE);
  TeamCreateController* create = OpenCreate();
  ASSERT_NE(create, nullptr);
  TypeInto(create->teamNameInput.get(), "Night Owls");
  TypeInto(create->teamDescriptionInput.get(), "We race after dark");
  server_->Control("bump profile");
  server_->Control(fmt::format("fault drop_before_apply_op {}", op));
  Press(create->GameObject()->Find("Button-Create"));
  EXPECT_EQ(ReadAndCloseAlert(), Localize("networkError"));
  EXPECT_TRUE(Await([&] { return !Ui().GetScreen<TeamCreateController>(); }));
  EXPECT_NE(ShownIdle<LobbyScreen>(), nullptr);
  EXPECT_TRUE(Saves()->Profile()->IsTeamLeader());
  EXPECT_EQ(Sent(op), 2);
}

}  // namespace

namespace {

// Joining another player's open team from its card while the server refuses the join or takes
// it and loses the answer. A refusal leaves the card as a guest's, JOIN still there; a join
// that went through shows the card as a member's once the player has read so, and is not sent
// again.
TEST_F(TeamScreensOnlineTest, ARefusedJoinKeepsTheGuestCardAndALostAnswerShowsTheMember) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  TakeFirstCar();
  ASSERT_FALSE(HasFatalFailure());
  const int64_t teamId = server_->Control("team Harbour Lights")["team"];
  const int op = static_cast<int>(wire::Operation::TEAM_JOIN);
  TeamInfoController* card = OpenFirstTeam();
  ASSERT_NE(card, nullptr);
  UiButton* join = card->guestJoinButton.get();
  ASSERT_TRUE(join && join->GameObject()->ActiveInHierarchy());

  int sent = 0;
  // A full team is told by a ticker, anything else by an alert.
  const struct {
    wire::ResponseError code;
    const char* ticker;
  } refusals[] = {{wire::ResponseError::TEAM_IS_FULL, "labelTeamMemberLimit"},
                  {wire::ResponseError::TECHNICAL_ERROR, nullptr}};
  for (const auto& refusal : refusals) {
    const std::string name(ClientServerException::ErrorName(refusal.code));
    SCOPED_TRACE(name);
    server_->Control(fmt::format("fault error_op {}:{}", op, static_cast<int>(refusal.code)));
    Press(join->GameObject());
    if (refusal.ticker) {
      EXPECT_TRUE(Await([&] { return Ticked(refusal.ticker); }));
    } else {
      EXPECT_EQ(ReadAndCloseAlert(), Localize(name));
    }
    EXPECT_EQ(ShownIdle<TeamInfoController>(), card);
    EXPECT_TRUE(card->buttonsGuestRoot->ActiveInHierarchy());
    EXPECT_TRUE(join->GameObject()->ActiveInHierarchy());
    EXPECT_FALSE(Saves()->Profile()->HasTeam());
    EXPECT_EQ(Sent(op), ++sent);
  }

  const int eventSyncs = Sent(static_cast<int>(wire::Operation::SYNC_CHALLENGE_EVENT));
  server_->Control(fmt::format("fault drop_after_apply_op {}", op));
  Press(join->GameObject());
  EXPECT_EQ(ReadAndCloseAlert(), Localize("labelAnswerLostApplied"));
  EXPECT_EQ(ShownIdle<TeamInfoController>(), card);
  // The member's events are those of a team's member now, as after an answered join.
  EXPECT_GT(Sent(static_cast<int>(wire::Operation::SYNC_CHALLENGE_EVENT)), eventSyncs);
  EXPECT_EQ(Saves()->Profile()->TeamId(), teamId);
  EXPECT_TRUE(Saves()->Profile()->IsInTeam());
  EXPECT_TRUE(card->buttonsMemberRoot->ActiveInHierarchy());
  EXPECT_FALSE(card->buttonsGuestRoot->ActiveInHierarchy());
  EXPECT_EQ(Sent(op), sent + 1);
}

}  // namespace

namespace {

// A leader activates the team's booster from the boosters screen and the server takes it but
// the answer is lost. Nothing the player's own records hold tells whether it went through (the
// team's points are the team's), so it is not sent again: the player is told it may have gone
// through and the screen goes, and the team card shows the booster as the server has it.
// A leader answers the team's join requests by mouse: the accepted player is a member the
// server keeps, the declined one is not, and the screen closes once no request is left. The
// server knew neither answer and dropped it, so a request could never be answered.
TEST_F(TeamScreensOnlineTest, ALeaderAcceptsOneJoinRequestAndDeclinesTheOther) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(FoundTeam(wire::TeamType::CLOSED));
  auto teams = DependencyInjector::Resolve<TeamsManager>();
  Ptr<Object> owner = New<Object>();
  const int64_t teamId = Saves()->Profile()->TeamId();
  const int64_t mira =
      server_->Control(fmt::format("petition {} 60 Mira Quell", teamId))["user"].get<int64_t>();
  const int64_t tavo =
      server_->Control(fmt::format("petition {} 30 Tavo Renn", teamId))["user"].get<int64_t>();

  TeamInfoController* card = OpenOwnTeam();
  ASSERT_NE(card, nullptr);
  // The count stands on the button's top right corner and leaves the caption centred.
  SceneObject* button = card->GameObject()->FindDeep("Buttons-Leader")->Find("Button-Requests");
  ASSERT_TRUE(card->requestsCounterRoot->ActiveInHierarchy());
  EXPECT_EQ(card->requestsCounterLabel->Text(), "2");
  const ui::Rect face = button->GetComponent<UiRect>()->WorldRect();
  const ui::Rect count = card->requestsCounterRoot->GetComponent<UiRect>()->WorldRect();
  const ui::Rect caption = button->Find("Label")->GetComponent<UiRect>()->WorldRect();
  EXPECT_NEAR(count.Center().x, face.x1, 12) << "the count sits inside the button";
  EXPECT_NEAR(count.Center().y, face.y0, 12) << "the count sits inside the button";
  EXPECT_NEAR(caption.Center().x, face.Center().x, 1) << "the count pushes the caption aside";
  Press(button);
  auto* requests = ShownIdle<TeamRequestsController>();
  ASSERT_NE(requests, nullptr);
  std::vector<TeamJoinRequestsItemSubcontroller*> rows = requests->Rows();
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[0]->JoinTeamRequest()->UserId(), mira);

  Press(rows[0]->acceptButton->GameObject());
  ASSERT_EQ(ShownIdle<TeamRequestsController>(), requests) << "the answer closed the screen";
  EXPECT_FALSE(Ui().GetAlert() && Ui().GetAlert()->Shown());
  rows = requests->Rows();
  ASSERT_EQ(rows.size(), 1u) << "the accepted request is still listed";
  ASSERT_EQ(rows[0]->JoinTeamRequest()->UserId(), tavo);
  Press(rows[0]->rejectButton->GameObject());
  EXPECT_TRUE(Await([&] { return !Ui().GetScreen<TeamRequestsController>(); }))
      << "the screen stays with no request left";
  EXPECT_FALSE(Ui().GetAlert() && Ui().GetAlert()->Shown());

  Ptr<wire::Team> team;
  teams->GetTeam(teamId, {{owner, [&](Ptr<wire::Team> t) { team = t; }}});
  ASSERT_TRUE(Await([&] { return team && !Client()->Active(); }));
  std::vector<int64_t> members;
  for (const auto& member : *team->Members()) members.push_back(member->UserId());
  EXPECT_EQ(members, (std::vector<int64_t>{Saves()->Profile()->Id(), mira}));
  EXPECT_EQ(team->JoinPetitionsCount(), 0);
}

TEST_F(TeamScreensOnlineTest, ABoosterWhoseAnswerIsLostIsBoughtOnceAndTheCardShowsIt) {
  // The variants on offer are read once a run: here, from this server's configuration.
  TeamBonus::ResetDefaultBoosterVariantsForTests();
  Register();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(FoundTeam(wire::TeamType::OPEN));
  const int64_t teamId = Saves()->Profile()->TeamId();
  server_->Control(fmt::format("team_points {} 100", teamId));
  const int op = static_cast<int>(wire::Operation::TEAM_BONUS);

  TeamInfoController* card = OpenOwnTeam();
  ASSERT_NE(card, nullptr);
  Press(card->GameObject()->FindDeep("Buttons-Leader")->Find("Button-Boosters"));
  auto* boosters = ShownIdle<TeamBoostersController>();
  ASSERT_NE(boosters, nullptr);
  ASSERT_TRUE(boosters->activateTeamBoosterButton->Interactable());

  // Refused: the player reads why and the screen stays as it was, ready for the next press.
  server_->Control(fmt::format("fault error_op {}:{}", op,
                               static_cast<int>(wire::ResponseError::TECHNICAL_ERROR)));
  Press(boosters->activateTeamBoosterButton->GameObject());
  EXPECT_EQ(ReadAndCloseAlert(), Localize("TECHNICAL_ERROR"));
  EXPECT_EQ(ShownIdle<TeamBoostersController>(), boosters);
  EXPECT_TRUE(boosters->activateTeamBoosterButton->Interactable());
  EXPECT_EQ(Sent(op), 1);

  server_->Control(fmt::format("fault drop_after_apply_op {}", op));
  Press(boosters->activateTeamBoosterButton->GameObject());
  EXPECT_EQ(ReadAndCloseAlert(), Localize("labelAnswerLostUnknown"));
  EXPECT_TRUE(Await([&] { return !Ui().GetScreen<TeamBoostersController>(); }));
  EXPECT_EQ(ShownIdle<TeamInfoController>(), card);
  EXPECT_TRUE(card->teamBoosterPointsLabel->Text().find("70") != std::string::npos)
      << card->teamBoosterPointsLabel->Text();
  EXPECT_TRUE(card->teamBoostersApplier->boosterBlueprint->ActiveSelf());
  EXPECT_EQ(Sent(op), 2);
}

}  // namespace

namespace {

// A leader changes the team's description on its settings screen. A save without a change
// closes the screen and sends nothing; a refused save tells why and keeps the screen with what
// was typed; the next save goes through, the screen closes and the card shows the new text.
TEST_F(TeamScreensOnlineTest, ALeadersSettingsSendOnlyAChangeAndARefusalKeepsWhatWasTyped) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(FoundTeam(wire::TeamType::OPEN));
  const int op = static_cast<int>(wire::Operation::TEAM_EDIT);

  TeamInfoController* card = OpenOwnTeam();
  ASSERT_NE(card, nullptr);
  auto openSettings = [&] {
    Press(card->settingsButton->GameObject());
    return ShownIdle<TeamSettingsController>();
  };
  TeamSettingsController* screen = openSettings();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->teamDescriptionInput->Text(), "We race after dark");
  Press(screen->GameObject()->Find("Button-Save"));
  EXPECT_TRUE(Await([&] { return !Ui().GetScreen<TeamSettingsController>(); }));
  EXPECT_EQ(Sent(op), 0);

  ASSERT_EQ(ShownIdle<TeamInfoController>(), card);
  screen = openSettings();
  ASSERT_NE(screen, nullptr);
  TypeInto(screen->teamDescriptionInput.get(), "  Faster after midnight ");
  server_->Control(fmt::format("fault error_op {}:{}", op,
                               static_cast<int>(wire::ResponseError::TECHNICAL_ERROR)));
  Press(screen->GameObject()->Find("Button-Save"));
  EXPECT_EQ(ReadAndCloseAlert(), Localize("TECHNICAL_ERROR"));
  EXPECT_EQ(ShownIdle<TeamSettingsController>(), screen);
  EXPECT_NE(screen->teamDescriptionInput->Text().find("Faster after midnight"), std::string::npos)
      << screen->teamDescriptionInput->Text();
  EXPECT_EQ(Sent(op), 1);

  Press(screen->GameObject()->Find("Button-Save"));
  EXPECT_TRUE(Await([&] { return !Ui().GetScreen<TeamSettingsController>(); }));
  EXPECT_EQ(Sent(op), 2);
  ASSERT_EQ(ShownIdle<TeamInfoController>(), card);
  EXPECT_EQ(card->teamDescriptionLabel->Text(), "Faster after midnight");
}

}  // namespace

namespace {

// The server refuses to send the member's own team as the card opens. The player reads why; the
// card stays on its loading view, from which the back key still leaves, and the next opening
// shows the team.
TEST_F(TeamScreensOnlineTest, ARefusedTeamLoadTellsWhyAndTheCardStillLeavesByBack) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(FoundTeam(wire::TeamType::OPEN));
  const int op = static_cast<int>(wire::Operation::TEAM_GET);
  // The new leader's own team is loaded once the founding is in; the refusal is for the card's.
  LobbyOnTop();

  server_->Control(fmt::format("fault error_op {}:{}", op,
                               static_cast<int>(wire::ResponseError::TECHNICAL_ERROR)));
  ASSERT_TRUE(OpenSearchOrCard());
  EXPECT_EQ(ReadAndCloseAlert(), Localize("TECHNICAL_ERROR"));
  auto* card = ShownIdle<TeamInfoController>();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->loadingRoot->ActiveInHierarchy());
  Escape();
  EXPECT_TRUE(Await([&] { return !Ui().GetScreen<TeamInfoController>(); }));
  EXPECT_NE(ShownIdle<LobbyScreen>(), nullptr);

  card = OpenOwnTeam();
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->loadingRoot->ActiveInHierarchy());
  EXPECT_TRUE(card->buttonsLeaderRoot->ActiveInHierarchy());
}

}  // namespace
