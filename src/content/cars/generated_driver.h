#pragma once

// The driver figure seated at a car's driver locator: a suited torso, a helmet with its visor,
// arms reaching to a small steering wheel. Builds its meshes and its "Steer" clip (normalised
// time 0 is the wheel a half-turn to the left, 1 a half-turn to the right, the arms following)
// when it is made, and hands its head to the object's `DriverAnimationController`.
//
// The origin is the top of the seat cushion, the figure facing +z; the helmet stays below
// `HEIGHT`, which the car generator keeps under the roof.

#include "engine/runtime/component.h"

class AnimationClip;

class GeneratedDriver : public Component {
  REFLECTED;

 public:
  static constexpr float HEIGHT = 0.8f;  // top of the helmet above the cushion
  // The steering wheel's turn at either end of the clip, degrees.
  static constexpr float WHEEL_TURN = 90;

  void Awake() override;
  // The clip that poses the figure across the steering range.
  static Ptr<AnimationClip> SteerClip();
};
