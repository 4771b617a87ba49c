/*
 * Guards the simulation against car descriptions it cannot compute with, in two independent ways.
 * Gear ratios have no sensible substitute, so a missing or unusable one is refused with an
 * exception, while other numeric faults are repaired in a copy, field by field. The repair leans
 * on small range helpers that overwrite a value in place, taking their fallbacks mostly from a
 * default-constructed description. Because the repair leaves the gear ratios untouched, a repaired
 * description can still fail the gear check.
 */
#include "engine/vehicle/vehicle_desc.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace vehicle {

// Scales a fixed shape to the peak: 250 N·m at 4500 rpm gives 87.5 at 1000 rpm, 150 at 2000 and
// 175 at 8000.
std::vector<TorqueSample> DefaultTorqueCurve(float maxTorque, float maxTorqueRpm) {
  return {{1000, maxTorque * 0.35f},
          {2000, maxTorque * 0.6f},
          {maxTorqueRpm, maxTorque},
          {8000, maxTorque * 0.7f},
          {12000, 0.6f}};
}

// Half the rim in metres (an inch is 0.0254 m) plus one sidewall. With 225 mm, 45 % and 17 inches:
// 0.2159 + 0.10125 = about 0.317 m.
float TyreRadius(const TyreDesc& tyre) {
  return tyre.rimDiameter * 0.5f * 0.0254f + (tyre.width * 0.001f) * (tyre.profile * 0.01f);
}

void CheckDescription(const VehicleDesc& desc) {
  const auto& ratios = desc.gearbox.ratios;
  if (ratios.empty()) {
    throw std::invalid_argument("The car description has no forward gears");
  }
  for (size_t i = 0; i < ratios.size(); ++i) {
    // The finiteness test is needed for NaN, which compares false with both bounds and would
    // otherwise pass.
    if (!std::isfinite(ratios[i]) || ratios[i] <= 0 || ratios[i] > 100) {
      throw std::invalid_argument("Gear " + std::to_string(i + 1) +
                                  " of the car description has no usable ratio");
    }
  }
}

namespace {

// Every value has a range the model can work with; outside it the default applies. The upper
// bounds are far beyond any real car and only keep the arithmetic finite.
constexpr float kHuge = 1e6f;

// Both bounds are accepted. A value outside them takes the fallback, not the nearest bound: a mass
// of 200000 kg becomes 1300, not 100000.
void Range(float& value, float lo, float hi, float fallback) {
  if (!std::isfinite(value) || value < lo || value > hi) value = fallback;
}
// A value that must be a positive number.
void Positive(float& value, float fallback, float hi = kHuge) {
  if (!std::isfinite(value) || value <= 0 || value > hi) value = fallback;
}
// A value that may be zero but not negative.
void NonNegative(float& value, float fallback, float hi = kHuge) {
  Range(value, 0, hi, fallback);
}
// For signed quantities: the range is symmetric about zero, and the third argument is its
// half-width.
void Finite(float& value, float fallback, float limit = kHuge) {
  Range(value, -limit, limit, fallback);
}
void Percent(float& value, float fallback) {
  Range(value, 0, 100, fallback);
}
// Excludes 1, unlike a percentage, so the share left after the loss stays above zero.
void Fraction(float& value, float fallback) {
  if (!std::isfinite(value) || value < 0 || value >= 1) value = fallback;
}

void SanitizeTyre(TyreDesc& t, const TyreDesc& d) {
  // The enum has a fixed underlying type, so it can hold a number that names no enumerator; the
  // check is done on the integer.
  int kind = static_cast<int>(t.kind);
  if (kind < 0 || kind > 4) t.kind = d.kind;
  Positive(t.width, d.width, 2000);
  Positive(t.profile, d.profile, 200);
  Positive(t.rimDiameter, d.rimDiameter, 100);
  Positive(t.pressure, d.pressure, 10000);
  Positive(t.mass, d.mass, 1000);
  Positive(t.frictionMultiplier, d.frictionMultiplier, 100);
}

void SanitizeSuspension(SuspensionDesc& s, const SuspensionDesc& d) {
  int kind = static_cast<int>(s.kind);
  if (kind < 0 || kind > 2) s.kind = d.kind;
  NonNegative(s.antiRollBar, d.antiRollBar, 1e7f);
  Positive(s.springLength, d.springLength, 5);
  Positive(s.stiffness, d.stiffness, 1e7f);
  NonNegative(s.absorbCoef, d.absorbCoef, 1000);
  NonNegative(s.slowBump, d.slowBump);
  NonNegative(s.fastBump, d.fastBump);
  NonNegative(s.slowRebound, d.slowRebound);
  NonNegative(s.fastRebound, d.fastRebound);
  // Zero leaves the wheel geometry neutral, so one bad angle does not tilt or turn the wheel.
  Finite(s.toeIn, 0, 45);
  Finite(s.camber, 0, 45);
  Finite(s.caster, 0, 45);
  Finite(s.ackermann, 0, 1000);
  Range(s.steeringLock, 0, 80, d.steeringLock);
}

}  // namespace

