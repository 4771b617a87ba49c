/*
 * Works out a car's performance figures: unit conversions, the torque curve, launch and shift
 * points, speeds in each gear and the time of crossing a line. The main chain starts with
 * TorqueCurve, which measures the description on a simulated dyno. The peak finders pick samples
 * from that curve, OptimalLaunchAndShiftPointsRpm turns them into rpm points, and
 * GearRatioVsRpmAndSpeed turns such points into a graph. No state is kept between calls, but the
 * two SystemSensible functions follow the metric option.
 */
#include "car_scene/physics/car_calculator.h"

#include "car_scene/physics/car_details_extension.h"
#include "core/settings/options.h"
#include "engine/vehicle/vehicle.h"
#include "wire/CarDetails.h"
#include "wire/TorqueCurveSample.h"

#include <cmath>
#include <limits>

namespace CarCalculator {
namespace {

constexpr float kTwoPi = 6.2831855f;
// The smallest positive float, so as a threshold it treats practically nothing but zero as zero.
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

bool NearlyEqual(float a, float b) {
  // The tolerance is relative, one millionth of the larger value. The tiny floor is needed for two
  // zeros, since 0 < 0 would be false.
  return std::fabs(a - b) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), kTiny * 8);
}

// Smaller of two, the second when the first is not a number.
float Min(float a, float b) {
  return a < b ? a : b;
}

}  // namespace

float KWtoHP(float kw) {
  return static_cast<float>(static_cast<double>(kw) * 1.3596);
}
float KGtoLBS(float kg) {
  return kg * 2.2046225f;
}
float NMtoLBFT(float nm) {
  return nm * 0.7375621f;
}
float KMHtoMPH(float kmh) {
  return kmh * 0.6213712f;
}
float MPHtoKMH(float mph) {
  return mph / 0.6213712f;
}
float SpeedKmh(float metresPerSecond) {
  return metresPerSecond * 3.6f;
}
float SpeedMph(float metresPerSecond) {
  return metresPerSecond * 2.237f;
}
float TorqueToPower(float torque, float rpm) {
  // Newton metres in, watts out: 400 at 6000 rpm gives about 251,300 W, which PowerSystemSensible
  // shows as 251.3 kW or 341.7 hp.
  return rpm * kTwoPi / SECONDS_IN_MINUTE * torque;
}
float TorqueSystemSensible(const wire::TorqueCurveSample& sample) {
  const auto nm = static_cast<float>(sample.Torque());
  return Options::IsMetric() ? nm : NMtoLBFT(nm);
}
float PowerSystemSensible(const wire::TorqueCurveSample& sample) {
  const float kw = TorqueToPower(sample.Torque(), sample.Rpm()) / 1000.0f;
  return Options::IsMetric() ? kw : KWtoHP(kw);
}
float YIntercept(float x, float y, float k) {
  return y - x * k;
}
float NextRpm(float rpm, float ratio, float nextRatio) {
  // Road speed does not change in a shift, so rpm follows the ratio: 6000 rpm going from 3.0 to
  // 2.0 becomes 4000.
  return nextRatio / ratio * rpm;
}

float SpeedMs(float rpm, float gearRatio, float finalDrive, float tyreRadius) {
  // 6000 rpm in a gear of 2.0 with a final drive of 4.0 and a 0.3 m tyre gives about 23.6 m/s.
  // Both ratios must be non-zero.
  return rpm * kTwoPi * tyreRadius / (gearRatio * SECONDS_IN_MINUTE * finalDrive);
}

float TireRadius(const vehicle::TyreDesc& tyre) {
  // The rim is in inches, the width in millimetres and the profile in percent of the width: 245/40
  // on 18 inches gives 0.2286 + 0.098 = 0.3266 m.
  return tyre.rimDiameter * 0.5f * 0.0254f + (tyre.width * 0.001f) * (tyre.profile * 0.01f);
}

std::vector<vehicle::TorqueSample> DefaultTorqueCurve(float maxTorque, float maxTorqueRpm) {
  return vehicle::DefaultTorqueCurve(maxTorque, maxTorqueRpm);
}

std::vector<vehicle::TorqueSample> TorqueCurve(const vehicle::VehicleDesc& desc) {
  std::vector<vehicle::TorqueSample> source = desc.engine.torqueCurve;
  if (source.empty()) source = DefaultTorqueCurve(desc.engine.maxTorque, desc.engine.maxTorqueRpm);
  // The dyno reading depends on the description alone, so a car outside any scene serves.
  vehicle::Vehicle car(desc);
  std::vector<vehicle::TorqueSample> out;
  out.reserve(source.size());
  // Keeps the rpm and order of the source samples and replaces only the torque, so an index means
  // the same sample in both lists.
  for (const auto& s : source) out.push_back({s.rpm, car.Dyno(s.rpm).torque});
  return out;
}

