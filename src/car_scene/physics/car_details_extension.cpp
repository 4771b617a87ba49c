/*
 * Copies a car between the wire record, which holds small integers, fixed-point numbers and flags,
 * and the simulation's description, which holds floats. ToCarDesc widens the numbers through
 * Short, Byte, Int or FromFixedFloat, and ToCarDetails brings them back through Nearest16,
 * Nearest8, Nearest or ToFixedFloat, so a field that changes its conversion on one side must
 * change it on the other too. Tyre kinds pass through a pair of code tables, and wheel coordinates
 * travel as the raw bytes of a float, without rounding. The functions share no state, and each
 * conversion builds a new object.
 */
#include "car_scene/physics/car_details_extension.h"

#include "engine/runtime/containers.h"
#include "wire/CarDetails.h"
#include "wire/ClutchMapCurveSample.h"
#include "wire/GearType.h"
#include "wire/Position.h"
#include "wire/TorqueCurveSample.h"
#include "wire/network_profile_constants.h"
#include "wire/thrift_extensions.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace CarDetailsExtension {
namespace {

using ThriftExtensions::FromFixedFloat;
using ThriftExtensions::ToFixedFloat;

float Short(int16_t v) {
  return static_cast<float>(v);
}
// The wire's signed byte is read as 0 to 255, which pairs with Nearest8: 200 is stored as -56 and
// read here as 200 again.
float Byte(int8_t v) {
  return static_cast<float>(static_cast<uint8_t>(v));
}
// A float holds whole numbers exactly only up to 16,777,216; larger ones may come out as a
// neighbouring value.
float Int(int32_t v) {
  return static_cast<float>(v);
}

// Nearest whole number, ties to the even neighbour, as a 32-bit integer. Values beyond the
// 32-bit range (or not numbers) would make the conversion undefined; they saturate instead.
int32_t Nearest(float value) {
  // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. The work is done in double because
  // a float cannot hold 2147483647 exactly, so the limits below could not be compared precisely.
  double r = std::nearbyint(static_cast<double>(value));
  // Only NaN differs from itself. It has to be caught before the range checks, since both of them
  // are false for NaN and would let it reach the cast.
  if (!(r == r)) return 0;
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}
// Saturation happens at 32 bits, not 16, and the cast then keeps the low 16 bits. Callers must
// pass values from -32768 to 32767 for the number to survive.
int16_t Nearest16(float value) {
  return static_cast<int16_t>(Nearest(value));
}
// Keeps the low 8 bits of the rounded number, so 0 to 255 comes back intact through Byte, while
// 256 would read as 0.
int8_t Nearest8(float value) {
  return static_cast<int8_t>(Nearest(value));
}

// Builds the part that front and rear tyres share. The friction multiplier is left to the caller,
// because the rear one may depend on the front one. Profile and rim diameter are neighbouring
// parameters of the same type, so the compiler would not notice if they were swapped.
vehicle::TyreDesc Tyre(int8_t kind, int16_t width, int8_t profile, int8_t diam, int32_t pressure,
                       int32_t mass) {
  vehicle::TyreDesc t;
  t.kind = static_cast<vehicle::TyreKind>(SByte2TyreType(kind));
  t.width = Short(width);
  t.profile = Byte(profile);
  t.rimDiameter = Byte(diam);
  t.pressure = Int(pressure);
  t.mass = FromFixedFloat(mass);
  return t;
}

}  // namespace

