/*
 * Runs a drag race from scene set-up to tear-down. SceneInitialized builds the controller,
 * statistics, sounds and hidden result screen, then FixedUpdate advances one tick counter that
 * times the countdown, the start, the finish check and the delayed stop of a car that left early.
 * A race ends for the player either through ReportFinish or through a stalled or blown engine,
 * which goes by way of PrematurelyStopCar and a callback fired once the car stands.
 * FillRaceDetails then turns the statistics into the record to send, and ClearRaceScene silences
 * handlers and stops the ticks before it destroys what they use.
 */
#include "race/modes/drag_race.h"

#include "car_scene/car_race.h"
#include "car_scene/physics/car_calculator.h"
#include "core/injector.h"
#include "core/input/haptics_manager.h"
#include "core/settings/options.h"
#include "engine/audio/audio_clip.h"
#include "engine/runtime/random.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/vehicle/simulator.h"
#include "engine/vehicle/vehicle.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/drag_race_environment.h"
#include "race/drivers/drag_player_controller.h"
#include "race/hud/disable_objects.h"
#include "race/hud/drag_hud.h"
#include "race/race_constants.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_result_screen_controller.h"
#include "race/results/race_statistics.h"
#include "race/rules/crash_checker.h"
#include "race/rules/distance_utils.h"
#include "race/rules/finish_checker_on_tick.h"
#include "race/rules/photo_finish_tracker.h"
#include "race/rules/race_state_hash.h"
#include "race/sounds/race_sounds.h"
#include "render/graphics_controller.h"
#include "services/analytics/play_game_stats.h"
#include "social/avatar_loader.h"
#include "ui/screens/ui_manager.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CarDetails.h"
#include "wire/Career.h"
#include "wire/Config.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarRecords.h"
#include "wire/RaceDetails.h"
#include "wire/SurfaceConfig.h"
#include "wire/SurfaceDetails.h"

#include <algorithm>
#include <cmath>

REFLECT(DragRace, Race, FIELD(PhysicsEnabled), FIELD(RaceStartTick), FIELD(PreCountdownTick),
        FIELD(SemaphoreLightLengthInTicks), FIELD(CountdownIntervalInTicks));

namespace {

// floor(value × 1000) in single precision, as a 32-bit integer.
int32_t Millis(float value) {
  // Floor cuts and never rounds up: 12.3456 s becomes 12345. The product is a float, so a long
  // time keeps fewer exact digits than a double would.
  return static_cast<int32_t>(std::floor(value * 1000.0f));
}

// Up to 9 ms of noise, drawn from the shared generator. Races with and without a HUD draw a
// different number of values, so nothing that enters the state hash may depend on that generator.
float DisplayJitter() {
  return Random::Shared().Range(0.0f, 0.009f);
}

}  // namespace

DragRace::DragRace() = default;
DragRace::~DragRace() = default;

namespace {

const wire::Career* ActiveCareer() {
  // The returned pointer is borrowed from the profile. It is null without settings, profile or
  // career, and callers should use it at once and not store it.
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  return profile ? profile->Career.get() : nullptr;
}

}  // namespace

int DragRace::CurrentStage() const {
  const wire::Career* career = ActiveCareer();
  // The career counts from zero, so its number 0 becomes stage 1 and the result 0 stays free to
  // mean that there is no career.
  return career ? career->CurrentStageNr() + 1 : 0;
}

int DragRace::CurrentRace() const {
  const wire::Career* career = ActiveCareer();
  return career ? career->CurrentRaceNr() + 1 : 0;
}

DragRaceEnvironment* DragRace::Env() const {
  // Null when the scene's environment is of another kind or absent, so callers test the result
  // before use.
  return dynamic_cast<DragRaceEnvironment*>(env.get());
}

void DragRace::SceneInitialized() {
  Race::SceneInitialized();
  HideHud();
  // InitRace comes before the screens and the graphics because it may set the race up further in a
  // derived mode, including the car tested below.
  InitRace();
  InstantiateRaceResultScreens();
  // Modes that build their cars later set the graphics up once the cars exist.
  if (RaceCar) InitGraphics(RaceCar.get(), Surface);
}

