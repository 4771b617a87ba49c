// The offline settings root hears the application's events as the loaded one does: offline
// mode brings an event hub of its own and a root of its own, and the root registered last must
// be the one that hears the hub registered last.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../career/offline_lobby_fixture.h"
#include "cars/garage/car_select_screen.h"
#include "cars/garage/car_select_tile.h"
#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "lobby/lobby_screen.h"
#include "lobby/top_panel.h"
#include "offline/offline_settings.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"

namespace {

// How many handlers of `event` belong to `owner`.
template <class E>
size_t HandlersOf(const E& event, const Object* owner) {
  E others = event;
  others.RemoveOwner(owner);
  return event.HandlerCount() - others.HandlerCount();
}

// What the root hears of the hub: one handler each for resume, suspend, quit and a car switch.
std::vector<size_t> Heard(const ApplicationEventDispatcher& hub, const Settings* root) {
  return {HandlersOf(hub.OnResume, root), HandlersOf(hub.OnSuspend, root),
          HandlersOf(hub.OnQuit, root), HandlersOf(hub.OnCarSwitched, root)};
}

class OfflineSettingsEventsTest : public career_testing::OfflineLobbyTest {
 protected:
  OfflineSettingsEventsTest() { playedWorld = true; }

  LobbyScreen* Lobby() { return Ui().GetScreen<LobbyScreen>(); }

  // MY CARS, opened by the mouse from the top bar's car button.
  CarSelectScreen* OpenMyCars() {
    auto* bar = Ui().GetTopPanel<TopPanel>();
    SceneObject* button = bar ? bar->GameObject()->FindDeep("Button-CarInfo") : nullptr;
    if (!button) return nullptr;
    Click(button);
    CarSelectScreen* screen = nullptr;
    Until([&] {
      screen = Ui().GetScreen<CarSelectScreen>();
      return screen && screen->Shown() && Ui().ActiveScreen() == screen && Ui().IsInputEnabled();
    });
    Frames(30);
    return screen;
  }

  // The tile of the player's car `id`, reached by Down into the list and then Right; null when
  // the keys never came to it.
  CarSelectTile* KeysTo(CarSelectScreen* screen, int64_t id) {
    auto tileOf = [](SceneObject* o) -> CarSelectTile* {
      for (; o; o = o->Parent())
        if (auto* tile = o->GetComponent<CarSelectTile>()) return tile;
      return nullptr;
    };
    for (int down = 0; down < 3 && !tileOf(Ui().InputModule()->Selected()); ++down) {
      Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
      Frames(5);
    }
    for (int step = 0; step < 12; ++step) {
      CarSelectTile* tile = tileOf(Ui().InputModule()->Selected());
      if (tile && tile->Content() && tile->Content()->PlayerCar &&
          tile->Content()->PlayerCar->Id() == id)
        return tile;
      Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
      Frames(5);
    }
    return nullptr;
  }

