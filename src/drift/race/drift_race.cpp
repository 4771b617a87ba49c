/*
 * Runs a drift race from scene load to teardown, with state_ deciding which steps are allowed.
 * InitRace builds the timer, tracker, input, car, HUD and screens; then the intro, the countdown
 * and StartRace follow as routines. While driving, FixedUpdate moves the timer, the controller,
 * the vehicle and the tracker in a fixed order, and the timer's callback ends the race when time
 * is up. Pausing, interrupting and clearing can cut into this flow, so they stop routines and
 * callbacks before the objects those use go away. The test and tuning races change where the
 * track, start point and suspension come from and what follows the end.
 */
#include "drift/race/drift_race.h"
#include "drift/hud/hud_tutorial.h"
#include "drift/race/drift_race_types.h"
#include "race/results/race_rewards_screen_controller.h"

#include <algorithm>

#include "car_scene/car_drift_race.h"
#include "car_scene/car_factory.h"
#include "car_scene/looks/car_shaker.h"
#include "core/log.h"
#include "drift/drift_manager.h"
#include "drift/hud/drift_hud.h"
#include "drift/race/drift_bonus_point_controller.h"
#include "drift/race/drift_race_environment.h"
#include "drift/race/drift_race_timer.h"
#include "drift/screens/drift_pause_screen.h"
#include "drift/screens/drift_race_result_screen_controller.h"
#include "drift/track/drift_track_utils.h"
#include "drift/track/drift_tracks.h"
#include "drift/tracking/drift_race_tracker.h"
#include "drift/tracking/drift_tracked_car.h"
#include "engine/audio/audio_clip.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/vehicle/simulator.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/results/race_statistics.h"
#include "race/sounds/race_sounds.h"
#include "render/graphics_controller.h"
#include "services/analytics/play_game_stats.h"
#include "social/avatar_loader.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/tuning/suspension/suspension_tuning_screen.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/DriftRaceBonusPoint.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRaceConfig.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRacePointId.h"
#include "wire/DriftRaceTrackingPoint.h"
#include "wire/DriftScene.h"
#include "wire/PlayerCarModifications.h"
#include "wire/PlayerCarRecords.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceAwards.h"
#include "wire/RaceResult.h"
#include "wire/SuspensionTuning.h"
#include "wire/Tuple4Q.h"
#include "wire/codec.h"
#include "wire/fint.h"
#include "wire/schema.h"

REFLECT(DriftRace, Race, FIELD(countdownSeconds));
REFLECT(DriftTestRace, DriftRace, FIELD(raceSeconds), FIELD(track));
REFLECT(DriftTuningRace, DriftRace);

// ---- DriftRace ----

DriftHud* DriftRace::Hud() const {
  return driftHud_.get();
}

// Null when the scene has no environment or one of another type. Callers test for that and go
// without the drift cameras and the environment's own setup.
DriftRaceEnvironment* DriftRace::Env() const {
  return dynamic_cast<DriftRaceEnvironment*>(env.get());
}

void DriftRace::CreateTrack() {
  env = DriftRaceEnvironment::Find();
}

// The HUD has to exist before InitRace, which hands it the car, tracker, timer and pause callback
// through InitHudAndCameras.
void DriftRace::SceneInitialized() {
  Log::Assert(state_ == DriftRaceState::Default);
  Race::SceneInitialized();
  CreateDriftHud();
  InitRace();
}

void DriftRace::CreateDriftHud() {
  // Drawn on the UI root's canvas, below its screens and alerts.
  UIManager* ui = uiManager.get();
  SceneObject* parent =
      ui && ui->IsInitialized() && ui->Canvas() ? ui->Canvas()->GameObject() : nullptr;
  // GetComponent may still give null when the template carries no DriftHud on its root; the
  // fallback below then makes a plain one, so the rest of the race can count on a HUD either way.
  // An object under the UI canvas is not a child of the race, so ClearRaceScene destroys it
  // explicitly.
  if (parent && Resources::Exists("HUD/DriftHud.yaml")) {
    Ptr<SceneObject> object = Resources::LoadTemplate("HUD/DriftHud")->Instantiate(parent);
    object->SetName("DriftHud");
    driftHud_ = object->GetComponent<DriftHud>();
  }
  // Headless races without a UI keep the HUD's state only.
  if (!driftHud_.get()) {
    Ptr<SceneObject> object = SceneObject::Create("DriftHud", GameObject());
    driftHud_ = object->AddComponent<DriftHud>().get();
  }
}

// The track is read from the active scene's name: "Race" is cut out wherever it occurs and the
// rest is looked up as an enum name, so "RaceFoo" asks for a track called "Foo". A missing scene
// or an unknown name gives nullopt, and InitRace then leaves.
std::optional<wire::RaceTrack> DriftRace::GetRaceTrack() const {
  Runtime* runtime = Runtime::Current();
  Scene* scene = runtime ? runtime->ActiveScene() : nullptr;
  std::string name = scene ? scene->Name() : std::string();
  for (size_t at = name.find("Race"); at != std::string::npos; at = name.find("Race"))
    name.erase(at, 4);
  int32_t value = 0;
  if (!wire::Describe(wire::RaceTrack{}).ValueOf(name, value)) return std::nullopt;
  return static_cast<wire::RaceTrack>(value);
}

// InitRace refuses to go on when this is null. StartRace asks again and dereferences the result,
// so the configuration has to stay available until the countdown is over.
Ptr<wire::DriftRaceConfig> DriftRace::GetRaceConfig() {
  return driftManager ? driftManager->RaceConfig() : nullptr;
}

