// Cars in a scene: the triangles of a generated car, the time to build and dress one as a drag
// car, and whether switching cars over and over grows the process.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "car_scene/looks/car_model.h"
#include "content/cars/car_generator.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "platform/preference_store.h"
#include "wire/Car.h"

namespace {

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Setup {
  Setup() {
    folder =
        std::filesystem::temp_directory_path() / ("strevo-cars-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(folder / "preferences.json"));
    Options::SetQualityLevelIndex(2);
    CarContent::Install();
  }
  ~Setup() {
    PlayerPrefs::Use(nullptr);
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  Runtime runtime;
};

Ptr<Cars::Car> StockCar(const std::string& name, int id) {
  auto record = New<wire::Car>();
  record->SetId(id);
  record->SetAssetName(name);
  return New<Cars::Car>(record);
}

// The generator alone, for every car: the most triangles any car has.
void BM_GenerateEveryCar(benchmark::State& state) {
  Setup setup;
  int most = 0;
  std::string heaviest;
  for (auto _ : state) {
    for (const std::string& name : CarContent::CarNames()) {
      Ptr<CarModel> model = CarContent::BuildModel(name);
      if (model->triangles > most) most = model->triangles, heaviest = name;
    }
  }
  state.counters["most_triangles"] = most;
  state.counters["cars"] = static_cast<double>(CarContent::CarNames().size());
  state.SetLabel(heaviest);
}
BENCHMARK(BM_GenerateEveryCar)->Iterations(1)->Unit(benchmark::kMillisecond);

// Building and dressing one drag car from a catalogue car whose model is not cached yet.
void BM_BuildAndDressCar(benchmark::State& state) {
  Setup setup;
  auto factory = DependencyInjector::Resolve<CarFactory>();
  std::vector<std::string> names = CarContent::CarNames();
  size_t i = 0;
  for (auto _ : state) {
    Resources::ClearCache();
    Ptr<CarDragRace> car =
        factory->Car()->For(StockCar(names[i % names.size()], 1))->Create<CarDragRace>();
    ++i;
    state.PauseTiming();
    Destroy(car->GameObject());
    setup.runtime.Frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildAndDressCar)->Iterations(60)->Unit(benchmark::kMillisecond);

// Two hundred switches between garage-shown cars: what the process, its heap in use and its
// live components grew by from the tenth switch to the two hundredth. The heap and the
// components stay put when switching does not grow memory; the resident figure swings by up to
// a megabyte with the allocator's free lists, up and down again, over a thousand switches.
void BM_SwitchCars200(benchmark::State& state) {
  Setup setup;
  auto factory = DependencyInjector::Resolve<CarFactory>();
  std::vector<std::string> names = CarContent::CarNames();
  auto once = [&](int n) {
    Ptr<CarDragRace> car = factory->Car()->For(StockCar(names[n % 8], n))->Create<CarDragRace>();
    setup.runtime.Frame();
    Destroy(car->GameObject());
    setup.runtime.Frame();
  };
  for (int n = 0; n < 20; ++n) once(n);  // warm: caches and pools settle
  long resident = 0;
  double heap = 0, components = 0;
  auto mark = [&] {
    resident = ResidentKb();
    heap = static_cast<double>(mallinfo2().uordblks);
    components = static_cast<double>(setup.runtime.LiveComponentCount());
  };
  for (auto _ : state) {
    for (int n = 0; n < 200; ++n) {
      if (n == 10) mark();
      once(n);
    }
  }
  state.counters["growth_kb"] = static_cast<double>(ResidentKb() - resident);
  state.counters["heap_growth_kb"] = (static_cast<double>(mallinfo2().uordblks) - heap) / 1024;
  state.counters["components_left"] =
      static_cast<double>(setup.runtime.LiveComponentCount()) - components;
}
BENCHMARK(BM_SwitchCars200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
