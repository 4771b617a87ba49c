// The team screens as an offline player without a team meets them: the lobby's team tile opens
// the search, a team's row opens its card, joining makes the player a member, and the card's
// chat button opens the chat; a team name or line with markup is shown as typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "career/offline_lobby_fixture.h"
#include "cars/car_class_level_extensions.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_theme.h"
#include "lobby/lobby_screen.h"
#include "lobby/top_panel.h"
#include "net/client_server_exception.h"
#include "offline/teams/offline_teams_manager.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/team_chat.h"
#include "player/session.h"
#include "player/settings.h"
#include "social/short_profile_screen.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/search_team_filter_screen.h"
#include "teams/screens/search_team_screen.h"
#include "teams/screens/team_boosters_screen.h"
#include "teams/screens/team_chat_screen.h"
#include "teams/screens/team_info_screen.h"
#include "teams/screens/team_member_list.h"
#include "teams/screens/team_popups.h"
#include "teams/screens/team_views.h"
#include "teams/teams_manager.h"
#include "ui/screens/alert.h"
#include "ui/sentence_case.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/LeagueLevelRating.h"
#include "wire/PlayerLeague.h"
#include "wire/PlayerLeagueLevel.h"
#include "wire/ShortTeam.h"
#include "wire/Team.h"
#include "wire/TeamChatMessage.h"
#include "wire/TeamConfig.h"
#include "wire/TeamEventFullInfo.h"
#include "wire/TeamEventMemberFullInfo.h"
#include "wire/TeamEventRestrictions.h"
#include "wire/TeamMember.h"
#include "wire/TeamMemberRestriction.h"
#include "wire/TeamPosition.h"
#include "wire/TeamType.h"
#include "wire/VipConfig.h"
#include "wire/codec.h"

// The offline teams, except that a search by name is answered only when the test says so, as
// a server answers a moment later; it counts the searches asked for.
class HeldSearchTeamsManager : public OfflineTeamsManager {
  REFLECTED;

 public:
  void SearchTeamsByName(const std::string& name, TeamsCallback onSuccess,
                         Callback<Failure> onFailure) override {
    asked.push_back(name);
    held_.push_back({name, onSuccess, onFailure});
  }
  void Answer() {
    auto held = std::move(held_);
    held_.clear();
    for (Held& h : held) OfflineTeamsManager::SearchTeamsByName(h.name, h.success, h.failure);
  }
  std::vector<std::string> asked;

 private:
  struct Held {
    std::string name;
    TeamsCallback success;
    Callback<Failure> failure;
  };
  std::vector<Held> held_;
};
REFLECT(HeldSearchTeamsManager, OfflineTeamsManager);

// The offline teams, except that the server refuses to let anyone leave.
class RefusedLeaveTeamsManager : public OfflineTeamsManager {
  REFLECTED;

 public:
  void TeamLeave(const ::Profile*, int64_t, Callback<>, Callback<Failure> onFailure) override {
    ++refused;
    onFailure.Fire(
        std::make_exception_ptr(ClientServerException(wire::ResponseError::TECHNICAL_ERROR)));
  }
  int refused = 0;
};
REFLECT(RefusedLeaveTeamsManager, OfflineTeamsManager);

namespace {

class TeamScreensTest : public career_testing::OfflineLobbyTest {
 protected:
  static Ptr<Profile> profile() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  SearchTeamController* OpenSearch() {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    SceneObject* tile = lobby ? lobby->GameObject()->FindDeep("Tile-Team") : nullptr;
    EXPECT_NE(tile, nullptr);
    if (!tile) return nullptr;
    lobby->GoToPageByType(LobbyPageType::Garage);
    Frames(30);
    Click(tile);
    auto* search = WaitShown<SearchTeamController>();
    EXPECT_TRUE(search && Until([&] { return !search->Searching() && !search->Rows().empty(); }));
    Frames(2);  // the list switches its rows on in its next frame
    return search;
  }
  // The first team found, its card opened by a click and shown to a guest; null when not.
  TeamInfoController* OpenFirstTeamsCard() {
    SearchTeamController* search = OpenSearch();
    if (!search) return nullptr;
    Click(search->Rows().front()->GameObject());
    auto* info = WaitShown<TeamInfoController>();
    EXPECT_TRUE(info && Until([&] { return info->Mode() == TeamInfoController::ViewMode::Guest; }));
    return info && info->Mode() == TeamInfoController::ViewMode::Guest ? info : nullptr;
  }
  // Types the text as the keyboard's text events bring it, a character a frame.
  void Type(const char* text) {
    for (const char* c = text; *c; ++c) {
      SDL_Event typed{};
      typed.type = SDL_TEXTINPUT;
      typed.text.text[0] = *c;
      Frame({typed});
    }
  }
  // Puts the keys on the field and starts its edit with Return, as a player by keys does.
  // After the mouse, a control chosen by hand wears no ring: the first Return shows it and opens
  // nothing, the second presses it.
  void ReturnTwiceAfterTheMouse() {
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Frames(2);
    EXPECT_FALSE(Ui().GetAlert() && Ui().GetAlert()->Shown())
        << "the first Return only shows the ring";
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  }
  // Chosen with no key pressed yet, the field wears no ring: the first Return shows it and starts
  // nothing, the second starts the edit.
  void StartEditingByKeys(UiInputField* field) {
    Ui().InputModule()->SetSelected(field->GameObject());
    Frames(2);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_FALSE(field->Editing()) << "the first Return only shows the ring";
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  }
  // The users of the member lines the card shows, in the order shown.
  static std::vector<int64_t> MemberLines(TeamInfoController* info) {
    std::vector<int64_t> users;
    for (auto* line : info->membersContent->GetComponentsInChildren<TeamMembersItemSubcontroller>())
      if (line->GameObject()->ActiveInHierarchy() && line->memberInfo && line->memberInfo->Member())
        users.push_back(line->memberInfo->Member()->UserId());
    return users;
  }
};

TEST_F(TeamScreensTest, AFreePlayerFindsATeamJoinsItAndOpensItsChat) {
  ASSERT_FALSE(profile()->HasTeam());
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  EXPECT_TRUE(search->createTeamRoot->ActiveSelf());
  EXPECT_FALSE(search->leaveTeamRoot->ActiveSelf());
  std::vector<ShortTeamsItemSubcontroller*> rows = search->Rows();
  ASSERT_FALSE(rows.empty());
  // The first open team of the offline list.
  ShortTeamsItemSubcontroller* row = rows.front();
  EXPECT_EQ(row->nameLabel->Text(), row->ShortTeam()->Name());
  // The members' count shows under its heading, clear of what the team needs.
  EXPECT_EQ(row->membersCountLabel->Text(), std::to_string(row->ShortTeam()->MembersQty()));
  Ui().Canvas()->Rebuild();
  const ui::Rect members =
      row->membersCountLabel->GameObject()->Parent()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect needs = row->carClassLevelApplier->Parent()->GetComponent<UiRect>()->WorldRect();
  EXPECT_LE(members.x1, needs.x0);
  const int64_t teamId = row->ShortTeam()->Id();
  Click(row->GameObject());
  auto* info = WaitShown<TeamInfoController>();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Guest; }));
  ASSERT_EQ(info->Team()->Type(), wire::TeamType::OPEN);
  // Founded today, not at the start of the clock.
  EXPECT_NEAR(info->Team()->CreateTime(),
              DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp(), 86400);
  ASSERT_TRUE(info->guestJoinButton->GameObject()->ActiveInHierarchy());
  EXPECT_FALSE(info->guestSendRequestButton->GameObject()->ActiveInHierarchy());

  const std::string before = info->teamMembersLabel->Text();
  ASSERT_EQ(before.substr(0, 2), "1/");
  EXPECT_EQ(MemberLines(info), std::vector<int64_t>{teamId + 1000});

  Click(info->guestJoinButton->GameObject());
  ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Member; }));
  EXPECT_TRUE(profile()->IsInTeam());
  EXPECT_EQ(profile()->TeamId(), teamId);
  // The race cards and the lobby name the new member's team from the session, not "No team".
  EXPECT_EQ(profile()->Session->TeamName(), info->Team()->Name());
  // The new member is counted and listed beside the leader.
  EXPECT_EQ(info->teamMembersLabel->Text(), "2/" + before.substr(2));
  EXPECT_EQ(MemberLines(info), (std::vector<int64_t>{teamId + 1000, profile()->Id()}));
  EXPECT_TRUE(info->buttonsMemberRoot->ActiveSelf());
  EXPECT_TRUE(info->HasTopPanelCustomButton());

  Ui().InputModule()->SetSelected(info->GameObject()->Find("Buttons/Buttons-Member/Button-Chat"));
  Frames(2);
  ReturnTwiceAfterTheMouse();
  auto* chat = WaitShown<TeamChatScreen>();
  ASSERT_NE(chat, nullptr);
  EXPECT_TRUE(Until([&] { return !chat->HoldsInputLock(); }));
  EXPECT_TRUE(chat->infoGO->ActiveSelf());
  // Sending with an empty field does nothing and takes no lock.
  chat->SendChatMessage();
  EXPECT_FALSE(chat->HoldsInputLock());
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<TeamChatScreen>() && info->Shown(); }));
}

