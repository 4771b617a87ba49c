#pragma once

// The player's drift input of one race: the touch controls the HUD builds, the device tilt,
// the pad and the keys, combined into steering (-1 .. 1) and the pedals (0 .. 1) that the car
// controller samples once per fixed tick.
//
//   collector->SetupGenericControl(wire::DriftHudControl::LEFT_ARROW, *arrow);
//   controller reads collector->Inputs() each fixed tick
//
// With automatic steering (the controls configuration's `autoSteering`) the arrows and the
// accelerator act at once, full while held; without it they only set a direction or a held
// flag, and the collector ramps steering and throttle every frame at the configuration's
// rates, as it does for the keys. The wheel, sliders, tilt, brake and handbrake act the same
// in both modes. Disabled, every output is 0 and nothing ramps. Main thread.

#include <functional>
#include <optional>
#include <vector>

#include "core/injector.h"
#include "drift/race/drift_car_controller.h"
#include "engine/runtime/component.h"
#include "wire/DriftHudControl.h"

class AccelerationBrakeControl;
class AppearingTouchControl;
class DriftControlManager;
class GyroscopeControl;
class SteeringSliderControl;
class WheelControl;
namespace wire {
class DriftControlsConfig;
}

class DriftInputCollector : public Component, public DriftInputSource {
  REFLECTED;

 public:
  enum class Directions { Left = 0, Right = 1, Forward = 2 };
  using Source = std::function<float()>;

  Inject<DriftControlManager> controlManager{this};
  bool enable = true;
  // Tests and recorded runs set the inputs directly and nothing is read.
  bool manual = false;

  void Update() override;
  DriftInputs Inputs() const override;
  // What the player pressed last: "Keyboard" or "Gamepad", for the HUD's hints.
  const char* Device() const { return pad_ ? "Gamepad" : "Keyboard"; }
  void SetInputs(const DriftInputs& inputs) { inputs_ = inputs; }

  // No sources, straight ahead, nothing ramped (the held accelerator flag stays).
  void Reset();
  bool AutoSteering() const;
  // For this race only, whatever the stored configuration says (the tutorial teaches it on).
  void SetAutoSteering(bool on) { autoSteeringOverride_ = on; }
  int TractionControl() const;

  // The combined outputs, steering positive to the left; all 0 when disabled.
  float Steering() const;
  float Acceleration() const;
  float Brake() const;
  float HandBrake() const;
  // Whether a key or the pad drives the input of an on-screen control of `kind` now (the
  // arrows by the steering's side), for the HUD to show that button pressed.
  bool DeviceDrives(wire::DriftHudControl kind) const;

  // Wiring of the HUD's controls; the mode is read when a control is wired.
  void SetupGenericControl(wire::DriftHudControl kind, AppearingTouchControl& control);
  void SetupWheel(WheelControl& wheel);
  void SetupSteeringSlider(SteeringSliderControl& slider);
  void SetupGyroscope(GyroscopeControl& gyroscope);
  void SetupAccelerationSlider(AccelerationBrakeControl& slider);
  void SetupAutoAcceleration();

  // The frame's ramps (also run by Update).
  void OnUpdate(float dt);
  Directions Direction() const { return directions_; }

 private:
  struct Tagged {
    int tag;
    Source source;
  };
  Ptr<wire::DriftControlsConfig> Config() const;
  static void RemoveOne(std::vector<Tagged>& list, int tag);
  float KeyAxis(const char* name) const;

  std::vector<Tagged> steeringFuncs_, brakeInput_;
  Source accelerationFunc_;
  Directions directions_ = Directions::Forward;
  bool accel_ = false;
  float accelInput_ = 0, steeringInput_ = 0, handBrakeInput_ = 0;
  std::optional<bool> autoSteeringOverride_;
  DriftInputs inputs_;
  bool pad_ = false;
  float padSteer_ = 0, padGas_ = 0, padBrake_ = 0, padHandbrake_ = 0;
};
