/*
 * Connects the race's events to the camera triggers. InitAnchors has to run before Enable, because
 * the nitro and crash hooks are set only once it has found a player car; it also ties the anchors
 * to the cars and raises the start camera. Enable subscribes to the car and the photo-finish
 * tracker, and Disable takes the hooks off again. Nitro and passing cameras wait until the picture
 * has left the start camera and stay off during third-person control. Separately, the brain's
 * cameraActivated event picks the noise component whose strength Update sets from the car's speed.
 */
#include "race/cameras/drag_camera_controller.h"

#include <algorithm>

#include "car_scene/car_race.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/timeline.h"
#include "engine/camera/virtual_camera.h"
#include "engine/input/input.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/vehicle.h"
#include "race/cameras/camera_rig_trigger.h"
#include "race/drag_race_environment.h"
#include "race/rules/photo_finish_tracker.h"
#include "render/quality_settings.h"

REFLECT(DragCameraController, Component, FIELD(startVirtualCamera), FIELD(nitroCameraTrigger),
        FIELD(carCrashCameraTrigger), FIELD(photoFinishCameraTrigger),
        FIELD(thrdPersonCameraTrigger), FIELD(opponentPassTrigger), FIELD(playerCarCameraAnchor),
        FIELD(opponentCarCameraAnchor), FIELD(cameraRigBrain), FIELD(photoFinishTracker),
        FIELD(finishAnimation), FIELD(photoFinishAnimation), FIELD(finishParticlesRoot),
        FIELD(photoFinishParticlesRoot), FIELD(camerasWithSpeedShake),
        FIELD(maxCameraShakerCarSpeed), FIELD(cameraShakerCurve), FIELD(startCameraPriority));

namespace {

SceneObject* CarObject(RacingCar* car) {
  if (!car) return nullptr;
  if (auto* object = dynamic_cast<SceneObject*>(&car->Owner())) return object;
  if (auto* component = dynamic_cast<Component*>(&car->Owner())) return component->GameObject();
  return nullptr;
}

// Puts the anchor at the car's origin, below it, so that it moves with the car. It keeps the
// track's axes: the cameras' offsets are placed along and across the strip.
void Attach(SceneObject* anchor, SceneObject* car) {
  if (!anchor || !car) return;
  anchor->SetParent(car, false);
  anchor->SetLocalPosition({0, 0, 0});
  anchor->SetRotation(glm::quat(1, 0, 0, 0));
}

// The check on IsActive makes this harmless for a trigger that was held back, as when a nitro ends
// whose camera did not come on.
void Off(CameraRigTrigger* trigger) {
  if (trigger && trigger->IsActive()) trigger->OnDeactivate();
}

}  // namespace

CarRace* DragCameraController::PlayerCarRace() const {
  // The stored owner serves here just as a sign that InitAnchors found a player car; the car
  // itself is fetched from the environment at each call, and one that is no CarRace gives null.
  if (!playerCarOwner_) return nullptr;
  DragRaceEnvironment* env = DragRaceEnvironment::Find();
  return env ? dynamic_cast<CarRace*>(env->PlayerCar.get()) : nullptr;
}

void DragCameraController::InitAnchors() {
  DragRaceEnvironment* env = DragRaceEnvironment::Find();
  if (!env) return;
  RacingCar* player = env->PlayerCar.get();
  playerCarOwner_ = player ? &player->Owner() : nullptr;
  Attach(playerCarCameraAnchor.get(), CarObject(player));
  if (SceneObject* opponent = CarObject(env->OpponentCar.get())) {
    Attach(opponentCarCameraAnchor.get(), opponent);
  } else if (SceneObject* anchor = opponentCarCameraAnchor.get()) {
    Destroy(anchor);
  }
  if (VirtualCamera* start = startVirtualCamera.get()) {
    // This number is also how StartCameraPassed recognizes the start camera, so another camera
    // with the same priority would be taken for it.
    start->SetPriority(startCameraPriority);
    start->MoveToTopOfPrioritySubqueue();
  }
  if (CameraRigTrigger* third = thrdPersonCameraTrigger.get()) {
    // IsInThrdCameraControl reads this object's active flag, so switching it off makes the race
    // begin outside third-person control.
    third->GameObject()->SetActive(false);
  }
}