VehicleDesc Sanitized(const VehicleDesc& in) {
  // Source of the fallbacks: changing a member initialiser in the header also changes what bad
  // input turns into.
  const VehicleDesc d;
  VehicleDesc out = in;

  auto& w = out.weight;
  Positive(w.mass, d.weight.mass, 100000);
  Percent(w.frontPercent, d.weight.frontPercent);
  Percent(w.rightPercent, d.weight.rightPercent);
  Percent(w.upPercent, d.weight.upPercent);
  for (int i = 0; i < 3; ++i) {
    Finite(w.boxCentre[i], d.weight.boxCentre[i], 100);
    Positive(w.boxHalfSize[i], d.weight.boxHalfSize[i], 50);
  }

  auto& tr = out.transmission;
  int drive = static_cast<int>(tr.drive);
  if (drive < 0 || drive > 4) tr.drive = d.transmission.drive;
  if (tr.shiftMode != ShiftMode::Automatic) tr.shiftMode = ShiftMode::Manual;
  Percent(tr.diffLock, 0);
  Fraction(tr.diffLoss, d.transmission.diffLoss);
  Fraction(tr.transmissionLoss, d.transmission.transmissionLoss);
  Positive(tr.clutchMaxTorque, d.transmission.clutchMaxTorque);
  for (auto& p : tr.clutchMap) {
    Range(p.pedal, 0, 1, 0);
    Range(p.engagement, 0, 1, 0);
  }

  auto& g = out.gearbox;
  Positive(g.finalDrive, d.gearbox.finalDrive, 100);
  Positive(g.reverseRatio, d.gearbox.reverseRatio, 100);
  NonNegative(g.shiftDelay, d.gearbox.shiftDelay, 5);
  NonNegative(g.upShiftRpm, d.gearbox.upShiftRpm, 100000);
  NonNegative(g.downShiftRpm, d.gearbox.downShiftRpm, 100000);
  NonNegative(g.standingStartLow, d.gearbox.standingStartLow, 100000);
  NonNegative(g.standingStartHigh, d.gearbox.standingStartHigh, 100000);

  auto& e = out.engine;
  Positive(e.maxTorque, d.engine.maxTorque, 100000);
  Positive(e.maxTorqueRpm, d.engine.maxTorqueRpm, 50000);
  NonNegative(e.brakeRatio, d.engine.brakeRatio, 100);
  Positive(e.inertiaRatio, d.engine.inertiaRatio, 1000);
  Range(e.revLimiter, 1000, 50000, d.engine.revLimiter);
  Positive(e.idleRpm, d.engine.idleRpm, 50000);
  // Runs after both speeds are repaired, as it relies on a valid limiter: with a limiter of 1500
  // rpm, an idle of 850 drops to 750.
  if (e.idleRpm > e.revLimiter * 0.5f) e.idleRpm = e.revLimiter * 0.5f;
  Finite(e.cutRpm, 0, 50000);
  NonNegative(e.turboPressure, 0, 5);
  // One unusable sample discards the whole curve, since a patched point would distort its
  // neighbours' shape.
  bool curveOk = !e.torqueCurve.empty();
  for (const auto& sample : e.torqueCurve) {
    if (!std::isfinite(sample.rpm) || !std::isfinite(sample.torque) ||
        std::fabs(sample.rpm) > 100000 || std::fabs(sample.torque) > 100000) {
      curveOk = false;
    }
  }
  // Peak torque and its rpm were repaired above, so the replacement curve is built from usable
  // numbers.
  if (!curveOk) e.torqueCurve = DefaultTorqueCurve(e.maxTorque, e.maxTorqueRpm);
  // Negative torque does not reject the curve; only that sample is raised to zero.
  for (auto& sample : e.torqueCurve) {
    if (sample.torque < 0) sample.torque = 0;
  }

  auto& b = out.brakes;
  NonNegative(b.maxTorque, d.brakes.maxTorque);
  Percent(b.frontPercent, d.brakes.frontPercent);

  SanitizeTyre(out.frontTyre, d.frontTyre);
  SanitizeTyre(out.rearTyre, d.rearTyre);
  SanitizeSuspension(out.frontSuspension, d.frontSuspension);
  SanitizeSuspension(out.rearSuspension, d.rearSuspension);

  auto& a = out.aero;
  NonNegative(a.cx, d.aero.cx, 10);
  NonNegative(a.sx, d.aero.sx, 100);
  // Negative values within the limit are kept, so an axle may have lift.
  Finite(a.frontDownforce, 0);
  Finite(a.rearDownforce, 0);
  return out;
}

}  // namespace vehicle
