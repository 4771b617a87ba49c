/*
 * Keeps the list of enabled virtual cameras and works out where each one stands. Enabling lists a
 * camera, gives it a fresh order number and makes its next UpdateState start undamped. UpdateState
 * reads the object's pose, replaces it from the follow and look-at targets, writes that back to
 * the object and adds shake only to the pose it reports.
 */
#include "engine/camera/virtual_camera.h"

#include <glm/gtc/noise.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

REFLECT(CameraNoise, Component, FIELD(positionAmplitude), FIELD(rotationAmplitude),
        FIELD(frequency), FIELD(amplitudeGain), FIELD(frequencyGain), FIELD(seed));
REFLECT(VirtualCamera, Component, FIELD(priority), OPTIONAL(follow), OPTIONAL(lookAt),
        FIELD(followOffset), FIELD(lookAtOffset), FIELD(followDamping), FIELD(fieldOfView),
        FIELD(blendIn), PROPERTY(Priority), METHOD(MoveToTopOfPrioritySubqueue));

namespace {

// Holds plain pointers, so a camera has to leave the list before it is gone; OnDisable and the
// destructor both see to that.
std::vector<VirtualCamera*>& EnabledCameras() {
  static std::vector<VirtualCamera*> cameras;
  return cameras;
}

uint64_t NextOrder() {
  static uint64_t order = 0;
  return ++order;
}

// Smooth noise in -1..1 per axis, each axis on its own row of the noise field.
glm::vec3 Noise3(double t, int seed) {
  // Wrapped while still a double, so that the float keeps its fine steps after a long run.
  float x = float(std::fmod(t, 10000.0));
  return {glm::perlin(glm::vec2(x, 0.5f + seed * 3.1f)),
          glm::perlin(glm::vec2(x, 1.5f + seed * 3.1f)),
          glm::perlin(glm::vec2(x, 2.5f + seed * 3.1f))};
}

}  // namespace

glm::vec3 CameraNoise::PositionOffset(double time) const {
  return positionAmplitude * amplitudeGain * Noise3(time * frequency * frequencyGain, seed);
}

glm::vec3 CameraNoise::RotationOffset(double time) const {
  // The shift in time keeps the turn from following the same noise as the position.
  return rotationAmplitude * amplitudeGain * Noise3(time * frequency * frequencyGain + 57.3, seed);
}

const std::vector<VirtualCamera*>& VirtualCamera::All() {
  return EnabledCameras();
}

VirtualCamera::~VirtualCamera() {
  std::erase(EnabledCameras(), this);
}

void VirtualCamera::OnEnable() {
  if (std::find(EnabledCameras().begin(), EnabledCameras().end(), this) == EnabledCameras().end())
    EnabledCameras().push_back(this);
  order_ = NextOrder();
  placed_ = false;
}

void VirtualCamera::OnDisable() {
  std::erase(EnabledCameras(), this);
}

void VirtualCamera::MoveToTopOfPrioritySubqueue() {
  order_ = NextOrder();
}

CameraNoise* VirtualCamera::Noise() const {
  return GetComponent<CameraNoise>();
}

void VirtualCamera::UpdateState(float dt) {
  SceneObject* object = GameObject();
  if (!object) return;
  glm::vec3 position = object->Position();
  glm::quat rotation = object->Rotation();
  if (SceneObject* target = follow.get()) {
    glm::vec3 wanted = target->Position() + target->Rotation() * followOffset;
    if (placed_ && followDamping > 0 && dt > 0) {
      // The decay does not depend on the frame rate: with followDamping 1, one step of 1 s keeps
      // exp(-4.6) = 0.01 of the gap, and two of 0.5 s keep 0.1 * 0.1.
      float keep = std::exp(-dt * 4.6f / followDamping);  // 99 % of the gap in followDamping
      followed_ = wanted + (followed_ - wanted) * keep;
    } else {
      followed_ = wanted;
    }
    position = followed_;
  }
  if (SceneObject* target = lookAt.get()) {
    glm::vec3 at = target->Position() + target->Rotation() * lookAtOffset;
    glm::vec3 direction = at - position;
    if (glm::length(direction) > 1e-5f) {
      direction = glm::normalize(direction);
      // Close to straight up or down, the y axis is almost parallel to the direction and gives no
      // usable sideways axis, so z stands in.
      glm::vec3 up = std::abs(direction.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
      rotation = glm::quatLookAtLH(direction, up);
    }
  }
  if (follow || lookAt) {  // the camera's object shows where it stands
    // Written before the shake is added: with only lookAt set, the next call reads this position
    // back, and shake in it would pile up.
    object->SetPosition(position);
    object->SetRotation(rotation);
  }
  placed_ = true;
  if (CameraNoise* noise = Noise(); noise && noise->IsActiveAndEnabled()) {
    double t = Runtime::Current() ? Time::time() : 0.0;
    position += rotation * noise->PositionOffset(t);
    rotation = rotation * glm::quat(glm::radians(noise->RotationOffset(t)));
  }
  position_ = position;
  rotation_ = rotation;
}
