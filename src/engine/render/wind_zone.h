#pragma once
// A directional wind in a scene: it blows along its object's forward axis with a strength of
// `windMain` metres a second squared. Particle systems whose `windMultiplier` is above 0 are
// pushed by the sum of every enabled zone, times that multiplier; the others feel nothing.
// A zone counts while it is enabled. Main thread only.

#include <glm/vec3.hpp>

#include "engine/runtime/component.h"

class WindZone : public Component {
  REFLECTED;

 public:
  float windMain = 0;  // metres a second squared, along the object's forward axis

  void OnEnable() override;
  void OnDisable() override;

  // The push of every enabled zone together, in world space.
  static glm::vec3 Wind();
};
