// The shop with a catalogue of 300 goods in four tabs: the work of opening it (the screen's
// template, building every tile, laying the strip out and the canvas's first layout and mesh),
// and of one frame while the strip scrolls.
#include <benchmark/benchmark.h>

#include "bench_ui.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/injector.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_resources.h"
#include "platform/data_folders.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "ui/canvas/snap_list.h"
#include "ui/screens/ui_manager.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/GoodShopTabConfig.h"
#include "wire/GoodShopTabsConfig.h"
#include "wire/GoodShopTile.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/Variant.h"

namespace {

// Builds `count` goods and the tabs that show them. Goods are dealt to the tabs in turn by i % 4,
// so 300 goods put 75 tiles in each. Since the same index also decides price, prize and span by
// its parity, tabs 0 and 2 hold only even goods and tabs 1 and 3 only odd ones.
Ptr<wire::PurchaseGoods> Catalogue(int count) {
  auto goods = New<wire::PurchaseGoods>();
  goods->SetGoods(New<List<Ptr<wire::PurchaseGood>>>());
  auto shop = New<wire::GoodShopTabsConfig>();
  shop->SetTabs(New<List<Ptr<wire::GoodShopTabConfig>>>());
  const char* tabs[] = {"Free", "EXCLUSIVE", "Goldpack", "Help the World"};
  for (const char* name : tabs) {
    auto tab = New<wire::GoodShopTabConfig>();
    tab->SetName(name);
    tab->SetActive(true);
    auto title = New<wire::Variant>();
    title->SetValue_string(name);
    tab->SetLocalizedName(title);
    // Each tab needs its own list here, because the loop over the goods adds tiles to it by tab
    // index.
    tab->SetTiles(New<List<Ptr<wire::GoodShopTile>>>());
    shop->Tabs()->Add(tab);
  }
  for (int i = 0; i < count; ++i) {
    auto good = New<wire::PurchaseGood>();
    good->SetId("bench_good_" + std::to_string(i));
    auto name = New<wire::Variant>();
    name->SetValue_string("Good " + std::to_string(i));
    good->SetLocalizedName(name);
    auto price = New<wire::GoodPrice>();
    auto cost = New<wire::Price>();
    // Odd goods cost premium currency and give funds, even ones the reverse: good 5 costs 15
    // premium for 5005 funds, good 4 costs 1004 for 9 premium funds.
    if (i % 2)
      cost->SetPremiumAmount(10 + i);
    else
      cost->SetAmount(1000 + i);
    price->SetPrice(cost);
    good->SetPrice(price);
    auto prize = New<wire::Prize>();
    if (i % 2)
      prize->SetFunds(5000 + i);
    else
      prize->SetPremiumFunds(5 + i);
    auto entry = New<wire::GoodPrize>();
    entry->SetActive(true);
    entry->SetPrize(prize);
    good->SetPrizes(New<List<Ptr<wire::GoodPrize>>>());
    good->Prizes()->Add(entry);
    goods->Goods()->Add(good);
    auto tile = New<wire::GoodShopTile>();
    // A tile refers to its good by id alone, so the ids must stay unique within the catalogue.
    tile->SetGoodId(good->Id());
    tile->SetActive(true);
    // Spans alternate between 1 for even goods and 2 for odd ones.
    tile->SetSpan(1 + i % 2);
    (*shop->Tabs())[i % 4]->Tiles()->Add(tile);
  }
  goods->SetShop(shop);
  return goods;
}

// The shop's UI at 1920x1080 over a profile of its own, the catalogue given; no offline world.
struct Setup : BenchUi {
  Setup()
      : BenchUi({.folder = "strevo_bench_shop",
                 .screen = {1920, 1080},
                 .offlineWorld = false,
                 .scenesEntered = false,
                 .beforeUi = [] {
                   auto settings = New<Settings>();
                   DependencyInjector::ReplaceComponent<Settings>(settings);
                   settings->SetProfile(New<Profile>(settings.get(), 3, "hash"));
                   DependencyInjector::Resolve<ShopScrollManager>()->UpdateGoods(Catalogue(300));
                 }}) {}
  // Opens the shop and runs frames until it is both ready and shown, at most 120 of them, so the
  // wait ends even if that state is never reached. These frames are part of the opening time
  // measured below.
  ShopScrollMainScreen* Open() {
    auto* shop = ui->Open<ShopScrollMainScreen>();
    for (int i = 0; i < 120 && !(shop->IsReady() && shop->Shown()); ++i) runtime.Frame();
    // Rebuilt here explicitly so that the layout and mesh work falls inside the opening, not in
    // some later frame.
    ui->Canvas()->Rebuild();
    return shop;
  }
};

void BM_ShopOpen300Goods(benchmark::State& state) {
  Setup s;
  s.Open()->CloseScreenImmediate();  // templates parsed and pictures drawn once
  s.runtime.Frame();
  for (auto _ : state) {
    ShopScrollMainScreen* shop = s.Open();
    // Closing the screen and the frame after it stay out of the figure; each pass then opens the
    // shop anew.
    state.PauseTiming();
    shop->CloseScreenImmediate();
    s.runtime.Frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShopOpen300Goods)->Unit(benchmark::kMillisecond);

void BM_ShopScrollFrame300Goods(benchmark::State& state) {
  Setup s;
  // Opened once before the loop, so only scrolling is timed.
  ShopScrollMainScreen* shop = s.Open();
  UiScrollRect* scroll = shop->layout->snapList->Scroll();
  float step = -40;
  int frames = 0;
  for (auto _ : state) {
    // Turns round every 200 frames to keep the strip moving to and fro: 199 steps of -40 ask for
    // -7960 in all, then 200 steps of +40 bring it back to +40 from the start.
    if (++frames % 200 == 0) step = -step;
    scroll->MoveRelative({step, 0});
    s.runtime.Frame();
    s.ui->Canvas()->Rebuild();
  }
}
BENCHMARK(BM_ShopScrollFrame300Goods)->Unit(benchmark::kMicrosecond);

}  // namespace
