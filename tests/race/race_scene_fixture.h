// Races as a player meets them: offline mode, the game's own assets, a track scene loaded
// through the screen manager's race entry and the race driven with the keys the HUD shows.
// A test that sets `playedWorld` before SetUp races in the world the game itself plays without a
// server (its career car, its dealer and rivals); the others in the manager's test world.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "../ui/ui_test_fixture.h"
#include "engine/vehicle/vehicle.h"
#include "offline/offline_mode_manager.h"
#include "platform/data_folders.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/two_car_race.h"
#include "rewards/views/super_box_controller.h"

namespace race::testing {

class RaceSceneTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    std::filesystem::create_directories(root_ / "data/cache");
    platform::SetCurrentFolders({root_ / "data", root_ / "data/cache"});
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
  bool UntilPastRewards(const std::function<bool()>& done) {
    return Until([&] {
      auto* box = Ui().GetScreen<SuperBoxController>();
      if (box && box->Shown() && Ui().IsInputEnabled()) box->OnBackPressed();
      return done();
    });
  }

  // Brings the revs into the launch window with W, holds it from the start on, shifts near the
  // limiter and fires nitro once in third gear until `done` holds or a minute has passed.
  void DriveByKeys(DragRace* race, const std::function<bool()>& done) {
    Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
    bool nitroFired = false, held = true;
    for (int frame = 0; frame < 60 * 60 && !done(); ++frame) {
      RacingCar* car = race->PlayerRaceCar();
      DragPlayerController* c = race->PlayerController.get();
      // Before the green light W is held while the needle is below the middle of the launch
      // window and let go above it, looked at every tenth of a second.
      if (car && c && !c->RaceStarted && frame % 6 == 0) {
        float middle = c->OptimalLaunchRpm() - c->OptimalLaunchWidthInRpm / 2;
        bool down = car->Physics().EngineRpm() < middle;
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
        if (car->Physics().Gear() >= 3 && !nitroFired) {
          nitroFired = true;
          Tap(SDL_SCANCODE_N, SDLK_n);
          continue;
        }
        if (car->Physics().EngineRpm() >= 0.92f * car->Physics().RevLimiter()) {
          Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
          continue;
        }
      }
      Frame();
    }
    Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
  }
};

}  // namespace race::testing
