// The team events of the offline tournament as a member sees them: registering for an open
// event closes the screen, a second event asks before the team is switched to it, leaving
// reloads the rows, and the locked event says why it cannot be joined. The event names follow
// the highest class of an event, upper-cased with their spaces doubled.
#include "teams/screens/team_events_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "career/offline_lobby_fixture.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_focus_look.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "net/client_server_exception.h"
#include "offline/teams/offline_teams_manager.h"
#include "platform/data_folders.h"
#include "platform/temp_folder.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/team_info_screen.h"
#include "teams/screens/team_member_list.h"
#include "teams/screens/team_popups.h"
#include "teams/teams_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/layout/universal_list.h"
#include "ui/screens/alert.h"
#include "ui/text/localization.h"
#include "ui/widgets/button_highlighter.h"
#include "ui/widgets/ticker.h"
#include "wire/CarClass.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/Config.h"
#include "wire/EventType.h"
#include "wire/Price.h"
#include "wire/ResponseError.h"
#include "wire/Team.h"
#include "wire/TeamConfig.h"
#include "wire/TeamEventFullInfo.h"
#include "wire/TeamEventMemberFullInfo.h"
#include "wire/TeamEventRegisterResponse.h"
#include "wire/TeamEventRegistrationInfo.h"
#include "wire/TeamEventRestrictions.h"
#include "wire/TeamEventStage.h"
#include "wire/TeamMember.h"
#include "wire/Tier.h"

namespace {

class TeamEventsScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  bool Ticked(const std::string& key) {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    const std::string message = Localize(key);
    if (tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == message)
      return true;
    for (const auto& t : tickers->Queue())
      if (t.Message == message) return true;
    return false;
  }
  void JoinTeam() {
    auto teams = DependencyInjector::Resolve<TeamsManager>();
    auto& offline = static_cast<OfflineTeamsManager&>(*teams);
    Ptr<Object> owner = New<Object>();
    bool joined = false;
    teams->TeamJoin(DependencyInjector::Resolve<Settings>()->Profile().get(),
                    offline.Teams()->operator[](0)->Id(), Ptr<wire::Price>(),
                    {{owner, [&](Ptr<wire::Team>) { joined = true; }}}, {});
    ASSERT_TRUE(Until([&] { return joined; }));
  }
  TeamEventsController* OpenEvents() {
    auto* screen = Ui().Open<TeamEventsController>();
    if (!screen) return nullptr;
    if (!Until([&] { return screen->Shown() && Ui().IsInputEnabled() && !screen->Loading(); }))
      return nullptr;
    Frames(20);
    return screen;
  }
  bool Closed() {
    return Until([&] { return !Ui().GetScreen<TeamEventsController>() && Ui().IsInputEnabled(); });
  }
};

