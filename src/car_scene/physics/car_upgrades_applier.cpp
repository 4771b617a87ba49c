/*
 * Works out the description of an upgraded car from its current one and a set of percentages.
 * ApplyUpgrades changes a copy, so the car itself stays as it is. Power and torque bend two
 * separate copies of the torque curve, which are merged sample by sample, and grip becomes wider
 * tyres from the standard sizes, with friction making up for what the widest size cannot give.
 */
#include "car_scene/physics/car_upgrades_applier.h"

#include <algorithm>
#include <cmath>

#include "engine/vehicle/vehicle.h"
#include "player/catalogue/upgrades.h"

namespace CarUpgradesApplier {

// The samples rise in rpm only while maxTorqueRpm lies between 2000 and 8000, and GetCurvePoint
// searches on the basis of that order.
std::vector<vehicle::TorqueSample> DefaultTorqueCurve(float maxTorque, float maxTorqueRpm) {
  return {{1000, 0.35f * maxTorque},
          {2000, 0.6f * maxTorque},
          {maxTorqueRpm, maxTorque},
          {8000, 0.7f * maxTorque},
          {12000, 0.7f}};
}

// Takes a fraction of the curve's rpm range and finds the first sample at or above it. For samples
// at 1000, 2000, 4000, 8000 and 12000, a relPoint of 0.5 gives 6500 rpm and index 3. The curve
// must not be empty.
void GetCurvePoint(float relPoint, const std::vector<vehicle::TorqueSample>& curve, float& rpm,
                   int& index) {
  rpm = curve.front().rpm + (curve.back().rpm - curve.front().rpm) * relPoint;
  index = static_cast<int>(curve.size()) - 1;
  for (size_t i = 1; i < curve.size(); ++i) {
    if (curve[i].rpm >= rpm) {
      index = static_cast<int>(i);
      break;
    }
  }
}

// Scales torque fully at the pivot and less towards each end, where the weight is 0. With a pivot
// of 6500, an end at 12000 and a factor of 0.1, the sample at 8000 has weight 0.727, so 300
// becomes 321.8 and is rounded up to 322. The index must come from GetCurvePoint, so that each
// sample is measured against the end on its own side.
void MoveCurvePoint(float factor, float pivotRpm, int index,
                    std::vector<vehicle::TorqueSample>& curve) {
  const float first = curve.front().rpm, last = curve.back().rpm;
  for (int i = 0; i < static_cast<int>(curve.size()); ++i) {
    vehicle::TorqueSample& s = curve[static_cast<size_t>(i)];
    float end = i < index ? first : last;
    // Guarded: a pivot on an end of the curve weighs that end fully.
    float weight = end == pivotRpm ? 1.f : 1 - (s.rpm - pivotRpm) / (end - pivotRpm);
    s.torque = std::ceil(s.torque * (1 + factor * weight));
  }
}

// Both copies start from the same input, and the larger torque wins at each sample, so the gains
// do not add up: 322 and 310 give 322.
std::vector<vehicle::TorqueSample> ApplyTorqueAndPowerUpgrades(
    float peakTorqueMult, float peakPowerMult, const std::vector<vehicle::TorqueSample>& curve) {
  std::vector<vehicle::TorqueSample> a = curve, b = curve;
  float rpmA = 0, rpmB = 0;
  int indexA = 0, indexB = 0;
  GetCurvePoint(POWER_GROW_POINT, curve, rpmA, indexA);
  MoveCurvePoint(peakPowerMult, rpmA, indexA, a);
  GetCurvePoint(TORQUE_GROW_POINT, curve, rpmB, indexB);
  MoveCurvePoint(peakTorqueMult, rpmB, indexB, b);
  std::vector<vehicle::TorqueSample> out(b.size());
  for (size_t i = 0; i < b.size(); ++i) out[i] = {b[i].rpm, std::max(b[i].torque, a[i].torque)};
  return out;
}

ResizedTyre ResizeTyre(float width, float profile, float factor) {
  // A factor below 1 counts as 1, so a loss of grip does not narrow the tyre.
  float target = std::ceil(width * std::min(std::clamp(factor, 1.f, 2.f), MAX_TYRE_WIDTH_FACTOR));
  ResizedTyre out;
  auto found = std::find_if(TYRE_WIDTHS.begin(), TYRE_WIDTHS.end(),
                            [target](float w) { return w >= target; });
  size_t i;
  if (found == TYRE_WIDTHS.end()) {
    i = TYRE_WIDTHS.size() - 1;
    // Only a target wider than the whole table leaves grip over, and it is passed on as the ratio
    // of the target to the widest size.
    out.frictionFactor = target / TYRE_WIDTHS.back();
  } else {
    i = static_cast<size_t>(found - TYRE_WIDTHS.begin());
    // The widest standard width not above the target; below the narrowest, the narrowest.
    if (TYRE_WIDTHS[i] > target && i > 0) --i;
  }
  out.width = TYRE_WIDTHS[i];
  float wanted = width / out.width * profile;  // the sidewall keeps its height
  auto p = std::find_if(TYRE_PROFILES.begin(), TYRE_PROFILES.end(),
                        [wanted](float v) { return v >= wanted; });
  // Above the tallest profile: the tallest.
  size_t j = p == TYRE_PROFILES.end() ? TYRE_PROFILES.size() - 1
                                      : static_cast<size_t>(p - TYRE_PROFILES.begin());
  // Picks the nearer of the two neighbouring profiles; a tie keeps the taller. A 205 tyre of
  // profile 50 put on 215 wants 47.67, which between 45 and 50 gives 50.
  if (p != TYRE_PROFILES.end() && j > 0 &&
      TYRE_PROFILES[j] - wanted > wanted - TYRE_PROFILES[j - 1]) {
    --j;
  }
  out.profile = TYRE_PROFILES[j];
  return out;
}

vehicle::VehicleDesc ApplyUpgrades(const Upgrades::UpgradeInfluence& upgrades,
                                   const vehicle::Vehicle& car) {
  vehicle::VehicleDesc desc = car.Desc();
  // Influences are signed percentages: -5 takes 1500 to 1425.
  desc.weight.mass += static_cast<float>(desc.weight.mass / 100 * upgrades.Weight);
  desc.gearbox.shiftDelay += static_cast<float>(desc.gearbox.shiftDelay / 100 * upgrades.ShiftTime);
  // Skipped when both are zero, because even a zero factor would round the torques up and give a
  // car without a curve an explicit one.
  if (upgrades.Power != 0 || upgrades.Torque != 0) {
    std::vector<vehicle::TorqueSample> curve =
        desc.engine.torqueCurve.empty()
            ? DefaultTorqueCurve(desc.engine.maxTorque, desc.engine.maxTorqueRpm)
            : desc.engine.torqueCurve;
    desc.engine.torqueCurve = ApplyTorqueAndPowerUpgrades(
        static_cast<float>(upgrades.Torque / 100), static_cast<float>(upgrades.Power / 100), curve);
  }
  // Skipped at zero because ResizeTyre moves the tyres to standard sizes even with a factor of 1.
  if (upgrades.Grip != 0) {
    float factor = static_cast<float>(1 + upgrades.Grip / 100);
    ResizedTyre front = ResizeTyre(desc.frontTyre.width, desc.frontTyre.profile, factor);
    ResizedTyre rear = ResizeTyre(desc.rearTyre.width, desc.rearTyre.profile, factor);
    desc.frontTyre.width = front.width;
    desc.frontTyre.profile = front.profile;
    desc.rearTyre.width = rear.width;
    desc.rearTyre.profile = rear.profile;
    // The simulation keeps its friction factor on the tyres: the rear's leftover grip goes on
    // top of both tyres' own multipliers, as one factor for the car's wheels. Replacing them
    // would take away the grip of tyres rated above 1.
    desc.frontTyre.frictionMultiplier *= rear.frictionFactor;
    desc.rearTyre.frictionMultiplier *= rear.frictionFactor;
  }
  return desc;
}

}  // namespace CarUpgradesApplier