void DragCameraController::Enable() {
  // A second call would add the += listeners again, and each event would then reach its handler
  // twice.
  if (enabled_) return;
  enabled_ = true;
  if (CarRace* car = PlayerCarRace()) {
    car->OnNitroStart += {this, &DragCameraController::CheckAndActivateNitro};
    // Unlike OnNitroStart, these two are assigned whole: a handler set before is replaced, and
    // Disable empties them.
    car->OnNitroEnd = {{this, &DragCameraController::HideNitro}};
    car->OnCrash = {{this, &DragCameraController::ShowCrash}};
  }
  if (PhotoFinishTracker* tracker = photoFinishTracker.get()) {
    tracker->OnTrigger += {this, &DragCameraController::PlayPhotoFinish};
    tracker->Enable();
  }
  DragRaceEnvironment* env = DragRaceEnvironment::Find();
  if (CameraRigOpponentPassTrigger* pass = opponentPassTrigger.get()) {
    RacingCar* opponent = env ? env->OpponentCar.get() : nullptr;
    // The pass trigger compares two cars, so without both of them its object is switched off.
    if (opponent && env->PlayerCar) {
      pass->Enable(this, env->PlayerCar.get(), opponent);
    } else {
      pass->GameObject()->SetActive(false);
    }
  }
}

void DragCameraController::Disable() {
  // The hooks come off once per Enable, while the tracker's Disable and the start camera's drop to
  // 0 below happen at each call.
  if (enabled_) {
    enabled_ = false;
    if (CarRace* car = PlayerCarRace()) {
      car->OnNitroStart.RemoveOwner(this);
      car->OnNitroEnd = {};
      car->OnCrash = {};
    }
    if (PhotoFinishTracker* tracker = photoFinishTracker.get())
      tracker->OnTrigger.RemoveOwner(this);
  }
  // A close finish is forgotten with the race: the next race on the track starts untriggered.
  if (PhotoFinishTracker* tracker = photoFinishTracker.get()) tracker->Disable();
  if (VirtualCamera* start = startVirtualCamera.get()) start->SetPriority(0);
}

bool DragCameraController::StartCameraPassed() const {
  CameraBrain* brain = cameraRigBrain.get();
  VirtualCamera* active = brain ? brain->ActiveVirtualCamera() : nullptr;
  if (!active || active->Priority() == startCameraPriority) return false;
  // A blend away from the start camera still shows it in part, so it counts as not passed. With
  // startCameraPriority 20, a camera of priority 10 blending in from the start camera gives false,
  // and true once the blend is over. A blend with no source camera counts as passed.
  if (!brain->IsBlending()) return true;
  VirtualCamera* from = brain->BlendFrom();
  return !from || from->Priority() != startCameraPriority;
}

void DragCameraController::CheckAndActivateNitro() {
  // This runs on the nitro event alone, so a nitro refused here is not tried again later, unlike
  // an opponent pass.
  if (IsInThrdCameraControl() || !StartCameraPassed()) return;
  if (CameraRigTrigger* nitro = nitroCameraTrigger.get()) nitro->OnActivate();
}

void DragCameraController::HideNitro() {
  Off(nitroCameraTrigger.get());
}

void DragCameraController::ShowCrash() {
  // A crash is not held back by the start camera or by third-person control.
  if (CameraRigTrigger* crash = carCrashCameraTrigger.get()) crash->OnActivate();
}

