/*
 * Runs the test drives of the tuning mode, either against an opponent or alone. Both races drive a
 * copy of the current car, with distance and surface taken from the tuning manager. A properly
 * finished run is packed by the TuningRuns helpers into an opponent game with its times and
 * gearbox, then stored as the last race and in the profile; the two-car race asks the manager for
 * the best such run and puts it on the track as the opponent. A run that breaks off clears the
 * last race and, after a delay, opens the result screen as not finished. Flags on each race keep
 * its result from being shown twice.
 */
#include "race/drivers/race_tuning.h"

#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/render/camera.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/vehicle.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/drag_race_environment.h"
#include "race/drivers/drag_player_controller.h"
#include "race/drivers/stand_in_opponent_source.h"
#include "race/hud/drag_hud.h"
#include "race/modes/race_mode_helpers.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_statistics.h"
#include "race/rules/finish_checker_on_tick.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/tuning/gearbox/tuning_screen.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/CarDetails.h"
#include "wire/Customization.h"
#include "wire/GearboxTuning.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCar.h"
#include "wire/Profile.h"
#include "wire/RaceDetails.h"
#include "wire/TuningTestRaceData.h"
#include "wire/codec.h"
#include "wire/thrift_extensions.h"

REFLECT(StandInOpponentSource, Object);
SERVICE(StandInOpponentSource)
REFLECT(RaceTuning, TwoCarRace);
REFLECT(RaceTuningAlone, SingleCarRace);

namespace {

constexpr float kNotFinishedDelay = 3.0f;

// A player-car object over a deep copy of the current car's record: tuning changes only the
// race's copy.
Ptr<::PlayerCar> CopyOfCurrentCar() {
  // The result is null when the settings, the profile, its garage or the current car is absent;
  // both races then go back to the lobby.
  auto settings = DependencyInjector::Resolve<Settings>();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  Ptr<::PlayerCar> current =
      profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (!current) return nullptr;
  return New<::PlayerCar>(wire::Clone(current->Thrift()), settings->Cars());
}

void SetNearClip() {
  if (Camera* camera = Camera::Main()) camera->nearClipPlane = 0.01f;
}

}  // namespace

// --- TuningRuns ---

