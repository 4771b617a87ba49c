// A drift car steers by itself as the player's stored drift controls say.
#pragma once

#include "car_scene/auto_steering_choice.h"

class DriftControlsAutoSteering : public AutoSteeringChoice {
  REFLECTED;

 public:
  bool AutoSteeringChosen() override;
};