Ref<DragHud> DragRace::CreateHud() {
  // The HUD is drawn on the UI root's canvas, below its screens and alerts.
  UIManager* ui = uiManager.get();
  // Null in a headless race or before the UI is ready, which leads to the bare HUD at the end.
  SceneObject* parent =
      ui && ui->IsInitialized() && ui->Canvas() ? ui->Canvas()->GameObject() : nullptr;
  if (parent && Resources::Exists("HUD/DragHud.yaml")) {
    // Development builds can hide the HUD for a clean view of the race.
    if (RaceRules::kDevelopmentBuild) DisableObjects::EnsureInstanceExists();
    Ptr<SceneObject> object = Resources::LoadTemplate("HUD/DragHud")->Instantiate(parent);
    object->SetName("Hud");
    if (DragHud* h = object->GetComponent<DragHud>()) return h;
  }
  // Headless races without a UI keep the HUD's state only.
  Ptr<SceneObject> object = SceneObject::Create("Hud", GameObject());
  return object->AddComponent<DragHud>().get();
}

void DragRace::InitRace() {
  InitPlayerController();
  // All later timing compares this counter with fixed tick numbers, so it has to start from zero
  // for the countdown to run.
  tick_ = 0;
  // The result is stored back, so a second InitRace finds the car already set and keeps it.
  PlayerCar = GetPlayerCar();
  InitStatistics();
  InitFinishSound();
  // Rebuilt with the same argument each time, so no state of an earlier race carries over into the
  // engine checks.
  BlowRandomizer = std::make_unique<EngineBlowRandomizer>(0);
}

