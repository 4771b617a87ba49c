#include "automation/scenarios/ui_test_tutorial.h"

#include <string>

#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "events/league/league_tournament_screen.h"
#include "lobby/lobby_screen.h"
#include "offline/races/offline_game_event_manager.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "realtime/modes/rtm_select_screen.h"
#include "ui/screens/game_events_popup.h"
#include "ui/screens/ui_manager.h"
#include "wire/DriftRealtime.h"
#include "wire/RealtimeLeague.h"
#include "wire/Variant.h"

REFLECT(UITestTutorial, UITestWithRaces);
UI_TEST_FIXTURE(UITestTutorial)
UI_TEST(UITestTutorial, RealtimeDriftTutor)
UI_TEST(UITestTutorial, SeasonDriftTutor)

void UITestTutorial::CreateDriftRealtimeLeague() {
  Ptr<Profile> profile = DependencyInjector::Resolve<Settings>()->Profile();
  auto* events =
      dynamic_cast<OfflineGameEventManager*>(DependencyInjector::Resolve<GameEventManager>().get());
  if (!profile || !events) return;
  auto drift = New<wire::DriftRealtime>();
  drift->SetActiveLeague(events->CreateActiveLeague(600, 3));
  profile->DriftRealtime = drift;
  std::string names;
  for (int i = 0; i < 13; ++i) names += ",driftLeague";
  auto name = New<wire::Variant>();
  name->SetValue_string(names);
  drift->ActiveLeague()->SetLocalizedName(name);
  if (profile->CrossSessionData) profile->CrossSessionData->SetShowTutorialDriftRealtime(true);
}

Routine UITestTutorial::RealtimeDriftTutor() {
  DependencyInjector::Resolve<UIManager>()->LoadScene(SceneName::Lobby);
  CreateDriftRealtimeLeague();
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Press("Button-4");
  co_await Seconds{2};
  co_await Press("EventTile-REALTIME_BET");
  co_await Seconds{2};
  co_await WaitScreenAppeared<RTMSelectScreen>();
  co_await Press("DriftRacing/Button");
  co_await WaitScreenAppeared<GameEventsPopupScreen>();
  co_await Press("ActionButton");
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
}

Routine UITestTutorial::SeasonDriftTutor() {
  DependencyInjector::Resolve<UIManager>()->LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  Ptr<Profile> profile = DependencyInjector::Resolve<Settings>()->Profile();
  if (profile && profile->CrossSessionData)
    profile->CrossSessionData->SetShowTutorialDriftSeason(true);
  co_await Press("Button-4");
  co_await Seconds{2};
  co_await Press("EventTile-DRIFT_SEASON");
  co_await WaitScreenAppeared<GameEventsPopupScreen>();
  co_await Press("CloseButton");
  co_await WaitScreenAppeared<LeagueTournamentScreen>();
  co_await Press("TopPanel/Button-Back");
  co_await Press("EventTile-DRIFT_SEASON");
  co_await WaitScreenAppeared<LeagueTournamentScreen>();
}
