#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class SceneObject;

// Shake for a virtual camera: smooth noise on its position (metres) and turn (degrees), scaled
// by the gains that the game sets at run time (speed-dependent shake).
class CameraNoise : public Component {
  REFLECTED;

 public:
  glm::vec3 positionAmplitude{0};
  glm::vec3 rotationAmplitude{0.5f, 0.5f, 0.2f};
  float frequency = 1;  // cycles per second at gain 1
  float amplitudeGain = 1;
  float frequencyGain = 1;
  int seed = 0;

  // The offsets at a time in seconds.
  glm::vec3 PositionOffset(double time) const;
  glm::vec3 RotationOffset(double time) const;
};

// A camera placement that the brain may show: its own object's pose, or a place behind and
// above `follow` looking at `lookAt`. The brain shows the live camera of the highest
// priority; among equals, the one activated last.
class VirtualCamera : public Component {
  REFLECTED;

 public:
  ~VirtualCamera() override;
  void OnEnable() override;
  void OnDisable() override;

  int priority = 10;
  Ref<SceneObject> follow;
  Ref<SceneObject> lookAt;
  glm::vec3 followOffset{0, 2, -6};  // in the followed object's frame
  glm::vec3 lookAtOffset{0};         // in the looked-at object's frame
  float followDamping = 0;           // seconds to close most of the gap; 0 keeps up at once
  float fieldOfView = 60;            // vertical, degrees
  // Seconds the brain takes to blend to this camera from the one before; below 0 the brain's
  // own blend, 0 a cut (for a camera whose way in would pass through what it films).
  float blendIn = -1;

  int Priority() const { return priority; }
  void SetPriority(int value) { priority = value; }
  // Among cameras of the same priority, this one is now the most recent.
  void MoveToTopOfPrioritySubqueue();
  uint64_t ActivationOrder() const { return order_; }

  // The noise on the same object, or null.
  CameraNoise* Noise() const;

  // Works out the pose for this frame (the brain calls it); `dt` in seconds.
  void UpdateState(float dt);
  glm::vec3 StatePosition() const { return position_; }
  glm::quat StateRotation() const { return rotation_; }

  // Every enabled virtual camera, in no particular order.
  static const std::vector<VirtualCamera*>& All();

 private:
  uint64_t order_ = 0;
  bool placed_ = false;  // damping starts from the first pose
  glm::vec3 position_{0};
  glm::quat rotation_{1, 0, 0, 0};
  glm::vec3 followed_{0};
};
