// Bound toolkit screens: the work of opening a view-model screen whose widgets are bound
// (texts, colours, activity, buttons and a virtualized list of 100 cars), live components
// after 1,000 open-and-close cycles, and one frame of scrolling a list of 100 against one of
// 10,000 items.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/injector.h"
#include "engine/binding/data_context.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_resources.h"
#include "platform/data_folders.h"
#include "player/settings.h"
#include "ui/binding/binding_kinds.h"
#include "ui/layout/collection_to_list_layout_binding.h"
#include "ui/layout/toolkit_layout_list.h"
#include "ui/screens/ui_manager.h"
#include "ui/screens/view_model_abstract.h"

namespace {

// Measures bound widgets in two ways. Setup writes a template to a temporary resource folder, and
// Cycle opens it through the UIManager, where BenchDealerScreen supplies a shop model with its
// cars, and closes it again. BM_BindingScrollList instead builds a list by hand under a
// DataContext, without the manager or a template. In both, the widgets reach the models by the
// names given to the properties, so renaming one means changing the matching path strings too.
class VMBenchCar : public BindingContext {
 public:
  Property<std::string> Name{this, "Name", "Vyrex GT"};
  Property<int> Price{this, "Price", 12000};
  Property<int> Rarity{this, "Rarity", 1};
  Property<bool> Owned{this, "Owned"};
};

class VMBenchShop : public BindingContext {
 public:
  // Serves two bindings: the title label's text and the Tabs row, whose binding selects a child by
  // name. "Dealer" is the name of the first tab, so this value has to stay one of the tab names.
  Property<std::string> Title{this, "Title", "Dealer"};
  Property<int> Funds{this, "Funds", 500000};
  Property<int> Tab{this, "Tab"};
  Property<bool> CanBuy{this, "CanBuy", true};
  Collection<Ptr<VMBenchCar>> Cars{this, "Cars"};
  int bought = 0;
  Command Buy{this, "Buy", [this] { ++bought; }};
};

class BenchDealerScreen : public ViewModelWithContextAbstract {
  REFLECTED;

 protected:
  // Makes a new model for the screen instance, so building the 100 cars is part of the cost of
  // opening. The cars are added before SetContext, so the bindings meet a full list rather than
  // 100 separate additions.
  void OnAwake() override {
    auto vm = New<VMBenchShop>();
    for (int i = 0; i < 100; ++i) vm->Cars.Add(New<VMBenchCar>());
    SetContext(vm);
  }
};
REFLECT(BenchDealerScreen, ViewModelWithContextAbstract);

// The environment variable wins over the path compiled in, so the binary can run against another
// source tree.
std::string Source() {
  const char* env = std::getenv("STREVO_SOURCE_DIR");
  return env ? env : STREVO_SOURCE_DIR;
}

// A file that cannot be opened gives an empty string, not an error.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A title, four tabs shown by activity, a funds row, a list of cars with three bound widgets
// each and a bound buy button.
std::string DealerScreen() {
  // The spaces inside these literals are YAML structure: an entry directly under the root starts
  // at two spaces, a tab at six. A piece moved to another depth needs its indentation changed
  // throughout.
  std::string t =
      "components:\n  UiRect: {anchor: stretch}\n  BenchDealerScreen: {}\nchildren:\n"
      "  - name: Title\n    components:\n      TkLabel: {width: 600, height: 80}\n"
      "      ToolkitTextBindingExtended: {path: Title}\n"
      "  - name: Funds\n    components:\n      TkLabel: {width: 300, height: 60}\n"
      "      ToolkitTextBindingExtended: {path: Funds, postfixNoL10n: \" cr\"}\n"
      "  - name: Tabs\n    components:\n      TkWidget: {width: 800, height: 80}\n"
      "      EnableOnlyChildByNameBinding: {path: Title}\n    children:\n";
  for (const char* tab : {"Dealer", "Parts", "Paint", "Rims"}) {
    t += std::string("      - name: ") + tab +
         "\n        components:\n          TkWidget: {width: 180, height: 72}\n"
         "          WidgetColorsListBinding: {path: Tab, colors: [\"#0E0E0EFF\", \"#55DFFFFF\"]}\n";
  }
  // The clip region is 600 high and a car 100, so about six of the 100 cars are in view at once.
  // The single Car child is the only cell the template spells out.
  t += "  - name: Cars\n    components:\n"
       "      TkPanel: {clipping: soft_clip, base_clip_region: [0, 0, 900, 600]}\n"
       "      ToolkitLayoutListDraggable: {ListOrientation: Vertical}\n"
       "      CollectionToListLayoutBinding: {path: Cars}\n"
       "    children:\n"
       "      - name: Car\n        components:\n"
       "          TkWidget: {width: 900, height: 100}\n          TkCollider: {}\n"
       "          ToolkitLayoutListsElement: {}\n"
       "          WidgetColorsListBinding: {path: Rarity, colors: [\"#333333FF\", \"#3B82F6FF\"]}\n"
       "        children:\n"
       "          - name: Name\n            components:\n              TkLabel: {width: 500, "
       "height: 40}\n              ToolkitTextBindingExtended: {path: Name}\n"
       "          - name: Price\n            components:\n              TkLabel: {width: 200, "
       "height: 40}\n              ToolkitTextBindingExtended: {path: Price}\n"
       "  - name: Button-Buy\n    components:\n      TkSprite: {width: 320, height: 96}\n"
       "      TkCollider: {}\n"
       "      UIButtonQor: {buttonType: BindCommand, path: Buy, enableBinding: true, "
       "enableBindingPath: CanBuy}\n";
  return t;
}

struct Setup {
  // The process id keeps benchmark processes running at the same time out of each other's folders.
  std::filesystem::path root = std::filesystem::temp_directory_path() /
                               ("strevo_bench_binding_" + std::to_string(::getpid()));
  // Members are destroyed in reverse order, so the runtime outlives the resources and the UI
  // manager.
  Runtime runtime;
  std::unique_ptr<UiResources> resources;
  Ptr<UIManager> ui;
  int elements = 0;  // list elements in use when the screen was up

