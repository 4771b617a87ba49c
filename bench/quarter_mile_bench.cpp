// The quarter mile of the offline career car as the garage leaves it: stock, with five engine
// parts, with the final drive tuned to 4.36 and saved, and with the nitro kit fitted and fired.
// Each run fits its parts through the garage services on a fresh offline profile, loads the
// career race through the screen manager and drives it by keys the same way (the revs held in
// the launch window, shifts near the limiter, the nitro key in third gear). The race time is
// reported as the counter `race_s`; the benchmark's own time is the processor time of one race.

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <vector>

#include "engine/vehicle/vehicle.h"
#include "offline_game.h"
#include "player/catalogue/upgrades.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/race_career.h"
#include "race/results/race_statistics.h"
#include "ui/screens/scene_initializer.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/GearboxTuning.h"
#include "wire/Price.h"
#include "wire/RaceDetails.h"

namespace {

enum class Build { Stock, Engine, Tuned, Nitro };

struct Game : bench::OfflineGame {
  Game() {
    SceneInitializer::OfflineModeEntered = true;
    SceneInitializer::AppStartInitialized = true;
  }
  ~Game() {
    SceneInitializer::AppStartInitialized = false;
    SceneInitializer::OfflineModeEntered = false;
  }

  // One frame with the key events pending, read as the game's loop reads them.
  void Step() {
    input->BeginFrame();
    for (const SDL_Event& e : pending_) input->HandleEvent(e);
    pending_.clear();
    input->Update(1 / 60.0f);
    runtime.Frame(1 / 60.0);
  }
  void Key(SDL_Scancode code, SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    pending_.push_back(e);
  }
  std::vector<SDL_Event> pending_;

  Ptr<PlayerCar> Car() {
    return DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  }
  void Install(wire::UpgradeCategory category, wire::UpgradeUnit unit, int16_t schema) {
    auto model = New<UpgradeItemDataModel>();
    model->DefaultUpgradeSchema = schema;
    DependencyInjector::Resolve<CarUpgradesManager>()->Upgrade(Car(), category, unit,
                                                               New<wire::Price>(), model, {}, {});
  }
  void Fit(Build build) {
    using wire::UpgradeUnit;
    if (build == Build::Engine) {
      for (auto unit : {UpgradeUnit::UNIT_1, UpgradeUnit::UNIT_2, UpgradeUnit::UNIT_3,
                        UpgradeUnit::UNIT_4, UpgradeUnit::UNIT_5})
        Install(wire::UpgradeCategory::ENGINE, unit, Upgrades::Schema_A);
    }
    if (build == Build::Nitro)
      Install(wire::UpgradeCategory::NITRO, UpgradeUnit::UNIT_1, Upgrades::Schema_B);
    if (build == Build::Tuned) {
      auto tuning = DependencyInjector::Resolve<TuningManager>();
      tuning->Init();
      tuning->CurrentGearbox()->SetFinalDrive(4360);
      tuning->Save({}, {});
      tuning->Clear();
    }
  }

  // The race time in seconds, or -1 when the race gave no result.
  double Race() {
    RaceCareer* race = nullptr;
    ui->LoadRace("RaceAmsterdamNight", RaceCareer::StaticType(),
                 {{Keep{ui.get()}, [&](Component* c) { race = dynamic_cast<RaceCareer*>(c); }}});
    bool inControl = false;
    for (int i = 0; i < 60 * 120 && !inControl; ++i) {
      Step();
      DragPlayerController* c = race ? race->PlayerController.get() : nullptr;
      inControl = race && race->PlayerRaceCar() && c && c->FirstAccelCallback;
    }
    if (!inControl) return -1;
    Key(SDL_SCANCODE_W, SDLK_w, true);
    bool held = true, nitroFired = false;
    for (int frame = 0; frame < 60 * 60 && !race->ResultShown() && !race->LeftForLobby(); ++frame) {
      RacingCar* car = race->PlayerRaceCar();
      DragPlayerController* c = race->PlayerController.get();
      if (car && c && !c->RaceStarted && frame % 6 == 0) {
        float middle = c->OptimalLaunchRpm() - c->OptimalLaunchWidthInRpm / 2;
        bool down = car->Physics().EngineRpm() < middle;
        if (down != held) {
          held = down;
          Key(SDL_SCANCODE_W, SDLK_w, down);
        }
      } else if (car && c && c->RaceStarted && !held) {
        held = true;
        Key(SDL_SCANCODE_W, SDLK_w, true);
      } else if (car && c && c->RaceStarted && !c->IsEnded()) {
        if (car->Physics().Gear() >= 3 && !nitroFired) {
          nitroFired = true;
          Key(SDL_SCANCODE_N, SDLK_n, true);
          Step();
          Key(SDL_SCANCODE_N, SDLK_n, false);
        } else if (car->Physics().EngineRpm() >= 0.92f * car->Physics().RevLimiter()) {
          Key(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
          Step();
          Key(SDL_SCANCODE_SPACE, SDLK_SPACE, false);
        }
      }
      Step();
    }
    Key(SDL_SCANCODE_W, SDLK_w, false);
    Step();
    if (!race->ResultShown() || !race->RaceDetails) return -1;
    return race->RaceDetails->RaceTime() / 1000.0;
  }
};

void BM_CareerQuarterMile(benchmark::State& state) {
  const auto build = static_cast<Build>(state.range(0));
  const char* names[] = {"stock", "five engine parts", "final drive 4.36", "nitro kit fired"};
  double seconds = 0;
  for (auto _ : state) {
    Game game;
    game.Fit(build);
    seconds = game.Race();
    if (seconds < 0) {
      state.SkipWithError("the career race gave no result");
      break;
    }
  }
  state.SetLabel(names[state.range(0)]);
  state.counters["race_s"] = seconds;
}
// Argument: 0 stock, 1 five engine parts, 2 final drive 4.36, 3 nitro kit fitted and fired.
BENCHMARK(BM_CareerQuarterMile)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