  static bool MarkedNew(CarSelectTile* tile) {
    ::CarTile* car = tile->CarTile();
    return car && car->exclamationMark && car->exclamationMark->ActiveInHierarchy();
  }
};

TEST_F(OfflineSettingsEventsTest, TheOfflineRootHearsTheOfflineHubAsALoadedRootHearsItsOwn) {
  Ptr<Settings> root = DependencyInjector::Resolve<Settings>();
  ASSERT_TRUE(dynamic_cast<OfflineSettings*>(root.get()));
  Ptr<ApplicationEventDispatcher> hub = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  EXPECT_EQ(Heard(*hub, root.get()), (std::vector<size_t>{1, 1, 1, 1}));

  // A root loaded at start, as online, hears the hub registered with it, once.
  DependencyInjector::ClearCache();
  Ptr<Settings> loaded = DependencyInjector::Resolve<Settings>();
  Ptr<ApplicationEventDispatcher> itsHub =
      DependencyInjector::Resolve<ApplicationEventDispatcher>();
  EXPECT_EQ(Heard(*itsHub, loaded.get()), (std::vector<size_t>{1, 1, 1, 1}));
  // Put in place again, it does not hear the hub twice; replaced, it stops hearing it.
  DependencyInjector::ReplaceComponent<Settings>(loaded);
  EXPECT_EQ(Heard(*itsHub, loaded.get()), (std::vector<size_t>{1, 1, 1, 1}));
  DependencyInjector::ReplaceComponent<Settings>(New<Settings>());
  EXPECT_EQ(Heard(*itsHub, loaded.get()), (std::vector<size_t>{0, 0, 0, 0}));
}

// Offline, a car chosen in MY CARS loses its NEW mark, as it does online.
TEST_F(OfflineSettingsEventsTest, ACarChosenInMyCarsOfflineIsNoLongerMarkedNew) {
  Ptr<Settings> root = DependencyInjector::Resolve<Settings>();
  PlayerCars& cars = *root->Profile()->PlayerCars;
  ASSERT_GE(cars.Count(), 2) << "the played world gives the player a second car";
  const int64_t current = cars.CurrentCar()->Id();
  int64_t other = current;
  for (const Ptr<PlayerCar>& car : cars.Items())
    if (car->Id() != current) other = car->Id();
  ASSERT_NE(other, current);

  // The keys go to the list and along it to the other car, Return shows it and Return on its
  // button below chooses it.
  CarSelectScreen* screen = OpenMyCars();
  ASSERT_TRUE(screen);
  CarSelectTile* tile = KeysTo(screen, other);
  ASSERT_TRUE(tile);
  ASSERT_TRUE(MarkedNew(tile)) << "a car never chosen is new";
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(30);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  ASSERT_EQ(Ui().InputModule()->Selected(), tile->actionButton->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(30);
  ASSERT_EQ(cars.CurrentCar()->Id(), other);

  // The choice takes the player back to the lobby; opened again, MY CARS counts the car chosen.
  ASSERT_TRUE(Until([&] {
    return Lobby() && Ui().ActiveScreen() == Lobby() && Ui().IsInputEnabled() &&
           !Ui().GetScreen<CarSelectScreen>();
  }));
  screen = OpenMyCars();
  ASSERT_TRUE(screen);
  tile = KeysTo(screen, other);
  ASSERT_TRUE(tile);
  EXPECT_FALSE(MarkedNew(tile));
}

// MY CARS puts the keys on the current car, whether the keys opened it from the top bar's car
// button (they first stood on the screen's filter while its list was empty) or the mouse did
// (the first arrow starts from the car, not from the bar's button that was clicked).
TEST_F(OfflineSettingsEventsTest, MyCarsStartsTheKeysOnTheCurrentCarHoweverItWasOpened) {
  const int64_t current =
      DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar()->Id();
  CanvasInputModule* input = Ui().InputModule();
  auto onCurrent = [&] {
    for (SceneObject* o = input->Selected(); o; o = o->Parent())
      if (auto* tile = o->GetComponent<CarSelectTile>())
        return tile->Content() && tile->Content()->PlayerCar &&
               tile->Content()->PlayerCar->Id() == current;
    return false;
  };
  auto where = [&] { return input->Selected() ? input->Selected()->Path() : "nothing"; };
  for (const bool byKeys : {true, false}) {
    SCOPED_TRACE(byKeys ? "opened by the keys" : "opened by the mouse");
    auto* bar = Ui().GetTopPanel<TopPanel>();
    ASSERT_TRUE(bar);
    SceneObject* button = bar->GameObject()->FindDeep("Button-CarInfo");
    ASSERT_TRUE(button);
    Frames(20);
    CarSelectScreen* screen = nullptr;
    if (byKeys) {
      input->SetSelected(button);
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
      ASSERT_TRUE(Until([&] {
        screen = Ui().GetScreen<CarSelectScreen>();
        return screen && screen->Shown() && Ui().ActiveScreen() == screen && Ui().IsInputEnabled();
      }));
      EXPECT_TRUE(Until(onCurrent)) << "the keys stand on " << where();
    } else {
      screen = OpenMyCars();
      ASSERT_TRUE(screen);
      Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
      Frames(5);
      EXPECT_TRUE(onCurrent()) << "the first arrow went to " << where();
    }
    Click(bar->GameObject()->FindDeep("Button-Back"));
    ASSERT_TRUE(Until([&] {
      return Lobby() && Ui().ActiveScreen() == Lobby() && Ui().IsInputEnabled() &&
             !Ui().GetScreen<CarSelectScreen>();
    }));
  }
}

}  // namespace