  Setup() {
    namespace fs = std::filesystem;
    // Clears what an earlier run with the same process id may have left; an existing link would
    // make create_directory_symlink throw.
    fs::remove_all(root);
    fs::create_directories(root / "bench");
    // Its own data folders, so that it runs alone and in any order among the benchmarks.
    fs::create_directories(root / "data" / "cache");
    platform::SetCurrentFolders({root / "data", root / "data" / "cache"});
    // The ui folder is a link into the source tree. The remove_all in the destructor deletes the
    // link itself and does not follow it, so the real assets stay.
    fs::create_directory_symlink(Source() + "/assets/ui", root / "ui");
    fs::copy(Source() + "/assets/texts", root / "texts", fs::copy_options::recursive);
    // The stream is a temporary that closes at the end of the statement, so the template is fully
    // written before a screen can be opened from it.
    std::ofstream(root / "bench" / "Screen-BenchDealer.yaml") << DealerScreen();
    Resources::SetRoot(root);
    runtime.SetVirtualClock(true);
    resources =
        std::make_unique<UiResources>(Read(Source() + "/assets/ui/theme.yaml"), "ui/theme.yaml",
                                      std::vector<std::string>{"/usr/share/fonts/truetype"});
    // The fresh Settings go in before the UIManager is resolved and initialised, so nothing set up
    // from here on starts with settings left by an earlier benchmark in this process.
    DependencyInjector::ReplaceComponent<Settings>(New<Settings>());
    ui = DependencyInjector::Resolve<UIManager>();
    ui->Init();
    ui->Canvas()->SetScreen({1920, 1080});
  }
  // The order matters: the screens are cleared and a frame is run while the runtime, resources and
  // files still exist, then the shared caches are emptied so the next Setup does not inherit them,
  // and the folder goes last.
  ~Setup() {
    ui->ClearOnlyForTests();
    runtime.Frame();
    DependencyInjector::ClearCache();
    Resources::ClearCache();
    std::filesystem::remove_all(root);
  }
  // With a state, only the opening, two frames and the canvas rebuild are timed; the lookup and
  // the closing fall in the pause. With null nothing is paused, so a caller's running timer counts
  // the closing as well.
  void Cycle(benchmark::State* state) {
    auto* s = ui->Open<BenchDealerScreen>();
    runtime.Frame();
    runtime.Frame();
    ui->Canvas()->Rebuild();
    if (state) state->PauseTiming();
    SceneObject* cars = s ? s->GameObject()->Find("Cars") : nullptr;
    auto* list = cars ? cars->GetComponent<ToolkitLayoutListAbstract>() : nullptr;
    // Becomes -1 when the screen did not open or has no list, so a broken setup shows up in the
    // list_elements counter instead of crashing.
    elements = list ? list->ElementsInUse() : -1;
    if (s) s->CloseScreenImmediate();
    runtime.Frame();
    if (state) state->ResumeTiming();
  }
};

void BM_BindingOpenDealerScreen(benchmark::State& state) {
  Setup s;
  // An untimed first cycle takes the one-time work, such as first use of the template, out of the
  // measurement.
  s.Cycle(nullptr);
  for (auto _ : state) s.Cycle(&state);
  state.counters["list_elements"] = s.elements;
}
BENCHMARK(BM_BindingOpenDealerScreen)->Unit(benchmark::kMillisecond);

void BM_BindingOpenCloseCyclesLiveObjects(benchmark::State& state) {
  Setup s;
  s.Cycle(nullptr);
  // Taken after one full cycle, so components created once and then kept do not count as growth.
  // Equal live_before and live_after mean the 1,000 cycles left no components behind.
  const size_t before = s.runtime.LiveComponentCount();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) s.Cycle(nullptr);
  }
  state.counters["live_before"] = static_cast<double>(before);
  state.counters["live_after"] = static_cast<double>(s.runtime.LiveComponentCount());
}
// A single iteration fixes the run at 1,000 cycles; otherwise the library would choose how often
// to repeat them.
BENCHMARK(BM_BindingOpenCloseCyclesLiveObjects)->Iterations(1)->Unit(benchmark::kMillisecond);