TEST_F(TeamEventsScreenTest, AMemberRegistersSwitchesAndLeavesByPressingTheRows) {
  JoinTeam();
  TeamEventsController* screen = OpenEvents();
  ASSERT_NE(screen, nullptr);
  std::vector<TeamEventsItemSubcontroller*> rows = screen->Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_FALSE(screen->HasRegisteredTeamEvent());
  // The first offline event admits the D class: its name, its distance in title case, counts.
  EXPECT_EQ(rows[0]->iconApplier->iconD->ActiveSelf(), true);
  EXPECT_EQ(rows[0]->GameObject()->Find("Event/Name")->GetComponent<UiText>()->Text(),
            TeamEventIconApplier::Shout(Localize("labelTeamEventHotHatch")));
  EXPECT_EQ(rows[0]->distanceLabel->Text(),
            TeamEventsItemSubcontroller::TitleCase(Localize("DISTANCE_1_4")));
  EXPECT_EQ(rows[0]->participantsCountLabel->Text(), "Racers: 24");
  EXPECT_EQ(rows[0]->membersCountLabel->Text(), "Members: 0");
  // Each offline event admits one street class: one class badge with its letter, the rest off.
  const char* letters[] = {"D", "C", "B"};
  for (size_t i = 0; i < rows.size(); ++i) {
    SceneObject* classes = rows[i]->carClassTiersApplier.get();
    ASSERT_TRUE(classes->Find("Badge0")->ActiveSelf()) << i;
    EXPECT_FALSE(classes->Find("Badge1")->ActiveSelf()) << i;
    EXPECT_EQ(classes->Find("Badge0/Label")->GetComponent<UiText>()->Text(), letters[i]) << i;
  }

  // The locked event: its join button is off and a press says the rank is too low.
  EXPECT_FALSE(rows[2]->joinButton->Interactable());
  Click(rows[2]->joinButton->GameObject());
  Frames(2);
  EXPECT_TRUE(Ticked("labelRankNotHighEnough"));
  EXPECT_FALSE(screen->HasRegisteredTeamEvent());

  // A granted registration closes the screen.
  Frames(20);
  Click(rows[0]->joinButton->GameObject());
  ASSERT_TRUE(Closed());

  // Shown again: the first row can be left; joining the second asks first.
  screen = OpenEvents();
  ASSERT_NE(screen, nullptr);
  rows = screen->Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(screen->HasRegisteredTeamEvent());
  EXPECT_TRUE(rows[0]->leaveButtonRoot->ActiveSelf());
  EXPECT_FALSE(rows[0]->joinButtonRoot->ActiveSelf());
  EXPECT_EQ(rows[0]->membersCountLabel->Text(), "Members: 1");
  Click(rows[1]->joinButton->GameObject());
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_NE(alert->message->Text().find(Localize("labelTeamEventTurfWars")), std::string::npos);
  // Cancelling changes nothing.
  Frames(20);
  Click(alert->negativeButton.get());
  ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_TRUE(rows[0]->TeamEvent()->Registered());
  Frames(20);
  Click(rows[1]->joinButton->GameObject());
  ASSERT_TRUE(Until([&] { return alert->Shown() && Ui().IsInputEnabled(); }));
  Frames(20);
  Click(alert->positiveButton.get());
  ASSERT_TRUE(Closed());

  screen = OpenEvents();
  ASSERT_NE(screen, nullptr);
  rows = screen->Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_FALSE(rows[0]->TeamEvent()->Registered());
  EXPECT_TRUE(rows[1]->TeamEvent()->Registered());
  // Leaving reloads the screen with no event held.
  Frames(20);
  Click(rows[1]->leaveButton->GameObject());
  ASSERT_TRUE(Until([&] { return !screen->Loading() && !screen->HasRegisteredTeamEvent(); }));
  Frames(5);
  rows = screen->Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[1]->joinButtonRoot->ActiveSelf());
  EXPECT_EQ(rows[1]->membersCountLabel->Text(), "Members: 0");
  Escape();
  EXPECT_TRUE(Closed());
}

// The rules open over the events, which stay in sight behind the scrim with their rows rather
// than emptied to their loading state; back from the rules shows the events again.
TEST_F(TeamEventsScreenTest, TheRulesLieOverTheEventsStillInSight) {
  JoinTeam();
  TeamEventsController* screen = OpenEvents();
  ASSERT_NE(screen, nullptr);
  Click(screen->GameObject()->Find("Button-Help"));
  auto* rules = WaitShown<BigMessagePopupController>();
  ASSERT_NE(rules, nullptr);
  Frames(30);
  EXPECT_FALSE(screen->Loading()) << "the events are emptied behind the rules";
  EXPECT_TRUE(screen->teamEventsRoot->ActiveInHierarchy());
  ASSERT_FALSE(screen->Rows().empty());
  EXPECT_TRUE(screen->Rows()[0]->GameObject()->ActiveInHierarchy());
  Escape();
  EXPECT_TRUE(Until([&] {
    return !Ui().GetScreen<BigMessagePopupController>() && screen->Shown() && !screen->Loading();
  }));
}

