#pragma once

// Test helpers: a flat road, a generator of plausible cars from power and mass, and a driver
// that runs a quarter mile the way a drag race drives a car (launch band, automatic clutch,
// the per-tick traction-control hook, gear-ups with the throttle held during the shift).

#include "engine/vehicle/vehicle.h"

#include <cmath>
#include <vector>

namespace vehicle::testing {

class FlatRoad : public RayTracer {
 public:
  explicit FlatRoad(double height = 0) : height_(height) {}
  bool RayTrace(const glm::dvec3& from, const glm::dvec3& to, TraceResult& result) override {
    result = TraceResult{};
    if (std::fabs(from.y - to.y) < 1e-12) return false;
    double c = (from.y - height_) / (from.y - to.y);
    if (c < 0 || c > 1) return false;
    result.point = from + (to - from) * c;
    result.normal = glm::dvec3(0, 1, 0);
    return true;
  }

 private:
  double height_;
};

struct CarSpec {
  float hp = 200;
  float kg = 1400;
  DriveType drive = DriveType::Rear;
  TyreKind tyre = TyreKind::Sport;
  float frontPercent = 0;  // share of the mass on the front axle, %; 0: by the drive
  float frontWidth = 0;    // mm; 0: by the power
  float rearWidth = 0;     // mm; 0: by the power
};

inline VehicleDesc MakeCar(const CarSpec& spec) {
  VehicleDesc d;
  const float limiter = 7000;
  d.weight.mass = spec.kg;
  d.weight.frontPercent =
      spec.frontPercent > 0 ? spec.frontPercent : (spec.drive == DriveType::Rear ? 52 : 60);
  d.transmission.drive = spec.drive;
  // Torque rises to its peak at 60 % of the limiter and falls so that power peaks at 90 %.
  const float watts = spec.hp * 745.7f;
  const float maxTorque = watts / (0.675f * limiter * 2 * 3.14159265f / 60);
  d.engine.maxTorque = maxTorque;
  d.engine.maxTorqueRpm = 0.6f * limiter;
  d.engine.revLimiter = limiter;
  d.engine.cutRpm = limiter - 200;
  d.engine.idleRpm = 850;
  d.engine.torqueCurve.clear();
  for (float rpm = 1000; rpm <= limiter + 1000; rpm += 500) {
    float x = rpm / limiter;
    float shape = x < 0.6f ? 0.55f + 0.45f * x / 0.6f : 1 - 0.8333f * (x - 0.6f);
    d.engine.torqueCurve.push_back({rpm, maxTorque * shape});
  }
  d.transmission.clutchMaxTorque = maxTorque * 1.8f;
  float width = std::fmin(std::fmax(185 + spec.hp / 3, 185.0f), 345.0f);
  for (TyreDesc* t : {&d.frontTyre, &d.rearTyre}) {
    t->kind = spec.tyre;
    t->width = width;
    t->profile = 45;
    t->rimDiameter = 17;
  }
  if (spec.frontWidth > 0) d.frontTyre.width = spec.frontWidth;
  if (spec.rearWidth > 0) d.rearTyre.width = spec.rearWidth;
  // Gearing: top gear reaches the limiter a little above the top speed that drag allows.
  float radius = TyreRadius(d.rearTyre);
  float vmax = std::cbrt(0.85f * watts / (0.5f * 1.225f * d.aero.cx * d.aero.sx)) * 1.1f;
  float top = limiter * 2 * 3.14159265f / 60 * radius / (vmax * d.gearbox.finalDrive);
  const int gears = 6;
  const float spread = 3.6f;
  d.gearbox.ratios.clear();
  for (int g = 0; g < gears; ++g) {
    d.gearbox.ratios.push_back(top * std::pow(spread, 1 - g / float(gears - 1)));
  }
  d.gearbox.shiftDelay = 0.25f;
  for (SuspensionDesc* s : {&d.frontSuspension, &d.rearSuspension}) {
    s->stiffness = spec.kg * 9.81f / 4 / 0.09f;
    s->antiRollBar = s->stiffness * 0.4f;
    float critical = 2 * std::sqrt(s->stiffness * spec.kg / 4);
    s->slowBump = critical * 0.3f;
    s->fastBump = critical * 0.12f;
    s->slowRebound = critical * 0.45f;
    s->fastRebound = critical * 0.18f;
  }
  d.brakes.maxTorque = spec.kg * 1.6f;
  return d;
}

// Wheel force is best in the higher gear from this rpm on: the rpm to shift at.
inline std::vector<float> BestShiftRpms(const Vehicle& car) {
  const auto& r = car.Desc().gearbox.ratios;
  float limit = car.RevLimiter() - 100;
  std::vector<float> out;
  for (size_t g = 0; g + 1 < r.size(); ++g) {
    float best = limit;
    for (float rpm = 2000; rpm < limit; rpm += 25) {
      float next = rpm * r[g + 1] / r[g];
      if (car.Dyno(next).torque * r[g + 1] > car.Dyno(rpm).torque * r[g]) {
        best = rpm;
        break;
      }
    }
    out.push_back(best);
  }
  return out;
}

inline float PeakTorqueRpm(const Vehicle& car) {
  float best = 0, at = 0;
  for (float rpm = 1000; rpm <= car.RevLimiter(); rpm += 25) {
    float t = car.Dyno(rpm).torque;
    if (t > best) {
      best = t;
      at = rpm;
    }
  }
  return at;
}

inline float PeakPowerHp(const Vehicle& car) {
  float best = 0;
  for (float rpm = 1000; rpm <= car.RevLimiter(); rpm += 25) {
    best = std::fmax(best, car.Dyno(rpm).enginePower);
  }
  return best / 745.7f;
}

struct RunOptions {
  float launchRpm = -1;            // rpm held before the start; -1: peak torque rpm - 100
  float shiftOffset = 0;           // rpm added to every shift point
  int lateHoldTicks = 0;           // > 0: shift only after this many ticks on the limiter
  std::vector<float> shiftPoints;  // rpm to leave gear g + 1 at; empty: the best for the car
  bool tractionHook = true;        // the drag car's per-tick traction-control hook
  int nitroFromTick = -1;          // nitro: from this tick after the start, adds torque
  float nitroTorque = 0;
  float distance = 402.336f;  // m
  float surfaceFriction = 1;
  int maxTicks = 3000;
};

struct RunResult {
  float time = 0;  // s from the start to the line
  float trapMph = 0;
  float time60ft = 0;
  // As road tests time it: from the moment the car has rolled one foot, as the start beam of
  // a drag strip sees it, to the line a quarter mile from where the car stood.
  float timeWithRollout = 0;
  bool finished = false;
  bool stalled = false;
  bool shutdownArmed = false;   // the drag car's stall watch would have armed
  float maxRpmOverLimiter = 0;  // largest rpm / limiter seen
};

// Runs a standing quarter mile as the drag race drives it.
inline RunResult RunDrag(const VehicleDesc& desc, const RunOptions& opt = {}) {
  FlatRoad road;
  Vehicle car(desc);
  car.SetRayTracer(&road);
  SurfaceMaterial surface;
  surface.frictionMultiplier = opt.surfaceFriction;
  car.SetSurface(surface);
  car.ResetToStartState();
  for (int i = 0; i < 100; ++i) car.Step();

  // Engine started, clutch pressed; the driver holds the launch rpm before the green light.
  car.SetThrottle(0);
  car.SetAutomaticClutch(false);
  car.SetClutch(1);
  float launch = opt.launchRpm > 0 ? opt.launchRpm : PeakTorqueRpm(car) - 100;
  for (int t = 0; t < 150; ++t) {
    car.SetThrottle(car.EngineRpm() < launch ? 1.0f : 0.0f);
    car.Step();
  }
  // The start: band around the current rpm, automatic clutch on.
  float rpm = car.EngineRpm();
  float limiter = car.RevLimiter();
  car.SetStandingStartRpm(std::fmin(rpm, limiter - 400 - 500), std::fmin(rpm + 400, limiter - 500));
  car.SetThrottle(1);
  car.SetAutomaticClutch(true);
  car.SetClutch(0);

  std::vector<float> shifts = opt.shiftPoints.empty() ? BestShiftRpms(car) : opt.shiftPoints;
  std::vector<TorqueSample> stock = car.Desc().engine.torqueCurve;
  RunResult result;
  float shiftCoef = 1;
  float startX = car.Position().x;
  float lastX = startX, lastV = 0;
  bool nitroOn = false;
  int onLimiter = 0;
  float rollout = -1;
  for (int tick = 0; tick < opt.maxTicks; ++tick) {
    if (opt.nitroFromTick >= 0 && tick == opt.nitroFromTick && !nitroOn) {
      for (size_t i = 0; i < stock.size(); ++i) {
        car.WriteTorqueSample(int(i), stock[i].rpm, stock[i].torque + opt.nitroTorque);
      }
      car.FinalizeTorqueCurve();
      nitroOn = true;
    }
    int g = car.Gear();
    onLimiter = car.EngineRpm() > limiter * 0.96f ? onLimiter + 1 : 0;
    bool due = opt.lateHoldTicks > 0 ? onLimiter > opt.lateHoldTicks
                                     : g >= 1 && g <= int(shifts.size()) &&
                                           car.EngineRpm() > shifts[g - 1] + opt.shiftOffset;
    if (!car.Shifting() && g >= 1 && g < car.NumGears() && due) {
      onLimiter = 0;
      car.GearUp();
      shiftCoef = car.EngineRpm() / limiter - 0.11f;
      car.SetThrottle(shiftCoef);
    }
    if (opt.tractionHook) {
      car.SetTractionControl(false);
      car.SetAutomaticClutch(true);
      int a = car.Drive() == DriveType::Front ? 1 : 3, b = a - 1;
      float spin =
          std::fmax(std::fabs(car.Wheel(a).angularVelocity - car.Wheel(a).freeAngularVelocity),
                    std::fabs(car.Wheel(b).angularVelocity - car.Wheel(b).freeAngularVelocity));
      if (spin > 6) {
        car.SetTractionControl(true);
      } else {
        car.SetThrottle(1);
      }
      if (car.Shifting()) car.SetThrottle(shiftCoef);
    } else if (!car.Shifting()) {
      car.SetThrottle(1);
    }
    if (!car.Shifting() && car.Gear() >= 2 && car.ClutchPedal() > 0.1f && !car.TractionControl()) {
      result.shutdownArmed = true;
    }
    car.Step();
    result.maxRpmOverLimiter = std::fmax(result.maxRpmOverLimiter, car.EngineRpm() / limiter);
    if (!car.EngineRunning()) {
      result.stalled = true;
      break;
    }
    float x = car.Position().x - startX;
    float v = car.Velocity().x;
    if (rollout < 0 && x >= 0.3048f) {
      rollout = (tick + (0.3048f - lastX) / std::fmax(x - lastX, 1e-6f)) * kFixedStep;
    }
    if (result.time60ft == 0 && x >= 18.288f) {
      result.time60ft = (tick + (18.288f - lastX) / std::fmax(x - lastX, 1e-6f)) * kFixedStep;
    }
    if (x >= opt.distance) {
      float f = (opt.distance - lastX) / std::fmax(x - lastX, 1e-6f);
      result.time = (tick + f) * kFixedStep;
      result.trapMph = (lastV + (v - lastV) * f) * 2.23694f;
      result.timeWithRollout = result.time - std::fmax(rollout, 0.0f);
      result.finished = true;
      break;
    }
    lastX = x;
    lastV = v;
  }
  return result;
}

inline float HaleTime(float hp, float kg) {
  return 5.825f * std::cbrt(kg * 2.20462f / hp);
}
inline float HaleTrap(float hp, float kg) {
  return 234 * std::cbrt(hp / (kg * 2.20462f));
}

}  // namespace vehicle::testing
