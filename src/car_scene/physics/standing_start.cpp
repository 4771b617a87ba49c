#include "car_scene/physics/standing_start.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "car_scene/physics/car_calculator.h"
#include "engine/vehicle/vehicle.h"

namespace CarCalculator {
namespace {

constexpr float kQuarterMile = 402.336f;   // m
constexpr float kSixtyMph = 26.8224f;      // m/s
constexpr float kHundredKmh = 100 / 3.6f;  // m/s
constexpr float kSpinTolerance = 6;        // rad/s of wheel spin before traction control acts
constexpr int kSettleTicks = 100;          // the race lets its cars settle this long
constexpr int kLaunchTicks = 150;          // revs held before the green light
constexpr int kMaxTicks = 60 * 60;         // a minute of racing at most

// A level road at height 0.
class LevelRoad : public vehicle::RayTracer {
 public:
  bool RayTrace(const glm::dvec3& from, const glm::dvec3& to,
                vehicle::TraceResult& result) override {
    result = vehicle::TraceResult{};
    if (std::fabs(from.y - to.y) < 1e-12) return false;
    const double c = from.y / (from.y - to.y);
    if (c < 0 || c > 1) return false;
    result.point = from + (to - from) * c;
    result.normal = glm::dvec3(0, 1, 0);
    return true;
  }
};

// The moment between two ticks at which a quantity that went from `before` to `after` reached
// `target`, in ticks from the start.
float Crossing(int tick, float before, float after, float target) {
  return tick + (target - before) / std::max(after - before, 1e-6f);
}

}  // namespace

StandingStartTimes RunStandingStart(const vehicle::VehicleDesc& desc, float stockRevLimiter) {
  StandingStartTimes times;
  try {
    const std::vector<float> points = OptimalLaunchAndShiftPointsRpm(desc, stockRevLimiter);
    LevelRoad road;
    vehicle::Vehicle car(desc);
    car.SetRayTracer(&road);
    car.SetSurface(vehicle::SurfaceMaterial{});
    car.ResetToStartState();
    for (int i = 0; i < kSettleTicks; ++i) car.Step();
    // The revs held at the launch point, the clutch down.
    car.SetThrottle(0);
    car.SetAutomaticClutch(false);
    car.SetClutch(1);
    const float launch = points.empty() ? car.RevLimiter() * 0.6f : points[0];
    for (int t = 0; t < kLaunchTicks; ++t) {
      car.SetThrottle(car.EngineRpm() < launch ? 1.0f : 0.0f);
      car.Step();
    }
    // The green light, as the race's car takes it.
    const float limiter = car.RevLimiter();
    const float rpm = car.EngineRpm();
    car.SetStandingStartRpm(std::min(rpm, limiter - 400 - 500), std::min(rpm + 400, limiter - 500));
    car.SetThrottle(1);
    car.SetAutomaticClutch(true);
    car.SetClutch(0);
    float shiftThrottle = 1;
    const float startX = car.Position().x;
    float lastX = 0, lastV = 0;
    for (int tick = 0; tick < kMaxTicks; ++tick) {
      const int gear = car.Gear();
      if (!car.Shifting() && gear >= 1 && gear < car.NumGears() &&
          gear < static_cast<int>(points.size()) && car.EngineRpm() >= points[gear]) {
        car.GearUp();
        shiftThrottle = car.EngineRpm() / limiter - 0.11f;
        car.SetThrottle(shiftThrottle);
      }
      // The race's traction control, after the driver's input.
      car.SetTractionControl(false);
      car.SetAutomaticClutch(true);
      const bool front = car.Drive() == vehicle::DriveType::Front;
      const int a = front ? 1 : 3, b = a - 1;
      const float spin =
          std::max(std::fabs(car.Wheel(a).angularVelocity - car.Wheel(a).freeAngularVelocity),
                   std::fabs(car.Wheel(b).angularVelocity - car.Wheel(b).freeAngularVelocity));
      if (spin > kSpinTolerance) {
        car.SetTractionControl(true);
      } else {
        car.SetThrottle(1);
      }
      if (car.Shifting()) car.SetThrottle(shiftThrottle);
      car.Step();
      if (!car.EngineRunning()) break;
      const float x = car.Position().x - startX;
      const float v = car.Velocity().x;
      if (times.to60Mph == 0 && v >= kSixtyMph)
        times.to60Mph = Crossing(tick, lastV, v, kSixtyMph) * vehicle::kFixedStep;
      if (times.to100Kmh == 0 && v >= kHundredKmh)
        times.to100Kmh = Crossing(tick, lastV, v, kHundredKmh) * vehicle::kFixedStep;
      if (x >= kQuarterMile) {
        times.quarterMile = Crossing(tick, lastX, x, kQuarterMile) * vehicle::kFixedStep;
        break;
      }
      lastX = x;
      lastV = v;
    }
  } catch (const std::exception&) {
    return StandingStartTimes{};
  }
  return times;
}

}  // namespace CarCalculator
