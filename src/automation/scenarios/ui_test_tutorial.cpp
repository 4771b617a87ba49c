/*
 * Plays three tutorials through the UI the way a player would, pressing controls by path and
 * waiting for the screen or scene that each press should bring. The first scenario swaps the
 * injected settings and restarts from the first scene, while the two drift ones begin in the lobby
 * and prepare the existing profile. What they share is that profile: a drift tutorial's flag in
 * its cross-session data has to be set before the event tile is pressed. A wait that is never met
 * is how a broken step shows itself.
 */
#include "automation/scenarios/ui_test_tutorial.h"

#include <string>

#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "core/input/input_wrapper.h"
#include "engine/runtime/runtime.h"
#include "events/league/league_tournament_screen.h"
#include "firstrun/first_car_screen.h"
#include "firstrun/informing_screen.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_settings.h"
#include "offline/races/offline_game_event_manager.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/drivers/drag_player_controller.h"
#include "race/hud/drag_hud.h"
#include "realtime/modes/rtm_select_screen.h"
#include "tutorial/tutorial_message_screen.h"
#include "ui/screens/game_events_popup.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/DriftRealtime.h"
#include "wire/RealtimeLeague.h"
#include "wire/Variant.h"

REFLECT(UITestTutorial, UITestWithRaces);
UI_TEST_FIXTURE(UITestTutorial)
UI_TEST(UITestTutorial, TutorialCanBeCompleted)
UI_TEST(UITestTutorial, RealtimeDriftTutor)
UI_TEST(UITestTutorial, SeasonDriftTutor)

void UITestTutorial::CreateDriftRealtimeLeague() {
  Ptr<Profile> profile = DependencyInjector::Resolve<Settings>()->Profile();
  // The cast gives null when another game-event service is registered, and the check below reports
  // that before anything on the profile changes.
  auto* events =
      dynamic_cast<OfflineGameEventManager*>(DependencyInjector::Resolve<GameEventManager>().get());
  Check(profile && profile->CrossSessionData && events,
        "the offline game has a player and its own game-event service");
  auto drift = New<wire::DriftRealtime>();
  drift->SetActiveLeague(events->CreateActiveLeague(600, 3));
  profile->DriftRealtime = drift;
  std::string names;
  // Each round puts the comma first, so the string begins with one: split at commas it gives an
  // empty entry 0 and then the name at entries 1 to 13.
  for (int i = 0; i < 13; ++i) names += ",driftLeague";
  auto name = New<wire::Variant>();
  name->SetValue_string(names);
  drift->ActiveLeague()->SetLocalizedName(name);
  profile->CrossSessionData->SetShowTutorialDriftRealtime(true);
}

namespace {

constexpr const char* kMessageLabel = "Message/Text-Tutorial";

// An id "x" is looked up as "x-message". The old tags are converted here too, as a raw localized
// string would differ from the converted text wherever it has such tags.
std::string TutorialText(const std::string& id) {
  return LocalizationExtensions::FixOldTags(Localization::Get(id + "-message"));
}

}  // namespace

Routine UITestTutorial::TutorialCanBeCompleted() {
  // A settings root with no profile: the start-up takes the player for a new one.
  DependencyInjector::ReplaceComponent<Settings>(
      New<OfflineSettings>(DependencyInjector::Resolve<Settings>().get()));
  // The load comes after the replacement, so that the start-up resolves the settings without a
  // profile.
  Runtime::Current()->LoadScene("First");
  InputWrapper::SetAnyInput(true);
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
  co_await StartRaceScene();

  co_await WaitScreenAppeared<TutorialMessageScreen>();
  co_await AssertLabel(kMessageLabel, TutorialText(TutorialMessageScreen::RaceStart));
  co_await Press("Canvas/Hud/Button-Accelerator");
  co_await WaitScreenDisappeared<TutorialMessageScreen>();

  bool shifted = false;
  Ref<DragHud> hud = FindActiveComponent<DragHud>();
  Ref<DragPlayerController> controller = FindActiveComponent<DragPlayerController>();
  Check(hud && controller, "the tutorial race has its HUD and player controller");
  // Both references are held across waits, during which the race scene may go away, so they are
  // tested again on each round.
  while (controller && !controller->IsEnded()) {
    co_await NextFixedStep{};
    if (!hud) break;
    const Grade grade = hud->RpmGrade();
    // Over-revving counts as well: if the perfect grade passes between two steps or during a
    // press, the shift still happens on the next check.
    if (grade != Grade::PERFECT && grade != Grade::OVERREV) continue;
    // Only the first shift moment brings up its prompt.
    if (!shifted) {
      co_await WaitScreenAppeared<TutorialMessageScreen>();
      co_await AssertLabel(kMessageLabel, TutorialText(TutorialMessageScreen::ShiftGears));
    }
    co_await Press("Canvas/Hud/Button-Gear");
    // The flag is still false on the first shift, which pairs this wait with the prompt's
    // appearance above. Setting it before this line would skip the wait.
    if (!shifted) co_await WaitScreenDisappeared<TutorialMessageScreen>();
    shifted = true;
  }

  // After the race the unlocked car's message leads to the first car's choice in the garage.
  co_await WaitScreenAppeared<InformingScreen>();
  co_await Press("Popup/Button-Continue");
  co_await WaitFor(New<SceneLoaded>("Garage"));
  co_await WaitScreenAppeared<FirstCarScreen>();
}

Routine UITestTutorial::RealtimeDriftTutor() {
  DependencyInjector::Resolve<UIManager>()->LoadScene(SceneName::Lobby);
  // The league and its flag are in place before the wait for the lobby, and so before any tile is
  // pressed.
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
  // The scenario ends once a race scene has loaded; the race itself is not driven.
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
}

Routine UITestTutorial::SeasonDriftTutor() {
  DependencyInjector::Resolve<UIManager>()->LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  Ptr<Profile> profile = DependencyInjector::Resolve<Settings>()->Profile();
  Check(profile && profile->CrossSessionData, "the offline game has a player");
  profile->CrossSessionData->SetShowTutorialDriftSeason(true);
  co_await Press("Button-4");
  co_await Seconds{2};
  co_await Press("EventTile-DRIFT_SEASON");
  co_await WaitScreenAppeared<GameEventsPopupScreen>();
  // Closing the popup leads on to the tournament, not back to the lobby.
  co_await Press("CloseButton");
  co_await WaitScreenAppeared<LeagueTournamentScreen>();
  co_await Press("TopPanel/Button-Back");
  // The second visit expects the tournament directly, with no popup to close on the way.
  co_await Press("EventTile-DRIFT_SEASON");
  co_await WaitScreenAppeared<LeagueTournamentScreen>();
}
