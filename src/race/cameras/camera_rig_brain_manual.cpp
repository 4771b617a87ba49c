/*
 * Puts the CameraBrain found on its own object into manual mode in Awake, then updates it from
 * LateUpdate; without one, both do nothing.
 */
#include "race/cameras/camera_rig_brain_manual.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/runtime/scene_object.h"

REFLECT(CameraRigBrainManual, Component);

void CameraRigBrainManual::Awake() {
  brain_ = GetComponent<CameraBrain>();
  if (CameraBrain* brain = brain_.get()) brain->manualUpdate = true;
}

void CameraRigBrainManual::LateUpdate() {
  if (CameraBrain* brain = brain_.get()) brain->ManualUpdate();
}