// Fills a default-constructed description section by section, so whatever is not assigned here
// keeps the default of VehicleDesc. Optional fields are tested with their Has method first, and
// lists are tested for null before they are walked.
vehicle::VehicleDesc ToCarDesc(const wire::CarDetails& d) {
  vehicle::VehicleDesc desc;

  auto& w = desc.weight;
  w.mass = Short(d.Mass());
  w.frontBalanceFromWheels = d.CalcFrontCenterMassFromWheels();
  w.frontPercent = Byte(d.MassFrontPercent());
  w.rightBalanceFromWheels = d.CalcRightCenterMassFromWheels();
  w.rightPercent = Byte(d.MassRightPercent());
  w.upPercent = Byte(d.MassUpPercent());
  w.boxCentre = {FromFixedFloat(d.CenterX()), FromFixedFloat(d.CenterY()),
                 FromFixedFloat(d.CenterZ())};
  // The record stores full sizes in thousandths, while the description wants half sizes, hence
  // 2000: a width of 1800 gives 0.9. Int converts to float before the division, so no fraction is
  // cut off. The axes are x for width, y for height and z for length.
  w.boxHalfSize = {Int(d.Width()) / 2000, Int(d.Height()) / 2000, Int(d.Length()) / 2000};

  auto& tr = desc.transmission;
  // The number is carried over as it is, so the wire's GearType and the simulation's DriveType
  // must give the same value to the same layout. ToCarDetails relies on this as well.
  tr.drive = static_cast<vehicle::DriveType>(static_cast<int32_t>(d.GearType()));
  // A fixed choice that is not read from the record, and ToCarDetails does not write it back, so
  // another shift mode is lost on a round trip.
  tr.shiftMode = vehicle::ShiftMode::Manual;
  tr.diffLock = Byte(d.DiffLockCoef());
  // When a loss coefficient is unset, the description's own default stays in place instead of
  // being overwritten with the record's value.
  if (d.HasDiffLossCoef()) tr.diffLoss = FromFixedFloat(d.DiffLossCoef());
  if (d.HasTransmissionLossCoef()) tr.transmissionLoss = FromFixedFloat(d.TransmissionLossCoef());
  tr.clutchMaxTorque = Short(d.ClutchMaxTorque());
  // The default clutch map is cleared only when the record really carries a list. A list that is
  // present but empty therefore gives an empty map, while a missing one leaves the default.
  if (d.HasClutchMapCurveSamples() && d.ClutchMapCurveSamples()) {
    tr.clutchMap.clear();
    for (const auto& p : *d.ClutchMapCurveSamples()) {
      if (!p) continue;
      tr.clutchMap.push_back(
          {FromFixedFloat(p->ClutchPedal()), FromFixedFloat(p->ClutchPedalRemap())});
    }
  }

  auto& g = desc.gearbox;
  g.finalDrive = FromFixedFloat(d.FinalDrive());
  // Also fixed here and not written by ToCarDetails, so a different reverse ratio does not survive
  // a round trip.
  g.reverseRatio = 3.0f;
  g.upShiftRpm = Short(d.GearUpRPM());
  g.downShiftRpm = Short(d.GearDownRPM());
  g.shiftDelay = FromFixedFloat(d.GearShiftingDelay());
  g.standingStartLow = Short(d.StandingStartRpmDown());
  g.standingStartHigh = Short(d.StandingStartRpmUp());
  // Cleared even when the record has no gears, so that no default ratios are left behind to pass
  // for the car's own. The order of the list is the order of the gears.
  g.ratios.clear();
  if (d.Gears()) {
    for (int32_t ratio : *d.Gears()) g.ratios.push_back(FromFixedFloat(ratio));
  }

  auto& e = desc.engine;
  e.maxTorque = Short(d.MaxTorque());
  e.maxTorqueRpm = Short(d.MaxTorqueRPM());
  e.brakeRatio = FromFixedFloat(d.BrakeTorqueRatio());
  e.inertiaRatio = FromFixedFloat(d.InertiaRatio());
  e.turbo = d.TurboCharged();
  e.idleRpm = Short(d.IdleRpm());
  e.revLimiter = Short(d.RevLimiter());
  e.cutRpm = Short(d.CutRpm());
  e.turboPressure = FromFixedFloat(d.TurboPressure());
  e.tractionControl = d.UseTC();
  // Unlike the clutch map, the curve is cleared unconditionally, so a record without samples ends
  // with an empty curve. Null entries are skipped, and the rest keep their order.
  e.torqueCurve.clear();
  if (d.TorqueCurveSamples()) {
    for (const auto& s : *d.TorqueCurveSamples()) {
      if (!s) continue;
      e.torqueCurve.push_back({Short(s->Rpm()), Short(s->Torque())});
    }
  }

  auto& b = desc.brakes;
  b.abs = d.UseAbs();
  b.maxTorque = Short(d.BrakesMaxTorque());
  b.frontPercent = Byte(d.BrakesFrontPercent());

  desc.frontTyre = Tyre(d.TyresFrontType(), d.TyresFrontWidth(), d.TyresFrontProfile(),
                        d.TyresFrontDiam(), d.TyresFrontPressure(), d.TyresFrontMass());
  // Must be set before the rear tyre is handled, because the rear multiplier below may be copied
  // from it.
  desc.frontTyre.frictionMultiplier = FromFixedFloat(d.TyresFrontFrictionMultiplier());
  desc.rearTyre = Tyre(d.TyresRearType(), d.TyresRearWidth(), d.TyresRearProfile(),
                       d.TyresRearDiam(), d.TyresRearPressure(), d.TyresRearMass());
  // A stored rear multiplier below 1 (unset included) means the front's applies.
  desc.rearTyre.frictionMultiplier = d.TyresRearFrictionMultiplier() < 1
                                         ? desc.frontTyre.frictionMultiplier
                                         : FromFixedFloat(d.TyresRearFrictionMultiplier());

  auto& f = desc.frontSuspension;
  // Goes through an unsigned byte so that a negative stored code reads as 128 to 255. The code is
  // not mapped by a table, so its numbers must match SuspensionKind.
  f.kind = static_cast<vehicle::SuspensionKind>(static_cast<uint8_t>(d.SuspFrontType()));
  f.antiRollBar = Int(d.SuspFrontStabilizer());
  f.springLength = FromFixedFloat(d.SuspFrontSpringLength());
  f.stiffness = Int(d.SuspFrontStiffness());
  f.slowBump = Int(d.SuspFrontSlowBump());
  f.fastBump = Int(d.SuspFrontFastBump());
  f.slowRebound = Int(d.SuspFrontSlowRebound());
  f.fastRebound = Int(d.SuspFrontFastRebound());
  f.toeIn = FromFixedFloat(d.SuspFrontToeIn());
  f.camber = FromFixedFloat(d.SuspFrontCamber());
  f.caster = FromFixedFloat(d.SuspFrontCaster());
  f.ackermann = Int(d.SuspFrontAckerman());
  // An unset lock becomes 30 rather than 0, which would leave the front wheels no steering angle.
  f.steeringLock = d.HasSuspFrontLock() ? Int(d.SuspFrontLock()) : 30.0f;
  f.absorbCoef = Int(d.SuspFrontAbsorbCoef());

  auto& r = desc.rearSuspension;
  r.kind = static_cast<vehicle::SuspensionKind>(static_cast<uint8_t>(d.SuspRearType()));
  r.antiRollBar = Int(d.SuspRearStabilizer());
  r.springLength = FromFixedFloat(d.SuspRearSpringLength());
  r.stiffness = Int(d.SuspRearStiffness());
  r.slowBump = Int(d.SuspRearSlowBump());
  r.fastBump = Int(d.SuspRearFastBump());
  r.slowRebound = Int(d.SuspRearSlowRebound());
  r.fastRebound = Int(d.SuspRearFastRebound());
  r.toeIn = FromFixedFloat(d.SuspRearToeIn());
  r.camber = FromFixedFloat(d.SuspRearCamber());
  r.absorbCoef = Int(d.SuspRearAbsorbCoef());

  auto& a = desc.aero;
  a.cx = FromFixedFloat(d.AeroCx());
  a.sx = FromFixedFloat(d.AeroSx());
  a.frontDownforce = Int(d.FrontDownForce());
  a.rearDownforce = Int(d.RearDownForce());
  return desc;
}

