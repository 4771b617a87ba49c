#include "automation/scenarios/ui_test_rtm_league.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "offline/offline_mode_manager.h"
#include "offline/races/offline_game_event_manager.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/session.h"
#include "player/settings.h"
#include "realtime/modes/rtm_event_element.h"
#include "realtime/modes/rtm_select_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"
#include "wire/EventType.h"
#include "wire/Profile.h"
#include "wire/RealtimeLeague.h"
#include "wire/TeamPosition.h"
#include "wire/UnixTimeInterval.h"
#include "wire/Variant.h"

REFLECT(UITestRTMLeague, UITest);
UI_TEST_FIXTURE(UITestRTMLeague)
UI_TEST(UITestRTMLeague, ActiveToCompletedToUpcomingLeague)
UI_TEST(UITestRTMLeague, CheckPersonalToTeamBriefing)
UI_SET_UP(UITestRTMLeague, Init)

namespace {

// A server's league name: an empty first column, then the name in each of thirteen languages.
std::string NameList(const std::string& name) {
  std::string list;
  for (int i = 0; i < 13; ++i) list += "," + name;
  return list;
}

void SetName(const Ptr<wire::RealtimeLeague>& league, const std::string& name) {
  auto variant = New<wire::Variant>();
  variant->SetValue_string(NameList(name));
  league->SetLocalizedName(variant);
}

std::string Shown(const Ref<UiText>& label) {
  UiText* text = label.get();
  return text ? text->Text() : std::string();
}

}  // namespace

Routine UITestRTMLeague::Init() {
  offlineGameEventManager =
      Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  settings = DependencyInjector::Resolve<Settings>();
  const Ptr<::Profile>& profile = settings->Profile();
  if (!offlineGameEventManager || !profile) Fail("the offline world has no game events");
  profile->Thrift()->SetFunds(6000);
  profile->Thrift()->SetPremiumFunds(6000);
  if (Ptr<PlayerCar> car = profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr)
    car->SetEvents(DependencyInjector::Resolve<OfflineModeManager>()->CreateEvents());
  if (profile->CrossSessionData)
    profile->CrossSessionData->SetLastPlayedEventType(
        static_cast<int32_t>(wire::EventType::REALTIME_BET));
  CreateDefaultLeagues();
  co_await NextFrame{};
}

void UITestRTMLeague::CreateDefaultLeagues() {
  OfflineGameEventManager& events = *offlineGameEventManager;
  activeLeague = events.CreateActiveLeague(600, 3);
  SetName(activeLeague, "testActiveLeagueName");
  completedLeague = events.CreateCompletedLeague(3);
  SetName(completedLeague, "testCompletedLeagueName");
  upcomingLeague = events.CreateUpcomingLeague(600);
  SetName(upcomingLeague, "testUpcomingLeagueName");
  activeTeamLeague = events.CreateActiveLeague(600, 3);
  SetName(activeTeamLeague, "testActiveTeamLeagueName");
  events.SetRealtimeBetResponse(activeLeague, nullptr, nullptr, activeTeamLeague, nullptr, nullptr);
}

RTMDragEventElement* UITestRTMLeague::Drag() const {
  auto* screen = DependencyInjector::Resolve<UIManager>()->GetScreen<RTMSelectScreen>();
  return screen ? screen->DragEvent() : nullptr;
}

Routine UITestRTMLeague::PressEventTile() {
  std::string tile = "EventTile-REALTIME_BET";
  if (auto* lobby = DependencyInjector::Resolve<UIManager>()->GetScreen<LobbyScreen>())
    for (LobbyTile* t : lobby->GameObject()->GetComponentsInChildren<LobbyTile>(true))
      if (t->GameObject()->Name() == tile) tile = t->GameObject()->Path();
  co_await Press(tile);
  co_await WaitScreenAppeared<RTMSelectScreen>();
  co_await WaitFor(New<Predicate>("the drag card is ready", [this] {
    RTMDragEventElement* drag = Drag();
    return drag && !drag->IsUpdateInProgress();
  }));
}

Routine UITestRTMLeague::OpenBriefing() {
  co_await OpenLobbyEvents();
  co_await PressEventTile();
}

