/*
 * Opens two event briefings in a row from their lobby tiles and checks that each leads back to the
 * lobby, the first by the back key and the second by its own close button. Presses that open or
 * close a screen are followed by a wait for that change, so the next path is looked up once its
 * screen is there.
 */
#include "automation/scenarios/ui_test_race_sets.h"

#include <string>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "career/briefings/race_set_briefings.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "lobby/lobby_screen.h"
#include "ui/screens/ui_manager.h"

REFLECT(UITestRaceSets, UITestCareer);
UI_TEST_FIXTURE(UITestRaceSets)
UI_SET_UP(UITestRaceSets, Init)
UI_TEST(UITestRaceSets, BriefingsOpenFromTheirTiles)

namespace {

template <class T>
std::string ScreenPath() {
  // Gives an empty path while the screen is not open, so callers wait for ScreenAppeared before
  // they build on it.
  auto* screen = CurrentUIManager().GetScreen<T>();
  return screen ? screen->GameObject()->Path() : std::string();
}

}  // namespace

Routine UITestRaceSets::BriefingsOpenFromTheirTiles() {
  co_await LoadLobbyHome();
  auto* lobby = CurrentUIManager().GetScreen<LobbyScreen>();
  Check(lobby != nullptr, "the lobby is open");
  co_await Press(lobby->GameObject()->Path() + "/Pages/Page-Home/Hub/NavigationButtons/Button-5");
  co_await Press(LobbyTilePath("EventTile-DRIVERS_BATTLE"));
  co_await WaitFor(New<ScreenAppeared<EventDriversBattleScreen>>());
  co_await WaitFor(
      New<ObjectAppeared>(ScreenPath<EventDriversBattleScreen>() + "/Content/CarInfo/Card/Name"));
  co_await PressBack();
  co_await WaitFor(New<ScreenDisappeared<EventDriversBattleScreen>>());
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());

  // The events page may still be up after the first briefing; the hub button is pressed only if
  // the tile is not active already.
  if (!FindActiveObject(LobbyTilePath("EventTile-SPECIAL_RACE_SET")))
    co_await Press(lobby->GameObject()->Path() + "/Pages/Page-Home/Hub/NavigationButtons/Button-5");
  co_await Press(LobbyTilePath("EventTile-SPECIAL_RACE_SET"));
  co_await WaitFor(New<ScreenAppeared<EventDuziRaceSeriesScreen>>());
  co_await Press(ScreenPath<EventDuziRaceSeriesScreen>() + "/Footer/Button-Close");
  co_await WaitFor(New<ScreenDisappeared<EventDuziRaceSeriesScreen>>());
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
}
