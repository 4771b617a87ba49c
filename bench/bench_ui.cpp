/*
 * Builds the game's UI world for a bench in a fixed order and takes it down again. The constructor
 * goes from the folders to the assets, the theme, the world and the UI, running the caller's hooks
 * between the steps, so a hook can use what earlier steps made. The destructor clears the UI and
 * the caches before it removes the folder.
 */
#include "bench_ui.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "core/injector.h"
#include "core/settings/player_prefs.h"
#include "engine/runtime/resources.h"
#include "engine/ui/ui_resources.h"
#include "offline/offline_mode_manager.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/screens/scene_initializer.h"
#include "wire/CustomizationVariant.h"

std::string BenchUi::Source() {
  const char* env = std::getenv("STREVO_SOURCE_DIR");
  return env ? env : STREVO_SOURCE_DIR;
}

// The folder member is declared before options_, so its name is read before options is moved from;
// swapping the two declarations would build the path from a moved-from string.
BenchUi::BenchUi(Options options)
    : folder(std::filesystem::temp_directory_path() /
             (options.folder + "_" + std::to_string(::getpid()))),
      options_(std::move(options)) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "cache");
  platform::SetCurrentFolders({folder, folder / "cache"});
  if (options_.preferences)
    PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(folder / "preferences.json"));
  Resources::SetRoot(Source() + "/assets");
  if (options_.beforeTheme) options_.beforeTheme();
  runtime.SetVirtualClock(true);
  resources = std::make_unique<UiResources>(*Resources::LoadText("ui/theme.yaml"), "ui/theme.yaml",
                                            std::vector<std::string>{"/usr/share/fonts/truetype"});
  if (options_.beforeWorld) options_.beforeWorld();
  if (options_.offlineWorld)
    DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(
        std::nullopt, wire::CustomizationVariant::S);
  if (options_.scenesEntered) {
    SceneInitializer::OfflineModeEntered = true;
    SceneInitializer::AppStartInitialized = true;
  }
  if (options_.beforeUi) options_.beforeUi();
  ui = DependencyInjector::Resolve<UIManager>();
  ui->Init();
  ui->Canvas()->SetScreen(options_.screen);
}

BenchUi::~BenchUi() {
  ui->ClearOnlyForTests();
  runtime.Frame();
  // The bench's own reference goes before the injector's cache is cleared.
  ui = nullptr;
  DependencyInjector::ClearCache();
  Resources::ClearCache();
  if (options_.atEnd) options_.atEnd();
  // The loader gets up to five seconds to finish while the folder still exists.
  Settings::Loader().Drain(std::chrono::seconds(5));
  if (options_.preferences) PlayerPrefs::Use(nullptr);
  std::filesystem::remove_all(folder);
}

void BenchUi::Frame() {
  runtime.Frame();
  ui->Canvas()->Rebuild();
}