void DragCameraController::PlayFinish() {
  if (TimelineDirector* d = finishAnimation.get()) d->Play();
  if (SceneObject* particles = finishParticlesRoot.get()) {
    // Set in both directions, so that Low also hides particles that were already on.
    particles->SetActive(CurrentQualityLevel() != QualityLevel::Low);
  }
}

void DragCameraController::PlayPhotoFinish() {
  if (CameraRigTrigger* photo = photoFinishCameraTrigger.get()) photo->OnActivate();
  if (TimelineDirector* d = photoFinishAnimation.get()) d->Play();
  // The photo finish has its own sparks, shown by the same quality rule as the finish's.
  if (SceneObject* particles = photoFinishParticlesRoot.get()) {
    particles->SetActive(CurrentQualityLevel() != QualityLevel::Low);
  }
}

bool DragCameraController::IsInThrdCameraControl() const {
  CameraRigTrigger* third = thrdPersonCameraTrigger.get();
  return third && third->GameObject()->ActiveSelf();
}

void DragCameraController::EnableThirdCameraController() {
  CameraRigTrigger* third = thrdPersonCameraTrigger.get();
  if (!third) return;
  // The object goes on before OnActivate: the trigger's OnEnable sets the camera's priority to 0
  // and would undo an activation made earlier.
  third->GameObject()->SetActive(true);
  third->OnActivate();
}

void DragCameraController::DisableThirdCameraController() {
  CameraRigTrigger* third = thrdPersonCameraTrigger.get();
  if (!third) return;
  // Needed besides switching the object off, since the trigger's OnDisable does not clear
  // isActive_.
  third->OnDeactivate();
  third->GameObject()->SetActive(false);
}

void DragCameraController::ToggleThirdCameraController() {
  bool on = !IsInThrdCameraControl();
  if (on) {
    EnableThirdCameraController();
  } else {
    DisableThirdCameraController();
  }
  // Listeners hear of a change made through this method; direct calls of the enable and disable
  // methods do not fire the event.
  OnThirdCameraToggled.Fire(on);
}

void DragCameraController::OnEnable() {
  if (CameraBrain* brain = cameraRigBrain.get()) {
    // Tied to the component being enabled, not to Enable, so the shake follows camera changes
    // before the race hooks are set as well.
    brain->cameraActivated += {this, &DragCameraController::OnCameraActivated};
  }
}

void DragCameraController::OnDisable() {
  if (CameraBrain* brain = cameraRigBrain.get()) brain->cameraActivated.RemoveOwner(this);
}

void DragCameraController::OnCameraActivated(VirtualCamera* now, VirtualCamera*) {
  // Cleared first, so that a camera missing from the list leaves no noise for UpdateShake to
  // drive. The paths are looked up from this object.
  activeCameraNoise_ = nullptr;
  for (const std::string& path : camerasWithSpeedShake) {
    if (now && GameObject()->Find(path) == now->GameObject()) {
      activeCameraNoise_ = now->GameObject()->GetComponent<CameraNoise>();
    }
  }
  UpdateShake();
}

void DragCameraController::UpdateShake() {
  CameraNoise* noise = activeCameraNoise_.get();
  DragRaceEnvironment* env = noise ? DragRaceEnvironment::Find() : nullptr;
  RacingCar* car = env ? env->PlayerCar.get() : nullptr;
  // A maximum of 0 or less would make the division below meaningless, so the noise then keeps its
  // gain.
  if (!noise || !car || maxCameraShakerCarSpeed <= 0) return;
  // With a maximum of 200 km/h, a speed of 150 reads the curve at 0.75, and 250 is held at 1.
  float x = std::min(car->Physics().SpeedKmh() / maxCameraShakerCarSpeed, 1.0f);
  noise->amplitudeGain = cameraShakerCurve.Evaluate(x);
}

void DragCameraController::Update() {
  UpdateShake();
  Input* input = Input::Current();
  if (input && IsInThrdCameraControl() && input->GetKeyDown(Key::Escape)) {
    ToggleThirdCameraController();
  }
}