std::vector<Ptr<wire::DriftRaceCarPoint>> DriftRace::CreateCarRespawnPoints() {
  std::vector<Ptr<wire::DriftRaceCarPoint>> out;
  const std::optional<wire::RaceTrack> track = GetRaceTrack();
  if (!driftManager || !track) return out;
  if (Ptr<List<Ptr<wire::DriftRaceCarPoint>>> points = driftManager->GetCarRespawnPoints(*track)) {
    for (const Ptr<wire::DriftRaceCarPoint>& p : *points) {
      // Clones keep the race's points apart from the manager's data. Null entries are dropped
      // here, which lets RespawnRaceCar dereference the list's points without a test.
      if (p) out.push_back(wire::Clone(p));
    }
  }
  return out;
}

// Also remembers the player's car in car_, which InitPlayerStatistics needs later, so the car must
// be made before the statistics. Without a profile car_ is null and CreateCar assembles a car with
// no player car set.
Ptr<CarDriftRace> DriftRace::CreateRaceCar() {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  car_ = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  return CreateCar(car_, false, RaceSuspensionTuning());
}

Ptr<CarDriftRace> DriftRace::CreateCar(const Ptr<PlayerCar>& playerCar, bool opponent,
                                       const Ptr<wire::SuspensionTuning>& tuning) {
  Ptr<CarFactory> factory = DependencyInjector::Resolve<CarFactory>();
  if (!factory) return nullptr;
  Ptr<CarFactory::CarAssembly> assembly = factory->Car();
  if (playerCar) {
    assembly->For(playerCar);
    if (playerCar->DriftPhysicsDetails())
      assembly->WithPhysicsDetails(playerCar->DriftPhysicsDetails());
  }
  // With no tuning given, the assembly is left without a suspension override; DriftTuningRace
  // supplies one through RaceSuspensionTuning.
  if (tuning) assembly->WithSuspensionTuning(tuning);
  assembly->SetOpponent(opponent);
  return assembly->WithSurface(Surface)->Create<CarDriftRace>();
}

// Needs both the car and the input collector, so InitRace adds the collector before it calls
// InitRaceCar. A null controller is tolerated: PreFixedRaceTick then sends the car no input.
std::unique_ptr<DriftCarController> DriftRace::CreateRaceCarController() {
  CarDriftRace* car = raceCar_.get();
  DriftInputCollector* input = input_.get();
  if (!car || !input) return nullptr;
  return std::make_unique<DriftCarInputController>(*car, *input);
}

// The order of the steps matters. The collector comes before the car, whose controller reads it;
// the car, tracker and timer come before the HUD, which is given them; the statistics come before
// the result screen, whose avatars are loaded from them. Both early exits go through
// ShowRaceInterruptedPopup, which leaves the state at Interrupted.
void DriftRace::InitRace() {
  Log::Assert(state_ == DriftRaceState::Default);
  state_ = DriftRaceState::Initializing;
  const std::optional<wire::RaceTrack> track = GetRaceTrack();
  if (!track || !DriftTracks::IsDriftTrack(*track) || !GetRaceConfig()) {
    // A scene that names no drift track this client has, or no configuration: no race.
    Log::Error("the drift race has no track or configuration; leaving");
    ShowRaceInterruptedPopup();
    return;
  }
  InitBonusPoints();
  InitCarRespawnPoints();
  InitRaceTimer();
  InitRaceTracker();
  // A collector left from an earlier run on this object is used again, since ClearRaceScene does
  // not remove it.
  if (!input_.get()) input_ = GameObject()->AddComponent<DriftInputCollector>().get();
  InitRaceCar();
  if (!raceCar_.get()) {
    Log::Error("the drift race car could not be made; leaving");
    ShowRaceInterruptedPopup();
    return;
  }
  // The race graphics of the scene, for the player's car and the surface.
  graphicsController = SceneGraphics();
  if (RaceGraphicsController* g = graphicsController.get())
    g->Init(raceCar_->GameObject(), Surface, raceCar_.get());
  InitHudAndCameras();
  InitPlayerStatistics();
  // The result and rewards screens wait hidden from now; the result opens at the end: at once
  // in the test race, in a reporting mode with the server's result.
  InitResultScreen();
  InitRewardsScreen();
  if (DriftRaceEnvironment* e = Env()) e->Init(tracker_.get());
  // A race already flagged as interrupted gets no intro and no countdown.
  if (!IsRaceInterrupted) OnRaceInitialized();
}

void DriftRace::InitCarRespawnPoints() {
  ClearCarRespawnPoints();
  respawnPoints_ = CreateCarRespawnPoints();
  // With an empty list RespawnRaceCar has nowhere to put the car and returns without moving it.
  Log::Assert(!respawnPoints_.empty());
}

void DriftRace::ClearCarRespawnPoints() {
  respawnPoints_.clear();
}

void DriftRace::InitRaceTimer() {
  ClearRaceTimer();
  timer_ = GameObject()->AddComponent<DriftRaceTimer>().get();
}

// Ticking is interrupted before the component is destroyed, so the timer's callback into this race
// ends here, whenever the destruction itself takes effect.
void DriftRace::ClearRaceTimer() {
  if (DriftRaceTimer* t = timer_.get()) {
    t->InterruptTicking();
    Destroy(t);
  }
  timer_ = nullptr;
}

void DriftRace::InitRaceTracker() {
  ClearRaceTracker();
  tracker_ = New<DriftRaceTracker>();
}

// The tracker is interrupted only while the car still exists. ClearRaceScene therefore clears the
// tracker before the car; the other way round the interruption would be skipped.
void DriftRace::ClearRaceTracker() {
  if (tracker_ && raceCar_.get()) tracker_->InterruptTracking();
  tracker_ = nullptr;
}