// By keys alone: the arrows reach the first row's join button and return registers the team for
// that event; shown again, the keys leave it.
TEST_F(TeamEventsScreenTest, TheKeysRegisterAndLeaveARowAndTheRingStaysOnIt) {
  JoinTeam();
  TeamEventsController* screen = OpenEvents();
  ASSERT_NE(screen, nullptr);
  std::vector<TeamEventsItemSubcontroller*> rows = screen->Rows();
  ASSERT_EQ(rows.size(), 3u);
  SceneObject* join = rows[0]->joinButton->GameObject();
  for (int press = 0; press < 6 && Ui().InputModule()->Selected() != join; ++press) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(2);
  }
  ASSERT_EQ(Ui().InputModule()->Selected(), join);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Closed());
  screen = OpenEvents();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->HasRegisteredTeamEvent());
  EXPECT_TRUE(screen->Rows()[0]->TeamEvent()->Registered());

  // Leaving by keys reloads the list: the ring comes back on that row's join button at once,
  // rather than staying away until the next key.
  SceneObject* leave = screen->Rows()[0]->leaveButton->GameObject();
  for (int press = 0; press < 6 && Ui().InputModule()->Selected() != leave; ++press) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(2);
  }
  ASSERT_EQ(Ui().InputModule()->Selected(), leave);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !screen->Loading() && !screen->HasRegisteredTeamEvent(); }));
  Frames(5);
  ASSERT_FALSE(screen->Rows().empty());
  SceneObject* now = Ui().InputModule()->Selected();
  EXPECT_EQ(now, screen->Rows()[0]->joinButton->GameObject())
      << "the keys stand on " << (now ? now->Path() : "nothing");
  EXPECT_TRUE(now && now->ActiveInHierarchy());
  EXPECT_TRUE(UiFocusLook::Shown());
  ButtonHighlighter* frame = Ui().InputModule()->buttonHighlighter.get();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->CurrentItem(), now);
}

// The ring on a row's join button, with the glow around it, is drawn whole inside the list that
// clips the rows, on the first row and the next, rather than cut at the list's right edge.
TEST_F(TeamEventsScreenTest, TheJoinButtonsRingAndGlowStayInsideTheList) {
  JoinTeam();
  TeamEventsController* screen = OpenEvents();
  ASSERT_NE(screen, nullptr);
  std::vector<TeamEventsItemSubcontroller*> rows = screen->Rows();
  ASSERT_GE(rows.size(), 2u);
  const ui::Rect clip =
      screen->teamEventsList->GameObject()->Parent()->GetComponent<UiRect>()->ClipWorldRect();
  for (TeamEventsItemSubcontroller* row : {rows[0], rows[1]}) {
    SceneObject* join = row->joinButton->GameObject();
    SCOPED_TRACE(join->Path());
    for (int press = 0; press < 8 && Ui().InputModule()->Selected() != join; ++press) {
      Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
      Frames(2);
    }
    ASSERT_EQ(Ui().InputModule()->Selected(), join);
    Frames(10);
    Ui().Canvas()->Rebuild();
    auto* plate = join->GetComponent<UiPlate>();
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(plate->ring);
    const ui::Rect button = join->GetComponent<UiRect>()->WorldRect();
    // The glow is blurred past the ring by about twice its spread of ten.
    const float ring = plate->ring_outset + 20;
    const float shear = (button.Height() / 2 + ring) * std::tan(plate->lean * 3.14159265f / 180);
    const ui::Rect drawn = button.Inset(-ring - shear, -ring, -ring - shear, -ring);
    EXPECT_GE(drawn.x0, clip.x0);
    EXPECT_LE(drawn.x1, clip.x1);
    EXPECT_GE(drawn.y0, clip.y0);
    EXPECT_LE(drawn.y1, clip.y1);
  }
}

