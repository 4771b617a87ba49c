// The performance model: the full result of a car with every upgrade installed, computed from
// nothing (the cache emptied each time), as a list tile does for a car it has not seen yet;
// and the same answered from the cache. And the work of opening the upgrade categories for the
// offline player's car: the template, the car's facts, every entry's markers and counters,
// the first frame and the canvas's layout and mesh. And the market's list of 1,000 lots:
// opening it, and a step of its scroll.

#include "../tests/upgrades/model/upgrade_fixtures.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/Upgrades.h"

#include <benchmark/benchmark.h>

#include "bench_ui.h"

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
#include "offline/shop/offline_market_manager.h"
#include "offline/shop/offline_shop_builders.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "shop/market/market_manager.h"
#include "ui/layout/universal_list.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/inventory/vm_inventory.h"
#include "upgrades/model/inventory_item_model.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/tuning/gearbox/tuning_gearbox_panel.h"
#include "upgrades/tuning/gearbox/tuning_graphs.h"
#include "upgrades/tuning/gearbox/tuning_screen.h"
#include "wire/CustomizationVariant.h"
#include "wire/InventoryItem.h"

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

// The offline game's UI at 1920x1080 with the player's preferences in its folder.
struct OfflineUi : BenchUi {
  explicit OfflineUi(const char* name)
      : BenchUi(
            {.folder = name, .screen = {1920, 1080}, .scenesEntered = false, .preferences = true}) {
  }
};

void BM_OpenUpgradeCategories(benchmark::State& state) {
  OfflineUi game("strevo_upgrades_bench");
  Runtime& runtime = game.runtime;
  UIManager* ui = game.ui.get();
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
}
BENCHMARK(BM_OpenUpgradeCategories)->Unit(benchmark::kMillisecond);

// One step of a final-drive slider drag on the gearbox tuning screen: the tuning written, both
// graphs drawn again and the frame after it, which must fit in one frame of the screen.
void BM_TuningSliderMoveRedrawsGraphs(benchmark::State& state) {
  OfflineUi game("strevo_tuning_bench");
  Runtime& runtime = game.runtime;
  UIManager* ui = game.ui.get();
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
}
BENCHMARK(BM_TuningSliderMoveRedrawsGraphs)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

OfflineMarketManager* OfflineMarket() {
  return dynamic_cast<OfflineMarketManager*>(DependencyInjector::Resolve<MarketManager>().get());
}

// Times opening a tab of the inventory until it takes input; closing it is left out of the
// timing. The first opening, which parses the templates and draws the pictures, is not timed.
void TimeOpeningAndClosing(OfflineUi& game, VMInventory::MarketTab tab, const std::string& what,
                           benchmark::State& state) {
  auto cycle = [&](benchmark::State* timed) {
    VMInventory* screen = VMInventory::Open(tab);
    for (int i = 0; i < 600 && !(screen && screen->Shown() && !screen->Loading()); ++i)
      game.Frame();
    if (timed) timed->PauseTiming();
    if (screen && screen->list && screen->list->Count() < 500)
      state.SkipWithError(("the " + what + " listed fewer than 500 rows").c_str());
    if (screen) screen->CloseScreenImmediate();
    game.runtime.Frame();
    if (timed) timed->ResumeTiming();
  };
  cycle(nullptr);
  for (auto _ : state) cycle(&state);
}

// The market's list with 1,000 lots opened: the request answered offline, the rows in view
// made and the frames until the list takes input. The lots are made once, before the timing.
void BM_OpenMarketWithAThousandLots(benchmark::State& state) {
  OfflineUi game("strevo_market_bench");
  if (OfflineMarketManager* market = OfflineMarket()) market->RecreateMarketItems(false, 1000);
  TimeOpeningAndClosing(game, VMInventory::MarketTab::Market, "market", state);
}
BENCHMARK(BM_OpenMarketWithAThousandLots)->Unit(benchmark::kMillisecond);

// One step of the selection down the 1,000 lots and the frame that scrolls toward it: the rows
// that come near the view are made or switched on, those that leave it switched off. A frame's
// worth of work must fit in one.
void BM_ScrollMarketOfAThousandLots(benchmark::State& state) {
  OfflineUi game("strevo_market_scroll_bench");
  if (OfflineMarketManager* market = OfflineMarket()) market->RecreateMarketItems(false, 1000);
  VMInventory* screen = VMInventory::Open(VMInventory::MarketTab::Market);
  for (int i = 0; i < 600 && !(screen && screen->Shown() && !screen->Loading()); ++i) game.Frame();
  UniversalList* list = screen && screen->list ? screen->list.get() : nullptr;
  if (!list || list->Count() < 500) {
    state.SkipWithError("the market did not open with its lots");
    return;
  }
  list->SelectByIndex(0);
  int direction = 1;
  for (auto _ : state) {
    if (list->SelectedIndex() >= list->Count() - 1) direction = -1;
    if (list->SelectedIndex() <= 0) direction = 1;
    list->SelectByIndex(list->SelectedIndex() + direction);
    game.Frame();
  }
}
BENCHMARK(BM_ScrollMarketOfAThousandLots)->Unit(benchmark::kMillisecond);

// The storage with 1,000 of the player's own blueprints opened: the rows in view made and the
// frames until the list takes input. The items are stored once, before the timing.
void BM_OpenStorageWithAThousandItems(benchmark::State& state) {
  OfflineUi game("strevo_storage_bench");
  Ptr<Profile> player = DependencyInjector::Resolve<Settings>()->Profile();
  auto offline = DependencyInjector::Resolve<OfflineModeManager>();
  if (!player || !player->PlayerCars->CurrentCar()) {
    state.SkipWithError("the offline player has no car");
    return;
  }
  const int32_t carId = player->PlayerCars->CurrentCar()->CarId();
  auto items = player->Thrift()->InventoryItems();
  items->clear();
  const wire::UpgradeCategory categories[] = {wire::UpgradeCategory::ENGINE,
                                              wire::UpgradeCategory::INTAKE};
  const wire::UpgradeUnit units[] = {wire::UpgradeUnit::UNIT_1, wire::UpgradeUnit::UNIT_2};
  for (int i = 0; i < 1000; ++i)
    items->Add(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
        carId, categories[i % 2], units[(i / 2) % 2], 1 + i % 3));
  if (OfflineMarketManager* market = OfflineMarket()) market->RefreshProfileItems();
  TimeOpeningAndClosing(game, VMInventory::MarketTab::Storage, "storage", state);
}
BENCHMARK(BM_OpenStorageWithAThousandItems)->Unit(benchmark::kMillisecond);

}  // namespace
