/*
 * Listens to the camera director while enabled and turns each toggle into calls on the listed
 * triggers, followed by one of two events. The director is looked up once and kept; OnDisable uses
 * only the kept reference, so switching off never starts a new lookup.
 */
#include "race/cameras/third_person_camera_observer.h"

#include "engine/runtime/scene_object.h"
#include "race/cameras/camera_rig_trigger.h"
#include "race/cameras/drag_camera_controller.h"
#include "race/drag_race_environment.h"

REFLECT(ThirdPersonCameraObserver, Component, FIELD(dragCameraController), FIELD(triggers));

DragCameraController* ThirdPersonCameraObserver::Director() {
  if (!dragCameraController) {
    if (DragRaceEnvironment* env = DragRaceEnvironment::Find())
      dragCameraController = env->cameraController;
  }
  return dragCameraController.get();
}

void ThirdPersonCameraObserver::OnEnable() {
  if (DragCameraController* director = Director())
    director->OnThirdCameraToggled += {this, &ThirdPersonCameraObserver::Toggled};
}

void ThirdPersonCameraObserver::OnDisable() {
  if (DragCameraController* director = dragCameraController.get())
    director->OnThirdCameraToggled.RemoveOwner(this);
}

void ThirdPersonCameraObserver::Toggled(bool on) {
  for (const std::string& path : triggers) {
    SceneObject* o = GameObject()->Find(path);
    auto* trigger = o ? o->GetComponent<CameraRigTrigger>() : nullptr;
    // A path that finds no object, or one without a trigger, is skipped and the rest are still
    // told.
    if (!trigger) continue;
    if (on) {
      // The switch on reaches each trigger found, the release only those that are collider
      // volumes.
      trigger->OnThirdCameraControllEnabled();
    } else if (auto* volume = dynamic_cast<CameraRigColliderTrigger*>(trigger)) {
      volume->OnThirdCameraControllDisabled();
    }
  }
  (on ? OnThirdpersonCameraEnabled : OnThirdpersonCameraDisabled).Fire();
}
