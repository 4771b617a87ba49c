/*
 * Awake takes the local rotation apart into Euler degrees, replaces Z and builds the quaternion
 * again, so X and Y keep their angles.
 */
#include "ui/widgets/random_object_rotator.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/runtime/random.h"
#include "engine/runtime/scene_object.h"

namespace {

float Normalized(float degrees) {
  // fmod keeps the sign of its input, so negative angles are moved up one turn: -90 becomes 270,
  // and -450 does too.
  float d = std::fmod(degrees, 360.0f);
  return d < 0 ? d + 360.0f : d;
}

}  // namespace

void RandomObjectRotator::Awake() {
  if (!randomizeZ) return;
  SceneObject* o = GameObject();
  const glm::vec3 euler = glm::degrees(glm::eulerAngles(o->LocalRotation()));
  Random& random = Random::Shared();
  const float z =
      variantsZ.empty()
          ? random.Range(0.0f, 360.0f)
          : variantsZ[static_cast<size_t>(random.Range(0, static_cast<int>(variantsZ.size())))];
  o->SetLocalRotation(
      glm::quat(glm::radians(glm::vec3(Normalized(euler.x), Normalized(euler.y), Normalized(z)))));
}

REFLECT(RandomObjectRotator, Component, FIELD(randomizeZ), FIELD(variantsZ));
