// The quarter mile of the offline career car as the garage leaves it, in the world the game
// itself plays without a server (its career car, dealer and rivals): stock, with five engine
// parts, with every part the car takes, with the final drive tuned to 4.36 and saved, and with
// the nitro kit fitted. Each run takes a fresh offline profile along the player's own path:
// career races 1 and 2 run stock (the career moves on only when a race is won), then the parts
// are fitted through the garage services and career race 3 is raced. Every race is loaded
// through the screen manager and driven by keys the same way: the revs held at the launch
// point (the middle of the green launch window), looked at every frame so that every run leaves
// at the same revs; a shift in the green window the HUD shows; the nitro key on reaching second
// gear, where the game's own drivers fire it over a quarter mile. Every row fires its nitro: the
// stock car has one of its own.
//
// Counters:
// - `race_s`: the race's time, s, as the race's result gives it.
// - `model_s`: the time the game shows for the car as fitted: the car's own physics driven as
//   the drag race drives it (`CarCalculator::RunStandingStart` of the player's car, the figure
//   of the dealer's cards and the car's figures). `race_s` - `model_s` is what the driver adds:
//   a shift or the nitro key seen a frame late, the revs at the light a little off the point.
// - `hale_s`: a reference only, the drag racers' rule of thumb from peak power and weight
//   (5.825 x cube root of pounds per horsepower) with the nitro's extra power for its burn. It
//   knows no gearing, shift time, roll-out or grip: it is a drag strip's time (from the beam, a
//   foot ahead of where the car stands) of a car whose tyres hold its power, while the career's
//   front-driven starter spends most of its run on traction control.
// - `race_60mph_s`, `model_60mph_s`: the 0-60 mph time of the race (its result's) and of the
//   figure (the dealer's acceleration time in imperial units).
// - `race_nr`: the race's number in the career (1-based; 3 when races 1 and 2 were won).
// - `gear1_kmh`, `gear1_rpm`: the speed and engine speed at which first gear ended;
//   `gear1_wheel_kmh` a driven wheel's own speed then (above `gear1_kmh` they spin).
// - `nitro_s`: the nitro screen's "Nitro time" (the performance model's nitro duration);
//   `nitro_nm` and `race_nitro_s` the nitro's extra torque and its time as the race car carries
//   them (the car's own nitro with a kit's on top); `burn_s` how long the race's nitro burned,
//   and `model_burn_s` how long the model's did (shorter than `nitro_s` only when the line came
//   first).
// - `rollout_s`: how long the car took to roll its first foot, which the race's clock counts
//   and a drag strip's does not.
// - `shifts`: gear changes on the way to the line; `tc_s`: how long traction control held the
//   driven wheels.
// The benchmark's own time is the processor time of the whole run.

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "car_scene/physics/standing_start.h"
#include "engine/vehicle/vehicle.h"
#include "offline_game.h"
#include "player/catalogue/upgrades.h"
#include "player/profile.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/race_career.h"
#include "race/results/race_statistics.h"
#include "ui/screens/scene_initializer.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/Career.h"
#include "wire/GearboxTuning.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/RaceDetails.h"
#include "wire/TorqueCurveSample.h"