void DriftRace::InitHudAndCameras() {
  const HudSinglePlayerData data{raceCar_.get(), tracker_, timer_.get()};
  if (DriftHud* h = driftHud_.get()) {
    h->InitSinglePlayer(data, GetRaceTimeInSeconds());
    h->SetInputCollector(input_.get());
    h->EnablePause({{this, &DriftRace::OnPause}});
  }
  InitCameras(data);
}

void DriftRace::InitCameras(const HudSinglePlayerData& data) {
  DriftRaceEnvironment* e = Env();
  DriftCameraController* c = e ? e->CameraController() : nullptr;
  if (!c) return;
  c->SetTrackingCar(raceCar_.get());
  // The camera gets the data's flag only when the race type allows it and the car, tracker and
  // timer form a valid set.
  c->SetSinglePlayerData(CameraTakesSinglePlayerData() && data.IsValid());
}

void DriftRace::InitPlayerStatistics() {
  ClearPlayerStatistics();
  statistics_ = GameObject()->AddComponent<FullPlayerStatistics>().get();
  // The raced car: its rank goes with the start and finish events, its picture on the result.
  statistics_->InitPlayer(nullptr, settings ? settings->Profile().get() : nullptr, car_);
}

void DriftRace::ClearPlayerStatistics() {
  if (FullPlayerStatistics* stats = statistics_.get()) Destroy(stats);
  statistics_ = nullptr;
}

void DriftRace::ClearEnvironment() {
  if (DriftRaceEnvironment* e = Env()) e->Clear();
}

// Without an initialized UI resultScreen_ stays null, and ShowResultScreen makes the screen when
// it is needed.
void DriftRace::InitResultScreen() {
  ClearResultScreen();
  UIManager* ui = uiManager.get();
  if (!ui || !ui->IsInitialized()) return;
  if (auto* result = ui->InstantiateScreen<DriftRaceResultScreenController>()) {
    resultScreen_ = result;
    // The avatars come while the race runs.
    InitResultScreenAvatars(result);
    result->GameObject()->SetActive(false);
  }
}

// Opens the screen prepared by InitResultScreen, or a new one when none is waiting. Either way
// resultScreen_ refers to it, so ClearResultScreen can dispose of it. Callers must accept null,
// which comes back when there is no UI.
DriftRaceResultScreenController* DriftRace::ShowResultScreen() {
  UIManager* ui = uiManager.get();
  if (!ui) return nullptr;
  if (DriftRaceResultScreenController* prepared = resultScreen_.get()) {
    prepared->GameObject()->SetActive(true);
    ui->Open(prepared, false);
    return prepared;
  }
  // Without a screen manager at the start there is none waiting: one is made now, with its
  // avatars.
  resultScreen_ = ui->Open<DriftRaceResultScreenController>();
  if (DriftRaceResultScreenController* made = resultScreen_.get()) InitResultScreenAvatars(made);
  return resultScreen_.get();
}

DriftRaceResultScreenController* DriftRace::ResultScreen() const {
  return resultScreen_.get();
}

RaceRewardsScreenController* DriftRace::RewardsScreen() const {
  return rewardsScreen_.get();
}

void DriftRace::InitRewardsScreen() {
  ClearRewardsScreen();
  UIManager* ui = uiManager.get();
  if (!ui || !ui->IsInitialized()) return;
  if (auto* rewards = ui->InstantiateScreen<RaceRewardsScreenController>()) {
    rewards->GameObject()->SetActive(false);
    rewardsScreen_ = rewards;
  }
}

void DriftRace::ClearRewardsScreen() {
  if (RaceRewardsScreenController* old = rewardsScreen_.get())
    if (SceneObject* o = old->GameObject()) Destroy(o);
  rewardsScreen_ = nullptr;
}

void DriftRace::ClearResultScreen() {
  DisposeRaceScreen(resultScreen_.get());
  resultScreen_ = nullptr;
}

void DriftRace::ClearBonusPoints() {
  bonusPoints_.clear();
  if (SceneObject* root = bonusPointsRoot_.get()) {
    // Hidden before it is destroyed, so the markers disappear at once even if the destruction
    // takes effect later.
    root->SetActive(false);
    Destroy(root);
  }
  bonusPointsRoot_ = nullptr;
}

