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
//   starter, a rear-driven turbocharged V8, spends most of its run on traction control.
// - `race_60mph_s`, `model_60mph_s`: the 0-60 mph time of the race (its result's) and of the
//   figure (the dealer's acceleration time in imperial units).
// - `race_nr`: the race's number in the career (1-based; 3 when races 1 and 2 were won).
// - `gear1_kmh`, `gear1_rpm`: the speed and engine speed at which first gear ended;
//   `gear1_wheel_kmh` a driven wheel's own speed then (above `gear1_kmh` they spin).
// - `nitro_s`: the nitro screen's "Nitro time" (the performance model's nitro duration);
//   `nitro_nm` and `race_nitro_s` the nitro's extra torque and its time as the race car carries
//   them (the car's own nitro with a kit's on top); `burn_s` how long the race's nitro burned,
//   and `model_burn_s` how long the model's did (shorter than `nitro_s` only when the line came
//   first); `bar_s` how long the HUD's nitro bar took to run empty after the key (0 when the
//   line came first) and `bar_left` the share of it left at the line.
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
#include "offline/garage/offline_garage_builders.h"
#include "offline/shop/offline_shop_builders.h"
#include "offline_game.h"
#include "player/catalogue/cars.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/race_career.h"
#include "race/modes/race_shop_test_drive.h"
#include "race/results/race_statistics.h"
#include "ui/screens/scene_initializer.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/model/upgrade_parameters.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/Career.h"
#include "wire/GearboxTuning.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/RaceDetails.h"
#include "wire/TorqueCurveSample.h"
#include "wire/UpgradeBlueprint.h"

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
  double barSeconds = 0;      // from the nitro key until the HUD's nitro bar ran empty, s
  float barLeftAtLine = 0;    // the share of the HUD's nitro bar left when the car finished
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
    ++frames;
  }
  int frames = 0;  // frames stepped since the game began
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

  // One race of mode `Mode`, driven as above; `fireNitro` false leaves the nitro key alone.
  template <class Mode = RaceCareer>
  Run Race(bool fireNitro = true) {
    Run run;
    Mode* race = nullptr;
    ui->LoadRace("RaceAmsterdamNight", Mode::StaticType(),
                 {{Keep{ui.get()}, [&](Component* c) { race = dynamic_cast<Mode*>(c); }}});
    bool inControl = false;
    for (int i = 0; i < 60 * 120 && !inControl; ++i) {
      Step();
      DragPlayerController* c = race ? race->PlayerController.get() : nullptr;
      inControl = race && race->PlayerRaceCar() && c && c->FirstAccelCallback;
    }
    if (!inControl) return run;
    Key(SDL_SCANCODE_W, SDLK_w, true);
    bool held = true, nitroFired = !fireNitro;
    int startFrame = -1, lastGear = 0, nitroFrame = -1;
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
        if (DragHud* hud = race->GetDragHud(); hud && nitroFrame >= 0) {
          run.barLeftAtLine = hud->NitroLeft();
          if (run.barSeconds == 0 && hud->NitroLeft() <= 0)
            run.barSeconds = (frames - nitroFrame) / 60.0;
        }
        if (car->Physics().Gear() == 1) {
          run.gear1Kmh = std::max(run.gear1Kmh, car->Physics().SpeedKmh());
          run.gear1Rpm = std::max(run.gear1Rpm, car->Physics().EngineRpm());
          const bool fwd = car->Physics().Drive() == vehicle::DriveType::Front;
          const vehicle::WheelReading& w = car->Physics().Wheel(fwd ? 1 : 3);
          run.gear1WheelKmh = std::max(run.gear1WheelKmh, w.angularVelocity * w.radius * 3.6f);
        }
        if (car->Physics().Gear() >= 2 && !nitroFired) {
          nitroFired = true;
          nitroFrame = frames;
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
  state.counters["bar_s"] = run.barSeconds;
  state.counters["bar_left"] = run.barLeftAtLine;
}
// Argument: 0 stock, 1 five engine parts, 2 every part, 3 final drive 4.36, 4 nitro kit fitted.
BENCHMARK(BM_CareerQuarterMile)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

// What each garage purchase takes off a test drive's quarter mile, beside what its card said
// before it was bought. Each row takes two fresh offline profiles, puts the row's car in front
// (the career's starter, whose own nitro is 180 N·m for 4 s, or the grand tourer that a player
// is handed for the career's second stage, which has none), fits the row's purchase through
// the garage services in the second and races one test drive in each, driven as the career
// rows are.
//
// Counters:
// - `race_s`: the test drive's time, s; `off_s`: the same car's time without the purchase (its
//   stock run, the nitro fired; for the own nitro's row, not fired) minus `race_s`.
// - `card_rank`: the rank the card said the purchase adds; `card_1`, `card_2`: the changes of
//   its first two parameters, as the card states them: power (kW) and torque (N·m) for an engine
//   part, nitro boost (N·m) and nitro time (ms, the car's whole shot) for a kit, the category's
//   own attribute (shift time ms, grip, weight kg) and durability for the other lots.
// - `model_s`: the time the game shows for the car as fitted (its own physics driven as the
//   drag race drives it, nitro fired in second gear), `model_off_s` what the purchase takes off
//   that figure. The raced time differs from it by the driver's reaction: a shift seen a frame
//   late lands a physics tick or two later, so a change smaller than a tick may show either way.
// - `kw`: the power the purchase adds, as the car's figures show it.
// - `shot_nm`, `shot_s`: the nitro the race car carries; `burn_s`: how long it burned;
//   `bar_s`, `bar_left`: the HUD's nitro bar, as in the career rows.
enum class Purchase {
  StockNoNitro,   // stock, the nitro key left alone
  StockOwnNitro,  // stock, the car's own nitro fired
  StandardKit,    // the nitro card's standard kit (the first unit's part)
  MarketLot,      // the market's lot of the row's category (a blueprint), installed
  Engine1,
  Engine2,
  Engine3,
  Engine4,
  Engine5,
  FiveEngine,  // the five engine parts
  EveryPart,   // every standard part the car takes
  FinalDrive,  // gearbox tuning: the final drive set to 4.36 and saved
};

struct GarageRow {
  const char* car;  // the catalogue car's asset name
  Purchase purchase;
  const char* label;
  wire::UpgradeCategory lot = wire::UpgradeCategory::NITRO;  // of a market lot
};

const GarageRow kGarageRows[] = {
    {"strevo_falke_rs", Purchase::StockNoNitro, "RS: stock, no nitro fired"},
    {"strevo_falke_rs", Purchase::StockOwnNitro, "RS: stock, own nitro"},
    {"strevo_falke_rs", Purchase::StandardKit, "RS: standard nitro kit"},
    {"strevo_falke_rs", Purchase::MarketLot, "RS: market nitrous bottle"},
    {"strevo_falke_rs", Purchase::MarketLot, "RS: market pistons", wire::UpgradeCategory::ENGINE},
    {"strevo_falke_rs", Purchase::MarketLot, "RS: market intercooler",
     wire::UpgradeCategory::FORCED_INDUCTION},
    {"strevo_falke_rs", Purchase::MarketLot, "RS: market clutch",
     wire::UpgradeCategory::DRIVETRAIN},
    {"strevo_falke_rs", Purchase::MarketLot, "RS: market air filter",
     wire::UpgradeCategory::INTAKE},
    {"strevo_falke_rs", Purchase::MarketLot, "RS: market tyre compound",
     wire::UpgradeCategory::TIRES},
    {"strevo_falke_rs", Purchase::MarketLot, "RS: market body panels",
     wire::UpgradeCategory::WEIGHT},
    {"strevo_falke_rs", Purchase::Engine1, "RS: pistons"},
    {"strevo_falke_rs", Purchase::Engine2, "RS: camshafts"},
    {"strevo_falke_rs", Purchase::Engine3, "RS: cylinder head"},
    {"strevo_falke_rs", Purchase::Engine4, "RS: crankshaft"},
    {"strevo_falke_rs", Purchase::Engine5, "RS: engine block"},
    {"strevo_falke_rs", Purchase::FiveEngine, "RS: five engine parts"},
    {"strevo_falke_rs", Purchase::EveryPart, "RS: every standard part"},
    {"strevo_falke_rs", Purchase::FinalDrive, "RS: final drive 4.36"},
    {"alfa_gt_v6", Purchase::StockOwnNitro, "GT6: stock, N pressed"},
    {"alfa_gt_v6", Purchase::StandardKit, "GT6: standard nitro kit"},
    {"alfa_gt_v6", Purchase::MarketLot, "GT6: market nitrous bottle"},
};

struct GarageGame : Game {
  // The row's car in front: a new player car of that catalogue car.
  void TakeCar(const std::string& assetName) {
    auto settings = DependencyInjector::Resolve<Settings>();
    if (Car()->StockCar()->Thrift()->AssetName() == assetName) return;
    for (const auto& stock : settings->Cars()->Active()) {
      if (stock->Thrift()->AssetName() != assetName) continue;
      auto car = DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(stock);
      settings->Profile()->PlayerCars->Add(car);
      settings->Profile()->PlayerCars->SetCurrentCar(car);
      return;
    }
  }
  // The market's lot of a category, in storage.
  Ptr<wire::InventoryItem> StoreLot(wire::UpgradeCategory category) {
    auto lots = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateMarketItems(*Car());
    auto& profile = *DependencyInjector::Resolve<Settings>()->Profile()->Thrift();
    if (!profile.InventoryItems()) profile.SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
    for (const auto& lot : *lots) {
      const auto& bp = lot->InventoryItem()->UpgradeBlueprint();
      if (!bp || bp->Category() != category) continue;
      profile.InventoryItems()->Add(lot->InventoryItem());
      return lot->InventoryItem();
    }
    return nullptr;
  }
  // The card of a slot's purchase: its rank change and its parameters' changes.
  struct Card {
    int rank = 0;
    float changes[3] = {0, 0, 0};
  };
  Card CardOf(wire::UpgradeCategory category, wire::UpgradeUnit unit, int16_t schema) {
    Card card;
    int32_t rank = 0;
    auto parameters = Upgrade::GetAffections(*Car(), category, unit, schema, rank, false);
    card.rank = rank - PlayerCarUpgrades::CarRank(*Car());
    for (int i = 0; parameters && i < parameters->Count() && i < 3; ++i)
      card.changes[i] = (*parameters)[i]->BaseAffect;
    return card;
  }
  void InstallBlueprint(const Ptr<wire::InventoryItem>& item) {
    auto model = New<UpgradeItemDataModel>();
    model->InventoryItem = item;
    model->Blueprint = item->UpgradeBlueprint();
    model->PlayerCarUpgradeId = -1;
    DependencyInjector::Resolve<CarUpgradesManager>()->Upgrade(
        Car(), item->UpgradeBlueprint()->Category(), item->UpgradeBlueprint()->Unit(),
        New<wire::Price>(), model, {}, {});
  }
};

void BM_GarageLoop(benchmark::State& state) {
  const GarageRow& row = kGarageRows[state.range(0)];
  Run run, stock;
  GarageGame::Card card;
  CarCalculator::StandingStartTimes shown, shownBefore;
  double shotNm = 0, shotMs = 0, addedKw = 0;
  for (auto _ : state) {
    {
      // The car without the purchase, in a game of its own: every measured drive is the first
      // of its game. The own nitro's row is held against the car without its nitro fired.
      GarageGame before;
      before.TakeCar(row.car);
      shownBefore = CarCalculator::RunStandingStart(*before.Car());
      stock = before.Race<RaceShopTestDrive>(row.purchase != Purchase::StockOwnNitro);
    }
    GarageGame game;
    game.TakeCar(row.car);
    const float stockKw = PlayerCarUpgrades::Power(*game.Car());
    using wire::UpgradeCategory;
    using wire::UpgradeUnit;
    auto stockCar = PlayerCarUpgrades::StockCarOf(*game.Car());
    auto schemaOf = [&](UpgradeCategory c, UpgradeUnit u) {
      return PlayerCarUpgrades::GetDefaultUpgradeSchema(*stockCar, c, u).value_or(0);
    };
    switch (row.purchase) {
      case Purchase::StockNoNitro:
      case Purchase::StockOwnNitro:
        break;
      case Purchase::StandardKit: {
        const int16_t schema = schemaOf(UpgradeCategory::NITRO, UpgradeUnit::UNIT_1);
        card = game.CardOf(UpgradeCategory::NITRO, UpgradeUnit::UNIT_1, schema);
        game.Install(UpgradeCategory::NITRO, UpgradeUnit::UNIT_1, schema);
        break;
      }
      case Purchase::MarketLot: {
        auto lot = game.StoreLot(row.lot);
        if (!lot) {
          state.SkipWithError("the market has no lot of the category");
          return;
        }
        card = game.CardOf(row.lot, lot->UpgradeBlueprint()->Unit(),
                           lot->UpgradeBlueprint()->Schema());
        game.InstallBlueprint(lot);
        break;
      }
      case Purchase::Engine1:
      case Purchase::Engine2:
      case Purchase::Engine3:
      case Purchase::Engine4:
      case Purchase::Engine5: {
        const auto unit = static_cast<UpgradeUnit>(static_cast<int>(row.purchase) -
                                                   static_cast<int>(Purchase::Engine1));
        const int16_t schema = schemaOf(UpgradeCategory::ENGINE, unit);
        card = game.CardOf(UpgradeCategory::ENGINE, unit, schema);
        game.Install(UpgradeCategory::ENGINE, unit, schema);
        break;
      }
      case Purchase::FiveEngine:
      case Purchase::EveryPart: {
        const int before = PlayerCarUpgrades::CarRank(*game.Car());
        game.Fit(row.purchase == Purchase::FiveEngine ? Build::Engine : Build::Full);
        card.rank = PlayerCarUpgrades::CarRank(*game.Car()) - before;
        break;
      }
      case Purchase::FinalDrive:
        game.Fit(Build::Tuned);
        break;
    }
    Ptr<wire::CarDetails> details = game.Car()->Thrift()->Details();
    if (!details) details = stockCar->Thrift()->Details();
    shown = CarCalculator::RunStandingStart(*game.Car());
    addedKw = PlayerCarUpgrades::Power(*game.Car()) - stockKw;
    shotNm = details ? details->NitroTorqueBonus() : 0;
    shotMs = details ? details->NitroDurationInMillis() : 0;
    run = game.Race<RaceShopTestDrive>(row.purchase != Purchase::StockNoNitro);
    if (run.seconds < 0 || stock.seconds < 0) {
      state.SkipWithError("the test drive gave no result");
      return;
    }
  }
  state.SetLabel(row.label);
  state.counters["race_s"] = run.seconds;
  state.counters["off_s"] = stock.seconds - run.seconds;
  state.counters["card_rank"] = card.rank;
  state.counters["model_s"] = shown.quarterMile;
  state.counters["model_off_s"] = shownBefore.quarterMile - shown.quarterMile;
  state.counters["card_1"] = card.changes[0];
  state.counters["card_2"] = card.changes[1];
  state.counters["kw"] = addedKw;
  state.counters["shot_nm"] = shotNm;
  state.counters["shot_s"] = shotMs / 1000.0;
  state.counters["burn_s"] = run.burnSeconds;
  state.counters["bar_s"] = run.barSeconds;
  state.counters["bar_left"] = run.barLeftAtLine;
}
BENCHMARK(BM_GarageLoop)
    ->DenseRange(0, static_cast<int>(std::size(kGarageRows)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
