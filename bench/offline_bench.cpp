// Entering offline mode: how long one entry takes, and whether entries in a row leave memory
// behind (every entry builds a new world and the last one must go).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "core/injector.h"
#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "offline/offline_mode_manager.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "wire/CustomizationVariant.h"

namespace {

double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

void BM_EnterOfflineMode(benchmark::State& state) {
  auto folder = std::filesystem::temp_directory_path() / "strevo_offline_bench";
  std::filesystem::create_directories(folder);
  platform::SetCurrentFolders({folder, folder / "cache"});
  PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(folder / "preferences.json"));
  auto manager = DependencyInjector::Resolve<OfflineModeManager>();
  for (int i = 0; i < 10; ++i)  // warm up: first loads of the car data and tables
    manager->EnableOfflineMode(std::nullopt, wire::CustomizationVariant::S);
  double residentBefore = ResidentBytes();
  for (auto _ : state) manager->EnableOfflineMode(std::nullopt, wire::CustomizationVariant::S);
  state.counters["resident_growth_kb"] = (ResidentBytes() - residentBefore) / 1024;
  manager = nullptr;
  DependencyInjector::ClearCache();
  Settings::Loader().Drain(std::chrono::seconds(5));
  Options::ResetForTests();
  PlayerPrefs::Use(nullptr);
}
BENCHMARK(BM_EnterOfflineMode)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
