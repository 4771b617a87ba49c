#pragma once

// The player's drift input of one race.

#include "drift/race/drift_car_controller.h"
#include "engine/runtime/component.h"

// The player's drift controls by keyboard and pad, sampled once per fixed tick; keys ramp the
// steering on the frame clock so that a tap is not a full lock.
class DriftInputCollector : public Component, public DriftInputSource {
  REFLECTED;

 public:
  bool enable = true;
  float steeringSpeed = 5;  // full lock per second, keys
  bool autoSteering = false;
  int tractionControl = 0;

  void Update() override;
  DriftInputs Inputs() const override;
  // What the player pressed last: "Keyboard" or "Gamepad", for the HUD's hints.
  const char* Device() const { return pad_ ? "Gamepad" : "Keyboard"; }
  // Tests and recorded runs set the inputs directly.
  void SetInputs(const DriftInputs& inputs) { inputs_ = inputs; }
  bool manual = false;

 private:
  DriftInputs inputs_;
  bool pad_ = false;
};
