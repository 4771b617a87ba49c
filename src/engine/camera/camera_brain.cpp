/*
 * Picks one virtual camera per update and moves its own object to that camera's state. A change of
 * choice stores the pose last shown and starts a blend timer; later updates advance the timer and
 * mix the two poses. The resulting pose is kept as the start of the next change.
 */
#include "engine/camera/camera_brain.h"

#include <algorithm>

#include "engine/camera/virtual_camera.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

REFLECT(CameraBrain, Component, FIELD(manualUpdate), FIELD(defaultBlend), FIELD(defaultBlendTime),
        FIELD(ignoreTimeScale), METHOD(ManualUpdate));

void CameraBrain::LateUpdate() {
  if (!manualUpdate) ManualUpdate();
}

VirtualCamera* CameraBrain::Choose() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* camera : VirtualCamera::All()) {
    if (!camera->IsActiveAndEnabled()) continue;
    // Equal priorities go to the camera with the higher activation order.
    if (!best || camera->priority > best->priority ||
        (camera->priority == best->priority && camera->ActivationOrder() > best->ActivationOrder()))
      best = camera;
  }
  return best;
}

bool CameraBrain::IsBlending() const {
  return blendDuration_ > 0 && blendTime_ < blendDuration_;
}

float CameraBrain::BlendProgress() const {
  return IsBlending() ? blendTime_ / blendDuration_ : 1.f;
}

void CameraBrain::ManualUpdate() {
  float dt = Runtime::Current()
                 ? float(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime())
                 : 0.f;
  VirtualCamera* best = Choose();
  VirtualCamera* previous = active_.get();
  if (best != previous) {
    // A negative blendIn means the default time; zero makes a cut.
    float time = best && best->blendIn >= 0 ? best->blendIn : defaultBlendTime;
    bool blend = previous && best && defaultBlend != CameraBlendStyle::Cut && time > 0;
    from_ = blend ? Ref<VirtualCamera>(previous) : Ref<VirtualCamera>();
    // These stay the start pose if the outgoing camera is disabled or gone; while it is active,
    // its live state replaces them below.
    fromPosition_ = position_;
    fromRotation_ = rotation_;
    fromFov_ = fov_;
    blendTime_ = 0;
    blendDuration_ = blend ? time : 0;
    active_ = Ref<VirtualCamera>(best);
    cameraActivated.Fire(best, previous);
  } else if (IsBlending()) {
    blendTime_ = std::min(blendTime_ + dt, blendDuration_);
  }

  VirtualCamera* camera = active_.get();
  // With no live camera the object keeps its last pose.
  if (!camera) return;
  camera->UpdateState(dt);
  glm::vec3 position = camera->StatePosition();
  glm::quat rotation = camera->StateRotation();
  float fov = camera->fieldOfView;
  if (IsBlending()) {
    // A camera blended from keeps moving while it fades out.
    if (VirtualCamera* from = from_.get(); from && from->IsActiveAndEnabled()) {
      from->UpdateState(dt);
      fromPosition_ = from->StatePosition();
      fromRotation_ = from->StateRotation();
      fromFov_ = from->fieldOfView;
    }
    float t = BlendProgress();
    // Slow at both ends: a progress of 0.25 becomes 0.0625 * 2.5 = 0.15625, while 0.5 stays 0.5.
    if (defaultBlend == CameraBlendStyle::EaseInOut) t = t * t * (3 - 2 * t);
    position = glm::mix(fromPosition_, position, t);
    rotation = glm::slerp(fromRotation_, rotation, t);
    fov = fromFov_ + (fov - fromFov_) * t;
  }
  position_ = position;
  rotation_ = rotation;
  fov_ = fov;
  if (SceneObject* object = GameObject()) {
    object->SetPosition(position);
    object->SetRotation(rotation);
    if (auto* lens = object->GetComponent<Camera>()) lens->fieldOfView = fov;
  }
}
