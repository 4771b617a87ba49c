// A whole drag race headless, from the scene's start to the answered end request: how much
// faster than real time it runs, and whether races in a row leave objects behind.

#include "../tests/race/race_fixture.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "engine/runtime/resources.h"
#include "platform/preference_store.h"
#include "player/settings.h"
#include "services/analytics/firebase_analytics_manager.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>

namespace race_testing {
REFLECT(SimDragCar, Component);
REFLECT(TestTwoCarRace, TwoCarRace);
REFLECT(TestReactionRace, TestTwoCarRace);
REFLECT(FactoryTwoCarRace, TestTwoCarRace);
REFLECT(ScriptedDriver, Component);
}  // namespace race_testing

namespace {

using namespace race_testing;

// Resident memory of the process, bytes.
double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

// Runs one race; returns the race's own duration in seconds of game time.
double OneRace(Runtime& runtime, const vehicle::VehicleDesc& car, bool factoryCars) {
  runtime.NewScene("RaceBench");
  RaceScene scene(
      OpponentWithRun(nullptr),
      [&](TestTwoCarRace& r) {
        r.playerDesc = car;
        r.opponentDesc = car;
      },
      false, factoryCars);
  double start = runtime.Time();
  runtime.RunUntil([&] { return !scene.race || scene.race->ResultShown(); }, 100000);
  double seconds = runtime.Time() - start;
  Destroy(scene.raceObject.get());
  Destroy(scene.environment.get());
  runtime.Frame();
  return seconds;
}

void UseSourceAssets() {
  const char* source = std::getenv("STREVO_SOURCE_DIR");
  Resources::SetRoot(std::string(source ? source : STREVO_SOURCE_DIR) + "/assets");
}

// The races' world: source assets, preferences in a folder of their own, fresh settings.
void PrepareRaceWorld() {
  UseSourceAssets();
  auto folder = std::filesystem::temp_directory_path() / "strevo_race_bench";
  std::filesystem::create_directories(folder);
  PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(folder / "preferences.json"));
  DependencyInjector::ReplaceComponent<Settings>(New<Settings>());
}

// As the game's start-up does: the analytics SDK says whether it is there, so the races'
// events are sent or dropped instead of waiting for it.
void StartAnalytics(Runtime& runtime) {
  FirebaseInitializer::Instance().InitializeAsync();
  runtime.Frame();
}

void EndRaceWorld() {
  DependencyInjector::ClearCache();
  Options::ResetForTests();
  PlayerPrefs::Use(nullptr);
}

void BM_HeadlessDragRace(benchmark::State& state) {
  PrepareRaceWorld();
  Runtime runtime;
  runtime.SetVirtualClock(true, 1'000'000);
  StartAnalytics(runtime);
  auto car = vehicle::testing::MakeCar({300, 1400});
  bool factory = state.range(0) != 0;
  // Warm: caches settle and the bounded queues of analytics events waiting for services
  // that a benchmark never starts fill up.
  for (int i = 0; i < 30; ++i) OneRace(runtime, car, factory);
  size_t liveBefore = runtime.LiveComponentCount();
  double residentBefore = ResidentBytes();
  double heapBefore = static_cast<double>(mallinfo2().uordblks);
  double simulated = 0;
  int races = 0;
  for (auto _ : state) {
    simulated += OneRace(runtime, car, factory);
    ++races;
  }
  state.counters["race_s"] = simulated / races;
  state.counters["times_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["resident_growth_kb"] = (ResidentBytes() - residentBefore) / 1024;
  // The heap in use: what the races keep, apart from the allocator's free lists.
  state.counters["heap_growth_kb"] =
      (static_cast<double>(mallinfo2().uordblks) - heapBefore) / 1024;
  state.counters["components_left"] =
      static_cast<double>(runtime.LiveComponentCount()) - static_cast<double>(liveBefore);
  EndRaceWorld();
}
// Argument 0: simulated test cars; 1: the scene cars of the car factory.
BENCHMARK(BM_HeadlessDragRace)->Arg(0)->Arg(1)->Iterations(50)->Unit(benchmark::kMillisecond);

// The heap that races in a row keep, after 50, 200 and 500 of them past the same warm-up: it
// should stop growing once the bounded queues are full.
void BM_HeapOverRacesInARow(benchmark::State& state) {
  PrepareRaceWorld();
  Runtime runtime;
  runtime.SetVirtualClock(true, 1'000'000);
  StartAnalytics(runtime);
  auto car = vehicle::testing::MakeCar({300, 1400});
  for (int i = 0; i < 30; ++i) OneRace(runtime, car, false);
  const double heapBefore = static_cast<double>(mallinfo2().uordblks);
  int races = 0;
  for (auto _ : state) {
    OneRace(runtime, car, false);
    ++races;
    if (races == 50 || races == 200 || races == 500) {
      state.counters["heap_growth_kb_" + std::to_string(races)] =
          (static_cast<double>(mallinfo2().uordblks) - heapBefore) / 1024;
    }
  }
  EndRaceWorld();
}
BENCHMARK(BM_HeapOverRacesInARow)->Iterations(500)->Unit(benchmark::kMillisecond);

// The work of loading a race: from the race object's creation to the player's control
// (environment, HUD, controllers, statistics, both cars built and stabilised, the intro's
// frames), without the intro's own animation.
void BM_RaceLoad(benchmark::State& state) {
  PrepareRaceWorld();
  Runtime runtime;
  runtime.SetVirtualClock(true, 1'000'000);
  auto car = vehicle::testing::MakeCar({300, 1400});
  for (auto _ : state) {
    runtime.NewScene("RaceBench");
    RaceScene scene(
        OpponentWithRun(nullptr),
        [&](TestTwoCarRace& r) {
          r.playerDesc = car;
          r.opponentDesc = car;
        },
        false, state.range(0) != 0);
    scene.driver->drive = false;
    runtime.RunUntil(
        [&] {
          DragPlayerController* c = scene.race ? scene.race->PlayerController.get() : nullptr;
          return c && c->FirstAccelCallback;
        },
        1000);
    state.PauseTiming();
    Destroy(scene.raceObject.get());
    Destroy(scene.environment.get());
    runtime.Frame();
    state.ResumeTiming();
  }
  EndRaceWorld();
}
BENCHMARK(BM_RaceLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