namespace TuningRuns {

Ptr<wire::OpponentGame> CreateOpponentGame(const ::PlayerCar& car,
                                           const Ptr<wire::RaceDetails>& details) {
  auto game = New<wire::OpponentGame>();
  auto opponent = New<wire::Opponent>();
  // The run is stored under the player's own identity, because it may later serve as the opponent.
  // Without an active profile these fields stay unset.
  if (Ptr<::Profile> profile = RaceModeHelpers::ActiveProfile()) {
    opponent->SetId(profile->Id());
    opponent->SetName(profile->Username());
    opponent->SetClan(profile->Clan());
  }
  game->SetOpponent(opponent);
  auto opponentCar = New<wire::OpponentCar>();
  if (Ptr<Cars::Car> stock = car.StockCar()) opponentCar->SetCarId(stock->Id());
  opponentCar->SetName(car.Name());
  // Details and looks are cloned, so later changes to the car cannot alter the stored run. The
  // race details further down are shared with the race instead.
  if (Ptr<wire::CarDetails> d = car.Details()) opponentCar->SetDetails(wire::Clone(d));
  const Ptr<wire::Customization>& looks = car.Customization();
  // Customization is always set, with an empty one for a car that has none.
  opponentCar->SetCustomization(looks ? wire::Clone(looks) : New<wire::Customization>());
  if (car.Thrift() && car.Thrift()->HasPotentialRank())
    opponentCar->SetPotentialRank(car.CarRank());
  game->SetOpponentCar(opponentCar);
  if (details) game->SetRaceDetails(details);
  return game;
}

Ptr<wire::TuningTestRaceData> Fill(const Ptr<wire::OpponentGame>& game,
                                   const FullPlayerStatistics& stats,
                                   const Ptr<wire::GearboxTuning>& gearbox) {
  auto run = New<wire::TuningTestRaceData>();
  run->SetOpponentGame(game);
  run->SetTime60(ThriftExtensions::ToFixedFloat(stats.Time60));
  run->SetTime100(ThriftExtensions::ToFixedFloat(stats.Time100));
  run->SetTime100Kmh(ThriftExtensions::ToFixedFloat(stats.Time100Kmh));
  run->SetTopSpeed(ThriftExtensions::ToFixedFloat(stats.TopSpeed));
  auto times = New<Map<wire::Distance, int32_t>>();
  // A distance without data gets no entry, so a reader of the map must expect gaps. DistanceData
  // itself must not be null.
  for (const auto& [distance, data] : *stats.DistanceData) {
    if (data) times->Set(distance, ThriftExtensions::ToFixedFloat(data->Time));
  }
  run->SetTimes(times);
  // The clone keeps the gearbox as it was driven, even if the player goes on tuning it.
  if (gearbox) run->SetGearboxTuning(wire::Clone(gearbox));
  return run;
}

void Store(TuningManager& tuning, const Ptr<wire::TuningTestRaceData>& run, wire::Distance distance,
           wire::Surface surface) {
  // The last race is set even without a profile or a current car; only the profile's own list
  // needs both.
  tuning.LastRace = run;
  Ptr<::Profile> profile = RaceModeHelpers::ActiveProfile();
  Ptr<::PlayerCar> current =
      profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (profile && current) profile->AddTuningRace(current->Id(), distance, surface, run);
}

void AddRestartAndTuningButtons(RaceResultScreen& screen, DragRace& race) {
  // The button can be pressed long after this call, so the lambda holds a Ref and checks it rather
  // than relying on the reference passed in. The next race is loaded from the callback of
  // ClearRaceScene, not alongside it, and the manager is looked up at that moment.
  Ref<DragRace> owner = &race;
  screen.EnableRestartButton({{&race, [owner] {
                                 DragRace* r = owner.get();
                                 if (!r) return;
                                 r->ClearRaceScene(
                                     {{r, [] {
                                         if (auto t = DependencyInjector::Resolve<TuningManager>())
                                           t->LoadTuningRace();
                                       }}});
                               }}});
  screen.EnableTuningButton();
}

void LoadTuningScreen(UIManager* ui) {
  // Without an initialized UI nothing is loaded.
  if (!ui || !ui->IsInitialized()) return;
  TuningScreen::LoadAfterRace();
}

}  // namespace TuningRuns

// --- RaceTuning ---

wire::Distance RaceTuning::GetDistance() const {
  TuningManager* t = tuningManager.get();
  return t ? t->SelectedDistance() : TwoCarRace::GetDistance();
}

void RaceTuning::SceneInitialized() {
  // Set before the base method runs, so that its setup already sees a training race.
  RaceEventType = wire::EventType::TRAINING;
  TwoCarRace::SceneInitialized();
}

