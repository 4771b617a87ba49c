/*
 * Scenarios shape the current car's club tournament in the profile, then walk the lobby, the event
 * screen and its popups. Init resolves the settings and event dispatcher that the other methods
 * use, so it has to run first. SeedCompletedEvent puts the tournament into its finished state,
 * OpenEventScreen reloads the lobby and opens the tile, and CheckStatsPopup reads and closes the
 * statistics in both their live and final form.
 */
#include "automation/scenarios/ui_test_clan_tournament.h"

#include <string>

#include "automation/scenarios/ui_test_promoter.h"
#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "events/clan/event_club_info_popup_screen.h"
#include "events/clan/event_club_tournament_screen.h"
#include "events/game_event_manager.h"
#include "lobby/lobby_screen.h"
#include "net/requests/response_handler.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_settings.h"
#include "offline/teams/offline_team_builders.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "ui/screens/scene_name.h"
#include "upgrades/crew/crew_cooldown_screen.h"
#include "upgrades/crew/promoter_controller.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/ClanMemberStats.h"
#include "wire/ClanRaceStats.h"
#include "wire/CrewMember.h"
#include "wire/CrewSpeciality.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/Profile.h"

REFLECT(UITestClanTournament, UITest);
UI_TEST_FIXTURE(UITestClanTournament)
UI_SET_UP(UITestClanTournament, Init)
UI_TEST(UITestClanTournament, ClanEventStatsAreShownWhenClanStatsButtonIsPressed)
UI_TEST(UITestClanTournament, ClanEventFinalStatsAreShownIfReceivedFromServer)
UI_TEST(UITestClanTournament, CompletedClanRaceDetailsClosedWhenEventIsAutorefreshed)
UI_TEST(UITestClanTournament, ByClickingClanRaceRefreshPromoterIsOpened)

namespace {

constexpr const char* kPopup = "Screen-EventClubInfoPopup/Dialog";

// Puts a path under the popup's dialog, so that a label or button of the same name elsewhere is
// not matched.
std::string InPopup(const std::string& path) {
  return std::string(kPopup) + "/" + path;
}

}  // namespace

Routine UITestClanTournament::Init() {
  settings = DependencyInjector::Resolve<Settings>();
  // The club tournament is stored as the event played last, before any scenario opens the lobby.
  settings->Profile()->CrossSessionData->SetLastPlayedEventType(
      static_cast<int32_t>(wire::EventType::CLAN_TOURNAMENT));
  applicationEventDispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  // There is nothing to await here, so this statement is what makes the body a coroutine.
  co_return;
}

// The lobby is loaded anew, so changes made to the profile beforehand are in place when the events
// page and the tournament's tile are pressed.
Routine UITestClanTournament::OpenEventScreen() {
  co_await ReloadLobby(
      {"NavigationButtons/Button-5",
       "EventTile-" + std::string(wire::EnumName(wire::EventType::CLAN_TOURNAMENT))});
  co_await WaitScreenAppeared<EventClubTournamentScreen>();
}

// The order matters: the replacement service is registered first, so that the events load through
// it; the event is found on the car only after that load; and the sync is announced once time and
// state are both set, so listeners do not see half a change.
void UITestClanTournament::SeedCompletedEvent(int64_t seconds) {
  auto events = New<StatusUpdatingGameEventManager>();
  DependencyInjector::ReplaceComponent<GameEventManager>(events);
  events->LoadEventsForCurrentCar({});
  Ptr<PlayerCar> car = settings->Profile()->PlayerCars->CurrentCar();
  Ptr<GameEvent> event = car->FindEventByType(wire::EventType::CLAN_TOURNAMENT);
  Check(event != nullptr, "the current car has a club tournament");
  // The activation time is absolute, in local seconds: 5 means the next races come five seconds
  // from now.
  event->SetNextActivationTime(LocalTimestampNow() + seconds);
  event->SetState(wire::EventState::COMPLETED);
  applicationEventDispatcher->FireOnGameEventsSync(car, nullptr);
  // Run last, on a tournament that is already completed, which is the case the replaced service
  // watches.
  events->CheckAndResetPrepares();
}

