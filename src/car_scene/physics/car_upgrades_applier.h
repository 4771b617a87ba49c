// Upgrade influences (percentages of power, torque, weight, grip and shift time) applied straight
// to a physics car's description: mass and shift delay scaled, the torque curve raised round its
// torque peak and its power peak, and the tyres resized to the next standard width and profile,
// with the grip a size cannot give turned into the tyres' friction factor.
//
//   vehicle::VehicleDesc desc = CarUpgradesApplier::ApplyUpgrades(influence, car);
//   car.SetDesc(desc);
//
// Scene cars take their upgraded physics from the player car's details instead; this serves
// tools that tune a bare physics car.
#pragma once

#include <array>
#include <vector>

#include "engine/vehicle/vehicle_desc.h"

namespace Upgrades {
class UpgradeInfluence;
}
namespace vehicle {
class Vehicle;
}

namespace CarUpgradesApplier {

inline constexpr float POWER_GROW_POINT = 0.9f;
inline constexpr float TORQUE_GROW_POINT = 0.6f;
inline constexpr float MAX_TYRE_WIDTH_FACTOR = 1.4f;
inline constexpr std::array<float, 16> TYRE_WIDTHS{165, 175, 185, 195, 215, 225, 235, 245,
                                                   255, 265, 285, 325, 335, 345, 385, 425};
inline constexpr std::array<float, 12> TYRE_PROFILES{30, 35, 40, 45, 50, 55,
                                                     60, 65, 70, 75, 80, 85};

struct ResizedTyre {
  float width = 0, profile = 0;
  float frictionFactor = 1;  // the grip the size could not give
};

// A copy of the car's description with the influences applied.
vehicle::VehicleDesc ApplyUpgrades(const Upgrades::UpgradeInfluence& upgrades,
                                   const vehicle::Vehicle& car);
std::vector<vehicle::TorqueSample> DefaultTorqueCurve(float maxTorque, float maxTorqueRpm);
// A new curve: the higher of the curve raised round its power point and round its torque point.
std::vector<vehicle::TorqueSample> ApplyTorqueAndPowerUpgrades(
    float peakTorqueMult, float peakPowerMult, const std::vector<vehicle::TorqueSample>& curve);
ResizedTyre ResizeTyre(float width, float profile, float factor);
// The rpm at `relPoint` of the curve's span and the first sample from 1 on at or above it.
void GetCurvePoint(float relPoint, const std::vector<vehicle::TorqueSample>& curve, float& rpm,
                   int& index);
// Raises the samples by `factor` weighted 1 at the pivot, falling to 0 at both ends; each changed
// torque is rounded up.
void MoveCurvePoint(float factor, float pivotRpm, int index,
                    std::vector<vehicle::TorqueSample>& curve);

}  // namespace CarUpgradesApplier