// Builds one marker per valid point under a common root, which ClearBonusPoints removes as a
// whole. bonusPoints_ then lists the markers not yet collected, and OnRaceCarTriggerEnter takes
// them out one by one. If the marker template is missing, the list stays empty and the race runs
// without bonuses.
void DriftRace::InitBonusPoints() {
  ClearBonusPoints();
  const std::vector<Ptr<wire::DriftRaceBonusPoint>> points = CreateBonusPoints();
  if (points.empty()) return;
  DriftRaceEnvironment* e = Env();
  SceneObject* parent = e ? e->GameObject() : GameObject();
  Ptr<SceneObject> root = SceneObject::Create("BonusPoints", parent);
  bonusPointsRoot_ = root.get();
  Ptr<Template> marker, sound;
  // Both loads share one try, with the marker first: if the sound fails to load, the marker is
  // already set and the points are still made, without sound. If the marker fails, the sound is
  // not tried and the method returns below.
  try {
    marker = Resources::LoadTemplate("drift/DriftBonusPoint");
    sound = Resources::LoadTemplate("drift/DriftBonusPointSound");
  } catch (const std::exception& ex) {
    Log::Error(std::string("the drift bonus points could not be made: ") + ex.what());
  }
  if (!marker) return;
  // One sound object serves all the markers. It stays null when its template is missing, so each
  // controller's Init may be given null.
  DriftBonusPointSound* shared = nullptr;
  if (sound) {
    if (Ptr<SceneObject> s = sound->Instantiate(parent)) {
      shared = s->GetComponent<DriftBonusPointSound>();
      // The default clips are filled in where the template brings none; clips set in the template
      // are kept.
      if (shared && shared->scoreCollectedClips.empty())
        if (Ptr<AudioClip> c = Resources::Load<AudioClip>("Sounds/bonus"))
          shared->scoreCollectedClips.push_back(c);
      if (shared && shared->scoreMultiplierCollectedClips.empty())
        if (Ptr<AudioClip> c = Resources::Load<AudioClip>("Sounds/multiplier"))
          shared->scoreMultiplierCollectedClips.push_back(c);
    }
  }
  Camera* main = Camera::Main();
  SceneObject* camera = main ? main->GameObject() : nullptr;
  for (const Ptr<wire::DriftRaceBonusPoint>& point : points) {
    if (!point) continue;
    Ptr<SceneObject> o = marker->Instantiate(root.get());
    if (!o) continue;
    // The name comes from the point's enum name: POINT_1 gives "BONUS_POINT_1".
    o->SetName("BONUS_" + std::string(wire::Describe(wire::DriftRacePointId{})
                                          .NameOf(static_cast<int32_t>(point->Id()))));
    DriftBonusPointController* c = o->GetComponent<DriftBonusPointController>();
    // The controller may sit on the marker's root or below it. A marker without one is not listed,
    // so driving through it gives nothing.
    if (!c) c = o->GetComponentInChildren<DriftBonusPointController>();
    if (!c) continue;
    c->Init(*point, camera, shared);
    bonusPoints_.push_back(c);
  }
}

// raceCar_ is set before the controller is made, because CreateRaceCarController reads it. On
// failure it stays null, which is what InitRace tests. Without a start point the car stays where
// the factory put it.
void DriftRace::InitRaceCar() {
  ClearRaceCar();
  Ptr<CarDriftRace> car = CreateRaceCar();
  raceCar_ = car.get();
  if (!car) return;
  if (Ptr<wire::DriftRaceCarPoint> start = GetRaceStartPoint()) car->MoveTo(*start);
  car->StartEngine();
  controller_ = CreateRaceCarController();
}

void DriftRace::OnRaceInitialized() {
  Log::Assert(state_ == DriftRaceState::Initializing);
  state_ = DriftRaceState::Initialized;
  StartRoutine(IntroThenCountdown());
}

Routine DriftRace::IntroThenCountdown() {
  // Two frames pass under the loading overlay before it is hidden, so the first frames of the
  // newly built scene are covered.
  co_await NextFrame{};
  co_await NextFrame{};
  if (UIManager* ui = uiManager.get(); ui && ui->IsInitialized()) {
    if (Loading* loading = ui->GetLoading(); loading && loading->Shown()) loading->Hide();
  }
  if (RaceEnvironment* e = env.get()) {
    // The flag is shared by the callback and the wait. If the routine is stopped while the intro
    // plays, a late callback still writes to live memory instead of to a destroyed routine's
    // local. Without an environment the intro is skipped and the countdown follows directly.
    auto done = std::make_shared<bool>(false);
    e->PlayIntro({{this, [done] { *done = true; }}});
    co_await WaitUntil{[done] { return *done; }};
  }
  OnIntroPlayed();
}

// The HUD is shown first because it draws the countdown. The start event goes out as the countdown
// begins, not when the car may drive; the rank is 0 when no player car is known.
void DriftRace::OnIntroPlayed() {
  if (DriftHud* h = driftHud_.get()) h->Show();
  StartRoutine(CountdownAndStartRace());
  const FullPlayerStatistics* stats = statistics_.get();
  SendRaceStartEvent(stats && stats->PlayerCar ? stats->PlayerCar->CarRank() : 0, -1);
}

// Without a HUD the same number of seconds passes in a plain wait, so headless races start after
// the same delay. InterruptRace and ClearRaceScene stop this routine, and StartRace is then not
// reached.
Routine DriftRace::CountdownAndStartRace() {
  if (DriftHud* h = driftHud_.get())
    co_await h->Countdown(countdownSeconds);
  else
    co_await Seconds{countdownSeconds};
  StartRace();
}

// subscribed_ makes repeated calls harmless; adding the handlers twice would feed each contact to
// the tracker twice. Switching off has to happen while raceCar_ is still set: otherwise the method
// returns early, the flag stays true and the next car would not be subscribed.
void DriftRace::SubscribeCar(bool on) {
  CarDriftRace* car = raceCar_.get();
  if (!car || on == subscribed_) return;
  subscribed_ = on;
  if (!on) {
    car->CollisionEnter.RemoveOwner(this);
    car->CollisionStay.RemoveOwner(this);
    car->CollisionExit.RemoveOwner(this);
    car->TriggerEnter.RemoveOwner(this);
    car->TriggerStay.RemoveOwner(this);
    car->TriggerExit.RemoveOwner(this);
    return;
  }
  car->CollisionEnter += {this, &DriftRace::OnRaceCarCollisionEnter};
  car->CollisionStay += {this, &DriftRace::OnRaceCarCollisionStay};
  car->CollisionExit += {this, &DriftRace::OnRaceCarCollisionExit};
  car->TriggerEnter += {this, &DriftRace::OnRaceCarTriggerEnter};
  car->TriggerStay += {this, &DriftRace::OnRaceCarTriggerStay};
  car->TriggerExit += {this, &DriftRace::OnRaceCarTriggerExit};
}