Routine UITestRTMLeague::OpenLobbyEvents() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  auto* lobby = DependencyInjector::Resolve<UIManager>()->GetScreen<LobbyScreen>();
  SceneObject* online =
      lobby ? lobby->GameObject()->Find("Pages/Page-Home/Hub/NavigationButtons/Button-4") : nullptr;
  if (!online) Fail("the lobby has no online events button");
  co_await Press(online->Path());
}

void UITestRTMLeague::SetProfileTeam(wire::TeamPosition position) {
  const Ptr<::Profile>& profile = settings->Profile();
  profile->SetTeamId(1);
  if (profile->Session) profile->Session->SetTeamName("MyTeam");
  profile->SetTeamPosition(position);
  profile->SetIsClanMember(true);
}

void UITestRTMLeague::CheckLeagueName(const std::string& expected) {
  RTMDragEventElement* drag = Drag();
  const std::string shown = drag ? Shown(drag->leagueName) : std::string();
  Check(shown == expected, "the drag card names \"" + expected + "\", not \"" + shown + "\"");
}

Routine UITestRTMLeague::ActiveToCompletedToUpcomingLeague() {
  auto interval = New<wire::UnixTimeInterval>();
  interval->SetEnds(static_cast<int32_t>(settings->CurrentServerTimestamp() + 10));
  activeLeague->SetActiveInterval(interval);
  offlineGameEventManager->SetRealtimeBetResponse(activeLeague, nullptr, nullptr, nullptr, nullptr,
                                                  nullptr);
  co_await OpenBriefing();
  CheckLeagueName("testActiveLeagueName");
  co_await Seconds{3};
  // When the league's time is up the card asks again; a completed league leaves for the lobby.
  offlineGameEventManager->SetRealtimeBetResponse(nullptr, completedLeague, nullptr, nullptr,
                                                  nullptr, nullptr);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await WaitScreenDisappeared<RTMSelectScreen>();
  offlineGameEventManager->SetRealtimeBetResponse(nullptr, nullptr, upcomingLeague, nullptr,
                                                  nullptr, nullptr);
  co_await PressEventTile();
  CheckLeagueName("testUpcomingLeagueName");
  RTMDragEventElement* drag = Drag();
  Check(drag->leagueUpcomingText && drag->leagueUpcomingText->ActiveInHierarchy(),
        "the card says the league is still to come");
  co_await PressBack();
  co_await WaitScreenDisappeared<RTMSelectScreen>();
}

Routine UITestRTMLeague::CheckPersonalToTeamBriefing() {
  activeLeague->SetScore(1133);
  activeTeamLeague->SetScore(1000);
  offlineGameEventManager->SetRealtimeBetResponse(activeLeague, nullptr, nullptr, activeTeamLeague,
                                                  nullptr, nullptr);
  // The lobby names the player's team from the teams service, so the team is joined after it.
  co_await OpenLobbyEvents();
  SetProfileTeam(wire::TeamPosition::MEMBER);
  co_await PressEventTile();
  co_await WaitFor(New<Predicate>("both league blocks are shown", [this] {
    RTMDragEventElement* drag = Drag();
    return drag && drag->personalRatingStats && drag->teamRatingStats &&
           drag->personalRatingStats->GameObject()->ActiveInHierarchy() &&
           drag->teamRatingStats->GameObject()->ActiveInHierarchy();
  }));
  RTMDragEventElement* drag = Drag();
  const std::string username = settings->Profile()->Thrift()->Username();
  Check(Shown(drag->personalRatingStats->infoTitle) == username,
        "the personal block names the player");
  Check(Shown(drag->personalRatingStats->playerPoints) == "1133",
        "the personal block shows 1133 points, not " +
            Shown(drag->personalRatingStats->playerPoints));
  Check(Shown(drag->teamRatingStats->infoTitle) == "MyTeam",
        "the team block names the team, not \"" + Shown(drag->teamRatingStats->infoTitle) + "\"");
  Check(Shown(drag->teamRatingStats->playerPoints) == "1000",
        "the team block shows 1000 points, not " + Shown(drag->teamRatingStats->playerPoints));
}
