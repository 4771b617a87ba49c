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
#include "key_driving.h"
#include "offline/offline_mode_manager.h"
#include "platform/data_folders.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/two_car_race.h"
#include "ui/screens/scene_initializer.h"

namespace race::testing {

class RaceSceneTest : public DrivingByKeys<ui::testing::UiScreensTest> {
 protected:
  void SetUp() override {
    DrivingByKeys::SetUp();
    Resources::SetRoot(ui::testing::SourceDir() + "/assets");
    Resources::ClearCache();
    DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(
        playedWorld ? std::optional(OfflineModeManager::PlayedWorldCars()) : std::nullopt,
        wire::CustomizationVariant::S);
  }
  bool playedWorld = false;
  void TearDown() override {
    DrivingByKeys::TearDown();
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
