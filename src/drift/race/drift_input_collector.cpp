#include "drift/race/drift_input_collector.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/runtime/runtime.h"

REFLECT(DriftInputCollector, Component, FIELD(enable), FIELD(steeringSpeed), FIELD(autoSteering),
        FIELD(tractionControl));

// ---- DriftInputCollector ----

void DriftInputCollector::Update() {
  if (manual) return;
  Input* input = Input::Current();
  Runtime* runtime = Runtime::Current();
  if (!input || !runtime) return;
  if (!enable) {
    inputs_ = {};
    return;
  }
  const float dt = static_cast<float>(runtime->UnscaledDeltaTime());
  // Pad first where it is used, else the keys; the keys' steering axis is positive to the left.
  const float padSteer = input->GetAxis("JoystickSteer");
  const float padGas = input->GetAxis("JoystickRightTrigger");
  const float padBrake = input->GetAxis("JoystickLeftTrigger");
  const float keySteer = -input->GetAxisRaw("KeyboardSteer");
  if (std::abs(padSteer) > 0.05f || padGas > 0.05f || padBrake > 0.05f) pad_ = true;
  if (std::abs(keySteer) > 0 || input->GetAxisRaw("KeyboardGas") > 0) pad_ = false;
  float steer;
  if (pad_) {
    steer = -padSteer;
  } else {
    // Keys ramp toward their lock and back to the centre twice as fast.
    const float step = steeringSpeed * dt * (keySteer == 0 ? 2.0f : 1.0f);
    steer = inputs_.steering + std::clamp(keySteer - inputs_.steering, -step, step);
  }
  inputs_.steering = std::clamp(steer, -1.0f, 1.0f);
  inputs_.acceleration = std::max(input->GetAxisRaw("KeyboardGas"), padGas);
  inputs_.brake = std::max(input->GetAxisRaw("KeyboardBrake"), padBrake);
  // The pad's handbrake is its A button (joystick button 0).
  const bool padHandbrake = input->GetKey(static_cast<Key>(330));
  if (padHandbrake) pad_ = true;
  inputs_.handBrake = std::max(input->GetAxisRaw("KeyboardHandbrake"), padHandbrake ? 1.0f : 0.0f);
  inputs_.autoSteering = autoSteering;
  inputs_.tractionControlLevel = tractionControl;
}

DriftInputs DriftInputCollector::Inputs() const {
  if (!enable) return {};
  return inputs_;
}