// Puts the first byte in the highest place: 3F 80 00 00 becomes 0x3F800000, which is 1.0. Each
// byte is widened to 32 unsigned bits before its shift, so a high first byte cannot overflow a
// signed int. The bits are copied with memcpy because reading an integer through a float pointer
// is undefined behaviour.
float ToFloat(const wire::Bytes& bytes) {
  if (bytes.size() != 4) return std::numeric_limits<float>::quiet_NaN();
  uint32_t bits = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) |
                  (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Shifts the bits out highest byte first, so the result does not depend on the machine's byte
// order: 1.0 gives 3F 80 00 00. ToFloat restores exactly the same value.
wire::Bytes ToThrift(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return wire::Bytes(
      std::vector<uint8_t>{static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
                           static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)});
}

glm::vec3 ToVector3(const wire::Position& position) {
  return {ToFloat(position.X()), ToFloat(position.Y()), ToFloat(position.Z())};
}

// Codes 0 and 1 have no case and pass through the default branch, so the round trip with
// TyreType2SByte relies on Sport and Racing having the values 0 and 1. An unlisted -1 becomes 255.
int32_t SByte2TyreType(int8_t value) {
  switch (value) {
    case 2:
      return static_cast<int32_t>(vehicle::TyreKind::AllSeason);
    case 3:
      return static_cast<int32_t>(vehicle::TyreKind::Drag);
    case 4:
      return static_cast<int32_t>(vehicle::TyreKind::Snow);
    default:
      return static_cast<uint8_t>(value);
  }
}

