#include "drift/tutorial/drift_tutorial_race.h"
#include "drift/controls/drift_control_manager.h"
#include "drift/controls/hud_controls_builder.h"
#include "drift/controls/touch_controls.h"
#include "wire/DriftControlsConfig.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "car_scene/car_drift_race.h"
#include "core/log.h"
#include "drift/drift_manager.h"
#include "drift/hud/drift_hud.h"
#include "drift/hud/hud_tutorial.h"
#include "drift/race/drift_bonus_point_controller.h"
#include "drift/race/drift_input_collector.h"
#include "drift/race/drift_race_environment.h"
#include "drift/race/drift_race_timer.h"
#include "drift/race/drift_tick_models.h"
#include "drift/screens/drift_pause_screen.h"
#include "drift/track/drift_tracks.h"
#include "drift/tracking/drift_race_tracker.h"
#include "drift/tutorial/drift_tutorial_popup_screen.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/layers.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "platform/deployment.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/firebase_analytics_manager.h"
#include "shop/offers/career_offer_screen.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/BoxQ.h"
#include "wire/DriftRaceBonusPoint.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftReplayPlayerData.h"
#include "wire/DriftScene.h"
#include "wire/Tuple4Q.h"
#include "wire/codec.h"
#include "wire/schema.h"
#include "wire/thrift_extensions.h"

REFLECT(DriftTutorialStepTrigger, Component, FIELD(stage), FIELD(step), FIELD(atPoint));
REFLECT(DriftTutorialRace, DriftRace, FIELD(sceneThrift), FIELD(playerTicksThrift),
        FIELD(playerCarStartPointId), FIELD(BonusPointDefinitions), FIELD(raceTimeSec),
        FIELD(startStep), FIELD(targetScore), OPTIONAL(trampoline), OPTIONAL(virtualCamera));

using S = TutorialSequence;

namespace {

// Every control that steers: the wheel, the slider, the gyroscope and both arrows.
const std::vector<wire::DriftHudControl> kSteeringControls = {
    wire::DriftHudControl::WHEEL, wire::DriftHudControl::STEERING_SLIDER,
    wire::DriftHudControl::GYROSCOPE, wire::DriftHudControl::LEFT_ARROW,
    wire::DriftHudControl::RIGHT_ARROW};

void SetTimeScale(double scale) {
  if (Runtime* r = Runtime::Current()) r->SetTimeScale(scale);
}

}  // namespace

// ---- the controller ----

void DriftTutorialCarController::SetInput(const DriftInputSource& input) {
  if (CarDriftRace* car = Car())
    carController_ = std::make_unique<DriftCarInputController>(*car, input);
}

void DriftTutorialCarController::SetInput(DriftTicksModel& ticks) {
  CarDriftRace* car = Car();
  if (!car) return;
  carController_ = std::make_unique<DriftCarTickController>(*car, ticks);
  // The race tracker scores this car: it is shown where each tick leaves it, as a driven car
  // is, not extrapolated between ticks by the frame, or the score would follow the frame rate.
  if (Rigidbody* body = car->Body.get()) body->SetInterpolation(RigidbodyInterpolation::None);
}

void DriftTutorialCarController::FixedTick() {
  if (carController_) carController_->FixedTick();
}

// ---- the step triggers ----

void DriftTutorialStepTrigger::Awake() {
  playerCarLayer_ = Layers::NameToLayer("PlayerCar");
}

void DriftTutorialStepTrigger::OnTriggerEnter(Collider& other) {
  SceneObject* o = other.GameObject();
  if (!o || o->Layer() != playerCarLayer_) return;
  OnEnterTutorialStep.Fire(stage, step);
}

// ---- bonus point definitions ----

bool BonusPointDefinition::ParseData(const DataNode& n, BonusPointDefinition& out,
                                     ParseContext& ctx) {
  if (!n.IsMap()) {
    ctx.Error(n, "a bonus point definition is a map");
    return false;
  }
  bool ok = true;
  if (const DataNode* v = n.Find("Id"))
    ok = FieldTraits<wire::DriftRacePointId>::Parse(*v, out.Id, ctx) && ok;
  if (const DataNode* v = n.Find("PointType"))
    ok = FieldTraits<wire::DriftRaceBonusPointType>::Parse(*v, out.PointType, ctx) && ok;
  if (const DataNode* v = n.Find("BonusScore"))
    ok = FieldTraits<int>::Parse(*v, out.BonusScore, ctx) && ok;
  if (const DataNode* v = n.Find("BonusMultiplier"))
    ok = FieldTraits<float>::Parse(*v, out.BonusMultiplier, ctx) && ok;
  return ok;
}

// ---- the race ----

DriftTutorialRace::DriftTutorialRace() {
  SetFreezeTimeOnPause(true);
}

