// Loading a race on a real track as the game does it: the screen manager's race entry in
// offline mode, from the moment the loading overlay stands on the screen (its own fade-in
// animation left out) until the intro's fly-over begins: the scene's template, the generated
// track, both factory cars, the HUD and the result screen made ahead. The fly-over itself is
// animation and is left out too; the benchmark checks that it leads to the player's control.

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

#include "offline_game.h"
#include "race/cameras/camera_rig_intro.h"
#include "race/drag_race_environment.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/race_shop_test_drive.h"
#include "ui/screens/loading.h"

namespace {

struct Game : bench::OfflineGame {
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