// The switch has no default branch, which lets a compiler warn when a new TyreKind is not handled.
// Unlisted numbers fall out of it and keep their low byte, so 255 returns to -1.
int8_t TyreType2SByte(int32_t kind) {
  switch (static_cast<vehicle::TyreKind>(kind)) {
    case vehicle::TyreKind::Sport:
      return 0;
    case vehicle::TyreKind::Racing:
      return 1;
    case vehicle::TyreKind::Drag:
      return 3;
    case vehicle::TyreKind::Snow:
      return 4;
    case vehicle::TyreKind::AllSeason:
      return 2;
  }
  return static_cast<int8_t>(kind);
}

// Writes the sections that ToCarDesc reads, rounding to what the record can hold. The wheel list
// is not set here; the overload below adds it.
Ptr<wire::CarDetails> ToCarDetails(const vehicle::VehicleDesc& desc) {
  auto d = New<wire::CarDetails>();

  const auto& w = desc.weight;
  d->SetMass(Nearest16(w.mass));
  d->SetCalcFrontCenterMassFromWheels(w.frontBalanceFromWheels);
  d->SetMassFrontPercent(Nearest8(w.frontPercent));
  d->SetCalcRightCenterMassFromWheels(w.rightBalanceFromWheels);
  d->SetMassRightPercent(Nearest8(w.rightPercent));
  d->SetMassUpPercent(Nearest8(w.upPercent));
  d->SetCenterX(ToFixedFloat(w.boxCentre.x));
  d->SetCenterY(ToFixedFloat(w.boxCentre.y));
  d->SetCenterZ(ToFixedFloat(w.boxCentre.z));
  // Doubled because the description keeps half sizes: 0.9 becomes a full width of 1.8 before it is
  // made fixed-point, which the division by 2000 in ToCarDesc undoes.
  d->SetLength(ToFixedFloat(w.boxHalfSize.z * 2));
  d->SetHeight(ToFixedFloat(w.boxHalfSize.y * 2));
  d->SetWidth(ToFixedFloat(w.boxHalfSize.x * 2));

  const auto& g = desc.gearbox;
  d->SetFinalDrive(ToFixedFloat(g.finalDrive));
  auto gears = New<List<int32_t>>();
  for (float ratio : g.ratios) gears->Add(ToFixedFloat(ratio));
  d->SetGears(gears);
  d->SetGearUpRPM(Nearest16(g.upShiftRpm));
  d->SetGearDownRPM(Nearest16(g.downShiftRpm));
  d->SetGearShiftingDelay(ToFixedFloat(g.shiftDelay));
  d->SetStandingStartRpmDown(Nearest16(g.standingStartLow));
  d->SetStandingStartRpmUp(Nearest16(g.standingStartHigh));

  const auto& tr = desc.transmission;
  d->SetGearType(static_cast<wire::GearType>(static_cast<int32_t>(tr.drive)));
  d->SetDiffLockCoef(Nearest8(tr.diffLock));
  d->SetDiffLossCoef(ToFixedFloat(tr.diffLoss));
  d->SetTransmissionLossCoef(ToFixedFloat(tr.transmissionLoss));
  d->SetClutchMaxTorque(Nearest16(tr.clutchMaxTorque));
  // The list is set even when the map is empty, so an empty map is stored as an empty list and not
  // as a missing one.
  auto map = New<List<Ptr<wire::ClutchMapCurveSample>>>();
  for (const auto& p : tr.clutchMap) {
    auto sample = New<wire::ClutchMapCurveSample>();
    sample->SetClutchPedal(ToFixedFloat(p.pedal));
    sample->SetClutchPedalRemap(ToFixedFloat(p.engagement));
    map->Add(sample);
  }
  d->SetClutchMapCurveSamples(map);

  const auto& e = desc.engine;
  d->SetMaxTorque(Nearest16(e.maxTorque));
  d->SetMaxTorqueRPM(Nearest16(e.maxTorqueRpm));
  d->SetRevLimiter(Nearest16(e.revLimiter));
  d->SetBrakeTorqueRatio(ToFixedFloat(e.brakeRatio));
  d->SetInertiaRatio(ToFixedFloat(e.inertiaRatio));
  auto curve = New<List<Ptr<wire::TorqueCurveSample>>>();
  for (const auto& s : e.torqueCurve) {
    auto sample = New<wire::TorqueCurveSample>();
    sample->SetRpm(Nearest16(s.rpm));
    sample->SetTorque(Nearest16(s.torque));
    curve->Add(sample);
  }
  // An empty curve must stay empty, since a lone extra sample would be taken for a real curve, and
  // there is no last torque to repeat.
  if (!curve->empty()) {
    // The curve reaches as far as the rev limiter may be tuned.
    constexpr float kOverRev =
        1 + static_cast<float>(wire::network_profileConstants::OVER_REV_LIMITER_MAX_VALUE) / 100;
    auto over = New<wire::TorqueCurveSample>();
    // The percentage is turned into a factor: if the constant were 20, a limiter of 8000 would
    // give a sample at 9600 rpm. The product has to fit the 16-bit rpm field.
    over->SetRpm(Nearest16(e.revLimiter * kOverRev));
    // The torque is read before the new sample is added; afterwards the last element would be the
    // new sample itself.
    over->SetTorque((*curve)[curve->size() - 1]->Torque());
    curve->Add(over);
  }
  d->SetTorqueCurveSamples(curve);
  d->SetCutRpm(Nearest16(e.cutRpm));
  d->SetIdleRpm(Nearest16(e.idleRpm));
  d->SetTurboCharged(e.turbo);
  d->SetTurboPressure(ToFixedFloat(e.turboPressure));
  d->SetUseTC(e.tractionControl);

  const auto& b = desc.brakes;
  d->SetBrakesMaxTorque(Nearest16(b.maxTorque));
  d->SetBrakesFrontPercent(Nearest8(b.frontPercent));
  d->SetUseAbs(b.abs);

  const auto& ft = desc.frontTyre;
  d->SetTyresFrontDiam(Nearest8(ft.rimDiameter));
  d->SetTyresFrontPressure(Nearest(ft.pressure));
  d->SetTyresFrontProfile(Nearest8(ft.profile));
  d->SetTyresFrontType(TyreType2SByte(static_cast<int32_t>(ft.kind)));
  d->SetTyresFrontWidth(Nearest16(ft.width));
  d->SetTyresFrontMass(ToFixedFloat(ft.mass));
  d->SetTyresFrontFrictionMultiplier(ToFixedFloat(ft.frictionMultiplier));
  const auto& rt = desc.rearTyre;
  d->SetTyresRearDiam(Nearest8(rt.rimDiameter));
  d->SetTyresRearPressure(Nearest(rt.pressure));
  d->SetTyresRearProfile(Nearest8(rt.profile));
  d->SetTyresRearType(TyreType2SByte(static_cast<int32_t>(rt.kind)));
  d->SetTyresRearWidth(Nearest16(rt.width));
  d->SetTyresRearMass(ToFixedFloat(rt.mass));
  // A multiplier that is stored as 0 is not read back as 0: ToCarDesc takes the front's value
  // instead.
  d->SetTyresRearFrictionMultiplier(ToFixedFloat(rt.frictionMultiplier));

  const auto& f = desc.frontSuspension;
  d->SetSuspFrontCaster(ToFixedFloat(f.caster));
  d->SetSuspFrontSpringLength(ToFixedFloat(f.springLength));
  d->SetSuspFrontStiffness(Nearest(f.stiffness));
  d->SetSuspFrontStabilizer(Nearest(f.antiRollBar));
  // Only the low byte of the kind is stored, which matches the unsigned byte read in ToCarDesc.
  d->SetSuspFrontType(static_cast<int8_t>(static_cast<int32_t>(f.kind)));
  d->SetSuspFrontAbsorbCoef(Nearest(f.absorbCoef));
  d->SetSuspFrontSlowBump(Nearest(f.slowBump));
  d->SetSuspFrontFastBump(Nearest(f.fastBump));
  d->SetSuspFrontSlowRebound(Nearest(f.slowRebound));
  d->SetSuspFrontFastRebound(Nearest(f.fastRebound));
  d->SetSuspFrontToeIn(ToFixedFloat(f.toeIn));
  d->SetSuspFrontCamber(ToFixedFloat(f.camber));
  d->SetSuspFrontAckerman(Nearest(f.ackermann));
  // Whole units only, so a lock of 32.5 is stored as 32.
  d->SetSuspFrontLock(Nearest(f.steeringLock));

  const auto& r = desc.rearSuspension;
  d->SetSuspRearSpringLength(ToFixedFloat(r.springLength));
  d->SetSuspRearStiffness(Nearest(r.stiffness));
  d->SetSuspRearStabilizer(Nearest(r.antiRollBar));
  d->SetSuspRearType(static_cast<int8_t>(static_cast<int32_t>(r.kind)));
  d->SetSuspRearAbsorbCoef(Nearest(r.absorbCoef));
  d->SetSuspRearSlowBump(Nearest(r.slowBump));
  d->SetSuspRearFastBump(Nearest(r.fastBump));
  d->SetSuspRearSlowRebound(Nearest(r.slowRebound));
  d->SetSuspRearFastRebound(Nearest(r.fastRebound));
  d->SetSuspRearToeIn(ToFixedFloat(r.toeIn));
  d->SetSuspRearCamber(ToFixedFloat(r.camber));

  const auto& a = desc.aero;
  d->SetAeroCx(ToFixedFloat(a.cx));
  d->SetAeroSx(ToFixedFloat(a.sx));
  d->SetFrontDownForce(Nearest(a.frontDownforce));
  d->SetRearDownForce(Nearest(a.rearDownforce));
  return d;
}

// Adds the wheels to the result of the other overload, in the order of the span, which is what
// tells the wheels apart. The number of points is not checked, and an empty span gives an empty
// list rather than none. The coordinates keep their exact bits.
Ptr<wire::CarDetails> ToCarDetails(const vehicle::VehicleDesc& desc,
                                   std::span<const glm::vec3> wheels) {
  auto d = ToCarDetails(desc);
  auto list = New<List<Ptr<wire::Position>>>();
  for (const glm::vec3& wheel : wheels) {
    auto p = New<wire::Position>();
    p->SetX(ToThrift(wheel.x));
    p->SetY(ToThrift(wheel.y));
    p->SetZ(ToThrift(wheel.z));
    list->Add(p);
  }
  d->SetWheels(list);
  return d;
}

}  // namespace CarDetailsExtension
