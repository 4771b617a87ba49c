// The car dealer's screen over the offline world with two hundred cars in stock: the work of
// opening it (the screen's template, the filtered list, every tile and the panel, the canvas's
// first layout and mesh), one frame while its row of tiles scrolls, and one frame of the lobby
// for comparison.
#include <benchmark/benchmark.h>

#include "bench_ui.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cars/dealer/car_shop_screen.h"
#include "cars/dealer/car_shop_tile_list.h"
#include "cars/dealer/cars_filter.h"
#include "core/data/assets_config.h"
#include "core/injector.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_resources.h"
#include "lobby/lobby_screen.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "platform/data_folders.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/canvas/snap_list.h"
#include "ui/screens/scene_initializer.h"
#include "ui/screens/ui_manager.h"
#include "wire/CustomizationVariant.h"

namespace {

// The offline world's UI at 1280x720, with two hundred dealer cars beside the player's own.
struct Setup : BenchUi {
  Setup()
      : BenchUi({.folder = "strevo_bench_dealer", .beforeUi = [] {
                   const auto& carried = AssetsConfig::STOCK_CARS_WHITELIST;
                   std::vector<std::string> names(
                       carried.begin(), carried.begin() + std::min<size_t>(carried.size(), 200));
                   DependencyInjector::Resolve<OfflineGarageBuilders>()->AddDealerCars(names);
                 }}) {}
  CarShopScreen* OpenDealer() {
    DependencyInjector::Resolve<CarsFilter>()->Reset();
    auto* dealer = ui->Open<CarShopScreen>();
    for (int i = 0; i < 240 && !(dealer->Shown() && !dealer->IsLoadingCar()); ++i) runtime.Frame();
    ui->Canvas()->Rebuild();
    return dealer;
  }
};

void BM_DealerOpen200Cars(benchmark::State& state) {
  Setup s;
  CarShopScreen* first = s.OpenDealer();  // templates parsed and pictures drawn once
  const size_t listed = first->tileList ? first->tileList->ShownTiles().size() : 0;
  first->CloseScreenImmediate();
  s.runtime.Frame();
  for (auto _ : state) {
    CarShopScreen* dealer = s.OpenDealer();
    state.PauseTiming();
    dealer->CloseScreenImmediate();
    s.runtime.Frame();
    state.ResumeTiming();
  }
  state.counters["tiles"] = static_cast<double>(listed);
}
BENCHMARK(BM_DealerOpen200Cars)->Unit(benchmark::kMillisecond);

void BM_DealerScrollFrame200Cars(benchmark::State& state) {
  Setup s;
  CarShopScreen* dealer = s.OpenDealer();
  SnapList* list = dealer->tileList ? dealer->tileList->snapList.get() : nullptr;
  UiScrollRect* scroll = list ? list->Scroll() : nullptr;
  if (!scroll) {
    state.SkipWithError("no tile row");
    return;
  }
  float step = -40;
  int frames = 0;
  for (auto _ : state) {
    if (++frames % 200 == 0) step = -step;
    scroll->MoveRelative({step, 0});
    s.runtime.Frame();
    s.ui->Canvas()->Rebuild();
  }
}
BENCHMARK(BM_DealerScrollFrame200Cars)->Unit(benchmark::kMicrosecond);

void BM_LobbyFrame(benchmark::State& state) {
  Setup s;
  auto* lobby = s.ui->Open<LobbyScreen>();
  for (int i = 0; i < 240 && !lobby->Shown(); ++i) s.runtime.Frame();
  for (auto _ : state) {
    s.runtime.Frame();
    s.ui->Canvas()->Rebuild();
  }
  state.counters["shown"] = lobby->Shown() ? 1 : 0;
}
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
