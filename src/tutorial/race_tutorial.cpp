/*
 * Runs the first race as a chain of steps. InitRace asks for the car, and its callback starts the
 * wait for the opening message; the intro is then handed StartUserInteraction, and the first
 * throttle runs Countdown. RaceTutorialHelper, updated from PrePhysicsUpdate, works out the HUD
 * pointers and calls back once for the shift message, which slows the runtime's time scale.
 * ReportFinish sends the results and leads to the login manager. Time scale and listener volume
 * are shared beyond this object, so OnDestroy sets both back to 1.
 */
#include "tutorial/race_tutorial.h"

#include "car_scene/audio/music_controller.h"
#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "car_scene/looks/car_vfx.h"
#include "core/log.h"
#include "engine/audio/audio_listener.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/vehicle.h"
#include "firstrun/login_manager.h"
#include "offline/garage/offline_car_data.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/drag_race_environment.h"
#include "race/drivers/drag_player_controller.h"
#include "race/hud/drag_hud.h"
#include "race/race_fps_sampler.h"
#include "race/results/race_statistics.h"
#include "race/rules/finish_checker_on_tick.h"
#include "services/analytics/firebase_analytics_manager.h"
#include "services/analytics/funnel_analytics.h"
#include "tutorial/tutorial_message_screen.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/PlayerCar.h"

REFLECT(RaceTutorial, SingleCarRace, FIELD(offlineCar));

namespace {
// The first slowdown before the shift message, and the creeping one while it is up.
constexpr float kFirstPauseScale = 0.01f, kFirstPauseSpeed = 4.0f;
constexpr float kSecondPauseScale = 0.0001f, kSecondPauseSpeed = 0.001f;
constexpr float kShiftMessageVolume = 0.2f;
}  // namespace

// --- RaceTutorial ---

void RaceTutorial::Awake() {
  SingleCarRace::Awake();
  // Set after the base Awake, so that nothing it assigns can replace these values.
  isFirstTutorialRace = true;
  RaceEventType = wire::EventType::TRAINING;
  // The music carried over from before stops at once; the tutorial brings its own.
  std::vector<MusicController*> playing = MusicController::All();
  // The loop walks its own copy of the list, so controllers leaving the source list do not disturb
  // it.
  for (MusicController* old : playing) {
    old->SetEnabled(false);
    if (SceneObject* o = old->GameObject()) {
      o->SetActive(false);
      Destroy(o);
    }
  }
}

void RaceTutorial::InitMusic() {
  Ptr<SceneObject> music = SceneObject::Create("TutorialMusic");
  auto controller = music->AddComponent<MusicController>();
  controller->musicClipName = "Tutorial";
  controller->volume = 0.4f;
  controller->Init();
  music_ = controller.get();
}

void RaceTutorial::OnDestroy() {
  // The slowed time must not outlive the tutorial.
  if (Runtime* runtime = Runtime::Current()) runtime->SetTimeScale(1);
  AudioListener::SetVolume(1);
  SingleCarRace::OnDestroy();
}

// Null when the manager makes no car. An asset without an offline description keeps the names
// already in its record.
Ptr<::PlayerCar> RaceTutorial::CreateTutorialCar() {
  Ptr<::PlayerCar> car =
      DependencyInjector::Resolve<OfflineTestCarManager>()->CreateTutorialCar(offlineCar);
  if (!car) return nullptr;
  // The player reads the car's name from the offline description of the asset.
  const Ptr<wire::Car>& record = car->StockCar()->Thrift();
  if (std::optional<OfflineCarData> data = OfflineCarData::Load(record->AssetName())) {
    record->SetModel(data->modelName);
    record->SetModelShort(data->shortName.empty() ? data->modelName : data->shortName);
  }
  car->Thrift()->SetId(-1);
  car->Thrift()->SetVersion(1);
  // Comes after the model is filled in, because the name is taken from it.
  car->SetName(record->Model());
  return car;
}

Ptr<::PlayerCar> RaceTutorial::GetPlayerCar() {
  // Made once and then kept; after a failed attempt the field is still null, so the next call
  // tries again.
  if (!PlayerCar) PlayerCar = CreateTutorialCar();
  return PlayerCar;
}

