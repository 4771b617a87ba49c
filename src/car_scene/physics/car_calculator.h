#pragma once

// Car arithmetic shared by drag racing, the tuning charts and the car effects: units, power,
// the engine's measured torque curve, its peaks, the optimal launch and shift points, the gear
// speed table and the moment a car crosses a distance between two ticks.

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "engine/vehicle/vehicle_desc.h"

#include <cstdint>
#include <vector>

namespace wire {
class CarDetails;
class TorqueCurveSample;
}  // namespace wire

namespace CarCalculator {

inline constexpr float SECONDS_IN_MINUTE = 60.0f;
inline constexpr float LIMIT_ADJUST = 100.0f;  // rpm kept below a rev limit by the shift points

// An engine speed and the road speed it gives, m/s.
struct RpmSpeed {
  float Rpm = 0;
  float Speed = 0;
  float SpeedKmh() const { return Speed * 3.6f; }
  float SpeedMph() const { return Speed * 2.237f; }
};

float KWtoHP(float kw);
float KGtoLBS(float kg);
float NMtoLBFT(float nm);
float KMHtoMPH(float kmh);
float MPHtoKMH(float mph);
float SpeedKmh(float metresPerSecond);
float SpeedMph(float metresPerSecond);
float TorqueToPower(float torque, float rpm);  // W
// A curve sample's torque in the player's units: N·m, or lb·ft when the units are imperial.
float TorqueSystemSensible(const wire::TorqueCurveSample& sample);
// The power at a curve sample in the player's units: kW, or horsepower when imperial.
float PowerSystemSensible(const wire::TorqueCurveSample& sample);
float YIntercept(float x, float y, float k);
float NextRpm(float rpm, float ratio, float nextRatio);
float SpeedMs(float rpm, float gearRatio, float finalDrive, float tyreRadius);
float TireRadius(const vehicle::TyreDesc& tyre);

std::vector<vehicle::TorqueSample> DefaultTorqueCurve(float maxTorque, float maxTorqueRpm);
// The torque the simulated engine delivers at each sample rpm of the description's curve (or
// of the default curve when it has none). Throws std::invalid_argument for a description the
// simulation refuses.
std::vector<vehicle::TorqueSample> TorqueCurve(const vehicle::VehicleDesc& desc);

int FindMaxTorqueIndex(const std::vector<vehicle::TorqueSample>& curve, int32_t stockRevLimit);
int FindMaxPowerIndex(const std::vector<vehicle::TorqueSample>& curve, int32_t stockRevLimit);

// Entry 0 the optimal launch rpm, entry g the optimal rpm to shift from gear g to g + 1.
std::vector<float> OptimalLaunchAndShiftPointsRpm(const vehicle::VehicleDesc& desc,
                                                  float stockRevLimiter);
// Two pairs per gear: the launch, each shift out of and into a gear, and the top speed.
std::vector<RpmSpeed> GearRatioVsRpmAndSpeed(const vehicle::VehicleDesc& desc, float revLimiter,
                                             const std::vector<float>& points);

// Seconds, in whole milliseconds, at which a car at `position` with `speed` and
// `acceleration` reaches `distance`, `ticks` fixed steps after the race clock started.
float DistanceCrossTime(float distance, float position, float speed, float acceleration, int ticks);

// The largest engine power (W) the simulation reports over the details' sample rpms.
float CalculateMaxHorsePower(const wire::CarDetails& details);

// The curve for the charts: from 2000 rpm (interpolated there) up to the stock rev limit.
Ptr<List<Ptr<wire::TorqueCurveSample>>> ConvertTorqueCurveForView(
    const List<Ptr<wire::TorqueCurveSample>>& samples, int32_t stockRevLimiter);

}  // namespace CarCalculator