// One frame of a list scrolled by a fraction of an element, then by whole elements.
void BM_BindingScrollList(benchmark::State& state) {
  Runtime runtime;
  runtime.SetVirtualClock(true);
  auto vm = New<VMBenchShop>();
  std::vector<Ptr<VMBenchCar>> cars;
  for (int64_t i = 0; i < state.range(0); ++i) cars.push_back(New<VMBenchCar>());
  // Hands over the whole vector in one change; the local one is not used afterwards.
  vm->Cars.Reset(std::move(cars));
  auto canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<UiRect>()->SetAnchor(Anchor::stretch);
  canvas->AddComponent<UiCanvas>()->SetScreen({1920, 1080});
  // Set on the canvas, above the list, so that "Cars" resolves against the shop. "Price" exists
  // only on a car, so the label in the cell depends on the list giving that cell its own item.
  canvas->AddComponent<DataContext>()->SetContext(vm);
  auto list = SceneObject::Create("Cars", canvas.get());
  // Kept inactive until the cell, clip region, orientation and path are all in place, so the list
  // and its binding do not start half configured.
  list->SetActive(false);
  auto cell = SceneObject::Create("Car", list.get());
  cell->AddComponent<TkWidget>()->SetDimensions(900, 100);
  cell->AddComponent<ToolkitLayoutListsElement>();
  auto price = SceneObject::Create("Price", cell.get());
  price->AddComponent<TkLabel>()->SetDimensions(200, 40);
  price->AddComponent<ToolkitTextBindingExtended>()->path = "Price";
  auto* panel = list->AddComponent<TkPanel>().get();
  panel->clipping = TkClipping::soft_clip;
  panel->SetBaseClipRegion({0, 0, 900, 600});
  auto* l = list->AddComponent<ToolkitLayoutListDraggable>().get();
  l->ListOrientation = ListOrientationValue::Vertical;
  list->AddComponent<CollectionToListLayoutBinding>()->path = "Cars";
  list->SetActive(true);
  runtime.Frame();
  float direction = 1;
  int steps = 0;
  for (auto _ : state) {
    // Cells are 100 high, so moves of 37 give offsets 37, 74, 111: the third step crosses into the
    // next cell, and the loop mixes frames that only shift cells with frames that bring in
    // another.
    l->MoveList(0, 37 * direction, true);
    runtime.Frame();
    // Turns round after 200 steps, which is 7,400 units or 74 cells. That is less than the 9,400
    // units that 100 cars can travel in a 600-high view, so both list sizes can scroll the same
    // distance.
    if (++steps % 200 == 0) direction = -direction;
  }
  // Counts cells in use and cells waiting in the pool, so comparing the 100 and 10,000 runs shows
  // whether the number of cell objects grows with the number of items.
  state.counters["elements"] = l->ElementsInUse() + l->PoolSize();
}
BENCHMARK(BM_BindingScrollList)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