void RaceTutorial::InitRace() {
  InitMusic();
  DragRace::InitRace();
  tutorialHelper_ = std::make_unique<RaceTutorialHelper>(*this, [this] { ShowShiftGearMessage(); });
  CreateFinishPoint(GetDistance());
  // Without a car no simulator is set and the callback below, which starts the tutorial's steps,
  // is not registered.
  if (!PlayerCar) return;
  Ptr<CarFactory> factory = DependencyInjector::Resolve<CarFactory>();
  SetSimulator(&factory->Simulator());
  factory->Car()->WithSurface(Surface)->For(PlayerCar)->CreateAsync<CarDragRace>(
      {{this, [this](CarDragRace* car) {
          if (!car) return;
          // The first race forgives: no engine shutdown, flames at every shift.
          car->NoEngineShutdown = true;
          if (SceneObject* o = car->GameObject())
            if (CarVfx* vfx = o->GetComponent<CarVfx>()) vfx->ExhaustFireProbability = 1;
          // Must be set before WaitTutorialMessage starts, since that routine hands RaceCar to the
          // intro. Until then the helper finds no car and leaves its pointers alone.
          RaceCar = car;
          DragRaceEnvironment* e = Env();
          if (e) {
            e->PlayerCar = car;
            float z = e->startPoint ? e->startPoint->Position().z : 0.0f;
            car->SetStartPosition(e->StartX(), z);
            e->InitCameraControllerAnchors();
            e->ApplyLightprobes();
          }
          car->StartEngine();
          if (FullPlayerStatistics* s = PlayerStatistics.get()) {
            auto settings = DependencyInjector::Resolve<Settings>();
            s->InitPlayer(car, settings->Profile().get(), PlayerCar);
          }
          // The loading screen goes only now, when the car has been placed and its engine started.
          if (UIManager* ui = uiManager.get(); ui && ui->IsInitialized()) {
            if (Loading* loading = ui->GetLoading(); loading && loading->Shown()) loading->Hide();
          }
          StartRoutine(WaitTutorialMessage());
        }}});
}

Routine RaceTutorial::WaitTutorialMessage() {
  // The race waits for the player to accept the opening message of the login flow.
  while (!loginManager->IsFirstTutorComplete()) co_await NextFixedStep{};
  PlayIntro(RaceCar.get(), {{this, &RaceTutorial::StartUserInteraction}});
}

void RaceTutorial::StartUserInteraction() {
  RacingCar* car = RaceCar.get();
  DragPlayerController* c = PlayerController.get();
  if (!car || !c) return;
  InitFinish(car, nullptr);
  // Both windows grow by half, so 200 rpm becomes 300. They are scaled in place, so this method
  // must run once per controller: a second pass would make the factor 2.25.
  c->OptimalLaunchWidthInRpm *= GradeWindowScale;
  c->OptimalShiftWidthInRpm *= GradeWindowScale;
  c->InitController(car, car->Physics().RevLimiter(), nullptr, GetDistance(), Surface);
  // Cleared first, so that Countdown is the only handler left for the first throttle.
  c->FirstAccelCallback.Clear();
  c->FirstAccelCallback += {this, &RaceTutorial::Countdown};
  EnableRaceCameraControllers();
  if (DragHud* h = hud.get()) {
    h->SetPlayerPathEnabled(false);
    h->SetOpponentPathEnabled(false);
  }
  ShowTutorialMessage(TutorialMessageScreen::RaceStart);
  TutorialFunnelAnalytics::SendDialogGas();
}

// Without a UI manager, or when the screen does not open, the message is left out and the caller
// carries on.
void RaceTutorial::ShowTutorialMessage(const std::string& id) {
  UIManager* ui = uiManager.get();
  if (!ui) return;
  if (auto* screen = ui->Open<TutorialMessageScreen>()) screen->Init(id, hud.get());
}