// A name that no team has, typed and searched by mouse, leaves an empty list that says so; the
// next search that finds teams takes the sentence away.
TEST_F(TeamScreensTest, ASearchThatFindsNoTeamSaysSoInTheList) {
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  EXPECT_FALSE(search->emptyRoot->ActiveSelf());
  UiInputField* field = search->searchTeamsNameInput.get();
  Click(field->GameObject());
  Type("qqzz");
  ASSERT_EQ(field->Text(), "qqzz");
  Frames(15);
  Click(search->searchTeamsButton.get());
  ASSERT_TRUE(Until([&] { return !search->Searching() && Ui().IsInputEnabled(); }));
  EXPECT_TRUE(search->Rows().empty());
  EXPECT_TRUE(search->emptyRoot->ActiveInHierarchy());
  auto* sentence = search->emptyRoot->Find("Label")->GetComponent<UiText>();
  EXPECT_EQ(sentence->Text(), "No team found. Try another name.");
  // Emptied, the field searches for every team again.
  field->SetText("");
  Frames(15);
  Click(search->searchTeamsButton.get());
  ASSERT_TRUE(Until([&] { return !search->Searching() && !search->Rows().empty(); }));
  EXPECT_FALSE(search->emptyRoot->ActiveSelf());
}

// A player whose petition waits sees only the withdrawal; confirming it withdraws the petition
// and the search then offers to found a team instead. A name of blanks searches every team.
TEST_F(TeamScreensTest, ACandidateWithdrawsThePetitionAndBlanksSearchEveryTeam) {
  auto& teams = static_cast<OfflineTeamsManager&>(*DependencyInjector::Resolve<TeamsManager>());
  ASSERT_FALSE(teams.Teams()->empty());
  profile()->Thrift()->SetTeamId((*teams.Teams())[0]->Id());
  profile()->Thrift()->SetTeamPosition(wire::TeamPosition::CANDIDATE);
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  const size_t all = search->Rows().size();
  EXPECT_FALSE(search->createTeamRoot->ActiveSelf());
  EXPECT_TRUE(search->leaveTeamRoot->ActiveSelf());

  Click(search->leaveTeamButton.get());
  Alert* alert = nullptr;
  ASSERT_TRUE(Until([&] {
    alert = Ui().GetAlert();
    return alert && alert->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(alert->message->Text(), Localize("labelTeamCancelRequest"));
  Click(alert->positiveButton.get());
  ASSERT_TRUE(Until([&] { return !profile()->HasTeam() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(Ui().GetScreen<SearchTeamController>(), search);
  EXPECT_TRUE(search->createTeamRoot->ActiveSelf());
  EXPECT_FALSE(search->leaveTeamRoot->ActiveSelf());

  UiInputField* field = search->searchTeamsNameInput.get();
  field->SetText("   ");
  Frames(15);
  Click(search->searchTeamsButton.get());
  ASSERT_TRUE(Until([&] { return !search->Searching() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(search->Rows().size(), all);
}

// A guest's card offers what the guest may do with that team: join an open team, ask to join a
// closed one, nothing for a hidden one or for a member of another team, the withdrawal to the
// team's own candidate and the paid wait while the join cooldown runs. A full team's button is
// off, and a press on it says the team is full.
TEST_F(TeamScreensTest, AGuestsCardOffersWhatTheGuestMayDoWithThatTeam) {
  auto& teams = static_cast<OfflineTeamsManager&>(*DependencyInjector::Resolve<TeamsManager>());
  ASSERT_GE(teams.Teams()->size(), 2u);
  const Ptr<wire::Team>& shown = (*teams.Teams())[0];
  const int64_t other = (*teams.Teams())[1]->Id();
  const wire::TeamType type = shown->Type();
  auto settings = DependencyInjector::Resolve<Settings>();
  struct Case {
    const char* name;
    wire::TeamType type;
    int64_t teamId;
    std::optional<wire::TeamPosition> position;
    bool cooldown, full;
    const char* button;  // the one shown, or none
    bool enabled;
  };
  const Case cases[] = {
      {"free, open", wire::TeamType::OPEN, 0, {}, false, false, "join", true},
      {"free, closed", wire::TeamType::CLOSED, 0, {}, false, false, "request", true},
      {"free, hidden", wire::TeamType::HIDDEN, 0, {}, false, false, nullptr, false},
      {"free, open and full", wire::TeamType::OPEN, 0, {}, false, true, "join", false},
      {"its candidate", wire::TeamType::OPEN, shown->Id(), wire::TeamPosition::CANDIDATE, false,
       false, "withdraw", true},
      {"another's candidate", wire::TeamType::OPEN, other, wire::TeamPosition::CANDIDATE, false,
       false, "join", true},
      {"another's leader", wire::TeamType::OPEN, other, wire::TeamPosition::LEADER, false, false,
       nullptr, false},
      {"just left a team", wire::TeamType::OPEN, 0, {}, true, false, "cooldown", true},
  };
  // An hour's wait after a join, as a server sets it, rather than the offline world's seconds.
  const Ptr<wire::TeamConfig> teamConfig = settings->Config()->TeamConfig();
  const int32_t cooldown = teamConfig->TeamJoinCooldownInSeconds();
  teamConfig->SetTeamJoinCooldownInSeconds(3600);
  const Ptr<List<Ptr<wire::TeamEventMemberFullInfo>>> members =
      (*shown->EventMembers())[0]->Members();
  const Ptr<wire::TeamEventMemberFullInfo> leader = (*members)[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown->SetType(c.type);
    members->clear();
    members->Add(leader);
    wire::Profile& record = *profile()->Thrift();
    record.SetTeamId(c.teamId);
    if (c.position)
      record.SetTeamPosition(*c.position);
    else
      record.UnsetField("teamPosition");
    record.SetTeamJoinTime(c.cooldown ? static_cast<int32_t>(settings->CurrentServerTimestamp())
                                      : 0);
    auto* info = Ui().Open<TeamInfoController>();
    ASSERT_NE(info, nullptr);
    info->Init(shown->Id());
    ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Guest; }));
    if (c.full) {
      // As many members as the rank allows.
      const int limit = std::stoi(info->teamMembersLabel->Text().substr(2));
      for (int i = 1; i < limit; ++i) {
        auto more = wire::Clone(leader);
        more->Member()->SetUserId(leader->Member()->UserId() + 100 + i);
        members->Add(more);
      }
      Escape();
      ASSERT_TRUE(Until([&] { return !Ui().GetScreen<TeamInfoController>(); }));
      info = Ui().Open<TeamInfoController>();
      info->Init(shown->Id());
      ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Guest; }));
    }
    const std::pair<const char*, UiButton*> buttons[] = {
        {"join", info->guestJoinButton.get()},
        {"request", info->guestSendRequestButton.get()},
        {"withdraw", info->guestRejectRequestButton.get()},
        {"cooldown", info->guestCooldownButton.get()}};
    for (const auto& [name, button] : buttons) {
      const bool wanted = c.button && std::string(c.button) == name;
      EXPECT_EQ(button->GameObject()->ActiveInHierarchy(), wanted) << name;
      if (wanted) EXPECT_EQ(button->Interactable(), c.enabled) << name;
    }
    if (c.full) {
      auto tickers = DependencyInjector::Resolve<TickersManager>();
      info->OnGuestJoinTeamPressed();
      bool told = false;
      if (tickers->Displayer() &&
          tickers->Displayer()->CurrentTicker().Message == Localize("labelTeamJoinReqsTeamFull"))
        told = true;
      for (const auto& t : tickers->Queue())
        told = told || t.Message == Localize("labelTeamJoinReqsTeamFull");
      EXPECT_TRUE(told);
      EXPECT_EQ(info->Mode(), TeamInfoController::ViewMode::Guest);
    }
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<TeamInfoController>(); }));
  }
  members->clear();
  members->Add(leader);
  shown->SetType(type);
  teamConfig->SetTeamJoinCooldownInSeconds(cooldown);
}