void RaceTuning::InitRace() {
  TwoCarRace::InitRace();
  TuningManager* t = tuningManager.get();
  // The surface has to be known first, because the best run is looked up by distance and surface
  // together.
  if (t) Surface = t->SelectedSurface;
  PlayerCar = CopyOfCurrentCar();
  PlayerCarGearboxTuning = t ? t->CurrentGearbox() : nullptr;
  bestTestRaceData = t ? t->GetBestRace(GetDistance(), Surface) : nullptr;
  OpponentGame = bestTestRaceData ? bestTestRaceData->OpponentGame() : nullptr;
  if (!OpponentGame)
    OpponentGame = DependencyInjector::Resolve<StandInOpponentSource>()->StandInOpponent();
  OpponentCar =
      RaceModeHelpers::OpponentPlayerCar(OpponentGame ? OpponentGame->OpponentCar() : nullptr);
  // Both cars are needed here; if either is missing, the race ends before a finish point or a car
  // is created.
  if (!PlayerCar || !OpponentCar) {
    Log::Warning("no car for a tuning run");
    LoadLobby();
    return;
  }
  CreateFinishPoint(GetDistance());
  CreateCarsAsync({{this, [this]() {
                      // Creation is asynchronous and may end without one of the cars, so both are
                      // checked again before the scene is shown.
                      if (!RaceCar || !RaceCarOpponent) return;
                      // The opponent is the player's own earlier run.
                      auto settings = DependencyInjector::Resolve<Settings>();
                      const ::Profile* profile = settings ? settings->Profile().get() : nullptr;
                      if (FullStatistics* s = OpponentStatistics.get()) {
                        s->InitPlayer(RaceCarOpponent.get(), profile, PlayerCar);
                        // The recorded time is in thousandths of a second: 12345 becomes 12.345.
                        if (OpponentGame && OpponentGame->RaceDetails())
                          s->Time = OpponentGame->RaceDetails()->RaceTime() / 1000.0f;
                      }
                      InitGraphics(RaceCar.get(), Surface);
                      StartCutScene();
                    }}});
}

void RaceTuning::CreateCarsAsync(Callback<> onComplete) {
  // The opponent drives with the gearbox saved in its own run, not with the player's present one.
  // Null is passed when there is no stored run.
  CreateBothCars(std::move(onComplete),
                 bestTestRaceData ? bestTestRaceData->GearboxTuning() : nullptr);
}

void RaceTuning::ConfigureResultScreen(RaceResultScreen& screen) {
  TuningRuns::AddRestartAndTuningButtons(screen, *this);
}

void RaceTuning::ReportFinish(RacingCar* car, float time) {
  TwoCarRace::ReportFinish(car, time);
  // The details must be filled before the result is scheduled, as OpenResultView stores a run only
  // if it finds them.
  if (car && car == RaceCar.get() && IsPlayerFinishedCorrectly(car)) {
    RaceDetails = FillRaceDetails(time, GetDistance());
  }
  // The result waits for both cars, whichever crosses the line first. OnCarStopped covers an
  // opponent that never gets there.
  FinishCheckerOnTick* checker = FinishChecker.get();
  if (checker && checker->AllCarsFinished()) ShowResultScreenWithDelay();
}

void RaceTuning::ShowWinAnimation() {
  OpenResultView();
}

void RaceTuning::OpenResultView() {
  if (resultShown_) return;
  FullPlayerStatistics* player = PlayerStatistics.get();
  FullStatistics* opponent = OpponentStatistics.get();
  // A tie is no win: 12.5 against 12.5 leaves Winner false. With 12.5 against an opponent's -1 it
  // is true.
  if (player && opponent) {
    // A run that did not finish (time below 0) beats nobody.
    player->Winner = player->Time >= 0 && (opponent->Time < 0 || player->Time < opponent->Time);
  }
  SetNearClip();
  TuningManager* t = tuningManager.get();
  // Only a finished run is kept, so a later run never races one that stopped short.
  if (t && player && RaceDetails && !RaceDetails->Dnf()) {
    // Stored before the screen opens, so the tuning manager already holds this run as its last
    // race by then.
    TuningRuns::Store(*t, TuningRuns::Fill(CreateOpponentGame(), *player, PlayerCarGearboxTuning),
                      GetDistance(), Surface);
  }
  ShowNewResultScreen(false, false, false);
  resultShown_ = true;
}

Ptr<wire::OpponentGame> RaceTuning::CreateOpponentGame() const {
  return PlayerCar ? TuningRuns::CreateOpponentGame(*PlayerCar, RaceDetails) : nullptr;
}