TEST_F(TeamEventsScreenTest, TheTeamCardsDisabledEventsButtonSaysWhy) {
  JoinTeam();
  std::string lockKey;
  ASSERT_TRUE(DependencyInjector::Resolve<GameEventManager>()->CheckTeamEventsLocked(lockKey));
  ASSERT_FALSE(lockKey.empty());
  auto* info = Ui().Open<TeamInfoController>();
  ASSERT_NE(info, nullptr);
  info->Init(DependencyInjector::Resolve<Settings>()->Profile()->TeamId());
  ASSERT_TRUE(Until([&] {
    return info->Shown() && Ui().IsInputEnabled() &&
           info->eventsButton->GameObject()->ActiveInHierarchy();
  }));
  Frames(20);
  EXPECT_FALSE(info->eventsButton->Interactable());
  Click(info->eventsButton->GameObject());
  Frames(2);
  EXPECT_TRUE(Ticked(lockKey));
  EXPECT_FALSE(Ui().GetScreen<TeamEventsController>());
}

// A car holding no team tournament, as in a game played offline: the card asks for the team's
// registration state itself, so its Events button opens without the briefing having been seen.
TEST_F(TeamEventsScreenTest, TheTeamCardOpensTheEventsBeforeTheBriefingWasSeen) {
  JoinTeam();
  auto events = DependencyInjector::Resolve<GameEventManager>();
  Ptr<PlayerCar> car = DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  ASSERT_NE(car, nullptr);
  std::vector<Ptr<GameEvent>> kept;
  for (const Ptr<GameEvent>& e : car->Events())
    if (e->Type() != wire::EventType::TEAM_TOURNAMENT) kept.push_back(e);
  car->SetEvents(kept);
  bool loaded = false;
  Ptr<Object> owner = New<Object>();
  events->LoadEventsForCurrentCar({{owner, [&] { loaded = true; }}});
  ASSERT_TRUE(Until([&] { return loaded; }));
  std::string lockKey;
  ASSERT_TRUE(events->CheckTeamEventsLocked(lockKey));
  ASSERT_TRUE(lockKey.empty());

  auto* info = Ui().Open<TeamInfoController>();
  ASSERT_NE(info, nullptr);
  info->Init(DependencyInjector::Resolve<Settings>()->Profile()->TeamId());
  ASSERT_TRUE(Until([&] {
    return info->Shown() && Ui().IsInputEnabled() &&
           info->eventsButton->GameObject()->ActiveInHierarchy();
  }));
  Frames(20);
  ASSERT_TRUE(info->eventsButton->Interactable());
  Click(info->eventsButton->GameObject());
  EXPECT_TRUE(Until([&] {
    auto* screen = Ui().GetScreen<TeamEventsController>();
    return screen && screen->Shown() && !screen->Loading() && screen->Rows().size() == 3;
  }));
}

TEST_F(TeamEventsScreenTest, TheMemberListHeadsAnEventGroupWithItsIconNameAndDay) {
  auto& offline = static_cast<OfflineTeamsManager&>(*DependencyInjector::Resolve<TeamsManager>());
  const Ptr<wire::Team>& team = offline.Teams()->operator[](0);
  // The leader's group races a class C event on its second day.
  auto tier = New<wire::CarClassTier>();
  tier->SetTier(wire::Tier::STREET);
  tier->SetCarClass(wire::CarClass::STREET_RACER);
  auto restrictions = New<wire::TeamEventRestrictions>();
  restrictions->SetCarClassTiers(New<Set<Ptr<wire::CarClassTier>>>());
  restrictions->CarClassTiers()->Add(tier);
  const Ptr<wire::TeamEventFullInfo>& group = (*team->EventMembers())[0];
  group->SetRestrictions(restrictions);
  group->SetTeamEventStage(wire::TeamEventStage::DAY_2);
  group->SetGroupId(3);
  auto* info = Ui().Open<TeamInfoController>();
  ASSERT_NE(info, nullptr);
  info->Init(team->Id());
  SceneObject* header = nullptr;
  ASSERT_TRUE(Until([&] {
    header = info->GameObject()->FindDeep("EventHeader");
    return info->Shown() && header && header->ActiveInHierarchy();
  }));
  auto level = TeamEventIconApplier::ToCarClassLevel({tier});
  EXPECT_EQ(level, wire::CarClassLevel::C);
  EXPECT_TRUE(header->Find("Event/C")->ActiveSelf());
  EXPECT_FALSE(header->Find("Event/D")->ActiveSelf());
  const std::string name = header->Find("Event/Name")->GetComponent<UiText>()->Text();
  EXPECT_NE(name.find(Localize("TeamEvent_DAY_2")), std::string::npos) << name;
  // The group number keeps its own label.
  EXPECT_EQ(header->Find("Group")->GetComponent<UiText>()->Text(),
            Format(Localize("labelTeamGroup"), 3));
}