// Samples must be in rising rpm order, because the scan stops at the first one past the limit. Of
// nearly equal peaks the later wins: 400 at both 3000 and 4000 rpm picks 4000. An empty curve also
// returns 0, so the caller must check before indexing.
int FindMaxTorqueIndex(const std::vector<vehicle::TorqueSample>& curve, int32_t stockRevLimit) {
  int best = 0;
  for (size_t i = 1; i < curve.size(); ++i) {
    if (curve[i].rpm > static_cast<float>(stockRevLimit)) break;
    float t = curve[i].torque, b = curve[static_cast<size_t>(best)].torque;
    if (t > b || NearlyEqual(t, b)) best = static_cast<int>(i);
  }
  return best;
}

int FindMaxPowerIndex(const std::vector<vehicle::TorqueSample>& curve, int32_t stockRevLimit) {
  int best = 0;
  for (size_t i = 1; i < curve.size(); ++i) {
    if (curve[i].rpm > static_cast<float>(stockRevLimit)) break;
    const auto& b = curve[static_cast<size_t>(best)];
    // Rpm times torque is power up to a constant factor, which does not affect the comparison.
    // Unlike the torque search, a tie keeps the lower rpm.
    if (curve[i].rpm * curve[i].torque > b.rpm * b.torque) best = static_cast<int>(i);
  }
  return best;
}

// Entry 0 is the launch rpm, a little below peak torque; entry g is where to leave ratio g - 1 for
// ratio g.
std::vector<float> OptimalLaunchAndShiftPointsRpm(const vehicle::VehicleDesc& desc,
                                                  float stockRevLimiter) {
  const auto& r = desc.gearbox.ratios;
  const size_t n = r.size();
  std::vector<float> points(n);
  if (n == 0) return points;
  std::vector<vehicle::TorqueSample> curve = TorqueCurve(desc);
  const int32_t noLimit = std::numeric_limits<int32_t>::max();
  int t = FindMaxTorqueIndex(curve, noLimit);
  int p = FindMaxPowerIndex(curve, noLimit);
  points[0] = curve[static_cast<size_t>(t)].rpm - LIMIT_ADJUST;
  const float limit = stockRevLimiter - LIMIT_ADJUST;
  // With the power peak on the last sample there is no falling line, and with both peaks on one
  // sample the rising line would divide by zero. Every shift then goes just below the rev limiter.
  if (static_cast<size_t>(p) + 1 >= curve.size() || p == t) {
    for (size_t g = 1; g < n; ++g) points[g] = limit;
    return points;
  }
  // Power as two lines: rising to its peak, falling after it.
  const auto& st = curve[static_cast<size_t>(t)];
  const auto& sp = curve[static_cast<size_t>(p)];
  const auto& sn = curve[static_cast<size_t>(p) + 1];
  float pt = TorqueToPower(st.torque, st.rpm), pp = TorqueToPower(sp.torque, sp.rpm);
  float pn = TorqueToPower(sn.torque, sn.rpm);
  float k1 = (pp - pt) / (sp.rpm - st.rpm);
  float b1 = YIntercept(st.rpm, pt, k1);
  float k2 = (pn - pp) / (sn.rpm - sp.rpm);
  float b2 = YIntercept(sp.rpm, pp, k2);
  // After a shift at x the engine turns at x * r[g] / r[g - 1], so x solves k2 * x + b2 = k1 * x *
  // r[g] / r[g - 1] + b1. With k1 = 0.05, b1 = 0, k2 = -0.04, b2 = 540 and ratios 2.5 to 2.0, x is
  // 540 / 0.08 = 6750, where both lines give 270.
  for (size_t g = 1; g < n; ++g) {
    // Where the falling line in this gear meets the rising line in the next one.
    float x = (b1 - b2) / (k2 - k1 * r[g] / r[g - 1]);
    // The shift is put 300 rpm past the crossing where that fits. For x = 6750, a limit of 7500
    // gives 7050, a limit of 7000 gives 6750 and a limit of 6500 gives 6500.
    float entry = x + 300 < limit ? x + 300 : x;
    // The argument order matters: an entry that is not a number fails the comparison and becomes
    // the limit.
    points[g] = Min(entry, limit);
  }
  return points;
}

