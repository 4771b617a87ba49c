// The game in offline mode for benchmarks that load races through the screen manager: the
// source tree's assets and theme, a data folder of its own, the desktop's key bindings and a
// 1920x1080 canvas. The folder is removed and the services cleared when it goes.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/device/application_utils.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "engine/input/input.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_resources.h"
#include "offline/offline_mode_manager.h"
#include "platform/data_folders.h"
#include "player/player_cars.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/CarCustomBuild.h"

namespace bench {

inline std::string Source() {
  const char* env = std::getenv("STREVO_SOURCE_DIR");
  return env ? env : STREVO_SOURCE_DIR;
}

inline std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct OfflineGame {
  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("strevo_bench_game_" + std::to_string(::getpid()));
  Runtime runtime;
  std::unique_ptr<UiResources> resources;
  std::unique_ptr<Input> input;
  Ptr<UIManager> ui;

  OfflineGame() {
    namespace fs = std::filesystem;
    DependencyInjector::ClearCache();
    fs::remove_all(root);
    fs::create_directories(root / "data/cache");
    platform::SetCurrentFolders({root / "data", root / "data/cache"});
    Resources::SetRoot(Source() + "/assets");
    Resources::ClearCache();
    Resources::InstallSceneBuilder(runtime);
    ApplicationUtils::Attach(runtime);
    Localization::Reset();
    Localization::SetLanguage(Language::English);
    resources =
        std::make_unique<UiResources>(Read(Source() + "/assets/ui/theme.yaml"), "ui/theme.yaml",
                                      std::vector<std::string>{"/usr/share/fonts/truetype"});
    resources->Pictures().SetFileReader(&UiResources::ReadAssetPicture);
    runtime.SetVirtualClock(true);
    input = std::make_unique<Input>(InputBindings::Load(Source() + "/assets/input/bindings.yaml"));
    input->SetScreenSize(1920, 1080);
    CanvasInputModule::SetDefaultInput(input.get());
    DependencyInjector::ReplaceComponent<Settings>(New<Settings>());
    // The world the game plays without a server: its career car, dealer and rivals.
    DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(
        OfflineModeManager::PlayedWorldCars(), wire::CustomizationVariant::S);
    ui = DependencyInjector::Resolve<UIManager>();
    ui->Init();
    ui->Canvas()->SetScreen({1920, 1080});
    runtime.Frame();
  }
  ~OfflineGame() {
    ui->ClearOnlyForTests();
    ui = nullptr;
    runtime.Frame();
    DependencyInjector::ClearCache();
    CanvasInputModule::SetDefaultInput(nullptr);
    Options::ResetForTests();
    Resources::ClearCache();
    Settings::Loader().Drain(std::chrono::seconds(5));
    std::filesystem::remove_all(root);
  }
  OfflineGame(const OfflineGame&) = delete;

  // One frame of `seconds` with the input read first, as the game's loop does.
  void Frame(double seconds) {
    input->BeginFrame();
    input->Update(static_cast<float>(seconds));
    runtime.Frame(seconds);
  }
};

}  // namespace bench