namespace {

enum class Build { Stock, Engine, Full, Tuned, Nitro };

// What one race showed.
struct Run {
  double seconds = -1;        // race time, s; -1 when the race gave no result
  double to60Mph = 0;         // the race's 0-60 mph time, s
  float gear1Kmh = 0;         // speed when first gear ended, km/h
  float gear1Rpm = 0;         // engine speed when first gear ended, rpm
  float gear1WheelKmh = 0;    // the driven wheels' own speed then (their turn times radius), km/h
  double burnSeconds = 0;     // how long the nitro burned, s
  double rolloutSeconds = 0;  // from the start until the car had rolled one foot, s
  int shifts = 0;             // gear changes between the start and the line
  double tcSeconds = 0;       // how long traction control held the driven wheels, s
};

// The rule of thumb's quarter mile, s (see the top of the file), with a nitro of `nitroNm`
// extra torque for at most `nitroMillis` burning for `burnSeconds`; 0 without power or weight.
double HaleQuarterMile(const Upgrades::UpgradeResult& r, double nitroNm, double nitroMillis,
                       double burnSeconds) {
  if (r.Power <= 0 || r.Weight <= 0) return 0;
  const double quarter = 5.825 * std::cbrt(r.Weight * 2.2046 / (r.Power * 1.341));
  if (nitroNm < 1 || nitroMillis <= 0 || !r.TorqueCurve()) return quarter;
  // The engine speed of peak power on the model's curve.
  double peakKw = 0, peakRpm = 0;
  for (const auto& s : *r.TorqueCurve()) {
    const double kw = s->Rpm() * s->Torque() * 2 * M_PI / 60 / 1000;
    if (kw > peakKw) peakKw = kw, peakRpm = s->Rpm();
  }
  const double extraKw = nitroNm * peakRpm * 2 * M_PI / 60 / 1000;
  const double burn = std::min({nitroMillis / 1000.0, burnSeconds, quarter});
  return quarter - burn * (1 - std::cbrt(r.Power / (r.Power + extraKw)));
}

struct TutorialsPlayed {
  // The player has played the tutorials, as in every test: their hints would hold the keys.
  TutorialsPlayed() { OfflineModeManager::NewPlayersHavePlayedTheTutorials = true; }
  ~TutorialsPlayed() { OfflineModeManager::NewPlayersHavePlayedTheTutorials = false; }
};

// The base comes first so that the world is built for a player who has played the tutorials.
struct Game : TutorialsPlayed, bench::OfflineGame {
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
    if (build == Build::Full) {
      // Every unit the car has, with the part its garage tile offers first.
      auto stock = PlayerCarUpgrades::StockCarOf(*Car());
      for (int c = 0; c <= static_cast<int>(wire::UpgradeCategory::NITRO); ++c)
        for (int u = 0; u <= static_cast<int>(UpgradeUnit::UNIT_5); ++u) {
          const auto category = static_cast<wire::UpgradeCategory>(c);
          const auto unit = static_cast<UpgradeUnit>(u);
          if (auto schema = PlayerCarUpgrades::GetDefaultUpgradeSchema(*stock, category, unit))
            Install(category, unit, *schema);
        }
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

  // The career's next race number, 1-based.
  int NextCareerRace() {
    const auto& career = DependencyInjector::Resolve<Settings>()->Profile()->Career;
    return career ? career->CurrentStageNr() * 10 + career->CurrentRaceNr() + 1 : 0;
  }

  // Where a player who shifts in the green window shifts out of the car's gear: at the point the
  // HUD's window stands on for that gear, or near the limiter where the car has none.
  static float ShiftRpm(const DragPlayerController& c, RacingCar& car) {
    const std::vector<float>& points = c.LaunchAndShiftPoints();
    const size_t gear = static_cast<size_t>(std::max(car.Physics().Gear(), 1));
    if (gear < points.size() && points[gear] > 0) return points[gear];
    return 0.92f * car.Physics().RevLimiter();
  }

  Run Race() {
    Run run;
    RaceCareer* race = nullptr;
    ui->LoadRace("RaceAmsterdamNight", RaceCareer::StaticType(),
                 {{Keep{ui.get()}, [&](Component* c) { race = dynamic_cast<RaceCareer*>(c); }}});
    bool inControl = false;
    for (int i = 0; i < 60 * 120 && !inControl; ++i) {
      Step();
      DragPlayerController* c = race ? race->PlayerController.get() : nullptr;
      inControl = race && race->PlayerRaceCar() && c && c->FirstAccelCallback;
    }
    if (!inControl) return run;
    Key(SDL_SCANCODE_W, SDLK_w, true);
    bool held = true, nitroFired = false;
    int startFrame = -1, lastGear = 0;
    float startX = 0;
    for (int frame = 0; frame < 60 * 60 && !race->ResultShown() && !race->LeftForLobby(); ++frame) {
      RacingCar* car = race->PlayerRaceCar();
      DragPlayerController* c = race->PlayerController.get();
      if (car && c && !c->RaceStarted) {
        bool down = car->Physics().EngineRpm() < c->OptimalLaunchRpm();
        if (down != held) {
          held = down;
          Key(SDL_SCANCODE_W, SDLK_w, down);
        }
      } else if (car && c && c->RaceStarted && !held) {
        held = true;
        Key(SDL_SCANCODE_W, SDLK_w, true);
      } else if (car && c && c->RaceStarted && !c->IsEnded()) {
        if (startFrame < 0) startFrame = frame, startX = car->Physics().Position().x;
        if (run.rolloutSeconds == 0 && car->Physics().Position().x - startX >= 0.3048f)
          run.rolloutSeconds = (frame - startFrame) / 60.0;
        if (car->Physics().Gear() != lastGear) {
          if (lastGear >= 1) ++run.shifts;
          lastGear = car->Physics().Gear();
        }
        if (car->Physics().TractionControl()) run.tcSeconds += 1 / 60.0;
        if (car->Physics().Gear() == 1) {
          run.gear1Kmh = std::max(run.gear1Kmh, car->Physics().SpeedKmh());
          run.gear1Rpm = std::max(run.gear1Rpm, car->Physics().EngineRpm());
          const bool fwd = car->Physics().Drive() == vehicle::DriveType::Front;
          const vehicle::WheelReading& w = car->Physics().Wheel(fwd ? 1 : 3);
          run.gear1WheelKmh = std::max(run.gear1WheelKmh, w.angularVelocity * w.radius * 3.6f);
        }
        if (car->Physics().Gear() >= 2 && !nitroFired) {
          nitroFired = true;
          Key(SDL_SCANCODE_N, SDLK_n, true);
          Step();
          Key(SDL_SCANCODE_N, SDLK_n, false);
        } else if (car->Physics().EngineRpm() >= ShiftRpm(*c, *car)) {
          Key(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
          Step();
          Key(SDL_SCANCODE_SPACE, SDLK_SPACE, false);
        }
      }
      Step();
    }
    Key(SDL_SCANCODE_W, SDLK_w, false);
    Step();
    if (race->ResultShown() && race->RaceDetails) {
      run.seconds = race->RaceDetails->RaceTime() / 1000.0;
      run.to60Mph = race->RaceDetails->Time60Mph() / 1000.0;
      const auto& d = *race->RaceDetails;
      if (d.NitroEnd() > d.NitroStart() && d.NitroStart() > 0)
        run.burnSeconds = (d.NitroEnd() - d.NitroStart()) * vehicle::kFixedStep;
    }
    return run;
  }
};

void BM_CareerQuarterMile(benchmark::State& state) {
  const auto build = static_cast<Build>(state.range(0));
  const char* names[] = {"stock", "five engine parts", "every part", "final drive 4.36",
                         "nitro kit fired"};
  Run run;
  int raceNr = 0;
  Ptr<Upgrades::UpgradeResult> model;
  CarCalculator::StandingStartTimes shown;
  double nitroNm = 0, nitroMillis = 0;  // the nitro the race car carries
  for (auto _ : state) {
    Game game;
    // Races 1 and 2 stock, as far as they are won; at most two more tries.
    for (int tries = 0; tries < 4 && game.NextCareerRace() < 3; ++tries)
      if (game.Race().seconds < 0) break;
    game.Fit(build);
    raceNr = game.NextCareerRace();
    model = PlayerCarUpgrades::GetActiveUpgradesResult(*game.Car());
    shown = CarCalculator::RunStandingStart(*game.Car());
    // A car the garage has not changed races with the details of its catalogue car.
    Ptr<wire::CarDetails> details = game.Car()->Thrift()->Details();
    if (!details || details->NitroTorqueBonus() < 1)
      details = PlayerCarUpgrades::StockCarOf(*game.Car())->Thrift()->Details();
    if (details) {
      nitroNm = details->NitroTorqueBonus();
      nitroMillis = details->NitroDurationInMillis();
    }
    run = game.Race();
    if (run.seconds < 0) {
      state.SkipWithError("the career race gave no result");
      break;
    }
  }
  state.SetLabel(names[state.range(0)]);
  state.counters["race_s"] = run.seconds;
  state.counters["race_nr"] = raceNr;
  state.counters["gear1_kmh"] = run.gear1Kmh;
  state.counters["gear1_rpm"] = run.gear1Rpm;
  state.counters["gear1_wheel_kmh"] = run.gear1WheelKmh;
  state.counters["model_s"] = shown.quarterMile;
  state.counters["race_60mph_s"] = run.to60Mph;
  state.counters["model_60mph_s"] = shown.to60Mph;
  state.counters["hale_s"] =
      model ? HaleQuarterMile(*model, nitroNm, nitroMillis, run.burnSeconds) : 0;
  state.counters["nitro_nm"] = nitroNm;
  state.counters["nitro_s"] = model ? model->NitroDurationInMillis / 1000.0 : 0;
  state.counters["race_nitro_s"] = nitroMillis / 1000.0;
  state.counters["burn_s"] = run.burnSeconds;
  state.counters["model_burn_s"] = shown.nitroBurn;
  state.counters["rollout_s"] = run.rolloutSeconds;
  state.counters["shifts"] = run.shifts;
  state.counters["tc_s"] = run.tcSeconds;
}
// Argument: 0 stock, 1 five engine parts, 2 every part, 3 final drive 4.36, 4 nitro kit fitted.
BENCHMARK(BM_CareerQuarterMile)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