// The paid skip of the join's wait lies over the team's card, which stays in sight behind the
// scrim with its name and members, not emptied to its loading state; back shows the card again.
TEST_F(TeamScreensTest, ThePaidSkipOfTheJoinsWaitLiesOverTheTeamsCardStillInSight) {
  auto& teams = static_cast<OfflineTeamsManager&>(*DependencyInjector::Resolve<TeamsManager>());
  ASSERT_FALSE(teams.Teams()->empty());
  const Ptr<wire::Team>& shown = (*teams.Teams())[0];
  auto settings = DependencyInjector::Resolve<Settings>();
  const Ptr<wire::TeamConfig> teamConfig = settings->Config()->TeamConfig();
  const int32_t cooldown = teamConfig->TeamJoinCooldownInSeconds();
  teamConfig->SetTeamJoinCooldownInSeconds(3600);
  wire::Profile& record = *profile()->Thrift();
  record.SetTeamId(0);
  record.UnsetField("teamPosition");
  record.SetTeamJoinTime(static_cast<int32_t>(settings->CurrentServerTimestamp()));
  auto* info = Ui().Open<TeamInfoController>();
  ASSERT_NE(info, nullptr);
  info->Init(shown->Id());
  ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Guest; }));
  ASSERT_TRUE(info->guestCooldownButton->GameObject()->ActiveInHierarchy());
  Click(info->guestCooldownButton->GameObject());
  auto* popup = WaitShown<ConfirmTimePayPopupController>();
  ASSERT_NE(popup, nullptr);
  Frames(30);
  EXPECT_TRUE(info->GameObject()->ActiveInHierarchy());
  EXPECT_TRUE(info->infoRoot->ActiveInHierarchy()) << "the card is emptied behind the popup";
  EXPECT_TRUE(info->membersRoot->ActiveInHierarchy());
  EXPECT_FALSE(info->loadingRoot->ActiveInHierarchy());
  EXPECT_EQ(info->teamNameLabel->Text(), shown->Name());
  Escape();
  EXPECT_TRUE(Until([&] {
    return !Ui().GetScreen<ConfirmTimePayPopupController>() && info->Shown() &&
           info->Mode() == TeamInfoController::ViewMode::Guest;
  }));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<TeamInfoController>(); }));
  record.SetTeamJoinTime(0);
  teamConfig->SetTeamJoinCooldownInSeconds(cooldown);
}

// Before a join the card holds the player against the team's requirements and says what fails
// first: a team of the player's own, a licence below the team's class, no car of the class at
// the team's rating, such a car below the team's car points; a player who meets them all joins.
TEST_F(TeamScreensTest, AJoinSaysWhichOfTheTeamsRequirementsTheGuestMisses) {
  auto& teams = static_cast<OfflineTeamsManager&>(*DependencyInjector::Resolve<TeamsManager>());
  ASSERT_FALSE(teams.Teams()->empty());
  const Ptr<wire::Team>& shown = (*teams.Teams())[0];
  const Ptr<wire::TeamMemberRestriction> kept = shown->MemberRestriction();
  wire::Profile& record = *profile()->Thrift();
  ASSERT_TRUE(profile()->PlayerCars && !profile()->PlayerCars->Items().empty());
  const Ptr<PlayerCar> car = profile()->PlayerCars->Items().front();
  const auto level = CarClassLevelExtensions::GetCarClassLevel(car->Tier(), car->Class());
  auto licence = New<wire::CarClassTier>();
  licence->SetTier(car->Tier());
  licence->SetCarClass(car->Class());
  record.SetHighestUnlockedCarClass(licence);
  auto rating = New<wire::LeagueLevelRating>();
  rating->SetPlayerLeague(wire::PlayerLeague::SILVER);
  rating->SetPlayerLeagueLevel(wire::PlayerLeagueLevel::TWO);
  record.SetPlayerCarRatings(New<Map<int64_t, Ptr<wire::LeagueLevelRating>>>());
  record.PlayerCarRatings()->Set(car->Id(), rating);
  const int32_t points = car->CarRank();

  struct Case {
    const char* name;
    int64_t ownTeam;
    int levelAbove;  // the team's class level above the car's
    wire::PlayerLeague league;
    wire::PlayerLeagueLevel leagueLevel;
    int32_t carPoints;
    const char* refusal;  // none: the check passes
  };
  const Case cases[] = {
      {"a team of the player's own", (*teams.Teams())[1]->Id(), 0, wire::PlayerLeague::BRONZE,
       wire::PlayerLeagueLevel::ONE, 0, "labelTeamJoinAlreadyInTeam"},
      {"a licence below the class", 0, 1, wire::PlayerLeague::BRONZE, wire::PlayerLeagueLevel::ONE,
       0, "labelTeamJoinReqsLowLicense"},
      {"no car at the rating", 0, 0, wire::PlayerLeague::SILVER, wire::PlayerLeagueLevel::THREE, 0,
       "labelTeamJoinReqsLowRating"},
      {"the car below the points", 0, 0, wire::PlayerLeague::SILVER, wire::PlayerLeagueLevel::TWO,
       points + 1, "labelTeamJoinReqsCarPotentialRank"},
      {"all met", 0, 0, wire::PlayerLeague::SILVER, wire::PlayerLeagueLevel::TWO, points, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record.SetTeamId(c.ownTeam);
    if (c.ownTeam) record.SetTeamPosition(wire::TeamPosition::CANDIDATE);
    auto restriction = New<wire::TeamMemberRestriction>();
    restriction->SetMinLevel(
        static_cast<wire::CarClassLevel>(static_cast<int>(level) + c.levelAbove));
    restriction->SetMinPlayerLeague(c.league);
    restriction->SetMinPlayerLeagueLevel(c.leagueLevel);
    restriction->SetMinCarPotentialRank(c.carPoints);
    shown->SetMemberRestriction(restriction);
    auto* info = Ui().Open<TeamInfoController>();
    ASSERT_NE(info, nullptr);
    info->Init(shown->Id());
    ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Guest; }));
    EXPECT_EQ(info->CheckJoinTeam(), c.refusal == nullptr);
    Alert* alert = Ui().GetAlert();
    if (c.refusal) {
      ASSERT_TRUE(Until([&] { return alert && alert->Shown(); }));
      EXPECT_EQ(alert->message->Text(), Localize(c.refusal));
      Frames(20);
      Click(alert->positiveButton.get());
      ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
    }
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<TeamInfoController>(); }));
  }
  record.SetTeamId(0);
  shown->SetMemberRestriction(kept);
}

// A leader who leaves is warned: alone, that the team goes; with members, who leads next, the
// member with the smallest user id.
TEST_F(TeamScreensTest, ALeaderLeavingIsToldTheTeamGoesOrWhoLeadsNext) {
  auto& teams = static_cast<OfflineTeamsManager&>(*DependencyInjector::Resolve<TeamsManager>());
  ASSERT_FALSE(teams.Teams()->empty());
  const Ptr<wire::Team>& shown = (*teams.Teams())[0];
  const Ptr<List<Ptr<wire::TeamEventMemberFullInfo>>> members =
      (*shown->EventMembers())[0]->Members();
  const Ptr<wire::TeamEventMemberFullInfo> leader = (*members)[0];
  const int64_t leaderId = leader->Member()->UserId();
  leader->Member()->SetUserId(profile()->Id());
  profile()->Thrift()->SetTeamId(shown->Id());
  profile()->Thrift()->SetTeamPosition(wire::TeamPosition::LEADER);
  auto member = [&](int64_t id, const char* name) {
    auto m = wire::Clone(leader);
    m->Member()->SetUserId(id);
    m->Member()->SetUsername(name);
    m->Member()->SetTeamPosition(wire::TeamPosition::MEMBER);
    return m;
  };
  const struct {
    std::vector<std::pair<int64_t, const char*>> others;
    std::string message;
  } cases[] = {
      {{}, Localize("labelTeamDisbanded")},
      {{{profile()->Id() + 9, "Zed"}, {profile()->Id() + 4, "Ann"}},
       "If you leave, Ann becomes the team's leader. Leave the team?"},
  };
  for (const auto& c : cases) {
    members->clear();
    members->Add(leader);
    for (const auto& [id, name] : c.others) members->Add(member(id, name));
    auto* info = Ui().Open<TeamInfoController>();
    ASSERT_NE(info, nullptr);
    info->Init(shown->Id());
    ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Leader; }));
    Frames(20);
    Click(info->GameObject()->FindDeep("Buttons-Leader")->Find("Button-LeaveTeam"));
    Alert* alert = nullptr;
    ASSERT_TRUE(Until([&] {
      alert = Ui().GetAlert();
      return alert && alert->Shown() && Ui().IsInputEnabled();
    }));
    EXPECT_EQ(alert->message->Text(), c.message);
    Escape();
    ASSERT_TRUE(Until([&] { return !alert->Shown(); }));
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<TeamInfoController>(); }));
  }
  members->clear();
  members->Add(leader);
  leader->Member()->SetUserId(leaderId);
  profile()->Thrift()->SetTeamId(0);
}

