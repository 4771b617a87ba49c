#include "race/drag_camera_controller.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/runtime/scene_object.h"
#include "race/drag_race_environment.h"

REFLECT(DragCameraController, Component, FIELD(startVirtualCamera), FIELD(playerCarCameraAnchor),
        FIELD(opponentCarCameraAnchor), FIELD(cameraRigBrain), FIELD(startCameraPriority));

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

}  // namespace

void DragCameraController::InitAnchors() {
  DragRaceEnvironment* env = DragRaceEnvironment::Find();
  if (!env) return;
  Attach(playerCarCameraAnchor.get(), CarObject(env->PlayerCar.get()));
  if (SceneObject* opponent = CarObject(env->OpponentCar.get())) {
    Attach(opponentCarCameraAnchor.get(), opponent);
  } else if (SceneObject* anchor = opponentCarCameraAnchor.get()) {
    Destroy(anchor);
  }
  if (VirtualCamera* start = startVirtualCamera.get()) {
    start->SetPriority(startCameraPriority);
    start->MoveToTopOfPrioritySubqueue();
  }
  // TODO(ThirdPersonCamera): deactivate the third-person camera's object.
}

void DragCameraController::Enable() {
  // TODO(CameraRigTrigger): the player car's nitro start shows the nitro camera once the start
  // camera has been passed, its nitro end hides it, its crash shows the crash camera; the
  // photo-finish tracker's trigger shows the photo-finish camera; the opponent-pass trigger
  // is enabled with both cars.
}

void DragCameraController::Disable() {
  if (VirtualCamera* start = startVirtualCamera.get()) start->SetPriority(0);
}

bool DragCameraController::StartCameraPassed() const {
  CameraBrain* brain = cameraRigBrain.get();
  VirtualCamera* active = brain ? brain->ActiveVirtualCamera() : nullptr;
  if (!active || active->Priority() == startCameraPriority) return false;
  if (!brain->IsBlending()) return true;
  VirtualCamera* from = brain->BlendFrom();
  return !from || from->Priority() != startCameraPriority;
}