// The contact handlers use tracker_ without a test. They are connected in StartRace and
// disconnected in StopRaceCar, so the tracker must exist for that whole span.
void DriftRace::OnRaceCarCollisionEnter(const Collision& c) {
  tracker_->HandleCarCollisionEnter(c);
}

void DriftRace::OnRaceCarCollisionStay(const Collision& c) {
  tracker_->HandleCarCollisionStay(c);
}

void DriftRace::OnRaceCarCollisionExit(const Collision& c) {
  tracker_->HandleCarCollisionExit(c);
}

void DriftRace::OnRaceCarTriggerStay(Collider& c) {
  tracker_->HandleCarTriggerStay(c);
}

void DriftRace::OnRaceCarTriggerExit(Collider& c) {
  tracker_->HandleCarTriggerExit(c);
}

// The tracker sees every trigger, while bonuses count only as long as the score is tracked. The
// car stays subscribed after EndRace, so without that test a car rolling on through a marker would
// still collect it.
void DriftRace::OnRaceCarTriggerEnter(Collider& other) {
  tracker_->HandleCarTriggerEnter(other);
  SceneObject* at = other.GameObject();
  if (!tracker_->IsScoreTracking() || !at || at->Tag() != DriftTrackUtils::kBonusPointTag) return;
  // The collider that was hit may be a child of the marker, so the controller is looked for
  // upwards from it.
  DriftBonusPointController* point = at->GetComponentInParent<DriftBonusPointController>();
  // A point leaves the list when it is collected, so a second pass through it gives nothing.
  auto it =
      std::find_if(bonusPoints_.begin(), bonusPoints_.end(),
                   [point](const Ref<DriftBonusPointController>& p) { return p.get() == point; });
  Log::Assert(!point || it != bonusPoints_.end());
  // Both tests are needed: a null point could match a list entry whose controller is already gone.
  if (!point || it == bonusPoints_.end()) return;
  bonusPoints_.erase(it);
  tracker_->AddBonusPoint(point->Bonus());
  point->Collect();
  OnRaceBonusPointCollected();
}

// Places the car, connects its contacts, starts the timer and then the tracker, and sets Driving
// last. Until then the controller gets no ticks, so input during the countdown does not move the
// car.
void DriftRace::StartRace() {
  Log::Assert(state_ == DriftRaceState::Initialized || state_ == DriftRaceState::Countdown);
  state_ = DriftRaceState::Starting;
  // The car settled on its start point during the intro and countdown for as many steps as
  // the frames gave; it is placed again so that every run starts from the same state.
  if (Ptr<wire::DriftRaceCarPoint> start = GetRaceStartPoint()) raceCar_->MoveTo(*start);
  SubscribeCar(true);
  // The callback asserts Driving, so nothing that lets a fixed tick through may be put between
  // this call and the end of the method.
  timer_->StartTicking(GetRaceTimeInSeconds(), {{this, &DriftRace::LateFixedRaceTick}});
  Ptr<wire::DriftRaceCarPoint> start = GetRaceStartPoint();
  Ptr<wire::DriftRaceConfig> config = GetRaceConfig();
  // The tracker takes the start point by reference, so a default one stands in when the track
  // gives none; the car itself is not moved in that case.
  if (!start) start = New<wire::DriftRaceCarPoint>();
  tracker_->StartTracking(MakeTrackedCar(*raceCar_), *start, *config, timer_.get(), GetRaceToken(),
                          {{this, &DriftRace::RespawnRaceCar}});
  state_ = DriftRaceState::Driving;
}

// Physics runs from Initialized through Ending, not just while driving: the car settles during the
// intro and countdown and rolls on after the finish. The order within a tick is timer, controller,
// vehicle, tracker, so the vehicle steps with this tick's input and the tracker follows that step.
// Changing it would shift scores by a tick.
void DriftRace::FixedUpdate() {
  if (state_ < DriftRaceState::Initialized || state_ > DriftRaceState::Ending) return;
  PreFixedRaceTick();
  FixedRaceTick();
  PostFixedRaceTick();
}

void DriftRace::PreFixedRaceTick() {
  if (DriftRaceTimer* t = timer_.get()) t->FixedTick();
  if (state_ == DriftRaceState::Driving && controller_) controller_->FixedTick();
}

void DriftRace::FixedRaceTick() {
  if (CarDriftRace* car = raceCar_.get()) {
    // Woken in the step, not only once a frame: at a low frame rate a resting body would sleep
    // through steps that a high one simulates.
    if (Rigidbody* body = car->Body.get(); body && !body->IsKinematic() && body->IsSleeping())
      body->WakeUp();
    // The simulator is stepped by hand here to keep it between the controller and the tracker.
    if (vehicle::VehicleSimulator* sim = car->Simulator()) sim->Step();
  }
}

void DriftRace::PostFixedRaceTick() {
  if (tracker_) tracker_->FixedTick();
}

void DriftRace::LateFixedRaceTick() {
  Log::Assert(state_ == DriftRaceState::Driving);
  // The tracker runs before the finish is tested, so the last tick still counts towards the score.
  tracker_->LateFixedTick();
  if (timer_->IsFinished()) EndRace();
}