TEST_F(TeamScreensTest, TheKeysAloneReachTheTeamsAndTheJoinButton) {
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  ShortTeamsItemSubcontroller* first = search->Rows().front();
  // The search was opened by mouse: the player takes the keys first.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Ui().InputModule()->SetSelected(first->GameObject());
  Frames(2);
  // The focused row grows and gains the ring, leaning with the row, and all of it stays inside
  // the list that clips it.
  Ui().Canvas()->Rebuild();
  auto* plate = first->GameObject()->GetComponent<UiPlate>();
  ASSERT_TRUE(plate->ring);
  const ui::Rect row = first->GameObject()->GetComponent<UiRect>()->WorldRect();
  EXPECT_GT(row.Width(), first->GameObject()->GetComponent<UiRect>()->size.x) << "no growth";
  const float ring = plate->ring_outset / 2 + plate->ring_width;
  const float shear = (row.Height() / 2 + ring) * std::tan(plate->lean * 3.14159265f / 180);
  const ui::Rect drawn = row.Inset(-ring - shear, -ring, -ring - shear, -ring);
  const ui::Rect clip = search->teamsRoot->GetComponent<UiRect>()->ClipWorldRect();
  EXPECT_GE(drawn.x0, clip.x0);
  EXPECT_LE(drawn.x1, clip.x1);
  EXPECT_GE(drawn.y0, clip.y0);
  EXPECT_LE(drawn.y1, clip.y1);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  auto* info = WaitShown<TeamInfoController>();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Guest; }));
  // Back returns to the search, which searches again.
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<TeamInfoController>(); }));
  EXPECT_NE(WaitShown<SearchTeamController>(), nullptr);
}

// The search's filter sits in the top bar: a player by keys reaches it by Up from the search
// and from the way to found a team, opens it with Return and is back on the search by Escape.
TEST_F(TeamScreensTest, TheKeysReachTheSearchsFilterInTheTopBar) {
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  SceneObject* funnel = Ui().GetTopPanel()->customButton->GameObject();
  ASSERT_TRUE(funnel->ActiveInHierarchy());
  for (SceneObject* from :
       {search->searchTeamsButton.get(), search->searchTeamsNameInput->GameObject(),
        search->createTeamButton.get()}) {
    SCOPED_TRACE(from->Name());
    Ui().InputModule()->SetSelected(from);
    Frames(2);
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    Frames(3);
    SceneObject* now = Ui().InputModule()->Selected();
    EXPECT_EQ(now, funnel) << (now ? now->Path() : "nothing");
  }
  Ui().InputModule()->SetSelected(search->searchTeamsButton.get());
  Frames(2);
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(3);
  ASSERT_EQ(Ui().InputModule()->Selected(), funnel);
  // Down from the filter leads back onto the search.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(3);
  EXPECT_EQ(Ui().InputModule()->Selected(), search->searchTeamsButton.get());
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(3);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  auto* filter = WaitShown<SearchTeamFilterController>();
  ASSERT_NE(filter, nullptr);
  Escape();
  EXPECT_TRUE(
      Until([&] { return !Ui().GetScreen<SearchTeamFilterController>() && search->Shown(); }));
}

// Right from the search button goes on to the side panel's button, the way to found a team for a
// player in no team and the withdrawal for a candidate, never up to the top bar's shop button;
// Left comes back onto the search screen.
TEST_F(TeamScreensTest, RightFromTheSearchButtonReachesTheSidePanelsButton) {
  for (bool candidate : {false, true}) {
    SCOPED_TRACE(candidate ? "a candidate" : "in no team");
    if (candidate) {
      auto& teams = static_cast<OfflineTeamsManager&>(*DependencyInjector::Resolve<TeamsManager>());
      ASSERT_FALSE(teams.Teams()->empty());
      profile()->Thrift()->SetTeamId((*teams.Teams())[0]->Id());
      profile()->Thrift()->SetTeamPosition(wire::TeamPosition::CANDIDATE);
    }
    SearchTeamController* search = OpenSearch();
    ASSERT_NE(search, nullptr);
    SceneObject* side = candidate ? search->leaveTeamButton.get() : search->createTeamButton.get();
    ASSERT_TRUE(side->ActiveInHierarchy());
    Ui().InputModule()->SetSelected(search->searchTeamsButton.get());
    Frames(2);
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(3);
    SceneObject* now = Ui().InputModule()->Selected();
    EXPECT_EQ(now, side) << (now ? now->Path() : "nothing");
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Frames(3);
    now = Ui().InputModule()->Selected();
    bool onTheSearch = false;
    for (SceneObject* o = now; o && !onTheSearch; o = o->Parent())
      onTheSearch = o == search->GameObject() && now != side;
    EXPECT_TRUE(onTheSearch) << (now ? now->Path() : "nothing");
    Escape();
    ASSERT_TRUE(
        Until([&] { return !Ui().GetScreen<SearchTeamController>() && Ui().IsInputEnabled(); }));
  }
}

// On a team's card the keys start where a player acts: the first Down after a click lands on
// JOIN, not on the top bar; a card opened by the keys has them on JOIN at once; and once joined
// they go on to the first of the member's buttons.
TEST_F(TeamScreensTest, OnATeamsCardTheKeysStartOnJoinAndThenOnTheMembersFirstButton) {
  auto* info = OpenFirstTeamsCard();
  ASSERT_NE(info, nullptr);
  SceneObject* join = info->guestJoinButton->GameObject();
  EXPECT_NE(Ui().InputModule()->Selected(), join) << "a mouse player sees no ring at first";
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(2);
  SceneObject* now = Ui().InputModule()->Selected();
  EXPECT_EQ(now, join) << (now ? now->Path() : "nothing");
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<TeamInfoController>(); }));
  auto* search = WaitShown<SearchTeamController>();
  ASSERT_NE(search, nullptr);
  ASSERT_TRUE(Until([&] { return !search->Searching() && !search->Rows().empty(); }));
  Frames(2);
  Ui().InputModule()->SetSelected(search->Rows().front()->GameObject());
  Frames(2);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  info = WaitShown<TeamInfoController>();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Guest; }));
  Frames(2);
  join = info->guestJoinButton->GameObject();
  now = Ui().InputModule()->Selected();
  EXPECT_EQ(now, join) << (now ? now->Path() : "nothing");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Member; }));
  Frames(2);
  SceneObject* chat = info->buttonsMemberRoot->Find("Button-Chat");
  ASSERT_NE(chat, nullptr);
  now = Ui().InputModule()->Selected();
  EXPECT_EQ(now, chat) << (now ? now->Path() : "nothing");
  // Back from the boosters, the card loads again and the keys are on BOOSTERS, not on CHAT.
  SceneObject* boosters = info->buttonsMemberRoot->Find("Button-Boosters");
  ASSERT_NE(boosters, nullptr);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(2);
  ASSERT_EQ(Ui().InputModule()->Selected(), boosters);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_NE(WaitShown<TeamBoostersController>(), nullptr);
  Escape();
  ASSERT_TRUE(Until([&] {
    return info->Shown() && info->Mode() == TeamInfoController::ViewMode::Member &&
           Ui().IsInputEnabled();
  }));
  Frames(2);
  now = Ui().InputModule()->Selected();
  EXPECT_EQ(now, boosters) << (now ? now->Path() : "nothing");
}