std::vector<RpmSpeed> GearRatioVsRpmAndSpeed(const vehicle::VehicleDesc& desc, float revLimiter,
                                             const std::vector<float>& points) {
  const auto& r = desc.gearbox.ratios;
  const size_t n = r.size();
  std::vector<RpmSpeed> out(2 * n);
  if (n == 0 || points.size() < n) return {};
  // The driven wheels set the speed; any drive other than front uses the rear tyre.
  const vehicle::TyreDesc& tyre =
      desc.transmission.drive == vehicle::DriveType::Front ? desc.frontTyre : desc.rearTyre;
  const float radius = TireRadius(tyre);
  const float fd = desc.gearbox.finalDrive;
  out[0] = {points[0], 0};
  // Each gear has two entries, its start and its end. A shift therefore adds two points at the
  // same speed: leaving 2.5 for 2.0 at 7050 rpm continues at 5640. The last gear runs on to the
  // rev limiter.
  for (size_t k = 0; k + 1 < n; ++k) {
    float v = radius * (points[k + 1] * kTwoPi) / (r[k] * SECONDS_IN_MINUTE * fd);
    out[2 * k + 1] = {points[k + 1], v};
    out[2 * k + 2] = {r[k + 1] / r[k] * points[k + 1], v};
  }
  out[2 * n - 1] = {revLimiter, revLimiter * kTwoPi * radius / (r[n - 1] * SECONDS_IN_MINUTE * fd)};
  return out;
}

float DistanceCrossTime(float distance, float position, float speed, float acceleration,
                        int ticks) {
  float t;
  if (std::fabs(acceleration) > kTiny) {
    // Solves distance = position + speed * t + acceleration * t * t / 2. With 25 m left at 20 m/s
    // and 10 m/s2, it is (30 - 20) / 10 = 1 s. The line must be within reach, and without
    // acceleration the speed must not be zero.
    t = (std::sqrt(speed * speed + (distance - position) * 2 * acceleration) - speed) /
        acceleration;
  } else {
    t = (distance - position) / speed;
  }
  // Adds the time of the whole physics steps already counted, then rounds to milliseconds.
  float ms = (t + vehicle::kFixedStep * static_cast<float>(ticks)) * 1000;
  return std::nearbyint(ms) / 1000;
}

float CalculateMaxHorsePower(const wire::CarDetails& details) {
  vehicle::VehicleDesc desc = CarDetailsExtension::ToCarDesc(details);
  vehicle::Vehicle car(desc);
  float best = 0;
  // Reads power only at the rpm of the curve's samples, so a peak between two of them is not seen.
  // An empty curve gives 0.
  for (const auto& s : desc.engine.torqueCurve) best = std::fmax(best, car.Dyno(s.rpm).enginePower);
  return best;
}

Ptr<List<Ptr<wire::TorqueCurveSample>>> ConvertTorqueCurveForView(
    const List<Ptr<wire::TorqueCurveSample>>& samples, int32_t stockRevLimiter) {
  auto out = New<List<Ptr<wire::TorqueCurveSample>>>();
  Ptr<wire::TorqueCurveSample> pending;
  for (size_t i = 0; i < samples.size(); ++i) {
    const Ptr<wire::TorqueCurveSample>& sample = samples[i];
    // A server list may hold an empty entry: it carries no point of the curve.
    if (!sample) continue;
    // Relies on rising rpm: everything after the first sample past the limiter is dropped.
    if (sample->Rpm() > stockRevLimiter) break;
    if (sample->Rpm() < 2000) {
      // Only the last sample below 2000 rpm is kept, as the left end for interpolation. If no
      // later sample follows within the limiter, the result stays empty.
      pending = sample;
    } else if (pending) {
      // The torque at exactly 2000 rpm on the straight line between the two samples: 200 at 1500
      // and 300 at 2500 give 250. The cast below drops any fraction.
      double torque = pending->Torque() + (2000.0 - pending->Rpm()) /
                                              (sample->Rpm() - pending->Rpm()) *
                                              (sample->Torque() - pending->Torque());
      auto at2000 = New<wire::TorqueCurveSample>();
      at2000->SetRpm(2000);
      at2000->SetTorque(static_cast<int16_t>(torque));
      out->Add(at2000);
      pending = nullptr;
    } else if (sample->Torque() > 0) {
      out->Add(sample);
    }
  }
  return out;
}

}  // namespace CarCalculator
