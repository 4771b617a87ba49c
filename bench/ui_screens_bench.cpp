// Screens: the work of opening a typical screen (instantiating its template, its first
// frame and the canvas's layout and mesh) and closing it again; live components after
// 1,000 open-and-close cycles.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/injector.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_resources.h"
#include "platform/data_folders.h"
#include "player/settings.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"

namespace {

class BenchGarageScreen : public ScreenController {
  REFLECTED;
};
REFLECT(BenchGarageScreen, ScreenController);

std::string Source() {
  const char* env = std::getenv("STREVO_SOURCE_DIR");
  return env ? env : STREVO_SOURCE_DIR;
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A title, a list of twelve rows with a picture, a name and a value, tabs and two buttons.
std::string TypicalScreen() {
  std::string t =
      "components:\n  UiRect: {anchor: stretch}\n  UiPlate: {fill: backdrop}\n"
      "  BenchGarageScreen: {}\nchildren:\n"
      "  - {name: Title, use: ui/kit/title, pos: [56, 128], children: [{name: Label, text: "
      "Garage}]}\n"
      "  - name: Tabs\n    components:\n      UiRect: {anchor: top_left, pos: [56, 240], size: "
      "[900, 72]}\n      UiLayout: {kind: row, gap: 12}\n    children:\n";
  for (const char* tab : {"Cars", "Parts", "Paint", "Rims"}) {
    t += std::string("      - {name: ") + tab + ", use: ui/kit/tab, text: " + tab + "}\n";
  }
  t += "  - name: List\n    components:\n      UiRect: {anchor: top_left, pos: [56, 340], size: "
       "[1100, 600]}\n      UiLayout: {kind: column, gap: 8}\n    children:\n";
  for (int i = 0; i < 12; ++i) {
    t += "      - {name: Row" + std::to_string(i) + ", use: ui/kit/list_row}\n";
  }
  t += "  - {name: Button-Back, use: ui/kit/button, anchor: bottom_left, pos: [72, -64], text: "
       "Back}\n"
       "  - {name: Button-Race, use: ui/kit/button, style: button_go, anchor: bottom_right, pos: "
       "[-72, -64], text: Race}\n";
  return t;
}

struct Setup {
  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("strevo_bench_ui_" + std::to_string(::getpid()));
  Runtime runtime;
  std::unique_ptr<UiResources> resources;
  Ptr<UIManager> ui;

  Setup() {
    namespace fs = std::filesystem;
    fs::remove_all(root);
    fs::create_directories(root / "bench");
    // Its own data folders, so that it runs alone and in any order among the benchmarks.
    fs::create_directories(root / "data" / "cache");
    platform::SetCurrentFolders({root / "data", root / "data" / "cache"});
    fs::create_directory_symlink(Source() + "/assets/ui", root / "ui");
    fs::copy(Source() + "/assets/texts", root / "texts", fs::copy_options::recursive);
    std::ofstream(root / "bench" / "Screen-BenchGarage.yaml") << TypicalScreen();
    Resources::SetRoot(root);
    runtime.SetVirtualClock(true);
    resources =
        std::make_unique<UiResources>(Read(Source() + "/assets/ui/theme.yaml"), "ui/theme.yaml",
                                      std::vector<std::string>{"/usr/share/fonts/truetype"});
    DependencyInjector::ReplaceComponent<Settings>(New<Settings>());
    ui = DependencyInjector::Resolve<UIManager>();
    ui->Init();
    ui->Canvas()->SetScreen({1920, 1080});
  }
  ~Setup() {
    ui->ClearOnlyForTests();
    runtime.Frame();
    DependencyInjector::ClearCache();
    Resources::ClearCache();
    std::filesystem::remove_all(root);
  }
  // Opens the screen and runs its first frame and the canvas passes; then closes it.
  void Cycle(benchmark::State* state) {
    auto* s = ui->Open<BenchGarageScreen>();
    runtime.Frame();
    ui->Canvas()->Rebuild();
    if (state) state->PauseTiming();
    s->CloseScreenImmediate();
    runtime.Frame();
    if (state) state->ResumeTiming();
  }
};

void BM_UiOpenTypicalScreen(benchmark::State& state) {
  Setup s;
  s.Cycle(nullptr);  // templates parsed and pictures drawn once
  for (auto _ : state) s.Cycle(&state);
}
BENCHMARK(BM_UiOpenTypicalScreen)->Unit(benchmark::kMillisecond);

void BM_UiOpenCloseCyclesLiveObjects(benchmark::State& state) {
  Setup s;
  s.Cycle(nullptr);
  size_t before = s.runtime.LiveComponentCount();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) s.Cycle(nullptr);
  }
  state.counters["live_before"] = static_cast<double>(before);
  state.counters["live_after"] = static_cast<double>(s.runtime.LiveComponentCount());
  state.counters["input_locks"] = static_cast<double>(s.ui->InputLockCount());
}
BENCHMARK(BM_UiOpenCloseCyclesLiveObjects)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
