// The styling's hub: the work of entering the styling from the lobby in offline mode (the
// Customization scene's template, the player's generated car dressed with its paint map drawn on
// the GPU of an offscreen context, the session started and the hub shown), from a lobby that has
// been shown, so that its music is made and its texts drawn as in a game; and of the hub
// opening again over the loaded car as it does when the player comes back from a mode. The
// clock is virtual, so the figures are the work of the frames and none of their waiting.

#include <benchmark/benchmark.h>

#include "bench_ui.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_environment.h"
#include "core/device/application_utils.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "customization/customization_manager.h"
#include "customization/screens/customization_main_screen.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_resources.h"
#include "offline/offline_mode_manager.h"
#include "platform/data_folders.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/scene_initializer.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"

namespace {

// Made before the UI root, which fills them while it is set up.
struct StylingParts {
  std::unique_ptr<Input> input;
  bool gl = false;
};

struct Styling : StylingParts, BenchUi {
  // The offline world's UI at 1280x720 with the scenes built, the language, the renderer (when
  // the machine has one), the pictures read from the assets and the keys and pointer.
  Styling()
      : BenchUi({.folder = "strevo_bench_styling",
                 .beforeTheme =
                     [this] {
                       DependencyInjector::ClearCache();
                       Resources::ClearCache();
                       Resources::InstallSceneBuilder(runtime);
                       ApplicationUtils::Attach(runtime);
                       Localization::Reset();
                       Localization::SetLanguage(Language::English);
                       gl = Renderer::Capture(4, 4) != nullptr;
                     },
                 .beforeWorld =
                     [this] {
                       resources->Pictures().SetFileReader(&UiResources::ReadAssetPicture);
                       input = std::make_unique<Input>(
                           InputBindings::Load(Source() + "/assets/input/bindings.yaml"));
                       input->SetScreenSize(1280, 720);
                       CanvasInputModule::SetDefaultInput(input.get());
                       DependencyInjector::ReplaceComponent<Settings>(New<Settings>());
                     },
                 .atEnd =
                     [] {
                       CanvasInputModule::SetDefaultInput(nullptr);
                       ::Options::ResetForTests();
                       Renderer::Stop();
                     }}) {
    runtime.Frame();
  }

  void Frame() {
    input->BeginFrame();
    input->Update(1 / 60.0f);
    runtime.Frame();
  }

  // Frames until the hub is shown over the dressed car with the session on it; false when it
  // never is.
  bool UntilTheHubIsUp() {
    auto session = DependencyInjector::Resolve<CustomizationManager>();
    for (int i = 0; i < 3000; ++i) {
      Frame();
      auto* hub = ui->GetScreen<VMCustomizationMain>();
      if (hub && hub->Shown() && session->IsActive()) return true;
    }
    return false;
  }
};

void BM_StylingEnterFromLobby(benchmark::State& state) {
  Styling s;
  if (!s.gl) state.SkipWithError("no GL context: the paint map is not drawn");
  // The player comes from the lobby: its music is made and its texts drawn before the entry.
  s.ui->LoadScene(SceneName::Lobby);
  for (int i = 0; i < 600; ++i) s.Frame();
  for (auto _ : state) {
    s.ui->LoadScene(SceneName::Customization);
    if (!s.UntilTheHubIsUp()) {
      state.SkipWithError("the hub never came up");
      break;
    }
    state.PauseTiming();
    s.ui->LoadScene(SceneName::Lobby);
    for (int i = 0; i < 600; ++i) s.Frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StylingEnterFromLobby)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StylingHubOpensOverTheCar(benchmark::State& state) {
  Styling s;
  s.ui->LoadScene(SceneName::Customization);
  if (!s.UntilTheHubIsUp()) {
    state.SkipWithError("the hub never came up");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (auto* hub = s.ui->GetScreen<VMCustomizationMain>()) hub->CloseScreenImmediate();
    s.Frame();
    state.ResumeTiming();
    s.ui->Open<VMCustomizationMain>();
    if (!s.UntilTheHubIsUp()) {
      state.SkipWithError("the hub did not open again");
      break;
    }
  }
}
BENCHMARK(BM_StylingHubOpensOverTheCar)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