// Texts and settings read the data folder, so a test of them run alone gets one of its own.
class TeamEventNamesTest : public testing::Test {
 protected:
  TeamEventNamesTest() {
    platform::SetCurrentFolders({folder_.path(), folder_.path() / "cache"});
    platform::CurrentFolders().Create();
  }
  testing_support::TempFolder folder_;
};

Ptr<wire::CarClassTier> Pair(wire::Tier tier, wire::CarClass carClass) {
  auto pair = New<wire::CarClassTier>();
  pair->SetTier(tier);
  pair->SetCarClass(carClass);
  return pair;
}

TEST_F(TeamEventNamesTest, TheHighestClassNamesTheEventInCapitalsWithDoubledSpaces) {
  using A = TeamEventIconApplier;
  EXPECT_EQ(A::Shout("Hot hatch"), "HOT  HATCH");
  EXPECT_EQ(A::ToCarClassLevel({}), wire::CarClassLevel::D);
  EXPECT_EQ(A::ToCarClassLevel({Pair(wire::Tier::STREET, wire::CarClass::COMPACT_SPORTS),
                                Pair(wire::Tier::STREET, wire::CarClass::MODERN_SPORTS),
                                Pair(wire::Tier::STREET, wire::CarClass::STREET_RACER)}),
            wire::CarClassLevel::B);
  EXPECT_EQ(A::ToCarClassLevel({Pair(wire::Tier::RACE, wire::CarClass::EXOTIC),
                                Pair(wire::Tier::STREET, wire::CarClass::CLASSIC_MUSCLE)}),
            wire::CarClassLevel::S1);
  // The day is appended as it stands, after two spaces.
  const std::string day = Localize("TeamEvent_DAY_2");
  EXPECT_EQ(A::LocalizeEventName("labelTeamEventHotHatch", wire::TeamEventStage::DAY_2, ""),
            A::Shout(Localize("labelTeamEventHotHatch")) + "  " + day);
  EXPECT_EQ(A::LocalizeEventName("labelTeamEventHotHatch", std::nullopt, ""),
            A::Shout(Localize("labelTeamEventHotHatch")));
  EXPECT_EQ(TeamEventsItemSubcontroller::TitleCase("1/4 MILE"), "1/4 mile");
}

}  // namespace

// The offline teams, except that the server refuses to take the team out of its event.
class RefusedUnregisterTeamsManager : public OfflineTeamsManager {
  REFLECTED;

 public:
  void TeamEventsUnregister(Callback<Ptr<wire::TeamEventUnregisterResponse>>,
                            FailureHandler failureHandler) override {
    ++refused;
    failureHandler.Fire(
        std::make_exception_ptr(ClientServerException(wire::ResponseError::TECHNICAL_ERROR)));
  }
  int refused = 0;
};
REFLECT(RefusedUnregisterTeamsManager, OfflineTeamsManager);