// The nine offline teams outgrow the list's window. The wheel over a row and a drag move the
// rows inside the window and no further than the first and the last; a drag lets go without
// opening a card, a click opens the clicked team's; and the keys, walking down to the last
// team, keep the team they are on whole inside the window.
// The bar between a member's wins and losses is drawn as broad as the figures' strokes, in
// their white: a hairline reads grey beside them.
TEST_F(TeamScreensTest, TheBarBetweenWinsAndLossesIsAsBroadAsTheFigures) {
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  Click(search->Rows().front()->GameObject());
  auto* info = WaitShown<TeamInfoController>();
  ASSERT_NE(info, nullptr);
  TeamMembersItemSubcontroller* line = nullptr;
  ASSERT_TRUE(Until([&] {
    for (auto* l : info->membersContent->GetComponentsInChildren<TeamMembersItemSubcontroller>())
      if (l->GameObject()->ActiveInHierarchy() && l->memberWinLossLabel &&
          l->memberWinLossLabel->GameObject()->ActiveInHierarchy())
        line = l;
    return line != nullptr;
  }));
  Frames(30);
  const ui::Image picture = Render();
  const float scale = Ui().Canvas()->Scale();
  const ui::Rect box = line->memberWinLossLabel->GameObject()->GetComponent<UiRect>()->WorldRect();
  // "-- | --": rows through the dashes hold many white pixels, rows above and below them only
  // the bar's.
  std::vector<int> whiteInRow;
  for (int y = static_cast<int>(box.y0 * scale); y < static_cast<int>(box.y1 * scale); ++y) {
    int white = 0;
    for (int x = static_cast<int>(box.x0 * scale); x < static_cast<int>(box.x1 * scale); ++x) {
      const uint32_t p = picture.At(x, y);
      if (((p >> 24) & 0xFF) > 200 && ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200) ++white;
    }
    whiteInRow.push_back(white);
  }
  const int most = *std::max_element(whiteInRow.begin(), whiteInRow.end());
  ASSERT_GT(most, 0) << "no white figures drawn";
  int dashRows = 0, barRows = 0, barWidth = 0;
  for (int white : whiteInRow) {
    if (white >= most / 2) {
      ++dashRows;
    } else if (white > 0) {
      ++barRows;
      barWidth = std::max(barWidth, white);
    }
  }
  ASSERT_GT(dashRows, 0);
  EXPECT_GT(barRows, dashRows) << "the bar stands taller than the dashes";
  // A dash is as thick as the figures' strokes; the bar is as broad.
  EXPECT_GE(barWidth * 4, dashRows * 3)
      << "bar " << barWidth << " px, dashes " << dashRows << " px thick";
}

TEST_F(TeamScreensTest, TheTeamsListScrollsByWheelDragAndKeysAndAClickOpensTheTeamClicked) {
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  Frames(5);
  const std::vector<ShortTeamsItemSubcontroller*> rows = search->Rows();
  ASSERT_GE(rows.size(), 8u);
  const float scale = Ui().Canvas()->Scale();
  auto rect = [&](size_t k) {
    Ui().Canvas()->Rebuild();
    return rows[k]->GameObject()->GetComponent<UiRect>()->WorldRect();
  };
  const ui::Rect window = search->teamsRoot->GetComponent<UiRect>()->ClipWorldRect();
  auto inside = [&](size_t k) {
    const ui::Rect r = rect(k);
    return rows[k]->GameObject()->ActiveInHierarchy() && r.y0 >= window.y0 - 0.5f &&
           r.y1 <= window.y1 + 0.5f;
  };
  const float top = rect(0).y0;
  EXPECT_NEAR(top - window.y0, 12, 2) << "the first team starts at the window's top";
  EXPECT_FALSE(inside(rows.size() - 1));

  // By the keys from the first team down to the last, each one whole in the window.
  Ui().InputModule()->SetSelected(rows[0]->GameObject());
  Frames(20);
  EXPECT_TRUE(inside(0));
  for (size_t k = 1; k < rows.size(); ++k) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(20);
    ASSERT_EQ(Ui().InputModule()->Selected(), rows[k]->GameObject()) << "team " << k;
    EXPECT_TRUE(inside(k)) << "team " << k << " is cut by the window";
  }

  // Back up to the first by the keys.
  for (size_t k = rows.size() - 1; k-- > 0;) {
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    Frames(20);
    ASSERT_EQ(Ui().InputModule()->Selected(), rows[k]->GameObject()) << "team " << k;
  }
  Ui().InputModule()->SetSelected(nullptr);
  Frames(10);
  EXPECT_NEAR(rect(0).y0, top, 1);

  const glm::vec2 over = CentreOf(rows[1]->GameObject());
  Frame({Mouse(SDL_MOUSEMOTION, over), Wheel(-1)});
  Frames(3);
  EXPECT_LT(rect(0).y0, top - 20) << "a notch toward the player shows later teams";
  for (int i = 0; i < 30; ++i) Frame({Mouse(SDL_MOUSEMOTION, over), Wheel(-1)});
  Frames(20);
  EXPECT_TRUE(inside(rows.size() - 1)) << "the wheel reaches the last team";
  EXPECT_NEAR(rect(rows.size() - 1).y1, window.y1 - 12, 2) << "and stops there";
  for (int i = 0; i < 30; ++i) Frame({Mouse(SDL_MOUSEMOTION, over), Wheel(1)});
  Frames(20);
  EXPECT_NEAR(rect(0).y0, top, 1) << "and back up to the first";

  // A drag up by two rows' height: the rows follow, and letting go opens nothing.
  const glm::vec2 from = CentreOf(rows[2]->GameObject());
  Frame({Mouse(SDL_MOUSEMOTION, from), Mouse(SDL_MOUSEBUTTONDOWN, from)});
  for (int step = 1; step <= 10; ++step)
    Frame({Mouse(SDL_MOUSEMOTION, from - glm::vec2(0, 24.0f * step * scale))});
  const float dragged = rect(0).y0;
  EXPECT_LT(dragged, top - 150);
  Frame({Mouse(SDL_MOUSEBUTTONUP, from - glm::vec2(0, 240 * scale))});
  Frames(40);
  EXPECT_EQ(Ui().GetScreen<TeamInfoController>(), nullptr) << "a drag is no click";
  EXPECT_LE(rect(0).y0, dragged + 1) << "the list stays where it was let go";
  EXPECT_TRUE(Ui().IsInputEnabled());

  // A click on a team in view, the last one whole in the window, opens that team's card.
  size_t clicked = rows.size() - 1;
  while (clicked > 0 && !inside(clicked)) --clicked;
  ASSERT_GT(clicked, 1u);
  const int64_t id = rows[clicked]->ShortTeam()->Id();
  Click(rows[clicked]->GameObject());
  auto* info = WaitShown<TeamInfoController>();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Guest; }));
  EXPECT_EQ(info->Team()->Id(), id);
}

// Return in the name field searches and hands the keys on: to the first team found, whose
// Return opens its card with JOIN, and never back into the field.
TEST_F(TeamScreensTest, AfterASearchByKeysTheKeysReachTheTeamsFound) {
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  UiInputField* field = search->searchTeamsNameInput.get();
  StartEditingByKeys(field);
  ASSERT_TRUE(field->Editing());
  Type("Team");
  ASSERT_EQ(field->Text(), "Team");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !search->Searching() && !search->Rows().empty(); }));
  Frames(5);
  EXPECT_FALSE(field->Editing());
  SceneObject* first = search->Rows().front()->GameObject();
  EXPECT_EQ(Ui().InputModule()->Selected(), first);
  // The row the keys reached is ringed at once, before any further key.
  EXPECT_EQ(first->GetComponent<UiStyled>()->State(), "focus");
  // Down goes on through the list and Up comes back to the first team.
  if (search->Rows().size() > 1) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(2);
    EXPECT_EQ(Ui().InputModule()->Selected(), search->Rows()[1]->GameObject());
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    Frames(2);
  }
  ASSERT_EQ(Ui().InputModule()->Selected(), first);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_FALSE(field->Editing());
  auto* info = WaitShown<TeamInfoController>();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Guest; }));
  EXPECT_TRUE(info->guestJoinButton->GameObject()->ActiveInHierarchy());
}

