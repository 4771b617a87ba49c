#include "engine/vehicle/vehicle_desc.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace vehicle {

std::vector<TorqueSample> DefaultTorqueCurve(float maxTorque, float maxTorqueRpm) {
  return {{1000, maxTorque * 0.35f},
          {2000, maxTorque * 0.6f},
          {maxTorqueRpm, maxTorque},
          {8000, maxTorque * 0.7f},
          {12000, 0.6f}};
}

float TyreRadius(const TyreDesc& tyre) {
  return tyre.rimDiameter * 0.5f * 0.0254f + (tyre.width * 0.001f) * (tyre.profile * 0.01f);
}

void CheckDescription(const VehicleDesc& desc) {
  const auto& ratios = desc.gearbox.ratios;
  if (ratios.empty()) {
    throw std::invalid_argument("The car description has no forward gears");
  }
  for (size_t i = 0; i < ratios.size(); ++i) {
    if (!std::isfinite(ratios[i]) || ratios[i] <= 0) {
      throw std::invalid_argument("Gear " + std::to_string(i + 1) +
                                  " of the car description has no positive ratio");
    }
  }
}

namespace {

// A value that must be a positive number.
void Positive(float& value, float fallback) {
  if (!std::isfinite(value) || value <= 0) value = fallback;
}
// A value that may be zero but not negative.
void NonNegative(float& value, float fallback) {
  if (!std::isfinite(value) || value < 0) value = fallback;
}
void Finite(float& value, float fallback) {
  if (!std::isfinite(value)) value = fallback;
}
void Percent(float& value, float fallback) {
  if (!std::isfinite(value) || value < 0 || value > 100) value = fallback;
}
void Fraction(float& value, float fallback) {
  if (!std::isfinite(value) || value < 0 || value >= 1) value = fallback;
}

void SanitizeTyre(TyreDesc& t, const TyreDesc& d) {
  int kind = static_cast<int>(t.kind);
  if (kind < 0 || kind > 4) t.kind = d.kind;
  Positive(t.width, d.width);
  Positive(t.profile, d.profile);
  Positive(t.rimDiameter, d.rimDiameter);
  Positive(t.pressure, d.pressure);
  Positive(t.mass, d.mass);
  Positive(t.frictionMultiplier, d.frictionMultiplier);
}

void SanitizeSuspension(SuspensionDesc& s, const SuspensionDesc& d) {
  int kind = static_cast<int>(s.kind);
  if (kind < 0 || kind > 2) s.kind = d.kind;
  NonNegative(s.antiRollBar, d.antiRollBar);
  Positive(s.springLength, d.springLength);
  Positive(s.stiffness, d.stiffness);
  NonNegative(s.absorbCoef, d.absorbCoef);
  NonNegative(s.slowBump, d.slowBump);
  NonNegative(s.fastBump, d.fastBump);
  NonNegative(s.slowRebound, d.slowRebound);
  NonNegative(s.fastRebound, d.fastRebound);
  Finite(s.toeIn, 0);
  Finite(s.camber, 0);
  Finite(s.caster, 0);
  Percent(s.ackermann, 0);
  if (!std::isfinite(s.steeringLock) || s.steeringLock < 0 || s.steeringLock > 80) {
    s.steeringLock = d.steeringLock;
  }
}

}  // namespace

VehicleDesc Sanitized(const VehicleDesc& in) {
  const VehicleDesc d;
  VehicleDesc out = in;

  auto& w = out.weight;
  Positive(w.mass, d.weight.mass);
  Percent(w.frontPercent, d.weight.frontPercent);
  Percent(w.rightPercent, d.weight.rightPercent);
  Percent(w.upPercent, d.weight.upPercent);
  for (int i = 0; i < 3; ++i) {
    Finite(w.boxCentre[i], d.weight.boxCentre[i]);
    Positive(w.boxHalfSize[i], d.weight.boxHalfSize[i]);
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
    if (!std::isfinite(p.pedal)) p.pedal = 0;
    if (!std::isfinite(p.engagement)) p.engagement = 0;
  }

  auto& g = out.gearbox;
  Positive(g.finalDrive, d.gearbox.finalDrive);
  Positive(g.reverseRatio, d.gearbox.reverseRatio);
  NonNegative(g.shiftDelay, d.gearbox.shiftDelay);
  if (g.shiftDelay > 5) g.shiftDelay = 5;
  NonNegative(g.upShiftRpm, d.gearbox.upShiftRpm);
  NonNegative(g.downShiftRpm, d.gearbox.downShiftRpm);
  NonNegative(g.standingStartLow, d.gearbox.standingStartLow);
  NonNegative(g.standingStartHigh, d.gearbox.standingStartHigh);

  auto& e = out.engine;
  Positive(e.maxTorque, d.engine.maxTorque);
  Positive(e.maxTorqueRpm, d.engine.maxTorqueRpm);
  NonNegative(e.brakeRatio, d.engine.brakeRatio);
  Positive(e.inertiaRatio, d.engine.inertiaRatio);
  Positive(e.revLimiter, d.engine.revLimiter);
  if (e.revLimiter < 1000) e.revLimiter = 1000;
  Positive(e.idleRpm, d.engine.idleRpm);
  if (e.idleRpm > e.revLimiter * 0.5f) e.idleRpm = e.revLimiter * 0.5f;
  Finite(e.cutRpm, 0);
  NonNegative(e.turboPressure, 0);
  if (e.turboPressure > 5) e.turboPressure = 5;
  bool curveOk = !e.torqueCurve.empty();
  for (const auto& s : e.torqueCurve) {
    if (!std::isfinite(s.rpm) || !std::isfinite(s.torque)) curveOk = false;
  }
  if (!curveOk) e.torqueCurve = DefaultTorqueCurve(e.maxTorque, e.maxTorqueRpm);
  for (auto& s : e.torqueCurve) {
    if (s.torque < 0) s.torque = 0;
  }

  auto& b = out.brakes;
  NonNegative(b.maxTorque, d.brakes.maxTorque);
  Percent(b.frontPercent, d.brakes.frontPercent);

  SanitizeTyre(out.frontTyre, d.frontTyre);
  SanitizeTyre(out.rearTyre, d.rearTyre);
  SanitizeSuspension(out.frontSuspension, d.frontSuspension);
  SanitizeSuspension(out.rearSuspension, d.rearSuspension);

  auto& a = out.aero;
  NonNegative(a.cx, d.aero.cx);
  NonNegative(a.sx, d.aero.sx);
  Finite(a.frontDownforce, 0);
  Finite(a.rearDownforce, 0);
  return out;
}

}  // namespace vehicle