DriftTutorialRace::~DriftTutorialRace() = default;

void DriftTutorialRace::SceneInitialized() {
  // The tutorial teaches the arrows, the pedal and automatic steering.
  if (settings && settings->Profile()) {
    if (auto controls = DependencyInjector::Resolve<DriftControlManager>()) {
      controls->PushDefaultScheme();
      controls->SwapSteeringControl(wire::DriftHudControl::LEFT_ARROW);
      controls->SwapAccelerationControl(wire::DriftHudControl::ACCELERATION_PEDAL);
      if (Ptr<wire::DriftControlsConfig> c = controls->DriftControlsConfig())
        c->SetAutoSteering(true);
    }
  }
  DriftRace::SceneInitialized();
  currentStep_ = startStep;
  if (DriftRaceEnvironment* e = Env())
    if (DriftCameraController* c = e->CameraController()) c->SetIgnoreTimeScale(true);
  SwitchOffVirtualCamera();
  for (DriftTutorialStepTrigger* t :
       GameObject()->GetComponentsInChildren<DriftTutorialStepTrigger>()) {
    t->OnEnterTutorialStep += {this, &DriftTutorialRace::OnTutorTrigger};
    // The generated dock names its places by respawn point.
    if (driftManager && t->atPoint != wire::DriftRacePointId{}) {
      if (auto points = driftManager->GetCarRespawnPoints(wire::RaceTrack::DockDay)) {
        for (const Ptr<wire::DriftRaceCarPoint>& p : *points) {
          if (!p || p->Id() != t->atPoint || !p->Position()) continue;
          t->GameObject()->SetPosition(FintExtensions::ToVector3(*p->Position()));
          if (p->EulerAngles())
            t->GameObject()->SetRotation(
                glm::quat(glm::radians(FintExtensions::ToVector3(*p->EulerAngles()))));
        }
      }
    }
  }
}