// Score tracking stops before TotalScore is read, so the stored number is final. Setting Ending
// cuts the controller off while the physics goes on. The derived races call this first and then
// open their result screen with the statistics filled in here.
void DriftRace::EndRace() {
  Log::Assert(state_ == DriftRaceState::Driving);
  state_ = DriftRaceState::Ending;
  timer_->InterruptTicking();
  tracker_->InterruptScoreTracking();
  if (CarDriftRace* car = raceCar_.get()) car->StopEngine();
  // Drift statistics carry the score in their time.
  if (FullPlayerStatistics* stats = statistics_.get())
    stats->Time = static_cast<float>(tracker_->TotalScore());
  if (DriftHud* h = driftHud_.get()) h->Hide(false);
  if (DriftRaceEnvironment* e = Env())
    if (DriftCameraController* c = e->CameraController()) c->EndRace();
}

// Expects Ending, when the score no longer changes. The track and checksum are left unset when
// they are unknown, a missing tracker gives a score of -1, and the point list is set even when it
// is empty.
Ptr<wire::DriftRaceDetails> DriftRace::CreateRaceDetails() {
  Log::Assert(state_ == DriftRaceState::Ending);
  auto details = New<wire::DriftRaceDetails>();
  const std::optional<wire::RaceTrack> track = GetRaceTrack();
  if (track) {
    details->SetRaceTrack(*track);
    if (Ptr<wire::DriftScene> scene = driftManager ? driftManager->GetScene(*track) : nullptr)
      details->SetVerifiableTrackChecksum(DriftTrackUtils::CalculateVerifiableChecksum(*scene));
  }
  details->SetTotalScore(tracker_ ? tracker_->TotalScore() : -1);
  auto points = New<List<Ptr<wire::DriftRaceTrackingPoint>>>();
  if (tracker_)
    for (const Ptr<wire::DriftRaceTrackingPoint>& p : tracker_->CreateTrackingPoints())
      points->Add(p);
  details->SetTrackingPoints(points);
  return details;
}

// Moves the car to the respawn point nearest to its physics position. Squared distances are enough
// for comparing: from the origin, (3, 0, 4) and (0, 0, 5) both give 25, so whichever comes first
// in the list wins. A point without a position counts as the origin.
void DriftRace::RespawnRaceCar() {
  CarDriftRace* car = raceCar_.get();
  if (!car || respawnPoints_.empty()) return;
  const glm::vec3 at = car->PhysicsPosition();
  const wire::DriftRaceCarPoint* best = respawnPoints_.front().get();
  float bestDistance = 0;
  bool first = true;
  for (const Ptr<wire::DriftRaceCarPoint>& p : respawnPoints_) {
    const glm::vec3 pos = p->Position() ? FintExtensions::ToVector3(*p->Position()) : glm::vec3(0);
    const float dx = pos.x - at.x, dy = pos.y - at.y, dz = pos.z - at.z;
    const float d = (dx * dx + dy * dy) + dz * dz;
    // Strictly nearer only: ties keep the earlier point.
    if (first || d < bestDistance) {
      best = p.get();
      bestDistance = d;
      first = false;
    }
  }
  // The car moves first; the camera and the lights are then set from its new place.
  car->MoveTo(*best);
  if (DriftRaceEnvironment* e = Env())
    if (DriftCameraController* c = e->CameraController()) c->TeleportCameraToCarLocation();
  // The lights follow the body with a lag; after a jump they would trail across the track.
  if (CarShaker* shaker = car->GetComponent<CarShaker>()) shaker->SetCarLightsPositionImmediately();
}

// Serves as a toggle: it opens the pause, or closes it when paused_ is already set.
void DriftRace::OnPause() {
  // The pause key again asks the pause screen to resume, as its own button does.
  if (paused_) {
    UIManager* ui = uiManager.get();
    DriftPauseScreen* s = ui ? ui->GetScreen<DriftPauseScreen>() : nullptr;
    // A screen opened over the pause (the control editor) takes the key as its own back.
    if (s && ui->ActiveScreen() != s) return;
    if (s)
      s->Resume();
    else
      OnPauseClosed();
    return;
  }
  const float left = timer_.get() ? timer_->SecondsLeft() : 0;
  // Exactly 0.2 seconds left is already refused, while 0.3 is allowed. A missing timer counts as 0
  // and is refused too.
  if (state_ == DriftRaceState::Ending || left <= 0.2f) {
    Log::InfoFormat("Pause is not allowed, it's only {0} race secs left", left);
    return;
  }
  // Set before the screen is opened, because OnPauseClosed does nothing unless paused_ is true,
  // and the failure paths below rely on it to undo the pause.
  paused_ = true;
  if (DriftHud* h = driftHud_.get()) h->Hide(true);
  // Two kinds of pause: either time stops, or the race and its clock run on while the disabled
  // collector gives 0 for steering and pedals. OnPauseClosed undoes whichever one
  // freezeTimeOnPause_ names, so the flag must not change during a pause.
  if (freezeTimeOnPause_) {
    if (Runtime* r = Runtime::Current()) {
      // A race that had stopped time itself (a tutorial's message) gets it stopped back.
      timeScaleBeforePause_ = static_cast<float>(r->TimeScale());
      r->SetTimeScale(0);
    }
  } else if (DriftInputCollector* in = input_.get()) {
    in->enable = false;
  }
  // A pause screen that cannot open (a full stack) must not leave the race frozen with its
  // button hidden: the race goes on as if the pause had closed at once.
  UIManager* ui = uiManager.get();
  DriftPauseScreen* screen = nullptr;
  try {
    screen = ui ? ui->Open<DriftPauseScreen>() : nullptr;
  } catch (...) {
    OnPauseClosed();
    throw;
  }
  if (!screen) {
    OnPauseClosed();
    return;
  }
  InitPauseScreen(screen);
  screen->OnClosed += {this, &DriftRace::OnPauseClosed};
}