// Back by Escape from a team's card opened by the keys, the search lists its teams again and the
// keys stand on the row of the team they came from, kept in the list's window, not on the name
// field; a card opened by mouse leaves no ring behind it.
TEST_F(TeamScreensTest, BackFromATeamsCardTheKeysAreOnTheRowTheyLeftBy) {
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  ASSERT_GE(search->Rows().size(), 7u);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Ui().InputModule()->SetSelected(search->Rows()[0]->GameObject());
  Frames(2);
  for (int i = 0; i < 6; ++i) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(20);
  }
  ASSERT_EQ(Ui().InputModule()->Selected(), search->Rows()[6]->GameObject());
  const int64_t id = search->Rows()[6]->ShortTeam()->Id();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  auto* info = WaitShown<TeamInfoController>();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Guest; }));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<TeamInfoController>(); }));
  search = WaitShown<SearchTeamController>();
  ASSERT_NE(search, nullptr);
  ASSERT_TRUE(Until([&] { return !search->Searching() && !search->Rows().empty(); }));
  Frames(20);
  SceneObject* now = Ui().InputModule()->Selected();
  auto* row = now ? now->GetComponent<ShortTeamsItemSubcontroller>() : nullptr;
  ASSERT_NE(row, nullptr) << "the keys stand on " << (now ? now->Path() : "nothing");
  EXPECT_EQ(row->ShortTeam()->Id(), id);
  Ui().Canvas()->Rebuild();
  const ui::Rect r = now->GetComponent<UiRect>()->WorldRect();
  const ui::Rect window = search->teamsRoot->GetComponent<UiRect>()->ClipWorldRect();
  EXPECT_TRUE(r.y0 >= window.y0 - 0.5f && r.y1 <= window.y1 + 0.5f)
      << "the row lies outside the list's window";
  // The next Return opens that team's card again.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  info = WaitShown<TeamInfoController>();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(Until([&] { return info->Team() && info->Team()->Id() == id; }));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<TeamInfoController>(); }));
  search = WaitShown<SearchTeamController>();
  ASSERT_TRUE(search && Until([&] { return !search->Searching() && !search->Rows().empty(); }));

  // By mouse: a click opens a card, a click on the top bar's back arrow comes back, no ring.
  Frames(5);
  Click(search->Rows()[1]->GameObject());
  info = WaitShown<TeamInfoController>();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Guest; }));
  Click(Ui().Root()->Find("Canvas/TopPanel/Button-Back"));
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<TeamInfoController>(); }));
  search = WaitShown<SearchTeamController>();
  ASSERT_TRUE(search && Until([&] { return !search->Searching() && !search->Rows().empty(); }));
  Frames(20);
  now = Ui().InputModule()->Selected();
  EXPECT_TRUE(!now || !now->GetComponent<ShortTeamsItemSubcontroller>())
      << "a mouse player's way back rings " << now->Path();
}

// The empty name field says what it takes, in the soft colour of a hint, from the moment the
// search opens; typing replaces the hint with the typed text and emptying the field brings the
// hint back once the edit ends.
TEST_F(TeamScreensTest, TheEmptySearchFieldShowsItsHintUntilTypedInto) {
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  UiInputField* field = search->searchTeamsNameInput.get();
  UiText* label = field->GameObject()->Find("Label")->GetComponent<UiText>();
  uint32_t soft = 0, white = 0;
  ASSERT_TRUE(UiTheme::Current()->Color("soft", soft));
  ASSERT_TRUE(UiTheme::Current()->Color("white", white));
  const std::string hint = Localize("labelTeamSearchPlaceholder");
  ASSERT_FALSE(hint.empty());
  EXPECT_EQ(label->Text(), hint);
  EXPECT_EQ(label->Color(), UiColor{soft});
  // Focused by the keys, the field still shows its hint under the ring.
  Ui().InputModule()->SetSelected(field->GameObject());
  Frames(2);
  EXPECT_EQ(label->Text(), hint);
  EXPECT_EQ(label->Color(), UiColor{soft});
  StartEditingByKeys(field);
  ASSERT_TRUE(field->Editing());
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  typed.text.text[0] = 'T';
  Frame({typed});
  EXPECT_EQ(label->Text(), "T|");
  EXPECT_EQ(label->Color(), UiColor{white});
  Tap(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
  ASSERT_EQ(field->Text(), "");
  EXPECT_EQ(label->Text(), "|") << "the caret, not the hint, while the edit goes on";
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !search->Searching() && Ui().IsInputEnabled(); }));
  EXPECT_FALSE(field->Editing());
  EXPECT_EQ(label->Text(), hint);
  EXPECT_EQ(label->Color(), UiColor{soft});
}

// Escape while the name is typed ends the edit without searching and gives the hint back; the
// next Escape leaves the search.
TEST_F(TeamScreensTest, EscapeWhileTypingEndsTheEditWithoutSearchingAndTheNextGoesBack) {
  auto teams = New<HeldSearchTeamsManager>();
  DependencyInjector::ReplaceComponent<TeamsManager>(teams);
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  UiInputField* field = search->searchTeamsNameInput.get();
  StartEditingByKeys(field);
  ASSERT_TRUE(field->Editing());
  Type("Team");
  Escape();
  Frames(10);
  EXPECT_FALSE(field->Editing());
  EXPECT_EQ(field->Text(), "");
  EXPECT_EQ(field->GameObject()->Find("Label")->GetComponent<UiText>()->Text(),
            Localize("labelTeamSearchPlaceholder"));
  EXPECT_TRUE(teams->asked.empty());
  ASSERT_NE(Ui().GetScreen<SearchTeamController>(), nullptr);
  EXPECT_TRUE(search->Shown());
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<SearchTeamController>(); }));
}

// A click on SEARCH while the name is still being typed ends the edit and searches once: the
// edit's end and the click are one request.
TEST_F(TeamScreensTest, AClickOnSearchWhileTypingSearchesOnce) {
  auto teams = New<HeldSearchTeamsManager>();
  DependencyInjector::ReplaceComponent<TeamsManager>(teams);
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  UiInputField* field = search->searchTeamsNameInput.get();
  Click(field->GameObject());
  Frames(20);
  ASSERT_TRUE(field->Editing());
  Type("Team");
  Click(search->searchTeamsButton.get());
  Frames(5);
  EXPECT_FALSE(field->Editing());
  EXPECT_EQ(teams->asked, std::vector<std::string>{"Team"});
  teams->Answer();
  ASSERT_TRUE(Until([&] { return !search->Searching() && !search->Rows().empty(); }));
  // Once answered, the next click is a new request.
  Frames(20);
  Click(search->searchTeamsButton.get());
  Frames(5);
  EXPECT_EQ(teams->asked, (std::vector<std::string>{"Team", "Team"}));
  // A mouse click leaves no keys' ring on the button.
  EXPECT_NE(Ui().InputModule()->Selected(), search->searchTeamsButton.get());
  teams->Answer();
}

TEST_F(TeamScreensTest, BackFromTheTeamScreensTheKeysAreOnTheTeamTileTheyLeftBy) {
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  ASSERT_NE(lobby, nullptr);
  lobby->GoToPageByType(LobbyPageType::Garage);
  ASSERT_TRUE(Until([&] {
    return lobby->ActiveLobbyPage() && lobby->ActiveLobbyPage()->pageType == LobbyPageType::Garage;
  }));
  Frames(30);
  SceneObject* page = lobby->ActiveLobbyPage()->GameObject();
  SceneObject* tile = page->FindDeep("Tile-Team");
  ASSERT_NE(tile, nullptr);
  // From the page's first tile, My cars, the keys go down the first column to Team.
  Ui().InputModule()->SetSelected(page->FindDeep("Tile-MyCars"));
  Frames(2);
  for (int i = 0; i < 4 && Ui().InputModule()->Selected() != tile; ++i) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(2);
  }
  ASSERT_EQ(Ui().InputModule()->Selected(), tile);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_NE(WaitShown<SearchTeamController>(), nullptr);
  Escape();
  ASSERT_TRUE(Until([&] {
    return !Ui().GetScreen<SearchTeamController>() && lobby->Shown() && Ui().IsInputEnabled();
  }));
  Frames(10);
  SceneObject* back = Ui().InputModule()->Selected();
  EXPECT_EQ(back, tile) << (back ? back->Name() : "nothing");
}