namespace {

// A refused leave and a refused switch close the screen and say why; the team stays where it
// was registered, and the screen opens again as usual.
TEST_F(TeamEventsScreenTest, ARefusedLeaveOrSwitchIsToldAndTheTeamStaysRegistered) {
  auto refusing = New<RefusedUnregisterTeamsManager>();
  DependencyInjector::ReplaceComponent<TeamsManager>(refusing);
  JoinTeam();
  TeamEventsController* screen = OpenEvents();
  ASSERT_NE(screen, nullptr);
  Click(screen->Rows()[0]->joinButton->GameObject());
  ASSERT_TRUE(Closed());
  Alert* alert = Ui().GetAlert();
  const std::string refusal = Localize("TECHNICAL_ERROR");

  // Leaving is refused.
  screen = OpenEvents();
  ASSERT_NE(screen, nullptr);
  Click(screen->Rows()[0]->leaveButton->GameObject());
  ASSERT_TRUE(Until([&] { return refusing->refused == 1; }));
  ASSERT_TRUE(Until([&] { return alert->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(alert->message->Text(), refusal);
  EXPECT_TRUE(Closed());
  Frames(20);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_team_events_refused_leave.png");
  Click(alert->positiveButton.get());
  ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));

  // Switching to the second event is refused at its first step.
  screen = OpenEvents();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->Rows()[0]->TeamEvent()->Registered());
  Click(screen->Rows()[1]->joinButton->GameObject());
  ASSERT_TRUE(Until([&] { return alert->Shown() && Ui().IsInputEnabled(); }));
  Frames(20);
  Click(alert->positiveButton.get());
  ASSERT_TRUE(Until([&] { return refusing->refused == 2; }));
  ASSERT_TRUE(Until([&] { return alert->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(alert->message->Text(), refusal);
  EXPECT_TRUE(Closed());
  Frames(20);
  Click(alert->positiveButton.get());
  ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));

  screen = OpenEvents();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->Rows()[0]->TeamEvent()->Registered());
  EXPECT_FALSE(screen->Rows()[1]->TeamEvent()->Registered());
}

}  // namespace

// Answers the screen's query as a server does once the tournament runs: the day and the time of
// the next start, without a list of events.
class DayRunningTeamsManager : public OfflineTeamsManager {
  REFLECTED;

 public:
  void TeamEventsRegister(const ::Profile*, const Ptr<PlayerCar>&, std::optional<int32_t>,
                          RegisterCallback onSuccess, Callback<Failure>,
                          RegisterCallback) override {
    auto answer = New<wire::TeamEventRegisterResponse>();
    answer->SetTeamEventStage(stage);
    answer->SetStartTime(static_cast<int32_t>(
        DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp() + secondsToStart));
    onSuccess.Fire(answer);
  }
  wire::TeamEventStage stage = wire::TeamEventStage::DAY_1;
  int64_t secondsToStart = 0;
};
REFLECT(DayRunningTeamsManager, OfflineTeamsManager);

namespace {

// Asked while the tournament runs, the screen stays open while the first day still takes late
// registrations (more than the margin before the next start); on the margin itself, or on a
// later day, it says the tournament has started and closes once that is read.
TEST_F(TeamEventsScreenTest, OnceTheTournamentRunsTheScreenStaysOpenOnlyWhileLateEntryIsOpen) {
  JoinTeam();
  auto config = DependencyInjector::Resolve<Settings>()->Config()->GetThriftData();
  if (!config->Team()) config->SetTeam(New<wire::TeamConfig>());
  constexpr int32_t kMargin = 600;
  config->Team()->SetTeamEventAdditionalRegistrationEndTimeInSeconds(kMargin);
  auto answering = New<DayRunningTeamsManager>();
  DependencyInjector::ReplaceComponent<TeamsManager>(answering);
  struct Case {
    wire::TeamEventStage stage;
    int64_t secondsToStart;
    bool staysOpen;
  };
  for (const Case& c : {Case{wire::TeamEventStage::DAY_1, kMargin + 120, true},
                        Case{wire::TeamEventStage::DAY_1, kMargin, false},
                        Case{wire::TeamEventStage::DAY_2, kMargin + 120, false}}) {
    SCOPED_TRACE(testing::Message() << "day " << static_cast<int>(c.stage) << ", "
                                    << c.secondsToStart << " s to the start");
    answering->stage = c.stage;
    answering->secondsToStart = c.secondsToStart;
    auto* screen = Ui().Open<TeamEventsController>();
    ASSERT_NE(screen, nullptr);
    Alert* alert = Ui().GetAlert();
    ASSERT_NE(alert, nullptr);
    if (c.staysOpen) {
      ASSERT_TRUE(Until([&] { return screen->Shown() && !screen->Loading(); }));
      Frames(30);
      EXPECT_EQ(Ui().GetScreen<TeamEventsController>(), screen);
      EXPECT_FALSE(alert->Shown());
      screen->CloseScreen();
      ASSERT_TRUE(Closed());
      continue;
    }
    ASSERT_TRUE(Until([&] { return alert->Shown() && Ui().IsInputEnabled(); }));
    EXPECT_EQ(alert->message->Text(), Localize("labelTeamEventsCurrentlyStarted"));
    Frames(20);
    Click(alert->positiveButton.get());
    EXPECT_TRUE(Closed());
    ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
  }
}

}  // namespace

