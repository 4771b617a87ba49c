// The car dealer's work: computing its list of two hundred catalogue cars, and drawing one car's
// thumbnail from its model with the offscreen (software) driver.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "car_scene/looks/car_picture_renderer.h"
#include "cars/dealer/cars_filter.h"
#include "content/cars/car_generator.h"
#include "core/data/assets_config.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "offscreen_gl.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "player/catalogue/cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/Car.h"
#include "wire/Price.h"

namespace {

struct Setup {
  Setup() {
    folder = std::filesystem::temp_directory_path() /
             ("strevo-dealer-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "cache");
    platform::SetCurrentFolders({folder, folder / "cache"});
    PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(folder / "preferences.json"));
    Options::SetQualityLevelIndex(2);
    CarContent::Install();
    DependencyInjector::ClearCache();
    settings = DependencyInjector::Resolve<Settings>();
    settings->SetProfile(New<Profile>(settings.get(), 3, "hash"));
  }
  ~Setup() {
    DependencyInjector::ClearCache();
    PlayerPrefs::Use(nullptr);
    std::filesystem::remove_all(folder);
  }
  // `count` shop cars of the generated models, over every class and tier, each with a price.
  void AddCars(int count) {
    auto prices = New<Map<int32_t, Ptr<wire::Price>>>();
    const auto& names = AssetsConfig::STOCK_CARS_WHITELIST;
    for (int i = 0; i < count; ++i) {
      auto record = New<wire::Car>();
      record->SetId(i + 1);
      record->SetAssetName(names[i % names.size()]);
      record->SetModel("Car " + std::to_string(i));
      record->SetActive(true);
      record->SetCls(static_cast<wire::CarClass>(1 + i % 9));
      record->SetTier(static_cast<wire::Tier>(i % 3));
      record->SetBrandId(1 + i % 40);
      record->SetPriceId(i + 1);
      auto price = New<wire::Price>();
      price->SetAmount(1000 + 37 * i);
      prices->Set(i + 1, price);
      settings->Cars()->AddCar(New<Cars::Car>(record));
    }
    settings->UpdateCarPriceList(prices);
  }
  std::filesystem::path folder;
  Runtime runtime;
  Ptr<Settings> settings;
};

// The dealer's list of two hundred cars, filtered, grouped and ordered afresh.
void BM_DealerListOf200Cars(benchmark::State& state) {
  Setup setup;
  setup.AddCars(200);
  auto filter = DependencyInjector::Resolve<CarsFilter>();
  size_t listed = 0;
  for (auto _ : state) {
    filter->Reset();
    Ptr<FilteredCars> cars = filter->GetFilteredCars();
    listed = cars->InStockCars.size() + cars->OutOfStockCars.size();
    benchmark::DoNotOptimize(cars);
  }
  state.counters["cars"] = static_cast<double>(listed);
}
BENCHMARK(BM_DealerListOf200Cars)->Unit(benchmark::kMillisecond);

// One car's thumbnail drawn from its model (built, dressed, drawn and read back), as the
// dealer's tiles draw a car the first time; each later showing reads the cached picture.
void BM_CarModelThumbnail(benchmark::State& state) {
  if (!bench_gl::Context()) {
    state.SkipWithError("no offscreen GL");
    return;
  }
  Setup setup;
  setup.AddCars(8);
  Renderer::Start(bench_gl::Context(), false);
  auto pictures = DependencyInjector::Resolve<CarPictureRenderer>();
  int i = 0;
  for (auto _ : state) {
    Ptr<Cars::Car> car = setup.settings->Cars()->Item(1 + i++ % 8);
    Ptr<Texture2D> picture = pictures->RenderModelThumbnail(car, "");
    if (!picture) {
      state.SkipWithError("nothing drawn");
      break;
    }
    benchmark::DoNotOptimize(picture);
  }
  Renderer::Stop();
}
BENCHMARK(BM_CarModelThumbnail)->Iterations(16)->Unit(benchmark::kMillisecond);

}  // namespace
