#include "upgrades/tuning/suspension_extensions.h"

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

bool IsFixedPoint(P param) {
  switch (param) {
    case P::FRONT_CAMBER:
    case P::REAR_CAMBER:
    case P::FRONT_SPRING_LENGTH:
    case P::REAR_SPRING_LENGTH:
      return true;
    case P::FRONT_LOCK:
    case P::FRONT_STIFFNESS:
    case P::REAR_STIFFNESS:
    case P::FRONT_STABILIZER:
    case P::REAR_STABILIZER:
      return false;
  }
  OutOfRange("param", static_cast<int32_t>(param));
}

int32_t Stored(const wire::CarDetails& d, P param) {
  switch (param) {
    case P::FRONT_LOCK:
      return d.SuspFrontLock();
    case P::FRONT_CAMBER:
      return d.SuspFrontCamber();
    case P::REAR_CAMBER:
      return d.SuspRearCamber();
    case P::FRONT_SPRING_LENGTH:
      return d.SuspFrontSpringLength();
    case P::FRONT_STIFFNESS:
      return d.SuspFrontStiffness();
    case P::REAR_SPRING_LENGTH:
      return d.SuspRearSpringLength();
    case P::REAR_STIFFNESS:
      return d.SuspRearStiffness();
    case P::FRONT_STABILIZER:
      return d.SuspFrontStabilizer();
    case P::REAR_STABILIZER:
      return d.SuspRearStabilizer();
  }
  OutOfRange("param", static_cast<int32_t>(param));
}

}  // namespace

int32_t GetValue(const wire::CarDetails& details, P param) {
  return Stored(details, param);
}

void ApplyTuningParam(vehicle::VehicleDesc& desc, P param, int32_t value) {
  const float v = FormatFloat(param, value);
  auto& front = desc.frontSuspension;
  auto& rear = desc.rearSuspension;
  switch (param) {
    case P::FRONT_LOCK:
      front.steeringLock = v;
      return;
    case P::FRONT_CAMBER:
      front.camber = v;
      return;
    case P::REAR_CAMBER:
      rear.camber = v;
      return;
    case P::FRONT_SPRING_LENGTH:
      front.springLength = v;
      return;
    case P::FRONT_STIFFNESS:
      front.stiffness = v;
      return;
    case P::REAR_SPRING_LENGTH:
      rear.springLength = v;
      return;
    case P::REAR_STIFFNESS:
      rear.stiffness = v;
      return;
    case P::FRONT_STABILIZER:
      front.antiRollBar = v;
      return;
    case P::REAR_STABILIZER:
      rear.antiRollBar = v;
      return;
  }
  OutOfRange("param", static_cast<int32_t>(param));
}

void ApplyTuningParam(wire::CarDetails& d, P param, int32_t value) {
  switch (param) {
    case P::FRONT_LOCK:
      d.SetSuspFrontLock(value);
      return;
    case P::FRONT_CAMBER:
      d.SetSuspFrontCamber(value);
      return;
    case P::REAR_CAMBER:
      d.SetSuspRearCamber(value);
      return;
    case P::FRONT_SPRING_LENGTH:
      d.SetSuspFrontSpringLength(value);
      return;
    case P::FRONT_STIFFNESS:
      d.SetSuspFrontStiffness(value);
      return;
    case P::REAR_SPRING_LENGTH:
      d.SetSuspRearSpringLength(value);
      return;
    case P::REAR_STIFFNESS:
      d.SetSuspRearStiffness(value);
      return;
    case P::FRONT_STABILIZER:
      d.SetSuspFrontStabilizer(value);
      return;
    case P::REAR_STABILIZER:
      d.SetSuspRearStabilizer(value);
      return;
  }
  OutOfRange("param", static_cast<int32_t>(param));
}

void ApplyTuning(wire::CarDetails& details, const wire::SuspensionTuning* tuning) {
  if (!tuning || !tuning->Tuning()) return;
  for (const auto& [param, value] : *tuning->Tuning()) ApplyTuningParam(details, param, value);
}

float FormatFloat(P param, int32_t value) {
  return IsFixedPoint(param) ? Upgrades::FromFixedFloat(value) : static_cast<float>(value);
}

int32_t FormatInt(P param, float value) {
  return IsFixedPoint(param) ? Upgrades::ToFixedFloat(value) : static_cast<int32_t>(value);
}

Ptr<wire::SuspensionTuning> ToSuspensionTuning(const wire::CarDetails& details) {
  auto map = New<Map<P, int32_t>>();
  for (int32_t p = 1; p <= 9; ++p) map->Set(static_cast<P>(p), Stored(details, static_cast<P>(p)));
  auto tuning = New<wire::SuspensionTuning>();
  tuning->SetTuning(map);
  return tuning;
}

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