void RaceTuning::ReportEngineBlown() {
  // The event goes out before the car is stopped, with the time counted from the race's start
  // tick. PrematurelyQuitRace, passed on as a callback, then takes the run to the not-finished
  // screen.
  SendRaceFinishEvent(PlayerCarRank(), -1, "explosion", GetTimeFromTick(RaceStartTick));
  BlowEngine();
  PrematurelyStopCar({{this, &RaceTuning::PrematurelyQuitRace}});
}

void RaceTuning::ReportEngineStalled() {
  SendRaceFinishEvent(PlayerCarRank(), -1, "engine stalled", GetTimeFromTick(RaceStartTick));
  PrematurelyStopCar({{this, &RaceTuning::PrematurelyQuitRace}});
}

void RaceTuning::PrematurelyQuitRace() {
  // Race details exist only after a correct finish, so an engine that fails past the line cannot
  // turn a finished run into an unfinished one.
  if (RaceDetails) return;
  if (TuningManager* t = tuningManager.get()) t->LastRace = nullptr;
  if (FullPlayerStatistics* s = PlayerStatistics.get()) s->DNF = true;
  if (DragHud* h = hud.get()) h->StopCoundown();
  StartRoutine(NotFinishedAfterDelay());
}

Routine RaceTuning::NotFinishedAfterDelay() {
  // The wait leaves time for another path to open a result; the flags tested by the next call then
  // turn this one into a no-op.
  co_await Seconds{kNotFinishedDelay};
  OpenNotFinishedResultScreen();
}

void RaceTuning::OnCarStopped(RacingCar* car) {
  if (car && car == RaceCar.get()) playerStopped_ = true;
  if (car && car == RaceCarOpponent.get()) opponentStopped_ = true;
  FinishCheckerOnTick* checker = FinishChecker.get();
  // Nothing is decided until both cars stand still. Without this path an opponent that stops short
  // would keep AllCarsFinished false, and no result would open.
  if (!playerStopped_ || !opponentStopped_ || resultShown_ || !checker) return;
  if (checker->OpponentCarFinished()) return;
  if (FullStatistics* o = OpponentStatistics.get()) o->DNF = true;
  FullPlayerStatistics* s = PlayerStatistics.get();
  bool playerShort = !checker->PlayerCarFinished();
  // A blown or stalled engine already has its own way to the screen through PrematurelyQuitRace,
  // so it is not opened early here.
  if (playerShort && s && (s->EngineBlown || s->EngineStalled)) return;
  OpenNotFinishedResultScreen();
}

void RaceTuning::OpenNotFinishedResultScreen() {
  if (notFinishedShown_ || resultShown_) return;
  notFinishedShown_ = true;
  HideHud();
  FullStatistics* opponent = OpponentStatistics.get();
  // An opponent still without a real time gets the one from its recording: a Time of 0 with a
  // recorded 13250 becomes 13.25.
  if (opponent && opponent->Time < 1 && OpponentGame && OpponentGame->RaceDetails()) {
    opponent->Time = OpponentGame->RaceDetails()->RaceTime() / 1000.0f;
  }
  UIManager* ui = uiManager.get();
  RaceResultScreen* screen = ui && ui->IsInitialized() ? TakeNewResultScreen() : nullptr;
  if (screen) {
    // This can be true even here: the player may have finished while the opponent stopped short.
    bool finished = RaceDetails && !RaceDetails->Dnf();
    screen->Init(this, PlayerStatistics.get(), nullptr, RaceEventType, false, finished, true, false,
                 nullptr);
    ui->Open(screen);
  }
  // Set even if no screen could be opened, so OpenResultView will not show or store anything
  // afterwards.
  resultShown_ = true;
}

void RaceTuning::ProcessAfterRace() {
  // The tuning screen is loaded from the callback of ClearRaceScene, so the order is fixed: the
  // race scene goes first.
  ClearRaceScene({{this, [this]() { TuningRuns::LoadTuningScreen(uiManager.get()); }}});
}

// --- RaceTuningAlone ---

wire::Distance RaceTuningAlone::GetDistance() const {
  TuningManager* t = tuningManager.get();
  return t ? t->SelectedDistance() : SingleCarRace::GetDistance();
}

