/*
 * Runs a ladder race from the lobby at an eighth of a mile and another at a quarter, and checks
 * after each that the ladder still marks the distance raced. Init prepares the profile;
 * CheckRatingLadderRace then makes a full round trip that begins and ends in the lobby, where
 * OpenLadder needs to start. The second round therefore begins with the first distance still
 * chosen.
 */
#include "automation/scenarios/ui_test_rating_ladder.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "career/rating_ladder_screen.h"
#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "events/game_event_manager.h"
#include "lobby/lobby_screen.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/modes/race_rating_ladder.h"
#include "ui/screens/ui_manager.h"
#include "wire/EventType.h"
#include "wire/RaceTrack.h"
#include "wire/RatingLadder.h"
#include "wire/record.h"

REFLECT(UITestRatingLadder, UITestWithRaces);
UI_TEST_FIXTURE(UITestRatingLadder)
UI_SET_UP(UITestRatingLadder, Init)
UI_TEST(UITestRatingLadder, RatingLadderSelectedDistanceDoesNotChangedAfterRace)

namespace {

const std::string kLadderTile =
    std::string("EventTile-") + std::string(wire::EnumName(wire::EventType::RATING_LADDER));

// The fallback is a plain object name, so a path built on it stays well formed even when no ladder
// is open.
std::string LadderPath() {
  auto* ladder = CurrentUIManager().GetScreen<EventRatingLadderScreen>();
  return ladder ? ladder->GameObject()->Path() : std::string("Screen-EventRatingLadder");
}

}  // namespace

// The prefixes count up from the shortest distance. DISTANCE_1_4 gives "02-Radio-1-4"; a value
// without a case of its own, DISTANCE_1_8 among them, gives the eighth-mile toggle.
std::string UITestRatingLadder::RadioButton(wire::Distance distance) {
  switch (distance) {
    case wire::Distance::DISTANCE_1:
      return "04-Radio-1";
    case wire::Distance::DISTANCE_1_2:
      return "03-Radio-1-2";
    case wire::Distance::DISTANCE_1_4:
      return "02-Radio-1-4";
    default:
      return "01-Radio-1-8";
  }
}

Routine UITestRatingLadder::Init() {
  settings = DependencyInjector::Resolve<Settings>();
  const auto& profile = settings->Profile();
  profile->CrossSessionData->SetLastPlayedEventType(
      static_cast<int32_t>(wire::EventType::RATING_LADDER));
  DependencyInjector::Resolve<GameEventManager>()->LoadEventsForCurrentCar({});
  // A profile without a ladder is left as it is; otherwise both races are set to the same track.
  if (profile->RatingLadder) profile->RatingLadder->SetRaceTrack(wire::RaceTrack::AmsterdamDay);
  co_return;
}

Routine UITestRatingLadder::OpenLadder() {
  auto* lobby = CurrentUIManager().GetScreen<LobbyScreen>();
  Check(lobby != nullptr, "the lobby is open");
  // The lobby comes back on the page it was left on: the events page may be up already.
  if (!FindActiveObject(LobbyTilePath(kLadderTile)))
    co_await Press(lobby->GameObject()->Path() + "/Pages/Page-Home/Hub/NavigationButtons/Button-5");
  co_await Press(LobbyTilePath(kLadderTile));
  co_await WaitFor(New<ScreenAppeared<EventRatingLadderScreen>>());
}

// The distance is checked on the ladder that the race returns to and again on one opened afresh,
// so a choice that lived only in the returning screen would be caught.
Routine UITestRatingLadder::CheckRatingLadderRace(wire::Distance distance) {
  co_await OpenLadder();
  co_await Press("Distance/" + RadioButton(distance));
  co_await WaitFor(New<ScreenAppeared<EventRatingLadderScreen>>());
  co_await Press("Button-Race");
  // The prefix fits the race scene of any track, such as RaceAmsterdamNight; the component wait
  // then makes sure that it runs the ladder's mode.
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
  co_await WaitFor(New<ComponentAppeared<RaceRatingLadder>>());
  co_await StartRaceScene();
  co_await RunRaceOnPerfects();
  co_await CheckWinRaceResultScreen();
  // The lobby scene comes back with the ladder in front, as the player left it.
  co_await WaitFor(New<ScreenAppeared<EventRatingLadderScreen>>());
  co_await WaitFor(New<ObjectAppeared>(LadderPath() + "/Distance"));
  // A toggle's first child is its selection mark, shown while its distance is the chosen one.
  const std::string radio = LadderPath() + "/Distance/" + RadioButton(distance);
  SceneObject* button = FindActiveObject(radio);
  Check(button && button->ChildCount() > 0, "the distance's toggle " + radio);
  // Kept as a path, not a pointer, because the same mark is looked for again after this ladder has
  // closed and another has been opened.
  const std::string mark = radio + "/" + button->Child(0)->Name();
  co_await WaitFor(New<ObjectAppeared>(mark));
  // The ladder is the scene's only screen now: its close button leads to the lobby.
  co_await Press(LadderPath() + "/Footer/Button-Close");
  co_await WaitFor(New<ScreenDisappeared<EventRatingLadderScreen>>());
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
  // And opened again from the lobby, the ladder still holds that distance.
  co_await OpenLadder();
  co_await WaitFor(New<ObjectAppeared>(mark));
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
}

Routine UITestRatingLadder::RatingLadderSelectedDistanceDoesNotChangedAfterRace() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
  // Keeps OpenLadder from pressing a tile that is still loading.
  co_await WaitFor(New<ObjectDisappeared>(LobbyTilePath(kLadderTile) + "/Loading"));
  co_await CheckRatingLadderRace(wire::Distance::DISTANCE_1_8);
  // A different distance makes the second round count: with the same one twice, a value left over
  // from the first would pass.
  co_await CheckRatingLadderRace(wire::Distance::DISTANCE_1_4);
}
