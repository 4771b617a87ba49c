/*
 * Each update turns the object by `Speed` scaled with the frame's time, so the spin rate does not
 * depend on the frame rate.
 */
#include "render/rotate_transform.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

REFLECT(RotateTransform, Component, FIELD(Speed));

void RotateTransform::Update() {
  SceneObject* o = GameObject();
  if (!o) return;
  // Degrees to radians: 20 degrees a second over 0.05 s is 1 degree, about 0.01745.
  const glm::vec3 angles = Speed * static_cast<float>(Time::deltaTime()) * 0.017453292f;
  // Euler order z, then x, then y, about the object's own axes.
  const glm::quat turn = glm::angleAxis(angles.y, glm::vec3(0, 1, 0)) *
                         glm::angleAxis(angles.x, glm::vec3(1, 0, 0)) *
                         glm::angleAxis(angles.z, glm::vec3(0, 0, 1));
  o->SetLocalRotation(o->LocalRotation() * turn);
}
