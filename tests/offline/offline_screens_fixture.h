// Screens over the offline world, as a game scene started without the server shows them: the
// game's own assets, offline mode entered, and preferences in the test's own folder.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/injector.h"
#include "core/settings/player_prefs.h"
#include "engine/runtime/resources.h"
#include "offline/offline_mode_manager.h"
#include "platform/preference_store.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/screens/scene_initializer.h"
#include "ui/ui_test_fixture.h"
#include "wire/CustomizationVariant.h"

namespace offline_testing {

class OfflineScreensTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    // Preferences of the test's own folder, not of an earlier test's.
    PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(root_ / "data/preferences.json"));
    Resources::SetRoot(ui::testing::SourceDir() + "/assets");
    Resources::ClearCache();
    DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(
        std::nullopt, wire::CustomizationVariant::S);
    SceneInitializer::OfflineModeEntered = true;
  }
  void TearDown() override {
    UiScreensTest::TearDown();
    SceneInitializer::OfflineModeEntered = false;
    SceneInitializer::AppStartInitialized = false;
    Settings::Loader().Drain(std::chrono::seconds(5));
    PlayerPrefs::Use(nullptr);
  }
};

}  // namespace offline_testing
