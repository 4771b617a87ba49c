// Loading a race on a real track as the game does it: the screen manager's race entry in
// offline mode, from the moment the loading overlay stands on the screen (its own fade-in
// animation left out) until the intro's fly-over begins: the scene's template, the generated
// track, both factory cars, the HUD and the result screen made ahead. The fly-over itself is
// animation and is left out too; the benchmark checks that it leads to the player's control.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/device/application_utils.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "engine/input/input.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_resources.h"
#include "offline/offline_mode_manager.h"
#include "platform/data_folders.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "race/cameras/camera_rig_intro.h"
#include "race/drag_race_environment.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/race_shop_test_drive.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/CarCustomBuild.h"

namespace {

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

struct Game {
  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("strevo_bench_track_" + std::to_string(::getpid()));
  Runtime runtime;
  std::unique_ptr<UiResources> resources;
  std::unique_ptr<Input> input;
  Ptr<UIManager> ui;

  Game() {
    namespace fs = std::filesystem;
    DependencyInjector::ClearCache();
    fs::remove_all(root);
    fs::create_directories(root / "data/cache");
    platform::SetCurrentFolders({root / "data", root / "data/cache"});
    Resources::SetRoot(Source() + "/assets");
    Resources::ClearCache();
    Resources::InstallSceneBuilder(runtime);
    ApplicationUtils::Attach(runtime);
    Localization::Reset();
    Localization::SetLanguage(Language::English);
    resources =
        std::make_unique<UiResources>(Read(Source() + "/assets/ui/theme.yaml"), "ui/theme.yaml",
                                      std::vector<std::string>{"/usr/share/fonts/truetype"});
    resources->Pictures().SetFileReader(&UiResources::ReadAssetPicture);
    runtime.SetVirtualClock(true);
    input = std::make_unique<Input>(InputBindings::Load(Source() + "/assets/input/bindings.yaml"));
    input->SetScreenSize(1920, 1080);
    CanvasInputModule::SetDefaultInput(input.get());
    DependencyInjector::ReplaceComponent<Settings>(New<Settings>());
    DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(
        std::nullopt, wire::CustomizationVariant::S);
    ui = DependencyInjector::Resolve<UIManager>();
    ui->Init();
    ui->Canvas()->SetScreen({1920, 1080});
    runtime.Frame();
  }
  ~Game() {
    ui->ClearOnlyForTests();
    ui = nullptr;
    runtime.Frame();
    DependencyInjector::ClearCache();
    CanvasInputModule::SetDefaultInput(nullptr);
    Options::ResetForTests();
    Resources::ClearCache();
    Settings::Loader().Drain(std::chrono::seconds(5));
    std::filesystem::remove_all(root);
  }

  // Loads the track's race; returns the seconds from the overlay's being shown to the start of
  // the fly-over and, through `frames`, the frames in between; -1 when the player never gets
  // control.
  double Load(const std::string& scene, int* frames) {
    using Clock = std::chrono::steady_clock;
    RaceShopTestDrive* race = nullptr;
    std::optional<Clock::time_point> shown;
    if (Loading* loading = ui->GetLoading()) {
      loading->OnShown += {Keep{ui.get()}, [&] {
                             if (!shown) shown = Clock::now();
                           }};
    }
    ui->LoadRace(
        scene, RaceShopTestDrive::StaticType(),
        {{Keep{ui.get()}, [&](Component* c) { race = dynamic_cast<RaceShopTestDrive*>(c); }}});
    *frames = 0;
    std::optional<Clock::time_point> flyOver;
    bool inControl = false;
    for (int i = 0; i < 6000 && !inControl; ++i) {
      input->BeginFrame();
      input->Update(1 / 60.0f);
      runtime.Frame();
      if (shown && !flyOver) ++*frames;
      DragRaceEnvironment* env = race ? race->Env() : nullptr;
      CameraRigIntro* intro = env ? env->intro.get() : nullptr;
      if (shown && !flyOver && intro && intro->Playing()) flyOver = Clock::now();
      DragPlayerController* c = race ? race->PlayerController.get() : nullptr;
      inControl = race && race->PlayerRaceCar() && c && c->FirstAccelCallback;
    }
    if (Loading* loading = ui->GetLoading()) loading->OnShown.RemoveOwner(ui.get());
    if (!shown || !inControl) return -1;
    return std::chrono::duration<double>(flyOver.value_or(Clock::now()) - *shown).count();
  }
};

void BM_TrackRaceLoad(benchmark::State& state) {
  Game game;
  const char* scenes[] = {"RaceAmsterdamNight", "RaceAmsterdamDay"};
  const std::string scene = scenes[state.range(0)];
  int frames = 0;
  // The first load also meets the templates, fonts and pictures for the first time.
  const double first = game.Load(scene, &frames);
  double total = 0, worst = 0;
  int loads = 0;
  for (auto _ : state) {
    double seconds = game.Load(scene, &frames);
    if (seconds < 0) {
      state.SkipWithError("the race did not load");
      break;
    }
    state.SetIterationTime(seconds);
    total += seconds;
    worst = std::max(worst, seconds);
    ++loads;
  }
  state.SetLabel(scene);
  if (loads > 0) {
    state.counters["load_ms"] = total / loads * 1000;
    state.counters["worst_ms"] = worst * 1000;
    state.counters["frames"] = frames;
    state.counters["first_ms"] = first * 1000;
  }
}
// Argument 0: the night street; 1: the same street by day.
BENCHMARK(BM_TrackRaceLoad)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
