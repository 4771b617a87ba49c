// Tracking one analytics event on the main thread: the fan-out to the loggers (whose services
// are not there, as on the desktop) and the combo count, whose file is written by a worker after
// the frame. A frame runs every 60 events, as a busy second of play would.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "platform/data_folders.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/firebase_analytics_manager.h"

namespace {

void BM_LogAnalyticsEvent(benchmark::State& state) {
  auto folder = std::filesystem::temp_directory_path() / "strevo_analytics_bench";
  std::filesystem::create_directories(folder / "cache");
  platform::SetCurrentFolders({folder, folder / "cache"});
  Runtime runtime;
  runtime.SetVirtualClock(true, 1'000'000);
  runtime.NewScene("Bench");
  // As the game's start-up does: the analytics SDK says it is not there, so the loggers drop
  // what would wait for it.
  FirebaseInitializer::Instance().InitializeAsync();
  runtime.Frame();
  auto analytics = DependencyInjector::Resolve<AnalyticsManager>();
  const nlohmann::json attributes = {{"car_id", 112},  {"car_rank", 340},   {"race_type", "career"},
                                     {"stage", 2},     {"race", 7},         {"won", true},
                                     {"time", 11.382}, {"server", "local"}, {"funds", 120500}};
  const std::string names[] = {"race_start", "race_finish", "upgrade_installed", "screen_opened"};
  int64_t events = 0;
  for (auto _ : state) {
    analytics->LogEvent(names[events % 4], attributes);
    if (++events % 60 != 0) continue;
    state.PauseTiming();  // the frame itself is not the event's cost
    runtime.Frame();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(events);
  analytics->ComboTracker().Drain(std::chrono::seconds(5));
  analytics = nullptr;
  DependencyInjector::ClearCache();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LogAnalyticsEvent);

}  // namespace
