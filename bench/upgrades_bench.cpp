// The performance model: the full result of a car with every upgrade installed, computed from
// nothing (the cache emptied each time), as a list tile does for a car it has not seen yet;
// and the same answered from the cache. And the work of opening the upgrade categories for the
// offline player's car: the template, the car's facts, every entry's markers and counters,
// the first frame and the canvas's layout and mesh.

#include "../tests/upgrades/model/upgrade_fixtures.h"
#include "player/catalogue/upgrades.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/Upgrades.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/injector.h"
#include "core/settings/player_prefs.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_resources.h"
#include "offline/offline_mode_manager.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/tuning/gearbox/tuning_gearbox_panel.h"
#include "upgrades/tuning/gearbox/tuning_graphs.h"
#include "upgrades/tuning/gearbox/tuning_screen.h"
#include "wire/CustomizationVariant.h"

namespace {

Upgrades::UpgradeInfluence EveryUpgrade(const Cars::Car& car) {
  Upgrades::UpgradeInfluence influence;
  for (int c = 0; c <= 6; ++c)
    for (int u = 0; u <= 4; ++u)
      Upgrades::CalculateInfluence(influence, *car.Thrift()->Upgrades(),
                                   static_cast<wire::UpgradeCategory>(c),
                                   static_cast<wire::UpgradeUnit>(u), 0x0488);
  return influence;
}

void BM_UpgradeResultEveryUpgrade(benchmark::State& state) {
  auto car = testing_upgrades::TestCar();
  for (auto _ : state) {
    Upgrades::UpgradeResult::ClearCache();
    auto influence = EveryUpgrade(*car);
    auto result = Upgrades::UpgradeResult::For(*car, influence, 7200);
    benchmark::DoNotOptimize(Upgrade::GetPotentialRank(*car, *result));
  }
  Upgrades::UpgradeResult::ClearCache();
}
BENCHMARK(BM_UpgradeResultEveryUpgrade)->Unit(benchmark::kMicrosecond);

void BM_UpgradeResultCached(benchmark::State& state) {
  auto car = testing_upgrades::TestCar();
  Upgrades::UpgradeResult::ClearCache();
  for (auto _ : state) {
    auto influence = EveryUpgrade(*car);
    benchmark::DoNotOptimize(Upgrades::UpgradeResult::For(*car, influence, 7200));
  }
  Upgrades::UpgradeResult::ClearCache();
}
BENCHMARK(BM_UpgradeResultCached)->Unit(benchmark::kMicrosecond);

std::string Source() {
  const char* env = std::getenv("STREVO_SOURCE_DIR");
  return env ? env : STREVO_SOURCE_DIR;
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_OpenUpgradeCategories(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "strevo_upgrades_bench";
  fs::create_directories(folder / "cache");
  platform::SetCurrentFolders({folder, folder / "cache"});
  PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(folder / "preferences.json"));
  Runtime runtime;
  runtime.SetVirtualClock(true);
  Resources::SetRoot(Source() + "/assets");
  auto resources =
      std::make_unique<UiResources>(Read(Source() + "/assets/ui/theme.yaml"), "ui/theme.yaml",
                                    std::vector<std::string>{"/usr/share/fonts/truetype"});
  DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(
      std::nullopt, wire::CustomizationVariant::S);
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  ui->Init();
  ui->Canvas()->SetScreen({1920, 1080});
  auto cycle = [&](benchmark::State* timed) {
    auto* screen = ui->Open<UpgradeCategoriesScreen>();
    runtime.Frame();
    ui->Canvas()->Rebuild();
    if (timed) timed->PauseTiming();
    if (screen) screen->CloseScreenImmediate();
    runtime.Frame();
    if (timed) timed->ResumeTiming();
  };
  cycle(nullptr);  // templates parsed and pictures drawn once
  for (auto _ : state) cycle(&state);
  ui->ClearOnlyForTests();
  runtime.Frame();
  DependencyInjector::ClearCache();
  Resources::ClearCache();
  Settings::Loader().Drain(std::chrono::seconds(5));
  fs::remove_all(folder);
}
BENCHMARK(BM_OpenUpgradeCategories)->Unit(benchmark::kMillisecond);

// One step of a final-drive slider drag on the gearbox tuning screen: the tuning written, both
// graphs drawn again and the frame after it, which must fit in one frame of the screen.
void BM_TuningSliderMoveRedrawsGraphs(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "strevo_tuning_bench";
  fs::create_directories(folder / "cache");
  platform::SetCurrentFolders({folder, folder / "cache"});
  PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(folder / "preferences.json"));
  Runtime runtime;
  runtime.SetVirtualClock(true);
  Resources::SetRoot(Source() + "/assets");
  auto resources =
      std::make_unique<UiResources>(Read(Source() + "/assets/ui/theme.yaml"), "ui/theme.yaml",
                                    std::vector<std::string>{"/usr/share/fonts/truetype"});
  DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(
      std::nullopt, wire::CustomizationVariant::S);
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  ui->Init();
  ui->Canvas()->SetScreen({1920, 1080});
  TuningScreen* screen = TuningScreen::Open();
  if (screen) screen->OpenMain();
  for (int i = 0; i < 120 && !(screen && screen->SlidersPanel() && screen->Graphs()); ++i)
    runtime.Frame();
  TuningGearboxSlider* slider =
      screen && screen->SlidersPanel() ? screen->SlidersPanel()->FinalDriveSlider() : nullptr;
  if (!slider) {
    state.SkipWithError("the tuning screen did not open");
  } else {
    float value = 2000;
    for (auto _ : state) {
      value = value >= 4990 ? 2000 : value + 7;
      slider->Slider()->SetValue(value);
      runtime.Frame();
      ui->Canvas()->Rebuild();
    }
  }
  ui->ClearOnlyForTests();
  runtime.Frame();
  DependencyInjector::ClearCache();
  Resources::ClearCache();
  Settings::Loader().Drain(std::chrono::seconds(5));
  fs::remove_all(folder);
}
BENCHMARK(BM_TuningSliderMoveRedrawsGraphs)->Unit(benchmark::kMillisecond);

}  // namespace