void RaceTutorial::Countdown() {
  if (MusicController* music = music_.get()) music->FadeInAndDestroy();
  if (DragPlayerController* c = PlayerController.get()) c->PrepareCountdown();
  PhysicsEnabled = true;
  // How smoothly the first race runs goes with its finish step.
  if (!fpsSampler_) {
    // A sampler already on the object is reused instead of adding a second one.
    RaceFpsSampler* existing = GameObject()->GetComponent<RaceFpsSampler>();
    fpsSampler_ = existing ? existing : GameObject()->AddComponent<RaceFpsSampler>().get();
  }
  fpsSampler_->StartSampling();
}

void RaceTutorial::StartRace() {
  DragRace::StartRace();
  TutorialFunnelAnalytics::SendRaceStarted();
}

void RaceTutorial::PrePhysicsUpdate() {
  DragRace::PrePhysicsUpdate();
  // The helper runs after the base update, so it reads the race as that update left it. It is null
  // until InitRace has made it.
  if (tutorialHelper_) tutorialHelper_->Update();
}

void RaceTutorial::ShowShiftGearMessage() {
  AudioListener::SetVolume(kShiftMessageVolume);
  StartRoutine(StopTimeAndShowTutorialMessage());
}

// The first slowdown is awaited, so the message opens only when time has almost stopped. The
// second runs as a routine of its own, and time goes on slowing behind the open message.
Routine RaceTutorial::StopTimeAndShowTutorialMessage() {
  co_await PauseRace(kFirstPauseScale, kFirstPauseSpeed);
  ShowTutorialMessage(TutorialMessageScreen::ShiftGears);
  TutorialFunnelAnalytics::SendDialogSwitch();
  StartRoutine(PauseRace(kSecondPauseScale, kSecondPauseSpeed));
}

// Lowers the time scale by `speed` per real second. From 1 to 0.01 at speed 4 takes about a
// quarter of a second; from 0.01 to 0.0001 at speed 0.001 takes almost ten. A scale already at or
// below the target skips the loop and is set to the target.
Routine RaceTutorial::PauseRace(float target, float speed) {
  Runtime* runtime = Runtime::Current();
  if (!runtime) co_return;
  while (runtime->TimeScale() > target) {
    // The unscaled frame time is needed here: scaled time would shrink along with the scale, and
    // each step would get smaller.
    double scale = runtime->TimeScale() - Time::unscaledDeltaTime() * speed;
    runtime->SetTimeScale(scale < 0 ? 0 : (scale > 1 ? 1 : scale));
    if (runtime->TimeScale() <= target) break;
    co_await EndOfFrame{};
  }
  // The last step can overshoot, even down to 0, so the exact target is set at the end.
  runtime->SetTimeScale(target);
}

void RaceTutorial::ReportFinish(RacingCar* car, float time) {
  DragRace::ReportFinish(car, time);
  // The base class hears of each report, but the tutorial's own part runs once and only for the
  // player's car.
  if (finished_ || car != RaceCar.get()) return;
  finished_ = true;
  // These stay 0 when no sampler was started, and the finish step is sent all the same.
  float fps = 0, maxFrameMs = 0, slowPct = 0;
  if (RaceFpsSampler* sampler = fpsSampler_.get()) {
    sampler->StopSampling();
    fps = sampler->GetAverageFps();
    maxFrameMs = sampler->GetMaxFrameMs();
    slowPct = sampler->GetSlowFramePct();
  }
  TutorialFunnelAnalytics::SendRaceFinished(fps, maxFrameMs, slowPct);
  SendRaceFinishEvent(PlayerCarRank(), -1, "win", GetTimeFromTick(RaceStartTick));
  DependencyInjector::Resolve<FirebaseAnalyticsManager>()->TrackTutorialCompleted("race_tutorial");
  StartRoutine(ShowRaceEndMessage());
}

Routine RaceTutorial::ShowRaceEndMessage() {
  co_await Seconds{2};
  if (DragPlayerController* c = PlayerController.get(); c && Env()) c->PlayerFinished = true;
  // The account is made meanwhile by the login flow; the message waits for it.
  while (!loginManager->IsPlayerCreated()) co_await Seconds{1};
  loginManager->ShowTutorialMessageAfterRace();
}

// --- RaceTutorialHelper ---

namespace {
Ptr<CrossSessionData> ActiveCrossSessionData() {
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  return profile ? profile->CrossSessionData : nullptr;
}
}  // namespace