void DriftRace::InitPauseScreen(DriftPauseScreen* screen) {
  screen->Init(timer_.get(), freezeTimeOnPause_, AllowLobbyOnPause(), AllowTuningOnPause(),
               AllowControlEditorOnPause(), ShowHelpOnPause(), RestartAction());
}

FullPlayerStatistics* DriftRace::PlayerStatistics() const {
  return statistics_.get();
}

// The base call comes first because it writes the score into the statistics that the screen shows.
void DriftTestRace::EndRace() {
  DriftRace::EndRace();
  auto* result = ShowResultScreen();
  if (!result) return;
  result->Init(this, PlayerStatistics(), nullptr, wire::EventType::TRAINING);
}

std::function<void()> DriftTestRace::RestartAction() {
  // The same track, length and scene again, from the start.
  UIManager* current = uiManager.get();
  // A scene that names no track of its own (the test drive) restarts on the track's scene.
  const std::string scene =
      !track.empty() ? "Race" + track : (current ? current->CurrentSceneName() : std::string());
  // The action captures copies and not the race, which is gone by the time the new scene asks for
  // its values.
  return [ui = uiManager.ptr(), scene, track = track, seconds = raceSeconds] {
    if (!ui || scene.empty()) return;
    ui->LoadRace(scene, DriftTestRace::StaticType(),
                 {{Keep{ui}, [track, seconds](Component* c) {
                     if (auto* race = dynamic_cast<DriftTestRace*>(c)) {
                       race->track = track;
                       race->raceSeconds = seconds;
                     }
                   }}});
  };
}

void DriftRace::OnPauseClosed() {
  // Makes a second call harmless. The method is reached from the screen's OnClosed and from the
  // fallbacks in OnPause, and a repeat would otherwise restore the time scale or the input again.
  if (!paused_) return;
  paused_ = false;
  if (freezeTimeOnPause_) {
    if (Runtime* r = Runtime::Current()) r->SetTimeScale(timeScaleBeforePause_);
  } else if (DriftInputCollector* in = input_.get()) {
    in->enable = true;
  }
  // Under the loading overlay the race is on its way out: the HUD stays down.
  UIManager* ui = uiManager.get();
  Loading* loading = ui && ui->IsInitialized() ? ui->GetLoading() : nullptr;
  if (loading && loading->Shown()) return;
  // In a pause that does not freeze time the race can end behind the screen; the HUD that EndRace
  // hid must then stay hidden.
  if (DriftHud* h = driftHud_.get(); h && state_ != DriftRaceState::Ending) h->Show();
}

bool DriftRace::ShouldSkipApplicationPause() const {
  return !(state_ == DriftRaceState::Initialized || state_ == DriftRaceState::Countdown ||
           state_ == DriftRaceState::Starting || state_ == DriftRaceState::Driving);
}

// InterruptRace is called only from Initialized to Driving. A failure during InitRace comes too
// early for its assertion, and a race in Ending has already stopped its timer and engine. The
// state is set again at the end to cover those cases.
void DriftRace::ShowRaceInterruptedPopup() {
  if (state_ >= DriftRaceState::Initialized && state_ <= DriftRaceState::Driving) InterruptRace();
  Race::ShowRaceInterruptedPopup();
  state_ = DriftRaceState::Interrupted;
}

// Routines stop first, so a pending countdown cannot start the race afterwards. The tracker is
// interrupted before the car is stopped. Unlike EndRace, this writes no score to the statistics.
void DriftRace::InterruptRace() {
  Log::Assert(state_ >= DriftRaceState::Initialized && state_ <= DriftRaceState::Ending);
  state_ = DriftRaceState::Interrupted;
  StopAllRoutines();
  if (DriftRaceTimer* t = timer_.get()) t->InterruptTicking();
  if (tracker_) tracker_->InterruptTracking();
  StopRaceCar();
}

void DriftRace::StopRaceCar() {
  SubscribeCar(false);
  if (CarDriftRace* car = raceCar_.get()) car->StopEngine();
}

void DriftRace::ProcessAfterRace() {
  LoadLobby();
}

// Replaces the local score with the server's: if the run ended with 12500 and 12000 points were
// verified, the screen shows 12000, and without verified points it shows 0. When no result comes
// at all, the score set by EndRace stays.
void DriftRace::OnRaceEndSuccess(wire::EventType eventType,
                                 const Ptr<wire::PlayerCarModifications>& modifications,
                                 const Ptr<wire::RaceResult>& result) {
  Log::Assert(state_ == DriftRaceState::Ending);
  FullPlayerStatistics* stats = statistics_.get();
  if (stats && modifications && modifications->Records())
    stats->BestTime = static_cast<float>(modifications->Records()->BestTime());
  if (stats && result) {
    stats->Winner = result->Win();
    stats->Awards = result->Awards();
    stats->AwardResult = result->AwardResult();
    stats->Time =
        result->HasVerifiedDriftPoints() ? static_cast<float>(result->VerifiedDriftPoints()) : 0;
  }
  OpenResultScreen(eventType);
}

void DriftRace::OpenResultScreen(wire::EventType eventType) {
  auto* screen = ShowResultScreen();
  if (!screen) return;
  // The rewards screen may be null when it could not be prepared.
  screen->Init(this, statistics_.get(), nullptr, eventType, RewardsScreen());
}

