/*
 * Ties each suspension parameter to its field in a car's details and to its float in the
 * simulation's description through one constant table of member pointers. Reads, writes and number
 * conversions look up their row through SettingOf, so the range check and the choice between
 * thousandths and whole values are made in one place. ToSuspensionTuning copies a car's details
 * into a tuning record, and ApplyTuning writes a record back into details.
 */
#include "upgrades/tuning/suspension_extensions.h"

#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/vehicle/vehicle_desc.h"
#include "player/catalogue/upgrades.h"
#include "wire/CarDetails.h"
#include "wire/SuspensionTuning.h"

namespace SuspensionExtensions {

namespace {

using P = wire::SuspensionTuningParameter;

[[noreturn]] void OutOfRange(const char* name, int32_t value) {
  throw std::out_of_range(std::string(name) + ": " + std::to_string(value));
}

// Where each parameter lives: its field in the details, the axle and member of the
// simulation's description it sets, and whether it is stored in thousandths.
struct Setting {
  int32_t (wire::CarDetails::*get)() const;
  void (wire::CarDetails::*set)(int32_t);
  vehicle::SuspensionDesc vehicle::VehicleDesc::* axle;
  float vehicle::SuspensionDesc::* member;
  bool fixedPoint;
};

using D = wire::CarDetails;
using V = vehicle::VehicleDesc;
using S = vehicle::SuspensionDesc;

// In the order of the parameters' values, from FRONT_LOCK (1).
constexpr Setting kSettings[] = {
    {&D::SuspFrontLock, &D::SetSuspFrontLock, &V::frontSuspension, &S::steeringLock, false},
    {&D::SuspFrontCamber, &D::SetSuspFrontCamber, &V::frontSuspension, &S::camber, true},
    {&D::SuspRearCamber, &D::SetSuspRearCamber, &V::rearSuspension, &S::camber, true},
    {&D::SuspFrontSpringLength, &D::SetSuspFrontSpringLength, &V::frontSuspension, &S::springLength,
     true},
    {&D::SuspFrontStiffness, &D::SetSuspFrontStiffness, &V::frontSuspension, &S::stiffness, false},
    {&D::SuspRearSpringLength, &D::SetSuspRearSpringLength, &V::rearSuspension, &S::springLength,
     true},
    {&D::SuspRearStiffness, &D::SetSuspRearStiffness, &V::rearSuspension, &S::stiffness, false},
    {&D::SuspFrontStabilizer, &D::SetSuspFrontStabilizer, &V::frontSuspension, &S::antiRollBar,
     false},
    {&D::SuspRearStabilizer, &D::SetSuspRearStabilizer, &V::rearSuspension, &S::antiRollBar, false},
};
constexpr int32_t kCount = static_cast<int32_t>(std::size(kSettings));
// Rows are found by position, so this ties the first and last parameter to the ends of the table.
// A swap of two rows in between still compiles and has to be matched to the enum by hand.
static_assert(static_cast<int32_t>(P::FRONT_LOCK) == 1 &&
              static_cast<int32_t>(P::REAR_STABILIZER) == kCount);

// Values start at 1 and rows at 0, so REAR_STABILIZER, value 9, reads row 8. The check comes
// before the indexing, so a number outside the enum throws instead of reading past the table.
const Setting& SettingOf(P param) {
  const auto i = static_cast<int32_t>(param);
  if (i < 1 || i > kCount) OutOfRange("param", i);
  return kSettings[i - 1];
}

}  // namespace

int32_t GetValue(const wire::CarDetails& details, P param) {
  return (details.*SettingOf(param).get)();
}

void ApplyTuningParam(vehicle::VehicleDesc& desc, P param, int32_t value) {
  const Setting& setting = SettingOf(param);
  // The pointers chain: axle picks the front or rear suspension inside desc, then member picks the
  // one float in it that changes.
  desc.*setting.axle.*setting.member = FormatFloat(param, value);
}

void ApplyTuningParam(wire::CarDetails& details, P param, int32_t value) {
  (details.*SettingOf(param).set)(value);
}

void ApplyTuning(wire::CarDetails& details, const wire::SuspensionTuning* tuning) {
  if (!tuning || !tuning->Tuning()) return;
  // An unknown parameter throws out of the loop, with the entries before it already applied.
  for (const auto& [param, value] : *tuning->Tuning()) ApplyTuningParam(details, param, value);
}

// A stored camber of -1500 reads as -1.5, while a stiffness of 1500 stays 1500.
float FormatFloat(P param, int32_t value) {
  return SettingOf(param).fixedPoint ? Upgrades::FromFixedFloat(value) : static_cast<float>(value);
}

// For whole-valued parameters the cast drops the fraction, so 42.9 is stored as 42.
int32_t FormatInt(P param, float value) {
  return SettingOf(param).fixedPoint ? Upgrades::ToFixedFloat(value) : static_cast<int32_t>(value);
}

Ptr<wire::SuspensionTuning> ToSuspensionTuning(const wire::CarDetails& details) {
  auto map = New<Map<P, int32_t>>();
  for (int32_t p = 1; p <= kCount; ++p)
    map->Set(static_cast<P>(p), GetValue(details, static_cast<P>(p)));
  auto tuning = New<wire::SuspensionTuning>();
  tuning->SetTuning(map);
  return tuning;
}

// The lists are function statics, so the returned reference stays valid after the call.
const std::vector<P>& GetParameters(wire::SuspensionTuningType type) {
  static const std::vector<P> lock{P::FRONT_LOCK, P::FRONT_CAMBER, P::REAR_CAMBER};
  static const std::vector<P> front{P::FRONT_SPRING_LENGTH, P::FRONT_STIFFNESS};
  static const std::vector<P> rear{P::REAR_SPRING_LENGTH, P::REAR_STIFFNESS};
  static const std::vector<P> bars{P::FRONT_STABILIZER, P::REAR_STABILIZER};
  switch (type) {
    case wire::SuspensionTuningType::LOCK_KIT:
      return lock;
    case wire::SuspensionTuningType::FRONT_COILOVERS:
      return front;
    case wire::SuspensionTuningType::REAR_COILOVERS:
      return rear;
    case wire::SuspensionTuningType::ANTI_ROLL_BARS:
      return bars;
  }
  OutOfRange("type", static_cast<int32_t>(type));
}

}  // namespace SuspensionExtensions