RaceTutorialHelper::RaceTutorialHelper(DragRace& race, std::function<void()> showShiftGearsMessage)
    : race_(race), showShiftGearsMessage_(std::move(showShiftGearsMessage)) {
  if (DragHud* hud = race_.hud.get()) {
    // The handler switches the pointer off on the HUD itself. Update compares the flags only from
    // before to after its own UpdatePointers call, so a change made between ticks would not reach
    // the HUD.
    hud->OnGear += {&race_, [this] {
                      gearUpPointer_ = false;
                      if (DragHud* h = race_.hud.get()) h->SetGearTutorPointerEnabled(false);
                    }};
    // Marking nitro as used makes UpdateNitrotutor's condition false, so its next run takes the
    // pointer down.
    hud->OnNitro += {&race_, [] {
                       if (Ptr<CrossSessionData> cross = ActiveCrossSessionData())
                         cross->SetUsedNitro(true);
                     }};
  }
}

void RaceTutorialHelper::Update() {
  const bool accel = acceleratorPointer_, gear = gearUpPointer_, nitro = nitroPointer_;
  UpdatePointers();
  // Only changes reach the HUD, so that a pointer the race switched on itself stays.
  DragHud* hud = race_.hud.get();
  if (!hud) return;
  if (accel != acceleratorPointer_) hud->SetAccelTutorPointerEnabled(acceleratorPointer_);
  if (gear != gearUpPointer_) hud->SetGearTutorPointerEnabled(gearUpPointer_);
  if (nitro != nitroPointer_) hud->SetNitroTutorPointerEnabled(nitroPointer_);
}

void RaceTutorialHelper::UpdatePointers() {
  DragHud* hud = race_.hud.get();
  RacingCar* car = race_.RaceCar.get();
  DragPlayerController* c = race_.PlayerController.get();
  if (!hud || !car || !c) return;
  const vehicle::Vehicle& physics = car->Physics();
  // Worked out before the early returns below, because it matters before the start. With a limiter
  // at 7200 rpm the pointer shows below 2400 rpm, in a gear lower than 2.
  acceleratorPointer_ =
      !race_.IsRaceStarted() && physics.EngineRpm() < physics.RevLimiter() / 3 && hud->Gear() < 2;
  // Up to and including 0.9 throttle, or before tick 276, the gear and nitro pointers keep their
  // last state.
  if (physics.Throttle() <= AcceleratorThreshold || race_.Tick() < TickThreshold) return;
  UpdateNitrotutor();
  Grade grade = c->ShiftGrade();
  if (grade != Grade::PERFECT && grade != Grade::OVERREV) return;
  // The first good shift moment goes to the message alone; the gear pointer waits for a later
  // tick. The callback must not be empty, as calling an empty std::function throws.
  if (!shiftGearsMessageWasShown_) {
    shiftGearsMessageWasShown_ = true;
    showShiftGearsMessage_();
    return;
  }
  // With six gears the pointer can come up in gears 2 to 5, not in top gear. It is cleared by the
  // gear handler, not here.
  if (hud->Gear() >= 2 && hud->Gear() < physics.NumGears()) gearUpPointer_ = true;
}

void RaceTutorialHelper::UpdateNitrotutor() {
  DragHud* hud = race_.hud.get();
  Ptr<CrossSessionData> cross = ActiveCrossSessionData();
  // Without a profile there is nobody to teach: the pointer never shows.
  bool due =
      hud && cross && !cross->UsedNitro() && hud->HasNitro() && hud->Gear() > 1 && !gearUpPointer_;
  if (due) {
    // Counts fixed steps while the pointer is due: at 0.02 seconds a step, 1.5 seconds is about 75
    // ticks.
    nitroTutorDelay_ -= static_cast<float>(Time::fixedDeltaTime());
    if (nitroTutorDelay_ <= 0) nitroPointer_ = true;
    return;
  }
  // Only a pointer that was up restarts the delay. A wait that was broken off keeps its count: one
  // second due, a gap, then half a second more brings the pointer up.
  if (nitroPointer_) {
    nitroPointer_ = false;
    nitroTutorDelay_ = DEFAULT_NITRO_TUTORDELAY;
  }
}
