// Races as a player meets them: offline mode, the game's own assets, a track scene loaded
// through the screen manager's race entry and the race driven with the keys the HUD shows.
// A test that sets `playedWorld` before SetUp races in the world the game itself plays without a
// server (its career car, its dealer and rivals); the others in the manager's test world.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "../ui/ui_test_fixture.h"
#include "engine/vehicle/vehicle.h"
#include "offline/offline_mode_manager.h"
#include "platform/data_folders.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/two_car_race.h"
#include "ui/screens/scene_initializer.h"

namespace race::testing {

class RaceSceneTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Resources::SetRoot(ui::testing::SourceDir() + "/assets");
    Resources::ClearCache();
    DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(
        playedWorld ? std::optional(OfflineModeManager::PlayedWorldCars()) : std::nullopt,
        wire::CustomizationVariant::S);
  }
  bool playedWorld = false;
  void TearDown() override {
    UiScreensTest::TearDown();
    Settings::Loader().Drain(std::chrono::seconds(5));
  }

  template <class T>
  T* LoadRace(const std::string& scene = "RaceAmsterdamNight") {
    T* race = nullptr;
    Ui().LoadRace(scene, T::StaticType(),
                  {{Keep{&Ui()}, [&](Component* c) { race = dynamic_cast<T*>(c); }}});
    EXPECT_TRUE(Until([&] { return race != nullptr; }));
    return race;
  }

  // Waits until the player may press the accelerator.
  bool UntilInControl(DragRace* race) {
    return Until([&] {
      DragPlayerController* c = race->PlayerController.get();
      return race->PlayerRaceCar() && c && c->FirstAccelCallback;
    });
  }

  // Waits until `done` holds, taking each reward popup of the race on the way with the back key.
  bool UntilPastRewards(const std::function<bool()>& done);

  // Waits, taking the race's reward popups on the way, until the result screen is shown.
  bool UntilResultShown();

  // How a key driver races: where it holds the revs before the light, how often it looks at the
  // needle then, where it shifts and in which gear it fires nitro.
  struct Driving {
    bool launchAtPoint = false;    // the launch point itself, else the window's lower edge
    int lookEveryFrames = 6;       // how often the needle is looked at before the light
    bool shiftInTheGreen = false;  // at the HUD's green window, else near the limiter
    int nitroGear = 3;
  };

  // Brings the revs into the launch window with W, holds it from the start on, shifts near the
  // limiter and fires nitro once in third gear until `done` holds or a minute has passed.
  void DriveByKeys(DragRace* race, const std::function<bool()>& done) {
    DriveByKeys(race, done, Driving{});
  }

  // A player who aims at the middle of every green window the HUD shows: the revs held at the
  // launch point, looked at every frame, each shift at the window's point, and nitro on
  // reaching second gear, where the game's own drivers fire it over a quarter mile.
  void DriveInTheGreen(DragRace* race, const std::function<bool()>& done) {
    DriveByKeys(race, done, Driving{true, 1, true, 2});
  }

  void DriveByKeys(DragRace* race, const std::function<bool()>& done, const Driving& driving) {
    Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
    bool nitroFired = false, held = true;
    for (int frame = 0; frame < 60 * 60 && !done(); ++frame) {
      RacingCar* car = race->PlayerRaceCar();
      DragPlayerController* c = race->PlayerController.get();
      // Before the green light W is held while the needle is below the aim and let go above it.
      if (car && c && !c->RaceStarted && frame % driving.lookEveryFrames == 0) {
        float aim = c->OptimalLaunchRpm();
        if (!driving.launchAtPoint) aim -= c->OptimalLaunchWidthInRpm / 2;
        bool down = car->Physics().EngineRpm() < aim;
        if (down != held) {
          held = down;
          Frame({Key(SDL_SCANCODE_W, SDLK_w, down)});
          continue;
        }
      }
      if (car && c && c->RaceStarted && !held) {
        held = true;
        Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
        continue;
      }
      if (car && c && c->RaceStarted && !c->IsEnded()) {
        if (car->Physics().Gear() >= driving.nitroGear && !nitroFired) {
          nitroFired = true;
          Tap(SDL_SCANCODE_N, SDLK_n);
          continue;
        }
        if (car->Physics().EngineRpm() >= ShiftRpm(*c, *car, driving)) {
          Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
          continue;
        }
      }
      Frame();
    }
    Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
  }

  // Where the driver shifts out of the car's gear: the point the HUD's window stands on for
  // that gear, or near the limiter where it has none.
  static float ShiftRpm(const DragPlayerController& c, RacingCar& car, const Driving& driving) {
    const std::vector<float>& points = c.LaunchAndShiftPoints();
    const auto gear = static_cast<size_t>(std::max(car.Physics().Gear(), 1));
    if (driving.shiftInTheGreen && gear < points.size() && points[gear] > 0) return points[gear];
    return 0.92f * car.Physics().RevLimiter();
  }
};

// A race scene test past the game's start, in offline mode as the player's game is once its
// loading screen has gone: screens that ask how the game started find it started offline.
class OfflineRaceSceneTest : public RaceSceneTest {
 protected:
  void SetUp() override {
    RaceSceneTest::SetUp();
    SceneInitializer::OfflineModeEntered = true;
    SceneInitializer::AppStartInitialized = true;
  }
  void TearDown() override {
    RaceSceneTest::TearDown();
    SceneInitializer::AppStartInitialized = false;
    SceneInitializer::OfflineModeEntered = false;
  }
};

}  // namespace race::testing