void RaceTuningAlone::SceneInitialized() {
  RaceEventType = wire::EventType::TRAINING;
  SingleCarRace::SceneInitialized();
}

void RaceTuningAlone::InitRace() {
  if (TuningManager* t = tuningManager.get()) Surface = t->SelectedSurface;
  // This calls DragRace's version directly, so anything SingleCarRace might add to InitRace is not
  // run. The surface is set before it, and CreateRaceCar needs it too.
  DragRace::InitRace();
  CreateRaceCar();
  RacingCar* car = RaceCar.get();
  // CreateRaceCar reports failure only by leaving RaceCar empty.
  if (!car) {
    Log::Warning("no car for a tuning run");
    LoadLobby();
    return;
  }
  if (FullPlayerStatistics* s = PlayerStatistics.get()) {
    s->InitPlayer(car, RaceModeHelpers::ActiveProfile().get(), PlayerCar);
  }
  RevealScene();
  StartRoutine(StartUserInteraction());
}

void RaceTuningAlone::CreateRaceCar() {
  TuningManager* t = tuningManager.get();
  PlayerCarGearboxTuning = t ? t->CurrentGearbox() : nullptr;
  PlayerCar = CopyOfCurrentCar();
  CreateFinishPoint(GetDistance());
  if (!PlayerCar) return;
  Ptr<CarFactory> factory = DependencyInjector::Resolve<CarFactory>();
  // The race takes over the factory's simulator before the car is built.
  SetSimulator(&factory->Simulator());
  Ptr<CarDragRace> car = factory->Car()
                             ->WithSurface(Surface)
                             ->WithGearboxTuning(PlayerCarGearboxTuning)
                             ->For(PlayerCar)
                             ->Create<CarDragRace>();
  if (!car) return;
  RaceCar = car.get();
  if (DragRaceEnvironment* e = Env()) {
    e->PlayerCar = car.get();
    e->InitCameraControllerAnchors();
    e->ApplyLightprobes();
    // The car is placed here because InitController later measures the course from its front.
    // Without a start point z falls back to 0.
    float z = e->startPoint ? e->startPoint->Position().z : 0.0f;
    car->SetStartPosition(e->StartX(), z);
  }
  InitGraphics(RaceCar.get(), Surface);
  // The engine starts last, once the car has its place and its graphics.
  car->StartEngine();
}

Routine RaceTuningAlone::StartUserInteraction() {
  co_await Seconds{1};
  RacingCar* car = RaceCar.get();
  DragPlayerController* c = PlayerController.get();
  if (!car || !c) co_return;
  InitFinish(car, nullptr);
  // Cleared first, so exactly one Countdown hangs on the first accelerator press. InitController
  // leaves this callback alone, so it can be set before that call.
  c->FirstAccelCallback.Clear();
  c->FirstAccelCallback += {this, &RaceTuningAlone::Countdown};
  EnableRaceCameraControllers();
  UIManager* ui = uiManager.get();
  Loading* loading = ui && ui->IsInitialized() ? ui->GetLoading() : nullptr;
  if (loading && loading->Shown()) {
    // The flag lives in the coroutine's frame, which waits in the loop until the callback has set
    // it. If Hide calls back at once, the loop is skipped.
    bool hidden = false;
    loading->Hide({{this, [&hidden] { hidden = true; }}});
    while (!hidden) co_await NextFrame{};
  }
  // The car or the controller may have gone during the wait, so both are fetched and checked
  // again.
  car = RaceCar.get();
  c = PlayerController.get();
  if (!car || !c) co_return;
  c->InitController(car, StockRevLimiter(PlayerCar.get(), car->Physics().RevLimiter()), nullptr,
                    GetDistance(), Surface);
}