// The points are expected to read 500 in either part, so the data behind the popup must carry that
// number. Closing it is part of the check, and the caller goes on from the screen underneath.
Routine UITestClanTournament::CheckStatsPopup(std::string part, std::string field,
                                              std::string value) {
  co_await WaitScreenAppeared<EventClubInfoPopupScreen>();
  co_await WaitFor(New<LabelTextAppeared>(InPopup(part + "/Points/Value"), "500"));
  co_await WaitFor(New<LabelTextAppeared>(InPopup(part + "/" + field + "/Value"), value));
  co_await Press(InPopup("Positive"));
  co_await WaitScreenDisappeared<EventClubInfoPopupScreen>();
}

// The points are set after the events are loaded and before the screen opens. The time left
// follows from 5000 minutes: 3 days take 4320, 11 hours take 660 of the remaining 680, and 20
// minutes are left.
Routine UITestClanTournament::ClanEventStatsAreShownWhenClanStatsButtonIsPressed() {
  DependencyInjector::Resolve<GameEventManager>()->LoadEventsForCurrentCar({});
  settings->Profile()->PlayerCars->CurrentCar()->EarnedClanPoints = 500;
  co_await OpenEventScreen();
  co_await Press("Button-Standings");
  // The offline tournament has 5000 minutes left.
  co_await CheckStatsPopup("Live", "TimeLeft", "3d 11h 20m");
  co_await WaitScreenAppeared<EventClubTournamentScreen>();
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestClanTournament::ClanEventFinalStatsAreShownIfReceivedFromServer() {
  DependencyInjector::Resolve<GameEventManager>()->LoadEventsForCurrentCar({});
  Ptr<PlayerCar> car = settings->Profile()->PlayerCars->CurrentCar();
  // Both final records, the club's and the member's, are put on the car before the lobby loads, as
  // the lobby opens the popup from them without a press.
  car->FinalClanRaceStats =
      DependencyInjector::Resolve<OfflineTeamBuilders>()->CreateClanRaceStats();
  car->FinalClanMemberStats =
      DependencyInjector::Resolve<OfflineTeamBuilders>()->CreateClanMemberStats();
  co_await LoadScene(SceneName::Lobby);
  // The award without digit grouping.
  co_await CheckStatsPopup("Over", "Award", "19999");
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestClanTournament::CompletedClanRaceDetailsClosedWhenEventIsAutorefreshed() {
  // Five seconds leave time to open the screen while the races are still used up, and the wait for
  // its closing then takes only a moment.
  SeedCompletedEvent(5);
  co_await OpenEventScreen();
  co_await WaitScreenDisappeared<EventClubTournamentScreen>();
  co_await WaitScreenAppeared<LobbyScreen>();
  // The events are dropped from the car at the end, so the seeded tournament does not stay on it.
  settings->Profile()->PlayerCars->CurrentCar()->ClearEvents();
}

Routine UITestClanTournament::ByClickingClanRaceRefreshPromoterIsOpened() {
  // A resting promoter on the crew: accepting asks to wake him first.
  auto promoter = New<wire::CrewMember>();
  promoter->SetSpeciality(wire::CrewSpeciality::PROMOTER);
  // The rest is counted from the last use: used now with 600 seconds of cooldown, he stays
  // unavailable for ten minutes, longer than the scenario needs.
  promoter->SetLastUseTime(static_cast<int32_t>(LocalTimestampNow()));
  promoter->SetCooldownInSeconds(600);
  auto profile = settings->Profile()->Thrift();
  // The crew map may be absent on the profile, so it is created before the promoter is entered; an
  // existing crew keeps its other members.
  if (!profile->Crew()) profile->SetCrew(New<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>>());
  profile->Crew()->Set(wire::CrewSpeciality::PROMOTER, promoter);
  // With 999 seconds to go the event does not renew by itself, so the refresh button is still
  // there to press.
  SeedCompletedEvent(999);
  co_await OpenEventScreen();
  co_await Press("Button-Refresh");
  co_await WaitScreenAppeared<PromoterController>();
  co_await Press("Button-Accept");
  co_await WaitScreenAppeared<CrewCooldownScreen>();
  co_await Press("Dialog/Positive");
}