TEST_F(TeamScreensTest, AMemberWhoLeavesIsToldWhoLeadsNextAndTheCardCloses) {
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  Click(search->Rows().front()->GameObject());
  auto* info = WaitShown<TeamInfoController>();
  ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Guest; }));
  Click(info->guestJoinButton->GameObject());
  ASSERT_TRUE(Until([&] { return info->Mode() != TeamInfoController::ViewMode::Loading; }));
  ASSERT_TRUE(profile()->IsInTeam());
  Ui().InputModule()->SetSelected(
      info->GameObject()->Find(info->Mode() == TeamInfoController::ViewMode::Leader
                                   ? "Buttons/Buttons-Leader/Button-LeaveTeam"
                                   : "Buttons/Buttons-Member/Button-LeaveTeam"));
  Frames(2);
  ReturnTwiceAfterTheMouse();
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown(); }));
  alert->Positive();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<TeamInfoController>(); }));
  EXPECT_FALSE(profile()->HasTeam());
  // The team no longer lists the player who left.
  auto* teams =
      dynamic_cast<OfflineTeamsManager*>(DependencyInjector::Resolve<TeamsManager>().get());
  ASSERT_NE(teams, nullptr);
  for (const Ptr<wire::Team>& team : *teams->Teams()) EXPECT_EQ(team->GetMembersCount(), 1);
}

// A member's card says what the boosters are for; a refused leave brings the card back with its
// buttons instead of leaving it on the loading view.
TEST_F(TeamScreensTest, AMemberIsToldWhatBoostersAreForAndARefusedLeaveKeepsTheCard) {
  auto refusing = New<RefusedLeaveTeamsManager>();
  DependencyInjector::ReplaceComponent<TeamsManager>(refusing);
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  Click(search->Rows().front()->GameObject());
  auto* info = WaitShown<TeamInfoController>();
  ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Guest; }));
  EXPECT_FALSE(info->boostersHelpRoot->ActiveInHierarchy());
  EXPECT_FALSE(info->boostersHelpLeaderRoot->ActiveInHierarchy());
  Click(info->guestJoinButton->GameObject());
  ASSERT_TRUE(Until([&] { return info->Mode() != TeamInfoController::ViewMode::Loading; }));
  const bool leader = info->Mode() == TeamInfoController::ViewMode::Leader;
  EXPECT_EQ(info->boostersHelpRoot->ActiveInHierarchy(), !leader);
  EXPECT_EQ(info->boostersHelpLeaderRoot->ActiveInHierarchy(), leader);
  // The points are an amount of a currency of their own: drawn with its mark in front.
  Frames(2);
  EXPECT_EQ(info->teamBoosterPointsLabel->Mesh().pictures.size(), 1u)
      << info->teamBoosterPointsLabel->Text();
  const TeamInfoController::ViewMode mode = info->Mode();

  SceneObject* leave = info->GameObject()->Find(leader ? "Buttons/Buttons-Leader/Button-LeaveTeam"
                                                       : "Buttons/Buttons-Member/Button-LeaveTeam");
  Click(leave);
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown(); }));
  alert->Positive();
  ASSERT_TRUE(Until([&] { return refusing->refused == 1; }));
  ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(info->Mode(), mode);
  EXPECT_FALSE(info->loadingRoot->ActiveInHierarchy());
  EXPECT_TRUE(leave->ActiveInHierarchy());
  EXPECT_TRUE(Ui().GetScreen<TeamInfoController>());
}

// The look sets no sentence in capitals: each team screen a member walks through, with the
// texts it holds hidden for its other states (an empty list, a locked kind), reads in sentence
// case wherever it speaks in sentences.
TEST_F(TeamScreensTest, NoTeamScreenSetsASentenceInCapitals) {
  using ui::testing::SentencesInCapitals;
  const std::vector<std::string> none;
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(SentencesInCapitals(*search->GameObject()), none);
  Click(search->Rows().front()->GameObject());
  auto* info = WaitShown<TeamInfoController>();
  ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Guest; }));
  Click(info->guestJoinButton->GameObject());
  ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Member; }));
  EXPECT_EQ(SentencesInCapitals(*info->GameObject()), none);
  for (const char* button : {"Button-Chat", "Button-Boosters"}) {
    Click(info->GameObject()->Find(std::string("Buttons/Buttons-Member/") + button));
    ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() != info && Ui().IsInputEnabled(); }))
        << button;
    Frames(10);
    EXPECT_EQ(SentencesInCapitals(*Ui().ActiveScreen()->GameObject()), none) << button;
    Escape();
    ASSERT_EQ(WaitShown<TeamInfoController>(), info) << button;
  }
}

// By keys the leave alert takes the keys at once, and on Escape they come back to LEAVE.
TEST_F(TeamScreensTest, ByKeysTheLeaveAlertTakesTheKeysAndGivesThemBack) {
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  Click(search->Rows().front()->GameObject());
  auto* info = WaitShown<TeamInfoController>();
  ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Guest; }));
  Click(info->guestJoinButton->GameObject());
  ASSERT_TRUE(Until([&] { return info->Mode() != TeamInfoController::ViewMode::Loading; }));
  SceneObject* leave = info->GameObject()->Find(info->Mode() == TeamInfoController::ViewMode::Leader
                                                    ? "Buttons/Buttons-Leader/Button-LeaveTeam"
                                                    : "Buttons/Buttons-Member/Button-LeaveTeam");
  ASSERT_NE(leave, nullptr);
  Ui().InputModule()->SetSelected(leave);
  Frames(2);
  ReturnTwiceAfterTheMouse();
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown(); }));
  EXPECT_EQ(Ui().InputModule()->Selected(), alert->DefaultChoice());
  Frames(10);
  Escape();
  ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
  Frames(5);
  EXPECT_TRUE(profile()->IsInTeam());
  EXPECT_EQ(Ui().InputModule()->Selected(), leave);
}

// A refusal to join, opened by keys, takes the keys and gives them back to JOIN when Escape
// closes it, as the leave alert does: the ring is on the card at once, not after the next key.
TEST_F(TeamScreensTest, ByKeysAJoinRefusalGivesTheKeysBackToJoin) {
  auto& teams = static_cast<OfflineTeamsManager&>(*DependencyInjector::Resolve<TeamsManager>());
  ASSERT_FALSE(teams.Teams()->empty());
  auto needs = New<wire::TeamMemberRestriction>();
  needs->SetMinLevel(wire::CarClassLevel::D);
  needs->SetMinPlayerLeague(wire::PlayerLeague::SILVER);
  needs->SetMinPlayerLeagueLevel(wire::PlayerLeagueLevel::TWO);
  (*teams.Teams())[0]->SetMemberRestriction(needs);
  SearchTeamController* search = OpenSearch();
  ASSERT_NE(search, nullptr);
  Click(search->Rows().front()->GameObject());
  auto* info = WaitShown<TeamInfoController>();
  ASSERT_TRUE(Until([&] { return info->Mode() == TeamInfoController::ViewMode::Guest; }));
  SceneObject* join = info->guestJoinButton->GameObject();
  Ui().InputModule()->SetSelected(join);
  Frames(2);
  ReturnTwiceAfterTheMouse();
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown(); }));
  EXPECT_EQ(alert->message->Text(), Localize("labelTeamJoinReqsLowRating"));
  EXPECT_EQ(Ui().InputModule()->Selected(), alert->DefaultChoice());
  Frames(10);
  Escape();
  ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
  Frames(5);
  EXPECT_FALSE(profile()->HasTeam());
  EXPECT_EQ(Ui().InputModule()->Selected(), join);
}

TEST(TeamViewsTest, TextFromOthersIsShownPlainAndCut) {
  struct Case {
    const char* typed;
    size_t limit;
    const char* shown;
  };
  const Case cases[] = {
      {"<color=#FF0000>red</color>", 100, "<color=#FF0000>red</color>"},
      {"two\nlines\tand\x01 controls", 100, "two lines and  controls"},
      {"\u202Eright to left", 100, "right to left"},
      {"abcdef", 3, "abc\u2026"},
  };
  for (const Case& c : cases) EXPECT_EQ(TeamViews::PlainText(c.typed, c.limit), c.shown) << c.typed;
}