void RaceTuningAlone::Countdown() {
  // The player's first press starts the run. The record is prepared before physics is enabled, so
  // the first tick finds its containers; OnAccelDown has set its flag by then, so this same press
  // counts.
  if (DragPlayerController* c = PlayerController.get()) c->PrepareCountdown();
  PhysicsEnabled = true;
}

void RaceTuningAlone::PlayerStartLogic() {
  DragRace::PlayerStartLogic();
  StartPlayerStatistics();
}

void RaceTuningAlone::PostPhysicsUpdate() {
  SingleCarRace::PostPhysicsUpdate();
  UpdatePlayerStatistics();
}

void RaceTuningAlone::ReportFinish(RacingCar* car, float time) {
  DragRace::ReportFinish(car, time);
  // Only the first finish of the player's car is handled; the base method has already run for any
  // other call.
  if (finished_ || !car || car != RaceCar.get()) return;
  finished_ = true;
  FullPlayerStatistics* s = PlayerStatistics.get();
  // The statistics take the finish time first, because Fill reads them when the run is stored.
  if (s) s->CarFinish(time);
  if (IsPlayerFinishedCorrectly(car)) RaceDetails = FillRaceDetails(time, GetDistance());
  ShowFadeScreen();
  SetNearClip();
  TuningManager* t = tuningManager.get();
  // A run whose race ended early before it crossed the line has no race details: it is not
  // kept, so no later run races against it.
  if (t && s && RaceDetails && !RaceDetails->Dnf()) {
    TuningRuns::Store(*t, TuningRuns::Fill(CreateOpponentGame(), *s, PlayerCarGearboxTuning),
                      GetDistance(), Surface);
  } else if (t) {
    t->LastRace = nullptr;
  }
  ShowResultScreen(true);
  // A solo run that crosses the line is always sent as "win", even when it was not kept.
  SendRaceFinishEvent(PlayerCarRank(), -1, "win", s ? s->Time : time);
}

void RaceTuningAlone::ShowResultScreen(bool checkRecord) {
  if (resultShown_) return;
  // Set before the UI is checked, so a call that finds no UI is not tried again.
  resultShown_ = true;
  HideHud();
  UIManager* ui = uiManager.get();
  RaceResultScreen* screen = ui && ui->IsInitialized() ? TakeNewResultScreen() : nullptr;
  if (!screen) return;
  bool finished = RaceDetails && !RaceDetails->Dnf();
  screen->Init(this, PlayerStatistics.get(), nullptr, RaceEventType, false, finished, checkRecord,
               false, nullptr);
  ui->Open(screen);
}

void RaceTuningAlone::ConfigureResultScreen(RaceResultScreen& screen) {
  TuningRuns::AddRestartAndTuningButtons(screen, *this);
}

Ptr<wire::OpponentGame> RaceTuningAlone::CreateOpponentGame() const {
  return PlayerCar ? TuningRuns::CreateOpponentGame(*PlayerCar, RaceDetails) : nullptr;
}

void RaceTuningAlone::PrematurelyQuitRace() {
  // A correct finish has already filled the details, and quitting afterwards must not clear the
  // last race or mark the run DNF.
  if (RaceDetails) return;
  if (TuningManager* t = tuningManager.get()) t->LastRace = nullptr;
  if (FullPlayerStatistics* s = PlayerStatistics.get()) s->DNF = true;
  if (DragHud* h = hud.get()) h->StopCoundown();
  StartRoutine(NotFinishedAfterDelay());
}

Routine RaceTuningAlone::NotFinishedAfterDelay() {
  // If the car still rolls over the line during this wait, ReportFinish shows the result and the
  // later call does nothing.
  co_await Seconds{kNotFinishedDelay};
  OpenNotFinishedResultScreen();
}

void RaceTuningAlone::OpenNotFinishedResultScreen() {
  ShowResultScreen(true);
}

void RaceTuningAlone::ProcessAfterRace() {
  ClearRaceScene({{this, [this]() { TuningRuns::LoadTuningScreen(uiManager.get()); }}});
}