namespace {

// The group of the team card that lists the player's own line; null while it lists him nowhere.
TeamMembersGroupApplier* PlayersGroup(TeamInfoController& card, int64_t userId) {
  for (TeamMembersItemSubcontroller* line :
       card.GameObject()->GetComponentsInChildren<TeamMembersItemSubcontroller>()) {
    if (!line->GameObject()->ActiveInHierarchy() || !line->MemberInfo() ||
        !line->MemberInfo()->Member() || line->MemberInfo()->Member()->UserId() != userId)
      continue;
    for (SceneObject* o = line->GameObject()->Parent(); o; o = o->Parent())
      if (auto* group = o->GetComponent<TeamMembersGroupApplier>()) return group;
  }
  return nullptr;
}

// True when the player's group is headed by an event, false when by "Not in a team event".
std::optional<bool> PlayersGroupIsAnEvent(TeamInfoController& card, int64_t userId) {
  TeamMembersGroupApplier* group = PlayersGroup(card, userId);
  if (!group) return std::nullopt;
  return group->headerEventObject && group->headerEventObject->ActiveSelf() &&
         !(group->headerNotEventObject && group->headerNotEventObject->ActiveSelf());
}

}  // namespace

// Once the player has registered for a team event, the team card lists him under that event's
// header, no longer under "Not in a team event"; once he leaves it, back under that one.
TEST_F(TeamEventsScreenTest, TheTeamCardListsTheRegisteredPlayerUnderHisEvent) {
  JoinTeam();
  const int64_t me = DependencyInjector::Resolve<Settings>()->Profile()->Id();
  const int64_t teamId = DependencyInjector::Resolve<Settings>()->Profile()->TeamId();
  auto openCard = [&]() -> TeamInfoController* {
    auto* card = Ui().Open<TeamInfoController>();
    if (!card) return nullptr;
    card->Init(teamId);
    if (!Until([&] { return card->Shown() && PlayersGroupIsAnEvent(*card, me).has_value(); }))
      return nullptr;
    return card;
  };
  TeamInfoController* card = openCard();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(PlayersGroupIsAnEvent(*card, me), false);
  Escape();
  ASSERT_TRUE(
      Until([&] { return !Ui().GetScreen<TeamInfoController>() && Ui().IsInputEnabled(); }));

  TeamEventsController* screen = OpenEvents();
  ASSERT_NE(screen, nullptr);
  Click(screen->Rows()[0]->joinButton->GameObject());
  ASSERT_TRUE(Closed());
  card = openCard();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(PlayersGroupIsAnEvent(*card, me), true);
  SceneObject* header = PlayersGroup(*card, me)->headerEventObject.get();
  EXPECT_TRUE(header->Find("Event/D")->ActiveSelf()) << "the first offline event admits D";
  Escape();
  ASSERT_TRUE(
      Until([&] { return !Ui().GetScreen<TeamInfoController>() && Ui().IsInputEnabled(); }));

  screen = OpenEvents();
  ASSERT_NE(screen, nullptr);
  Frames(20);
  Click(screen->Rows()[0]->leaveButton->GameObject());
  ASSERT_TRUE(Until([&] { return !screen->Loading() && !screen->HasRegisteredTeamEvent(); }));
  Escape();
  ASSERT_TRUE(Closed());
  card = openCard();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(PlayersGroupIsAnEvent(*card, me), false);
}