void DriftTutorialRace::InitRace() {
  scene_ = nullptr;
  if (!sceneThrift.empty()) {
    if (std::optional<std::string> bytes = Resources::LoadText(sceneThrift)) {
      try {
        scene_ = wire::Decode<wire::DriftScene>(std::span<const uint8_t>(
            reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
      } catch (const std::exception& e) {
        Log::Error(std::string("the drift tutorial's scene is damaged: ") + e.what());
      }
    }
    if (!scene_) Log::Error("the drift tutorial's scene " + sceneThrift + " could not be read");
  }
  // Without a scene of its own the school takes the one the client builds for the track, the
  // plan its colliders come from: its rings stand where the stage expects them whatever scene
  // the synced drift configuration carries. A track without a plan takes the configuration's.
  if (!scene_) {
    if (const std::optional<wire::RaceTrack> track = GetRaceTrack()) {
      if (const std::optional<DriftLayout> layout = DriftTracks::LayoutOf(*track))
        scene_ = DriftTracks::CreateScene(*layout);
      else if (driftManager)
        scene_ = driftManager->GetScene(*track);
    }
  }
  DriftRace::InitRace();
  // The HUD's tutorial overlay over the single-player HUD.
  if (DriftHud* h = Hud()) {
    const HudSinglePlayerData data{RaceCar(), Ptr<DriftRaceTracker>(RaceTracker()), RaceTimer()};
    if (data.IsValid()) hudTutorial_ = h->InitTutorial(data, GetRaceTimeInSeconds());
    h->EnablePause({{this, &DriftTutorialRace::OnTutorialPause}});
  }
}

bool DriftTutorialRace::ShowHelpOnPause() const {
  const auto& deployment = platform::CurrentDeployment();
  return deployment && !deployment->helpUrl.empty();
}

void DriftTutorialRace::OnTutorialPause() {
  const bool resuming = IsPaused();
  OnPause();
  if (resuming || !IsPaused()) return;
  if (DriftInputCollector* in = InputCollector()) in->enable = false;
  UIManager* ui = uiManager.get();
  if (DriftPauseScreen* screen = ui ? ui->GetScreen<DriftPauseScreen>() : nullptr)
    screen->OnClosed += {this, [this] {
                           if (DriftInputCollector* in = InputCollector()) in->enable = true;
                         }};
}

void DriftTutorialRace::OnRaceInitialized() {
  if (DriftRaceEnvironment* e = Env()) e->SetActiveTutorialEnvironment(true);
  DriftRace::OnRaceInitialized();
}

Ptr<wire::DriftRaceCarPoint> DriftTutorialRace::GetRaceStartPoint() {
  return driftManager ? driftManager->GetCarStartPoint(scene_, playerCarStartPointId) : nullptr;
}

int DriftTutorialRace::GetRaceTimeInSeconds() {
#ifdef STREVO_DEVELOPMENT
  return raceTimeSec;
#else
  return 600;
#endif
}

std::vector<Ptr<wire::DriftRaceBonusPoint>> DriftTutorialRace::CreateBonusPoints() {
  if (BonusPointDefinitions.empty()) return DriftRace::CreateBonusPoints();
  std::vector<Ptr<wire::DriftRaceBonusPoint>> out;
  if (!scene_ || !scene_->BonusPoints()) return out;
  for (const BonusPointDefinition& d : BonusPointDefinitions) {
    Ptr<wire::DriftRaceBonusPoint> found;
    for (const Ptr<wire::DriftRaceBonusPoint>& p : *scene_->BonusPoints())
      if (p && p->Id() == d.Id) {
        found = p;
        break;
      }
    // A definition the scene has no point for is left out.
    if (!found) continue;
    auto point = New<wire::DriftRaceBonusPoint>();
    point->SetId(d.Id);
    if (found->Bounds()) point->SetBounds(wire::Clone(found->Bounds()));
    point->SetBonusType(d.PointType);
    if (d.PointType == wire::DriftRaceBonusPointType::SCORE) point->SetBonusScore(d.BonusScore);
    if (d.PointType == wire::DriftRaceBonusPointType::SCORE_MULTIPLIER)
      point->SetBonusScoreMultiplier(ThriftExtensions::ToFixedFloat(d.BonusMultiplier));
    out.push_back(point);
  }
  return out;
}

std::unique_ptr<DriftCarController> DriftTutorialRace::CreateRaceCarController() {
  CarDriftRace* car = RaceCar();
  DriftInputCollector* input = InputCollector();
  if (!car || !input) return nullptr;
  auto controller = std::make_unique<DriftTutorialCarController>(*car);
  controller_ = controller.get();
  playerTicks_.reset();
  if (!playerTicksThrift.empty()) {
    Ptr<wire::DriftReplayPlayerData> run;
    if (std::optional<std::string> bytes = Resources::LoadText(playerTicksThrift)) {
      try {
        run = wire::Decode<wire::DriftReplayPlayerData>(std::span<const uint8_t>(
            reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
      } catch (const std::exception& e) {
        Log::Error(std::string("the drift tutorial's recorded run is damaged: ") + e.what());
      }
    }
    std::vector<Ptr<wire::DriftTickData>> ticks;
    if (run && run->TicksData())
      for (const Ptr<wire::DriftTickData>& t : *run->TicksData()) ticks.push_back(t);
    // Entry i must be tick i; a run that breaks this would drive the car out of step.
    bool ordered = !ticks.empty();
    for (size_t i = 0; ordered && i < ticks.size(); ++i)
      ordered = ticks[i] && ticks[i]->Tick() == static_cast<int>(i);
    if (ordered) {
      playerTicks_ = std::make_unique<DriftTicksModel>(std::move(ticks));
      controller->SetInput(*playerTicks_);
      return controller;
    }
    // Without a usable run the player drives the replay stretches.
    Log::Error("the drift tutorial's recorded run " + playerTicksThrift + " could not be used");
  }
  controller->SetInput(*input);
  return controller;
}

void DriftTutorialRace::OnIntroPlayed() {
  StartRace();
  FixedUpdate();
  // The step run at once has no physics step after it, so its late call would never come
  // before the engine's next tick.
  if (DriftRaceTimer* t = RaceTimer()) t->DropLateFixedTick();
  if (DriftHud* h = Hud()) h->Hide(true);
  StartRoutine(FirstStep());
}

Routine DriftTutorialRace::FirstStep() {
  // The loading overlay fades out on the game's clock: time stops only once it is down.
  co_await WaitUntil{[this] {
    UIManager* ui = uiManager.get();
    Loading* loading = ui && ui->IsInitialized() ? ui->GetLoading() : nullptr;
    return !loading || !loading->Shown();
  }};
  FreezeTime();
  if (currentStep_ == S::Stage3_1_BigPopupWelcome)
    if (DriftHud* h = Hud()) h->InjectPlayerScoreFormat("{0}/" + std::to_string(targetScore));
  ExecuteCurrentStep();
}

void DriftTutorialRace::FixedUpdate() {
  if (!IsActiveAndEnabled() || IsRaceInterrupted || !RaceCar()) return;
  DriftRace::FixedUpdate();
  // The recorded tick just driven is compared at once, not only at the frame's end, so that a
  // mismatch stops the car on the tick it began whatever the frame rate.
  if (HudTutorial* t = hudTutorial_.get()) t->ReplayInput().Update();
  UpdateReplayIsOver();
}

void DriftTutorialRace::Update() {
  if (keyNavigationHeld_ && !AcceptKeyDown()) ReleaseKeyNavigation();
  if (additionalInputCheck_ && additionalInputCheck_()) {
    additionalInputCheck_ = nullptr;
    AdvanceStep();
  }
}

void DriftTutorialRace::OnDestroy() {
  ReleaseKeyNavigation();
  if (HudTutorial* t = hudTutorial_.get()) t->ReplayInput().Stop();
  SetTimeScale(1);
  DriftRace::OnDestroy();
}

int DriftTutorialRace::TotalScore() const {
  DriftRaceTracker* t = RaceTracker();
  return t ? t->TotalScore() : 0;
}

void DriftTutorialRace::AdvanceStep() {
  additionalInputCheck_ = nullptr;
  if (currentStep_ == S::Stage3_6_BigPopupTutorEnd) return;
  currentStep_ = static_cast<S>(static_cast<int>(currentStep_) + 1);
  ExecuteCurrentStep();
}

bool DriftTutorialRace::InputAnyAccelerationCheck() const {
  DriftInputCollector* in = InputCollector();
  return in && in->Inputs().acceleration > 0;
}

bool DriftTutorialRace::InputAnySteeringCheck() const {
  DriftInputCollector* in = InputCollector();
  return in && SteeringPasses(in->Inputs().steering);
}

namespace {
constexpr Key kPadA = static_cast<Key>(330);  // the pad's A
}  // namespace

bool DriftTutorialRace::InputAcceptCheck() const {
  Input* input = Input::Current();
  if (!input) return false;
  return input->GetKeyDown(Key::Return) || input->GetKeyDown(Key::KeypadEnter) ||
         input->GetKeyDown(kPadA);
}

bool DriftTutorialRace::AcceptKeyDown() const {
  Input* input = Input::Current();
  if (!input) return false;
  for (Key key : {Key::Return, Key::KeypadEnter, kPadA})
    if (input->GetKey(key) || input->GetKeyDown(key) || input->GetKeyUp(key)) return true;
  return false;
}

void DriftTutorialRace::WaitFor(std::function<bool()> check) {
  additionalInputCheck_ = std::move(check);
}

void DriftTutorialRace::WaitForAccept() {
  WaitFor([this] {
    if (!InputAcceptCheck()) return false;
    // The key that took the prompt is the script's: on its release the UI would otherwise
    // choose the first button it finds on the HUD and ring it.
    CanvasInputModule* module = uiManager ? uiManager->InputModule() : nullptr;
    if (module && module->enableKeyboardAndGamepadNavigation) {
      module->SetEnableKeyboardAndGamepadNavigation(false);
      keyNavigationHeld_ = true;
    }
    return true;
  });
}

void DriftTutorialRace::ReleaseKeyNavigation() {
  if (!keyNavigationHeld_) return;
  keyNavigationHeld_ = false;
  if (CanvasInputModule* module = uiManager ? uiManager->InputModule() : nullptr)
    module->SetEnableKeyboardAndGamepadNavigation(true);
}

void DriftTutorialRace::Message(Callback<> skip, bool controls, std::optional<std::string> text) {
  if (HudTutorial* t = hudTutorial_.get())
    t->Message(currentStep_, std::move(skip), controls, text);
  if (DriftInputCollector* in = InputCollector()) in->enable = true;
}

void DriftTutorialRace::HighlightControls(std::vector<wire::DriftHudControl> kinds,
                                          bool pressAdvances) {
  DriftHud* h = Hud();
  if (!h || kinds.empty()) return;
  Callback<> press;
  if (pressAdvances) press = {{this, [this] { AdvanceStep(); }}};
  h->HighlightTutorControls(kinds, true, std::move(press));
}

void DriftTutorialRace::ExecuteCurrentStep() {
  HudTutorial* tutor = hudTutorial_.get();
  DriftHud* hud = Hud();
  const Callback<> next{{this, [this] { AdvanceStep(); }}};
  switch (currentStep_) {
    case S::Stage1_1_BigPopupWelcome:
    case S::Stage2_1_BigPopupWelcome:
    case S::Stage3_1_BigPopupWelcome:
      ShowTutorialPopup();
      break;
    case S::Stage1_2_MessageAccelerateControl:
      Message({}, false);
      if (tutor) tutor->DestroyHighlighters();
      HighlightControls({wire::DriftHudControl::ACCELERATION_PEDAL}, true);
      WaitFor([this] { return InputAnyAccelerationCheck(); });
      break;
    case S::Stage1_3_MessageSteeringControl:
      Message({}, false);
      HighlightControls(kSteeringControls, true);
      WaitFor([this] { return InputAnySteeringCheck(); });
      break;
    case S::Stage1_4_MessageBonusPoint: {
      // The view turns first and the prompt follows, as at the trampoline: the steering
      // prompt and its pointers go, and the HUD shows what the ring's prompt leaves of it.
      if (tutor) {
        tutor->HideMessage();
        tutor->DestroyHighlighters();
      }
      if (hud) hud->ActivatePartsForTutor(false, false, false, false);
      const std::string name =
          BonusPointDefinitions.empty()
              ? std::string()
              : "BONUS_" + std::string(
                               wire::Describe(wire::DriftRacePointId{})
                                   .NameOf(static_cast<int32_t>(BonusPointDefinitions.front().Id)));
      SceneObject* bonus = nullptr;
      for (const Ref<DriftBonusPointController>& p : BonusPoints())
        if (p && p->GameObject()->Name() == name) bonus = p->GameObject();
      SceneObject* ring = bonus ? bonus->Find("Symbol/TubeCircle") : nullptr;
      // Up behind the car, looking over it down the road to the ring in the upper half of
      // the picture; swung to the right, so that the car stands on the left, clear of the
      // message on the right.
      if (bonus) ShowWithVirtualCamera(bonus, ring ? ring : bonus, {9, 4, -18, 0.62f});
      StartRoutine(PromptOnceTurned(currentStep_, Ref<SceneObject>(ring), {400, 400, 0, 0}));
      break;
    }
    case S::Stage1_5_Race:
      FreeRace();
      SwitchOffVirtualCamera();
      StartRoutine(After(0.5f, [this] { LookAtWhatTheActiveCameraFollows(); }));
      break;
    case S::Stage2_7_BigPopupFinish:
      if (tutor) tutor->ReplayInput().Stop();
      [[fallthrough]];
    case S::Stage1_6_BigPopupStageEnd:
      if (tutor) tutor->HideMessage();
      if (DriftRaceEnvironment* e = Env())
        if (DriftCameraController* c = e->CameraController()) c->EndRace();
      StartRoutine(EndRaceAfterASecond());
      break;
    case S::Stage2_2_MessageRaceForward:
      Message({}, true);
      InitReplayInput();
      break;
    case S::Stage2_3_MessageRaceLeftTurn:
      Message({}, true);
      HighlightControls(
          {wire::DriftHudControl::LEFT_ARROW, wire::DriftHudControl::ACCELERATION_PEDAL}, false);
      break;
    case S::Stage2_6_MessageRaceRightTurn:
      Message({}, true);
      HighlightControls(
          {wire::DriftHudControl::RIGHT_ARROW, wire::DriftHudControl::ACCELERATION_PEDAL}, false);
      break;
    case S::Stage2_4_MessageBonus:
      FreezeTime();
      if (tutor) tutor->ReplayInput().Stop();
      Message(next, false);
      if (hud) hud->HighlightTutorPlayerScore();
      WaitForAccept();
      break;
    case S::Stage2_5_MessageRaceLeftTurnFinish:
      Message({}, false);
      HighlightControls(
          {wire::DriftHudControl::LEFT_ARROW, wire::DriftHudControl::ACCELERATION_PEDAL}, false);
      InitReplayInput(
          {wire::DriftHudControl::LEFT_ARROW, wire::DriftHudControl::ACCELERATION_PEDAL});
      break;
    case S::Stage3_2_MessageHighlightTrampoline:
      // Round to the side behind the car, so that the ramp ahead shows its rise and its drop;
      // swung to the right, so that the car stands on the left of the picture, clear of the
      // message panel on the right. On the way there the car crosses the panel's place, so
      // the prompt and its window come up once the view has turned. Meanwhile the HUD shows
      // what the prompt will leave of it.
      if (hud) hud->ActivatePartsForTutor(false, false, false, false);
      if (SceneObject* t = trampoline.get()) ShowWithVirtualCamera(t, t, {9, 4, -18, 0.6f});
      StartRoutine(PromptOnceTurned(currentStep_, trampoline, {1035, 635, 55, -220}));
      break;
    case S::Stage3_3_RaceTrampoline:
      SwitchOffVirtualCamera();
      if (tutor) tutor->DestroyHighlighters();
      InitReplayInput();
      Message({}, true);
      break;
    case S::Stage3_4_MessageFreeRace:
      FreezeTime();
      if (tutor) tutor->ReplayInput().Stop();
      Message(next, false, Localize("Stage3_4_MessageFreeRace", targetScore));
      if (hud) hud->HighlightTutorTotalScore();
      WaitForAccept();
      break;
    case S::Stage3_5_RaceFree:
      if (tutor) tutor->DestroyHighlighters();
      ControlPlayerCar();
      FreeRace();
      break;
    case S::Stage3_6_BigPopupTutorEnd:
      FinishTutorial();
      if (tutor) tutor->HideMessage();
      if (DriftRaceEnvironment* e = Env())
        if (DriftCameraController* c = e->CameraController()) c->EndRace();
      StartRoutine(EndRaceAfterASecond());
      break;
  }
}

void DriftTutorialRace::ShowWithVirtualCamera(SceneObject* target, SceneObject* look,
                                              const StandOff& at) {
  VirtualCamera* camera = virtualCamera.get();
  CarDriftRace* car = RaceCar();
  if (!camera || !target || !look) return;
  const MeshRenderer* mesh = look->GetComponent<MeshRenderer>();
  const glm::vec3 middle = mesh ? mesh->WorldBounds().center : look->Position();
  // Behind the car as seen from what is shown, so that the chase view's way there and back
  // runs behind the car rather than over its roof.
  const glm::vec3 carAt = car ? car->GameObject()->Position() : target->Position();
  glm::vec3 away = carAt - middle;
  away.y = 0;
  away =
      glm::length(away) < 1e-3f ? -(target->Rotation() * glm::vec3(0, 0, 1)) : glm::normalize(away);
  away = glm::angleAxis(glm::radians(at.side), glm::vec3(0, 1, 0)) * away;
  const glm::vec3 stand{carAt.x + away.x * at.behind, carAt.y + at.up,
                        carAt.z + away.z * at.behind};
  // Aimed below what it shows by the angle that puts it at `shownAt` of the picture's height.
  const float half = glm::radians(camera->fieldOfView) / 2;
  const float above = std::atan((2 * at.shownAt - 1) * std::tan(half));
  glm::vec3 flat = middle - stand;
  flat.y = 0;
  const float aimBelow = glm::length(flat) * std::tan(above);
  camera->follow = target;
  camera->followOffset = glm::inverse(target->Rotation()) * (stand - target->Position());
  camera->lookAt = look;
  camera->lookAtOffset =
      glm::inverse(look->Rotation()) * (middle - look->Position() - glm::vec3(0, aimBelow, 0));
  camera->SetEnabled(true);
}

Routine DriftTutorialRace::PromptOnceTurned(TutorialSequence step, Ref<SceneObject> framed,
                                            glm::vec4 window) {
  // The brain takes the virtual camera up on its next update, then blends to it; a rig that
  // stops updating keeps the prompt back no longer than a blend and a second.
  co_await NextFrame{};
  const CameraBrain* brain =
      Env() && Env()->CameraController() ? Env()->CameraController()->Brain() : nullptr;
  const double until = Time::unscaledTime() + (brain ? brain->defaultBlendTime : 0) + 1;
  co_await WaitUntil{[this, until] { return !ViewTurning() || Time::unscaledTime() > until; }};
  if (currentStep_ != step) co_return;
  Message({{this, [this] { AdvanceStep(); }}}, false);
  if (HudTutorial* tutor = hudTutorial_.get(); tutor && framed)
    tutor->HighlightSceneObject(framed.get(), window.x, window.y, window.z, window.w);
  WaitForAccept();
}

bool DriftTutorialRace::ViewTurning() const {
  VirtualCamera* camera = virtualCamera.get();
  DriftRaceEnvironment* e = Env();
  DriftCameraController* c = e ? e->CameraController() : nullptr;
  CameraBrain* brain = c ? c->Brain() : nullptr;
  if (!camera || !camera->IsActiveAndEnabled() || !brain) return false;
  // A virtual camera that another of higher priority outranks is never blended to.
  return brain->IsBlending() ||
         (brain->ActiveVirtualCamera() != camera && brain->ActiveVirtualCamera() &&
          brain->ActiveVirtualCamera()->priority <= camera->priority);
}

void DriftTutorialRace::SwitchOffVirtualCamera() {
  if (VirtualCamera* camera = virtualCamera.get()) camera->SetEnabled(false);
}

void DriftTutorialRace::LookAtWhatTheActiveCameraFollows() {
  DriftRaceEnvironment* e = Env();
  DriftCameraController* c = e ? e->CameraController() : nullptr;
  CameraBrain* brain = c ? c->Brain() : nullptr;
  VirtualCamera* active = brain ? brain->ActiveVirtualCamera() : nullptr;
  if (active && active->follow) active->lookAt = active->follow;
}

Routine DriftTutorialRace::After(float seconds, std::function<void()> then) {
  co_await Seconds{seconds};
  then();
}

void DriftTutorialRace::FinishTutorial() {
  if (FirebaseAnalyticsManager* a = firebaseAnalyticsManager.get())
    a->TrackTutorialCompleted("drift_race_tutorial");
  if (settings && settings->Profile())
    if (Ptr<CrossSessionData> cross = settings->Profile()->CrossSessionData)
      cross->SetDriftTutorialCompleted(true);
}

void DriftTutorialRace::ShowTutorialPopup() {
  UIManager* ui = uiManager.get();
  auto* popup = ui ? ui->Open<DriftTutorialPopupScreen>() : nullptr;
  if (!popup) {
    AdvanceStep();
    return;
  }
  popup->Init(currentStep_);
  // The HUD is back at once, so that the next message points at controls that are there.
  popup->OnClosed += {this, [this] {
                        if (DriftHud* h = Hud()) h->ShowImmediate();
                        AdvanceStep();
                      }};
}

void DriftTutorialRace::FreeRace() {
  SetTimeScale(1);
  if (HudTutorial* t = hudTutorial_.get()) t->HideMessage();
  if (DriftHud* h = Hud()) {
    h->Show();
    h->ActivatePartsForTutor(true, true, true, true);
  }
  if (DriftInputCollector* in = InputCollector()) in->enable = true;
  if (DriftRaceEnvironment* e = Env())
    if (DriftCameraController* c = e->CameraController()) c->SetIgnoreTimeScale(false);
}

void DriftTutorialRace::FreezeTime() {
  SetTimeScale(0);
}

void DriftTutorialRace::InitReplayInput(std::vector<wire::DriftHudControl> highlighted) {
  HudTutorial* tutor = hudTutorial_.get();
  mousePedalLatched_ = false;
  if (IsReplay() && tutor) {
    // The recorded run drives the car; the player is asked to press what it presses.
    if (DriftHud* h = Hud()) h->HighlightTutorControls(highlighted, true);
    replayDriving_ = true;
    WatchMousePedal();
    tutor->ReplayInput().Init(
        [this] { return playerTicks_ ? playerTicks_->LatestTickData() : nullptr; },
        [this] {
          DriftInputCollector* in = InputCollector();
          if (!in) return std::pair<float, float>{0, 0};
          const DriftInputs i = in->Inputs();
          const float accel = mousePedalLatched_ && in->enable ? 1.0f : i.acceleration;
          return std::pair<float, float>{accel, i.steering};
        },
        {{this, [this] { FreeRace(); }}},
        {{this, [this](int a, int st) { OnControlsDontMatch(a, st); }}});
    if (DriftHud* h = Hud())
      if (HudControlsBuilder* builder = h->controlsBuilder.get())
        if (DriftInputCollector* in = InputCollector())
          tutor->ReplayInput().AddPulses(*builder, *in);
    return;
  }
  // Without a recording the player drives the stretch, which the script leaves on the first
  // throttle.
  FreeRace();
  replayDriving_ = false;
  if (currentStep_ == S::Stage2_2_MessageRaceForward ||
      currentStep_ == S::Stage2_5_MessageRaceLeftTurnFinish ||
      currentStep_ == S::Stage3_3_RaceTrampoline) {
    if (HudTutorial* t = hudTutorial_.get()) t->Message(currentStep_, {}, true);
    WaitFor([this] { return InputAnyAccelerationCheck(); });
  }
}

void DriftTutorialRace::WatchMousePedal() {
  if (pedalWatched_) return;
  DriftHud* h = Hud();
  HudControlsBuilder* builder = h ? h->controlsBuilder.get() : nullptr;
  AppearingTouchControl* pedal =
      builder ? builder->GetAppearingControl(wire::DriftHudControl::ACCELERATION_PEDAL) : nullptr;
  if (!pedal) return;
  pedalWatched_ = true;
  pedal->OnDown += {this, [this](const UiPointer& pointer) {
                      HudTutorial* t = hudTutorial_.get();
                      if (pointer.id != -1 || !t || !t->ReplayInput().Running()) return;
                      mousePedalLatched_ = !mousePedalLatched_;
                    }};
}

void DriftTutorialRace::OnControlsDontMatch(int acceleration, int steering) {
  FreezeTime();
  const bool nag = currentStep_ == S::Stage2_5_MessageRaceLeftTurnFinish
                       ? acceleration == 1000 && steering == 1000
                   : currentStep_ == S::Stage2_2_MessageRaceForward
                       ? acceleration == 1000 && steering == 0
                       : true;
  if (!nag) {
    AdvanceStep();
    return;
  }
  Message({}, true, Localize("Stage_UseControls"));
}

void DriftTutorialRace::ControlPlayerCar() {
  replayDriving_ = false;
  if (HudTutorial* t = hudTutorial_.get()) t->ReplayInput().Stop();
  if (controller_)
    if (DriftInputCollector* in = InputCollector()) controller_->SetInput(*in);
  playerTicks_.reset();
  CarDriftRace* car = RaceCar();
  Rigidbody* body = car ? car->Body.get() : nullptr;
  if (!body) return;
  // The player takes over a car already in motion. The take-over velocity was made for a
  // stretch that ran along -x; turned round the vertical so that it runs along the track where
  // the car is, it does not send the car off the road when the track there heads elsewhere.
  glm::vec3 velocity{-29.2f, -6.2f, 3.1f}, spin{0.1f, -0.1f, 0.2f};
  if (const std::optional<wire::RaceTrack> track = GetRaceTrack())
    if (const std::optional<DriftLayout> layout = DriftTracks::LayoutOf(*track)) {
      const glm::vec2 heading =
          DriftTracks::HeadingAt(PlanDriftTrack(*layout), car->GameObject()->Position());
      const float turn = std::atan2(heading.x, heading.y) - std::atan2(velocity.x, velocity.z);
      const glm::quat round = glm::angleAxis(turn, glm::vec3(0, 1, 0));
      velocity = round * velocity;
      spin = round * spin;
    }
  body->SetVelocity(velocity);
  body->SetAngularVelocity(spin);
}

void DriftTutorialRace::UpdateReplayIsOver() {
  if (static_cast<int>(currentStep_) < static_cast<int>(S::Stage3_1_BigPopupWelcome)) return;
  if (currentStep_ == S::Stage3_3_RaceTrampoline && playerTicks_ && playerTicks_->IsRecordOver()) {
    Log::Info("Replay is over");
    AdvanceStep();
  }
  if (static_cast<int>(currentStep_) <= static_cast<int>(S::Stage3_5_RaceFree) && !replayDriving_ &&
      !IsReplay() && targetScore > 0 && TotalScore() >= targetScore &&
      currentStep_ == S::Stage3_5_RaceFree)
    AdvanceStep();
}

void DriftTutorialRace::OnTutorTrigger(int stage, int step) {
  if (stage != 2) return;
  if (step == 1 && currentStep_ == S::Stage2_3_MessageRaceLeftTurn) {
    AdvanceStep();
  } else if (step == 2 &&
             static_cast<int>(currentStep_) <= static_cast<int>(S::Stage2_6_MessageRaceRightTurn) &&
             static_cast<int>(currentStep_) >= static_cast<int>(S::Stage2_1_BigPopupWelcome)) {
    currentStep_ = S::Stage2_7_BigPopupFinish;
    ExecuteCurrentStep();
  }
}

void DriftTutorialRace::OnRaceBonusPointCollected() {
  if (currentStep_ == S::Stage1_5_Race) AdvanceStep();
}

Routine DriftTutorialRace::EndRaceAfterASecond() {
  co_await RealSeconds{1};
  if (IsRaceDriving()) EndRace();
}

void DriftTutorialRace::EndRace() {
  if (ended_) return;
  ended_ = true;
  DriftRace::EndRace();
  UIManager* ui = uiManager.get();
  auto* popup = ui ? ui->Open<DriftTutorialPopupScreen>() : nullptr;
  const TutorialSequence step = currentStep_;
  int next = 0;
  if (step == S::Stage1_6_BigPopupStageEnd) next = 2;
  if (step == S::Stage2_7_BigPopupFinish) next = 3;
  const bool last = step == S::Stage3_6_BigPopupTutorEnd;
  const int again = SeqExtension::StageOf(step);
  auto after = [this, next, last, again] {
    if (DriftHud* h = Hud()) h->Hide(true);
    SetTimeScale(1);
    if (next) {
      LoadStage(next);
    } else if (last) {
      Callback<> lobby{{this, [this] {
                          UIManager* u = uiManager.get();
                          if (!u) return;
                          Callback<> toLobby{{Keep{u}, [u] { u->LoadScene(SceneName::Lobby); }}};
                          // A player who has seen the suspension tutorial may get the drift
                          // offer first; declining it leads to the lobby.
                          SuspensionManager* m = suspensionManager.get();
                          if (m && m->SuspensionTutorialShown() && driftManager &&
                              driftManager->HasValidDriftOffer()) {
                            if (auto* offer = u->Open<DriftOfferScreen>()) {
                              offer->Init(toLobby, "Race", false);
                              return;
                            }
                          }
                          toLobby.Fire();
                        }}};
      if (SuspensionManager* m = suspensionManager.get())
        m->ShowSuspensionTutorial(lobby);
      else
        lobby.Fire();
    } else {
      LoadStage(again);
    }
  };
  if (!popup) {
    after();
    return;
  }
  if (next || last)
    popup->Init(step);
  else
    popup->Init(std::string("labelTutorTimesUp"));
  popup->OnClosed += {this, after};
}

void DriftTutorialRace::LoadStage(int stage) {
  if (UIManager* ui = uiManager.get()) ui->LoadDriftRaceTutorial(stage);
}

std::function<void()> DriftTutorialRace::RestartAction() {
  UIManager* ui = uiManager.get();
  return [ui] {
    if (ui) ui->LoadDriftRaceTutorial(1);
  };
}