TEST(TeamMemberListTest, AMembersResultsReadAsTheEventGroupHasThem) {
  auto member = New<wire::TeamMember>();
  member->SetBonusPoints(7);
  wire::TeamEventMemberFullInfo info;
  info.SetMember(member);
  // Outside an event group: no results, only the booster points.
  EXPECT_EQ(TeamMemberList::GetWinLossText(info), "-- | --");
  EXPECT_EQ(TeamMemberList::GetTeamPointsText(info), "-- / 7");
  // In a group without a race yet: retired, no results.
  info.SetIsMemberOfTeamEventGroup(true);
  EXPECT_TRUE(info.IsRetired());
  EXPECT_EQ(TeamMemberList::GetWinLossText(info), "-- | --");
  info.SetWin(3);
  info.SetLoss(0);
  info.SetPoints(120);
  EXPECT_EQ(TeamMemberList::GetWinLossText(info), "3 | 0");
  EXPECT_EQ(TeamMemberList::GetTeamPointsText(info), "120 / 7");
}

TEST(TeamMemberListTest, WinsAndLossesAreColouredByTheWinsThreshold) {
  struct Case {
    int32_t win, loss;
    uint32_t rgba;
  };
  // A threshold of 4: the configured 3 plus one.
  const Case cases[] = {{4, 0, 0x00FF00FF},
                        {5, 6, 0x00FF00FF},
                        {3, 7, 0xFF0000FF},
                        {3, 6, 0xFFFFFFFF},
                        {0, 0, 0xFFFFFFFF}};
  for (const Case& c : cases) {
    wire::TeamEventMemberFullInfo info;
    info.SetIsMemberOfTeamEventGroup(true);
    info.SetWin(c.win);
    info.SetLoss(c.loss);
    EXPECT_EQ(TeamMemberList::GetWinLossTextColor(info, 4), UiColor(c.rgba)) << c.win << c.loss;
  }
}

// Groups of the given sizes, numbered from 1; the members' user ids are group * 100 + index.
Ptr<List<Ptr<wire::TeamEventFullInfo>>> MemberGroups(std::initializer_list<int> sizes) {
  auto groups = New<List<Ptr<wire::TeamEventFullInfo>>>();
  int32_t id = 0;
  for (int size : sizes) {
    auto group = New<wire::TeamEventFullInfo>();
    group->SetGroupId(++id);
    group->SetRestrictions(New<wire::TeamEventRestrictions>());
    auto members = New<List<Ptr<wire::TeamEventMemberFullInfo>>>();
    for (int i = 0; i < size; ++i) {
      auto member = New<wire::TeamMember>();
      member->SetUserId(id * 100 + i);
      member->SetUsername("Racer " + std::to_string(id * 100 + i));
      auto info = New<wire::TeamEventMemberFullInfo>();
      info->SetMember(member);
      info->SetIsMemberOfTeamEventGroup(true);
      members->Add(info);
    }
    group->SetMembers(members);
    groups->Add(group);
  }
  return groups;
}

// The card's list comes back to its top on each rebuild, scrolls only when its groups are taller
// than the view, shows the last group first, and a click on a line hands its member on.
TEST_F(TeamScreensTest, TheMemberListStartsAtItsTopScrollsOnlyWhenTallAndHandsOnAPressedLine) {
  auto* info = OpenFirstTeamsCard();
  ASSERT_NE(info, nullptr);
  UiScrollRect* scroll = info->membersScroll.get();
  ASSERT_NE(scroll, nullptr);
  std::vector<int64_t> pressed;
  Callback<Ptr<wire::TeamEventMemberFullInfo>> onPressed{
      {info,
       [&](Ptr<wire::TeamEventMemberFullInfo> m) { pressed.push_back(m->Member()->UserId()); }}};
  auto build = [&](const Ptr<List<Ptr<wire::TeamEventFullInfo>>>& groups) {
    TeamMemberList::Build(info->membersGroupObject.get(), info->membersContent.get(), scroll,
                          groups, false, 4, onPressed);
  };

  build(MemberGroups({8, 8, 8}));
  Frames(3);
  ASSERT_GT(scroll->Range().y, 0) << "three groups of eight outgrow the view";
  EXPECT_TRUE(scroll->Enabled());
  std::vector<int64_t> shown = MemberLines(info);
  ASSERT_EQ(shown.size(), 24u);
  EXPECT_EQ(shown.front(), 300) << "the last group comes first";
  scroll->SetNormalizedPosition({0, 1});
  build(MemberGroups({8, 8, 8, 2}));
  EXPECT_EQ(scroll->NormalizedPosition().y, 0);
  scroll->SetNormalizedPosition({0, 1});
  Frames(3);
  EXPECT_EQ(scroll->NormalizedPosition().y, 0) << "set again once the old groups are gone";
  EXPECT_EQ(MemberLines(info).front(), 400);

  build(MemberGroups({2}));
  Frames(3);
  EXPECT_EQ(scroll->Range().y, 0);
  EXPECT_FALSE(scroll->Enabled()) << "a list that fits takes no drags";
  SceneObject* line = info->membersContent->FindDeep("11");
  ASSERT_NE(line, nullptr);
  Click(line);
  EXPECT_EQ(pressed, std::vector<int64_t>{101});
}

TEST_F(TeamScreensTest, TheVipFrameShowsOnAMemberLineUnlessTheProfileIsHiddenFromTheViewer) {
  auto settings = DependencyInjector::Resolve<Settings>();
  const Ptr<wire::VipConfig> before = settings->VipConfig;
  settings->VipConfig = New<wire::VipConfig>();
  settings->VipConfig->SetActive(true);
  Ptr<Template> line = Resources::LoadTemplate("teams/Element-TeamMemberLine");
  ASSERT_NE(line, nullptr);
  Ptr<SceneObject> object = line->Instantiate(Ui().Canvas()->GameObject());
  auto* item = object->GetComponent<TeamMembersItemSubcontroller>();
  ASSERT_TRUE(item && item->vipFrame);
  struct Case {
    bool vip, hidden, viewerLeads, configActive, framed;
  };
  const Case cases[] = {
      {true, false, false, true, true},   {false, false, false, true, false},
      {true, true, false, true, false},   {true, true, true, true, true},
      {true, false, false, false, false},
  };
  for (const Case& c : cases) {
    auto member = New<wire::TeamMember>();
    member->SetUsername("Some Racer");
    member->SetVipAvatarFrameActive(c.vip);
    member->SetHiddenProfile(c.hidden);
    item->memberInfo = New<wire::TeamEventMemberFullInfo>();
    item->memberInfo->SetMember(member);
    settings->VipConfig->SetActive(c.configActive);
    item->RefreshView(c.viewerLeads, 4);
    EXPECT_EQ(item->vipFrame->ActiveSelf(), c.framed)
        << c.vip << c.hidden << c.viewerLeads << c.configActive;
    EXPECT_EQ(item->iconProfileHiddenRoot->ActiveSelf(), c.hidden && !c.viewerLeads);
  }
  EXPECT_EQ(item->memberNameLabel->Text(), "SOME  RACER");
  Destroy(object.get());
  settings->VipConfig = before;
}

// A press on the leader's line of a team's members opens his card, which names the team he
// leads, with its logo and rank, rather than saying he is in no team.
TEST_F(TeamScreensTest, ALeadersCardOpenedFromHisTeamsMembersNamesTheTeamHeLeads) {
  auto* info = OpenFirstTeamsCard();
  ASSERT_NE(info, nullptr);
  Frames(3);
  TeamMembersItemSubcontroller* leaderLine = nullptr;
  for (auto* line : info->membersContent->GetComponentsInChildren<TeamMembersItemSubcontroller>())
    if (line->GameObject()->ActiveInHierarchy() && line->memberInfo && line->memberInfo->Member() &&
        line->memberInfo->Member()->TeamPosition() == wire::TeamPosition::LEADER)
      leaderLine = line;
  ASSERT_NE(leaderLine, nullptr);
  const std::string teamName = info->teamNameLabel->Text();
  Click(leaderLine->GameObject());
  auto* card = WaitShown<ShortProfileScreen>();
  ASSERT_NE(card, nullptr);
  Frames(2);
  EXPECT_FALSE(card->nonTeamOrClanRoot->ActiveInHierarchy());
  ASSERT_TRUE(card->teamOrClanNameRoot->ActiveInHierarchy());
  EXPECT_EQ(card->teamOrClanNameText->Text(), teamName);
  EXPECT_TRUE(card->teamLogoRoot->ActiveInHierarchy());
  EXPECT_FALSE(card->clanLogoRoot->ActiveInHierarchy());
}

}  // namespace