Ptr<::PlayerCar> DragRace::GetPlayerCar() {
  // A mode that set its car keeps it; otherwise the active profile's current car.
  if (PlayerCar) return PlayerCar;
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

void DragRace::InitPlayerController() {
  SceneObject* self = GameObject();
  if (!self) return;
  Ptr<DragPlayerController> controller = self->AddComponent<DragPlayerController>();
  PlayerController = controller.get();
  // The environment shares the controller and has to be given the new one whenever it is created.
  if (DragRaceEnvironment* e = Env()) e->PlayerController = controller.get();
  controller->SetDragHud(hud.get());
  // The over-rev handler sits on the controller, not on the car. A controller created after
  // vibration was attached would stay silent without this.
  if (vibrationAttached_) AttachOverRevVibration();
}

void DragRace::AttachOverRevVibration() {
  DragPlayerController* controller = PlayerController.get();
  if (!controller) return;
  controller->OnOverRev +=
      {this, [this] {
         // The flag is read when the event fires, so ClearRaceScene can mute the handler without
         // removing it.
         if (vibrationAttached_)
           DependencyInjector::Resolve<HapticsManager>()->HapticFeedbackImpactMedium();
       }};
}

void DragRace::InitStatistics() {
  // A repeated InitRace must not leave two statistics components collecting at once. The old one
  // is disabled and destroyed immediately, before its replacement is added.
  if (FullPlayerStatistics* old = PlayerStatistics.get()) {
    old->SetEnabled(false);
    DestroyImmediate(old);
  }
  SceneObject* self = GameObject();
  if (!self) return;
  PlayerStatistics = self->AddComponent<FullPlayerStatistics>().get();
  if (DragRaceEnvironment* e = Env()) e->PlayerStatistics = PlayerStatistics;
}

void DragRace::InitFinishSound() {
  SceneObject* self = GameObject();
  if (!self) return;
  Ptr<SceneObject> object = SceneObject::Create("FinishSound", self);
  auto sound = object->AddComponent<FinishSound>();
  auto load = [](const char* name) {
    return Resources::Load<AudioClip>(std::string("Sounds/") + name);
  };
  sound->winSound = load("win");
  sound->loseSound = load("lose");
  sound->engineStalledSound = load("stall");
  sound->closeUpSounds = {load("closeup")};
  // Init runs after all the clips are assigned.
  sound->Init();
  finishSound_ = sound.get();
}

void DragRace::InstantiateRaceResultScreens() {
  CreateResultScreen();
}

void DragRace::CreateResultScreen() {
  // Only the screen that fits the event type is made. The portraits are requested afterwards
  // because the loaders give up when that screen does not exist.
  if (IsNewRaceResultScreen(RaceEventType)) {
    CreateNewResultScreen();
  } else {
    CreateOldResultScreen();
  }
  SetAvatarsForRaceResult();
}

namespace {

// A result screen made and woken now, then put away until the race ends, so that opening it
// costs no template load; the one made before when there is one (`fresh` tells which).
template <class Screen>
Screen* MadeAhead(UIManager* ui, Ref<Screen>& slot, bool& fresh) {
  if (!ui || !ui->IsInitialized()) return nullptr;
  if (Screen* made = slot.get()) return made;
  auto* screen = ui->InstantiateScreen<Screen>();
  // The slot stays empty after a failure, so a later call tries again.
  if (!screen) return nullptr;
  screen->GameObject()->SetActive(false);
  slot = screen;
  // Set only on creation. A caller that finds an existing screen leaves its own flag false and
  // does not configure the screen a second time.
  fresh = true;
  return screen;
}

}  // namespace

RaceResultScreen* DragRace::CreateNewResultScreen() {
  bool fresh = false;
  RaceResultScreen* screen = MadeAhead(uiManager.get(), newRaceResultScreen, fresh);
  // Configured once, when made, so that taking the screen later does not apply the mode's settings
  // again.
  if (screen && fresh) ConfigureResultScreen(*screen);
  return screen;
}

RaceResultScreenController* DragRace::CreateOldResultScreen() {
  bool fresh = false;
  return MadeAhead(uiManager.get(), oldRaceResultScreen, fresh);
}

RaceResultScreen* DragRace::TakeNewResultScreen() {
  // Normally returns the screen made during loading. If the UI was not ready then, this call makes
  // and configures it now; the result is null when there is still no UI.
  RaceResultScreen* screen = CreateNewResultScreen();
  if (screen) screen->GameObject()->SetActive(true);
  return screen;
}

RaceResultScreenController* DragRace::TakeOldResultScreen() {
  RaceResultScreenController* screen = CreateOldResultScreen();
  if (screen) screen->GameObject()->SetActive(true);
  return screen;
}

void DragRace::SetAvatarsForRaceResult() {
  if (!IsNewRaceResultScreen(RaceEventType)) {
    SetOldAvatarsForRaceResult();
    return;
  }
  Ptr<AvatarLoader> loader = DependencyInjector::Resolve<AvatarLoader>();
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  if (!loader || !settings || !newRaceResultScreen) return;
  // The picture may arrive after the screen has been disposed of. The handler therefore holds a
  // Ref and checks it, instead of keeping a raw pointer.
  Ref<RaceResultScreen> screen = newRaceResultScreen;
  loader->LoadAsync(settings->Profile().get(), {{this, [screen](Ptr<Texture2D> picture) {
                                                   if (RaceResultScreen* s = screen.get())
                                                     s->SetAvatars(picture, nullptr);
                                                 }}});
}

void DragRace::SetOldAvatarsForRaceResult() {
  Ptr<AvatarLoader> loader = DependencyInjector::Resolve<AvatarLoader>();
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  if (!loader || !settings || !oldRaceResultScreen) return;
  Ref<RaceResultScreenController> screen = oldRaceResultScreen;
  loader->LoadAsync(settings->Profile().get(), {{this, [screen](Ptr<Texture2D> picture) {
                                                   if (RaceResultScreenController* s = screen.get())
                                                     s->SetAvatars(picture, nullptr);
                                                 }}});
}

Ptr<wire::PlayerCarRecords> DragRace::GetRecords() const {
  return PlayerCar ? PlayerCar->GetRecord(GetDistance()) : nullptr;
}

bool DragRace::IsNewRaceResultScreen(wire::EventType type) {
  // Event types not listed get the newer screen, so a newly added type needs an entry here only if
  // it uses the older one.
  switch (type) {
    case wire::EventType::TEAM_TOURNAMENT:
    case wire::EventType::RUMBLE:
    case wire::EventType::TEAM_WARS:
    case wire::EventType::DRIFT_REALTIME:
    case wire::EventType::DRIFT_SEASON:
      return false;
    default:
      return true;
  }
}

void DragRace::EnableRaceCameraControllers() {
  // The flag prevents a second set of handlers on the same car. It stays false when the car is
  // missing or is not a CarRace, so a later call can still attach them.
  if (Options::IsHapticsEnabled() && !vibrationAttached_) AttachVibration();
  if (DragRaceEnvironment* e = Env()) e->EnableCameraControllers();
}

void DragRace::AttachVibration() {
  auto* car = dynamic_cast<CarRace*>(RaceCar.get());
  if (!car) return;
  vibrationAttached_ = true;
  auto haptics = DependencyInjector::Resolve<HapticsManager>();
  // Handlers stay on the car until it goes; clearing the scene silences them.
  auto medium = [this, haptics] {
    if (vibrationAttached_) haptics->HapticFeedbackImpactMedium();
  };
  car->OnBrake += {this, medium};
  car->OnAccelerationStarted += {this, medium};
  car->OnNitroStart += {this, medium};
  car->OnGearUp += {this, [this, haptics] {
                      if (vibrationAttached_) haptics->HapticFeedbackImpactLight();
                    }};
  car->OnAcceleratorPressed += {this, [this, haptics](bool down) {
                                  if (vibrationAttached_) haptics->HapticFeedbackImpactAccel(down);
                                }};
  AttachOverRevVibration();
}

void DragRace::CreateFinishPoint(wire::Distance distance) {
  DragRaceEnvironment* e = Env();
  if (!e || !e->finishChecker) return;
  FinishChecker = e->finishChecker;
  FinishChecker->SetEndRace(false);
  // The checker works with the distance as a plain number, and the line is placed that far along x
  // from the start: with a start at 10 and a distance of 400 it stands at 410.
  FinishChecker->distance = DistanceUtils::ToValue(distance);
  if (SceneObject* o = FinishChecker->GameObject()) {
    o->SetPosition({e->StartX() + FinishChecker->distance, 0, 0});
  }
  if (PhotoFinishTracker* tracker = e->photoFinishTracker.get()) {
    tracker->OnEffectOver += {this, &DragRace::HideHud};
  }
}

void DragRace::InitFinish(RacingCar* playerCar, RacingCar* opponentCar) {
  // Needs CreateFinishPoint to have run, since that is what sets FinishChecker; before it, this
  // does nothing.
  FinishCheckerOnTick* checker = FinishChecker.get();
  if (!checker) return;
  checker->Init(playerCar, opponentCar, {{this, &DragRace::ReportFinish}},
                {{this, &DragRace::OnCarStopped}});
}

void DragRace::ActivateCrashChecker() {
  // The race may not have taken its finish line from the environment yet.
  DragRaceEnvironment* e = Env();
  FinishCheckerOnTick* finish = e ? e->finishChecker.get() : nullptr;
  SceneObject* line = finish ? finish->GameObject() : nullptr;
  if (!line) return;
  // An existing checker is reused and its callback replaced, so calling this twice does not report
  // a crash twice.
  CrashChecker* checker = line->GetComponent<CrashChecker>();
  if (!checker) checker = line->AddComponent<CrashChecker>().get();
  checker->onCrash = {{this, &DragRace::ReportCrash}};
  if (auto* box = line->GetComponent<BoxCollider>()) box->SetEnabled(true);
}

void DragRace::FixedUpdate() {
  // While physics is off the tick stands still as well, so countdown and race time pause with the
  // cars and no hash is recorded.
  if (!PhysicsEnabled) return;
  PrePhysicsUpdate();
  UpdateAccelarationAndTractionControl();
  if (simulator_) simulator_->Step();
  // Code before this point sees the number of the step being run, code after it the number of
  // steps completed. Inputs of step 225 are thus handled at 225, and the checks that follow see
  // 226.
  ++tick_;
  PostPhysicsUpdate();
  // Taken last so that it covers the finish and engine checks. With the counter starting at 0,
  // entry 0 describes the state at tick 1.
  tickHashes_.push_back(StateHash());
}

uint64_t DragRace::StateHash() const {
  RaceStateHash h;
  // The stop tick is included because it decides later steps. Parts that do not exist add nothing.
  // Any change to what is added, or to its order, makes hashes incomparable with those recorded
  // before.
  h.Add(tick_).Add(PhysicsEnabled).Add(CarPrematurelyStopedTick);
  if (RacingCar* car = RaceCar.get()) h.Add(car->Physics().StateHash());
  if (DragPlayerController* c = PlayerController.get()) h.Add(c->StateHash());
  if (FinishCheckerOnTick* f = FinishChecker.get()) h.Add(f->StateHash());
  return h.Value();
}

void DragRace::UpdateAccelarationAndTractionControl() {
  if (RacingCar* car = RaceCar.get()) car->UpdateAccelarationAndTractionControl(tick_);
}

void DragRace::PrePhysicsUpdate() {
  DragPlayerController* controller = PlayerController.get();
  // Once the player has ended or the engine is blown, inputs and countdown stop, but the simulator
  // keeps stepping so the car can still roll out.
  if (!controller || controller->IsEnded() || controller->EngineBlown) return;
  PlayerStartLogic();
  controller->FixedTick(tick_);
}

void DragRace::PlayerStartLogic() {
  // The start comes before the controller's tick, so a press handled in the start step already
  // meets a started race.
  if (tick_ == RaceStartTick) StartRace();
  ProccessCountdown();
}

void DragRace::ProccessCountdown() {
  // With the default values the highest number shows at tick 75, the next two at 125 and 175, and
  // the start signal at 225. Exact comparison shows each once, and the early returns let the start
  // signal win over a number that falls on the same tick.
  if (tick_ == PreCountdownTick) {
    if (DragPlayerController* c = PlayerController.get()) c->OnCountdownStarted();
    AnimateCoundown(RaceRules::HIGHEST_NUMBER_IN_COUNDOWN);
    OnCountdownStarted();
    return;
  }
  if (tick_ == RaceStartTick) {
    AnimateCoundown(0);
    return;
  }
  for (int i = 1; i <= 2; ++i) {
    if (tick_ == PreCountdownTick + i * CountdownIntervalInTicks) {
      AnimateCoundown(RaceRules::HIGHEST_NUMBER_IN_COUNDOWN - i);
    }
  }
}

void DragRace::AnimateCoundown(int number) {
  DragHud* h = hud.get();
  if (!h) return;
  if (number > 0) {
    h->PlayCoundownNumber(number);
  } else {
    h->PlayCoundownGo();
  }
}

void DragRace::StartRace() {
  if (DragPlayerController* c = PlayerController.get()) c->StartRace();
  // Runs ahead of the simulator step of the same tick, so the car's acceleration begins in the
  // start step itself.
  if (RacingCar* car = RaceCar.get()) car->StartAcceleration();
}

void DragRace::OnCountdownStarted() {
  // The start event goes out with the first countdown number, so a race left during the countdown
  // has already been reported as started.
  SendRaceStartEvent(PlayerCarRank(), -1);
}

void DragRace::PostPhysicsUpdate() {
  // The checker counts from the start: the first step after the start signal passes 1, and steps
  // during the countdown pass negative numbers.
  if (FinishCheckerOnTick* checker = FinishChecker.get()) checker->FixedTick(tick_ - RaceStartTick);
  DragPlayerController* controller = PlayerController.get();
  if (controller && !controller->IsEnded() && tick_ > RaceStartTick) {
    // The shown time carries a little noise, drawn only while there is a HUD to show it.
    if (hud.get()) {
      controller->UpdateRaceTimer(DisplayJitter() +
                                  vehicle::kFixedStep * static_cast<float>(tick_ - RaceStartTick));
    }
  }
  // These run before the stop logic below, so a stall or blow-up found in this step is already
  // scheduled when that logic reads the stop tick.
  CheckEngineShutdown();
  CheckOverRev();
  // The premature stop of the player's car.
  int s = CarPrematurelyStopedTick;
  RacingCar* car = RaceCar.get();
  // Zero means no stop was asked for. The delays count from the request: one at tick 400 ends
  // acceleration at 450, stops the car at 500 and, if the engine is blown, stops the engine at
  // 650. The callback waits for the speed alone, so a car already standing fires it in the same
  // step.
  if (s != 0 && car) {
    if (tick_ == s + 50) car->StopAcceleration();
    if (tick_ == s + 100) car->StopCar();
    if (tick_ == s + 250 && controller && controller->EngineBlown) car->StopEngine();
    if (OnCarPrematurelyStoped && car->Speed() < 0.1f) {
      // Copied and cleared before firing, so it runs once and the handler may set a new callback
      // without losing it.
      Callback<> callback = OnCarPrematurelyStoped;
      OnCarPrematurelyStoped.Clear();
      callback.Fire();
    }
  }
}

void DragRace::CheckEngineShutdown() {
  DragPlayerController* controller = PlayerController.get();
  RacingCar* car = RaceCar.get();
  if (!controller || !car || controller->IsEnded() || controller->EngineBlown) return;
  if (car->Physics().EngineRunning()) return;
  // The two flags exclude each other and are set before the report, because the game statistics
  // event is built from this object.
  if (FullPlayerStatistics* stats = PlayerStatistics.get()) {
    stats->EngineBlown = false;
    stats->EngineStalled = true;
  }
  controller->OnEngineShutdown();
  car->KillLights();
  if (FinishSound* sound = finishSound_.get()) sound->OnEngineStalled();
  ReportEngineStalled();
}

void DragRace::ReportEngineStalled() {
  SendRaceFinishEvent(PlayerCarRank(), -1, "engine stalled", GetTimeFromTick(RaceStartTick));
  SendRaceCompletedGameStatsEvent();
  // The race is left only when the car has come to rest, not at the moment of the stall.
  PrematurelyStopCar({{this, &DragRace::PrematurelyQuitRace}});
}

void DragRace::CheckOverRev() {
  DragPlayerController* controller = PlayerController.get();
  RacingCar* car = RaceCar.get();
  if (!controller || !car || controller->IsEnded() || controller->EngineBlown) return;
  // A durability below 1 means this car's engine cannot blow, and the check ends here.
  int durability = Durability(PlayerCar.get());
  if (durability < 1 || !BlowRandomizer) return;
  auto& physics = car->Physics();
  int rpm = static_cast<int>(physics.EngineRpm());
  // The limit is that of the stock car, so tuning the limiter upwards does not raise it. The car's
  // own limiter serves only when the stock record has none. Both values are cut to whole
  // revolutions before the comparison.
  int stock = static_cast<int>(StockRevLimiter(PlayerCar.get(), physics.RevLimiter()));
  if (!BlowRandomizer->IsEngineBlown(rpm, stock, durability)) return;
  if (FullPlayerStatistics* stats = PlayerStatistics.get()) {
    stats->EngineBlown = true;
    stats->EngineStalled = false;
  }
  ReportEngineBlown();
}

void DragRace::ReportCrash() {
  if (RacingCar* car = RaceCar.get()) car->Crash();
}

void DragRace::ReportEngineBlown() {
  SendRaceFinishEvent(PlayerCarRank(), -1, "explosion", GetTimeFromTick(RaceStartTick));
  SendRaceCompletedGameStatsEvent();
  // The events go first, while the controller is still in its racing state; the stop tick is set
  // last.
  BlowEngine();
  PrematurelyStopCar({{this, &DragRace::PrematurelyQuitRace}});
}

void DragRace::BlowEngine() {
  if (DragPlayerController* c = PlayerController.get()) c->BlowEngine();
  if (RacingCar* car = RaceCar.get()) car->Crash();
}

void DragRace::PrematurelyStopCar(Callback<> callback) {
  // A second request replaces the pending callback and restarts the delays from the current tick.
  OnCarPrematurelyStoped = std::move(callback);
  CarPrematurelyStopedTick = tick_;
}

void DragRace::ReportFinish(RacingCar* car, float time) {
  if (!car) return;
  bool player = car == RaceCar.get();
  DragRaceEnvironment* e = Env();
  // A photo finish skips the normal finish animation; its own end hides the HUD through the
  // handler added in CreateFinishPoint.
  if (player && e && !e->IsPhotoFinish()) e->PlayFinishAnim();
  if (RaceGraphicsController* g = player && e ? graphicsController.get() : nullptr) {
    if (FinishCheckerOnTick* f = e->finishChecker.get(); f && f->GameObject())
      g->OnFinish(f->GameObject()->Position());
  }
  car->StopAcceleration();
  car->StopCar();
  car->FadeSound();
  DragPlayerController* controller = PlayerController.get();
  // A player who has already ended, for example by a stall, may still roll over the line. The test
  // keeps that from being marked as a finish.
  if (player && controller && !controller->IsEnded()) controller->SetFinished(true);
  if (FinishSound* sound = finishSound_.get()) sound->OnCarFinish(car);
  // The HUD stays until the last car is in, so the first finisher does not remove it.
  if (FinishCheckerOnTick* checker = FinishChecker.get(); checker && checker->AllCarsFinished()) {
    HideHud();
  }
  (void)time;
}

Ptr<wire::RaceDetails> DragRace::FillRaceDetails(float time, wire::Distance distance) {
  DragPlayerController* controller = PlayerController.get();
  Ptr<wire::RaceDetails> details =
      controller ? controller->GetRaceDetails() : New<wire::RaceDetails>();
  details->SetRaceTime(Millis(time));
  details->SetDistance(distance);
  details->SetEngineBlown(controller && controller->EngineBlown);
  FullPlayerStatistics* stats = PlayerStatistics.get();
  // Without statistics the record carries just the time, distance and engine flag on top of what
  // the controller supplied.
  if (!stats) return details;
  // The statistics hold the top speed in the unit the player has chosen, so miles per hour are
  // converted first. The record takes thousandths: 200 km/h is stored as 200000.
  float topKmh = Options::IsMetric() ? stats->TopSpeed : CarCalculator::MPHtoKMH(stats->TopSpeed);
  details->SetTopSpeedKmh(Millis(topKmh));
  details->SetTime60Mph(Millis(stats->Time60));
  details->SetTime100Mph(Millis(stats->Time100));
  // The three indexes below require at least three sub-distances for the race's distance.
  auto subs = DistanceUtils::GetSubDistancesByDistance(stats->RaceDistance());
  details->SetTimeStat1(Millis(stats->GetDistanceTime((*subs)[0])));
  details->SetTimeStat2(Millis(stats->GetDistanceTime((*subs)[1])));
  details->SetTimeStat3(Millis(stats->GetDistanceTime((*subs)[2])));
  // Local grades lie one above the wire values: 3 is sent as 2, while 0 and 1 are both sent as 0
  // because of the clamp.
  details->SetStartQuality(
      static_cast<wire::Quality>(std::max(0, static_cast<int>(stats->RaceStartGrade) - 1)));
  auto qualities = New<List<wire::Quality>>();
  for (const auto& s : stats->SwitchDataList->Items()) {
    // Other kinds of switch are left out, so the list holds one quality per gear change, in the
    // order they were recorded.
    if (s && s->Type == SwitchType::GEAR) {
      qualities->Add(static_cast<wire::Quality>(std::max(0, static_cast<int>(s->Grade) - 1)));
    }
  }
  details->SetGearQuality(qualities);
  details->SetWheelSlipTicks(stats->TotalSlipTicks);
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  const Ptr<::Config>& config = settings ? settings->Config() : nullptr;
  const auto* record = config ? config->GetThriftData().get() : nullptr;
  if (record && record->SurfaceConfig() && record->SurfaceConfig()->Surfaces()) {
    // A surface absent from the configuration leaves the details unset.
    if (const auto* found = record->SurfaceConfig()->Surfaces()->Find(Surface)) {
      details->SetSurfaceDetails(*found);
    }
  }
  return details;
}

float DragRace::GetTimeFromTick(int startTick) const {
  // Two calls in the same tick differ because of the noise, so use this for display and analytics,
  // not for the result.
  return DisplayJitter() + vehicle::kFixedStep * static_cast<float>(tick_ - startTick);
}

int DragRace::PlayerCarRank() const {
  return PlayerCar ? PlayerCar->CarRank() : 0;
}

bool DragRace::IsPlayerFinishedCorrectly(RacingCar* car) const {
  DragPlayerController* controller = PlayerController.get();
  // Tells a proper end from an early one but does not test that the line was crossed, so ask it
  // about a car whose finish has been reported.
  return car && !car->IsOpponent() && controller && !controller->PrematureEnded();
}

void DragRace::SendRaceCompletedGameStatsEvent() {
  if (!TracksGameStatsRaceCompleted() || isFirstTutorialRace) return;
  FullPlayerStatistics* stats = PlayerStatistics.get();
  if (!stats) return;
  // Keeps its zero value when the stock record is missing, and the event is still sent.
  wire::CarClass carClass{};
  if (stats->PlayerCar)
    if (auto stock = stats->PlayerCar->StockCar()) carClass = stock->Class();
  PlayGameStats::RaceCompleted(*stats, RaceEventType, carClass);
}

bool DragRace::ShouldSkipApplicationPause() const {
  // True means there is nothing left to interrupt: no drag environment, a player already done, or
  // all cars in. Only a race still undecided returns false.
  if (Race::ShouldSkipApplicationPause() || !Env()) return true;
  DragPlayerController* controller = PlayerController.get();
  if (!controller || controller->Finished() || controller->EngineBlown ||
      controller->PrematureEnded()) {
    return true;
  }
  FinishCheckerOnTick* checker = FinishChecker.get();
  return !checker || checker->AllCarsFinished();
}

void DragRace::OnRaceInterrupted() {
  if (DragPlayerController* c = PlayerController.get()) c->OnRaceInterrupted();
}

void DragRace::HideHud() {
  Race::HideHud();
  // Without this, the first press of the accelerator could still call back into a HUD that is
  // already hidden.
  if (DragPlayerController* c = PlayerController.get()) c->FirstAccelCallback.Clear();
}

void DragRace::ClearRaceScene(Callback<> continuation) {
  // The order matters: handlers are muted and the steps stopped before the car they use is
  // destroyed. The references are then emptied, and the base class receives the continuation last,
  // when this class holds nothing of the old scene.
  vibrationAttached_ = false;
  RaceDetails = nullptr;
  PhysicsEnabled = false;
  if (DragRaceEnvironment* e = Env()) e->ClearRaceScene();
  if (auto* car = dynamic_cast<CarRace*>(RaceCar.get())) car->DestroyCar();
  RaceCar = nullptr;
  DisposeRaceScreen(newRaceResultScreen.get());
  newRaceResultScreen = nullptr;
  DisposeRaceScreen(oldRaceResultScreen.get());
  oldRaceResultScreen = nullptr;
  Race::ClearRaceScene(std::move(continuation));
}

void DragRace::ProcessAfterRace() {
  // The plain race has nothing to show in between; modes with prizes or further screens override
  // this.
  LoadLobby();
}

float DragRace::StockRevLimiter(const ::PlayerCar* car, float fallback) {
  if (!car) return fallback;
  Ptr<Cars::Car> stock = car->StockCar();
  // The field is optional, so its presence is tested; an unset limiter must give the fallback and
  // not a limit of zero.
  if (!stock || !stock->Thrift()->Details() || !stock->Thrift()->Details()->HasRevLimiter()) {
    return fallback;
  }
  return stock->Thrift()->Details()->RevLimiter();
}

int DragRace::Durability(const ::PlayerCar* car) {
  // Read from the player's own car, not the stock one. The 0 for missing data switches the
  // over-rev check off.
  if (!car || !car->Thrift() || !car->Thrift()->Details()) return 0;
  return car->Thrift()->Details()->Durability();
}