void DriftRace::InitResultScreenAvatars(DriftRaceResultScreenController* screen) {
  Ptr<AvatarLoader> loader = DependencyInjector::Resolve<AvatarLoader>();
  if (!loader || !screen) return;
  Ref<DriftRaceResultScreenController> target = screen;
  loader->LoadAsync(statistics_.get(), {{this, [target](Ptr<Texture2D> picture) {
                                           // The picture may arrive after the screen has been
                                           // destroyed, in which case it is dropped.
                                           if (DriftRaceResultScreenController* s = target.get())
                                             s->SetAvatars(picture, nullptr);
                                         }}});
}

void DriftRace::SendDriftCompletedGameStatsEvent() {
  const FullPlayerStatistics* stats = statistics_.get();
  // Time holds the drift score here, so this has to be sent after EndRace or OnRaceEndSuccess has
  // set it. Converting to an integer cuts off any fraction.
  PlayGameStats::DriftRunCompleted(stats ? static_cast<int64_t>(stats->Time) : 0,
                                   stats ? stats->TotalSlipTicks : 0,
                                   RaceEventType == wire::EventType::DRIFT_REALTIME);
}

void DriftRace::ClearRaceCar() {
  car_ = nullptr;
  // The controller was given references to the car and the collector, so it goes before the car
  // does.
  controller_.reset();
  if (CarDriftRace* car = raceCar_.get()) {
    StopRaceCar();
    if (SceneObject* o = car->GameObject()) Destroy(o);
  }
  raceCar_ = nullptr;
}

// Routines stop before anything is removed, so none resumes on a cleared part. The tracker goes
// before the car, as ClearRaceTracker requires. The base class comes last and takes the
// continuation, so the race's own objects have been released by the time it runs.
void DriftRace::ClearRaceScene(Callback<> continuation) {
  state_ = DriftRaceState::Clearing;
  StopAllRoutines();
  ClearEnvironment();
  ClearRewardsScreen();
  ClearResultScreen();
  ClearPlayerStatistics();
  ClearRaceTracker();
  ClearRaceCar();
  ClearRaceTimer();
  ClearCarRespawnPoints();
  ClearBonusPoints();
  if (DriftHud* h = driftHud_.get())
    if (SceneObject* o = h->GameObject()) Destroy(o);
  driftHud_ = nullptr;
  Race::ClearRaceScene(std::move(continuation));
}

// ---- DriftTestRace ----

std::optional<wire::RaceTrack> DriftTestRace::GetRaceTrack() const {
  // A track set on the race wins over the scene's name. If that track is unknown the result is
  // nullopt, without falling back to the scene, and InitRace leaves.
  if (track.empty()) return DriftRace::GetRaceTrack();
  int32_t value = 0;
  if (!wire::Describe(wire::RaceTrack{}).ValueOf(track, value)) return std::nullopt;
  return static_cast<wire::RaceTrack>(value);
}

// The run starts at the track's POINT_1. A null result leaves the car unmoved in both InitRaceCar
// and StartRace.
Ptr<wire::DriftRaceCarPoint> DriftTestRace::GetRaceStartPoint() {
  const std::optional<wire::RaceTrack> track = GetRaceTrack();
  if (!driftManager || !track) return nullptr;
  return driftManager->GetCarStartPoint(*track, wire::DriftRacePointId::POINT_1);
}

// ---- DriftTuningRace ----

const TypeInfo& DriftTuningRaceType() {
  return DriftTuningRace::StaticType();
}

DriftTuningRace::DriftTuningRace() {
  // Pausing therefore stops the time scale and leaves the input collector enabled.
  SetFreezeTimeOnPause(true);
}

DriftTuningRace::~DriftTuningRace() = default;

Ptr<wire::DriftRaceCarPoint> DriftTuningRace::GetRaceStartPoint() {
  const std::optional<wire::RaceTrack> track = GetRaceTrack();
  if (!driftManager || !track) return nullptr;
  return driftManager->GetCarStartPoint(*track, wire::DriftRacePointId::POINT_1);
}

// Read once, when the car is assembled. A later change of tuning reaches the car only through
// RestartRace, which loads the scene again.
Ptr<wire::SuspensionTuning> DriftTuningRace::RaceSuspensionTuning() {
  return suspensionManager ? suspensionManager->TuningCurrent : nullptr;
}

void DriftTuningRace::EndRace() {
  DriftRace::EndRace();
  auto* result = ShowResultScreen();
  if (!result) return;
  result->Init(this, PlayerStatistics(), nullptr, wire::EventType::TRAINING);
  // The button belongs to a screen and may outlive the race, so it holds a Ref and does nothing
  // once the race is gone.
  result->EnableRestartBtn([race = Ref<DriftTuningRace>(this)] {
    if (DriftTuningRace* r = race.get()) r->RestartRace();
  });
  result->EnableTuningBtn();
}

void DriftTuningRace::RestartRace() {
  // The scene again: the car is built with the tuning as it is now.
  UIManager* ui = uiManager.get();
  Runtime* runtime = Runtime::Current();
  Scene* scene = runtime ? runtime->ActiveScene() : nullptr;
  // No setup callback is needed, unlike in DriftTestRace: the new race takes its track from the
  // scene's name and its tuning from the suspension manager.
  if (ui && scene) ui->LoadRace(scene->Name(), DriftTuningRace::StaticType(), {});
}

std::function<void()> DriftTuningRace::RestartAction() {
  return [race = Ref<DriftTuningRace>(this)] {
    if (DriftTuningRace* r = race.get()) r->RestartRace();
  };
}

void DriftTuningRace::ProcessAfterRace() {
  // Back to the garage, on the suspension tuning the run was made for.
  if (UIManager* ui = uiManager.get())
    ui->LoadScene(SceneName::Garage, &SuspensionTuningScreen::StaticType(), {}, false, {});
}
