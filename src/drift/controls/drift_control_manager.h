#pragma once

// The player's drift touch-control layout and control settings: one `DriftControlsConfig` in
// the active profile, made with defaults when the profile has none (automatic steering, no
// traction control, every ramp rate 5 per second). A layout must hold a steering, an
// acceleration and a handbrake control (and a brake pedal unless the acceleration slider
// brakes), every visible control on the canvas and no two overlapping; validation replaces a
// layout that is not so with the default scheme (arrows, accelerator, brake, handbrake).
//
//   controlManager->ValidateConfigSetup();       // before the HUD builds its controls
//   controlManager->SwapSteeringControl(wire::DriftHudControl::WHEEL);
//
// Rectangles are in canvas units from the canvas's lower-left corner. The manager changes the
// record in place and never saves it: the profile's local data are written when next saved.
// Main thread.

#include <initializer_list>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/object.h"
#include "wire/DriftHudControl.h"
#include "wire/wire_fwd.h"

class Settings;
class UIManager;
namespace wire {
class DriftControlSetup;
class DriftControlsConfig;
}  // namespace wire

namespace ControlsExtension {
// The gyroscope and automatic acceleration have no area on the screen.
bool IsHidden(wire::DriftHudControl control);
}  // namespace ControlsExtension

class DriftControlManager : public Object {
  REFLECTED;

 public:
  static constexpr wire::DriftHudControl steeringControls[] = {
      wire::DriftHudControl::WHEEL, wire::DriftHudControl::STEERING_SLIDER,
      wire::DriftHudControl::GYROSCOPE, wire::DriftHudControl::LEFT_ARROW,
      wire::DriftHudControl::RIGHT_ARROW};
  static constexpr wire::DriftHudControl accelerationControls[] = {
      wire::DriftHudControl::ACCELERATION_PEDAL, wire::DriftHudControl::ACCELERATION_SLIDER,
      wire::DriftHudControl::AUTO_ACCELERATION};

  Inject<Settings> settings{this};
  Inject<UIManager> uiManager{this};

  // The active profile's record, made with its defaults when missing; null without a profile.
  Ptr<wire::DriftControlsConfig> DriftControlsConfig();

  bool Contains(wire::DriftHudControl control);
  // For each kind in order, the first setup of it; the first kind found wins; null when none.
  Ptr<wire::DriftControlSetup> FindFirstControl(wire::DriftHudControl control);
  Ptr<wire::DriftControlSetup> FindFirstControl(std::initializer_list<wire::DriftHudControl> kinds);
  Ptr<wire::DriftControlSetup> CurrentSteering();
  Ptr<wire::DriftControlSetup> CurrentAcceleration();

  void ValidateConfigSetup();
  bool IsPlacementConfigValid();
  void PushDefaultScheme();
  void SwapSteeringControl(wire::DriftHudControl control);
  void SwapAccelerationControl(wire::DriftHudControl control);
  // A setup of that kind, appended at its default place when missing.
  void SetupControl(wire::DriftHudControl control);
  void ResetPlacements();
  // The kind's default rectangle; throws std::out_of_range for NONE or an unknown kind.
  void ResetControlRect(const Ptr<wire::DriftControlSetup>& setup);
  void Remove(const Ptr<wire::DriftControlSetup>& setup);
  void Remove(wire::DriftHudControl control);
  // A new setup at its default place, not in the list.
  Ptr<wire::DriftControlSetup> Create(wire::DriftHudControl control);

 private:
  float CanvasWidth();
  float CanvasHeight();
};
