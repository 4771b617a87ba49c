// The car dealer's screen over the offline world with two hundred cars in stock: the work of
// opening it (the screen's template, the filtered list, every tile and the panel, the canvas's
// first layout and mesh), one frame while its row of tiles scrolls, and one frame of the lobby
// for comparison.
#include <benchmark/benchmark.h>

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

std::string Source() {
  const char* env = std::getenv("STREVO_SOURCE_DIR");
  return env ? env : STREVO_SOURCE_DIR;
}

struct Setup {
  Runtime runtime;
  std::unique_ptr<UiResources> resources;
  Ptr<UIManager> ui;
  std::filesystem::path data = std::filesystem::temp_directory_path() /
                               ("strevo_bench_dealer_" + std::to_string(::getpid()));

  Setup() {
    std::filesystem::create_directories(data / "cache");
    platform::SetCurrentFolders({data, data / "cache"});
    Resources::SetRoot(Source() + "/assets");
    runtime.SetVirtualClock(true);
    resources =
        std::make_unique<UiResources>(*Resources::LoadText("ui/theme.yaml"), "ui/theme.yaml",
                                      std::vector<std::string>{"/usr/share/fonts/truetype"});
    auto offline = DependencyInjector::Resolve<OfflineModeManager>();
    offline->EnableOfflineMode(std::nullopt, wire::CustomizationVariant::S);
    SceneInitializer::OfflineModeEntered = true;
    SceneInitializer::AppStartInitialized = true;
    // Two hundred dealer cars beside the player's own.
    const auto& carried = AssetsConfig::STOCK_CARS_WHITELIST;
    std::vector<std::string> names(carried.begin(),
                                   carried.begin() + std::min<size_t>(carried.size(), 200));
    offline->AddDealerCars(names);
    ui = DependencyInjector::Resolve<UIManager>();
    ui->Init();
    ui->Canvas()->SetScreen({1280, 720});
  }
  ~Setup() {
    ui->ClearOnlyForTests();
    runtime.Frame();
    DependencyInjector::ClearCache();
    Resources::ClearCache();
    Settings::Loader().Drain(std::chrono::seconds(5));
    std::filesystem::remove_all(data);
  }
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
