/*
 * Turns one tick's inputs into vehicle commands through ApplyInputToCar, which live and recorded
 * cars share. A live car's body is left to the physics, while a recorded car's body is kinematic
 * and gets its pose and velocity from the tick before the inputs are applied. The replay variant
 * differs in how it picks the tick: it counts its own ticks and adds a delay.
 */
#include "drift/race/drift_car_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "car_scene/car_drift_race.h"
#include "car_scene/car_factory.h"
#include "car_scene/physics/physics_car.h"
#include "core/injector.h"
#include "drift/race/drift_tick_models.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/vehicle/simulator.h"
#include "engine/vehicle/vehicle.h"
#include "wire/DriftTickData.h"
#include "wire/Vector3I.h"
#include "wire/Vector4I.h"
#include "wire/thrift_extensions.h"

namespace {
// The smallest positive float, so `x < kEpsilon` holds for zero and below, and the pedal tests in
// effect ask whether a pedal is touched at all.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
}

DriftCarController::DriftCarController(CarDriftRace& car) : car_(&car) {
  // The two wheels watched for slip are 1 and 0 on a front-driven car, otherwise 3 and 2. This is
  // decided once, so a car without physics at this point keeps 3 and 2.
  if (car.PhysicsCarComponent && car.PhysicsCarComponent->HasCar() &&
      car.PhysicsCarComponent->Car().Drive() == vehicle::DriveType::Front) {
    rightWheel_ = 1;
    leftWheel_ = 0;
  }
}

DriftCarController::~DriftCarController() = default;

CarDriftRace* DriftCarController::Car() const {
  return car_.get();
}

void DriftCarController::ApplyInputToCar(float acceleration, float steering, float brake,
                                         float handBrake, bool autoSteering, int tcl) {
  CarDriftRace* car = car_.get();
  if (!car || !car->PhysicsCarComponent || !car->PhysicsCarComponent->HasCar()) return;
  vehicle::Vehicle& v = car->PhysicsCarComponent->Car();
  // The vehicle steers positive to the right; recorded and live inputs are positive to the left.
  v.SetSteer(-steering, autoSteering);
  if (vehicle::VehicleSimulator* sim = car->Simulator()) sim->SetDriftMode(autoSteering);

  const vehicle::WheelReading& right = v.Wheel(rightWheel_);
  const vehicle::WheelReading& left = v.Wheel(leftWheel_);
  if (tcl >= 1) {
    const float slip = std::max(std::abs(right.angularVelocity - right.freeAngularVelocity),
                                std::abs(left.angularVelocity - left.freeAngularVelocity));
    // A higher level tolerates less slip: level 80 cuts in above a difference of 20, level 100 at
    // any difference.
    v.SetTractionControl(slip > static_cast<float>(100 - tcl));
  } else {
    v.SetTractionControl(false);
  }

  v.SetHandbrake(handBrake);
  // Any handbrake takes the clutch away from the automatic, and the handbrake's own value then
  // becomes the clutch position.
  v.SetAutomaticClutch(handBrake < kEpsilon);
  if (!v.AutomaticClutch()) v.SetClutch(handBrake);

  // Gas without brake leaves neutral or reverse first, so the forward branch below handles the
  // pedals in this tick.
  if (acceleration > kEpsilon && brake < kEpsilon && v.Gear() < 1) v.SetGear(1);
  if (v.Gear() >= 0) {
    v.SetBrake(brake);
    if (brake < kEpsilon) v.SetThrottle(acceleration);
    const bool rollingBack = right.freeAngularVelocity < 0 && right.angularVelocity < 0 &&
                             left.freeAngularVelocity < 0 && left.angularVelocity < 0;
    const glm::vec3 vel = v.Velocity();
    const float speed = std::sqrt((vel.x * vel.x + vel.y * vel.y) + vel.z * vel.z);
    // Reverse needs an almost full brake pedal and a car that is nearly still or has both watched
    // wheels turning backwards.
    if (brake > 0.99f && (rollingBack || speed < 0.1f)) v.SetGear(-1);
  }
  // A separate test and not an else: if the shift above already shows in Gear(), the pedals swap
  // in the same tick. A brake of 1 then becomes throttle 1 and brake 0.
  if (v.Gear() < 0) {
    v.SetThrottle(brake);
    v.SetBrake(0);
    if (brake < kEpsilon && std::abs(acceleration) < kEpsilon) v.SetGear(0);
  }
}

DriftCarInputController::DriftCarInputController(CarDriftRace& car, const DriftInputSource& input)
    : DriftCarController(car), input_(input) {
  if (Rigidbody* body = car.Body.get()) {
    body->SetIsKinematic(false);
    body->SetInterpolation(RigidbodyInterpolation::None);
  }
}

void DriftCarInputController::FixedTick() {
  const DriftInputs in = input_.Inputs();
  ApplyInputToCar(in.acceleration, in.steering, in.brake, in.handBrake, in.autoSteering,
                  in.tractionControlLevel);
}

// --- recorded cars ---

namespace {

void MakeKinematic(CarDriftRace& car) {
  if (Rigidbody* body = car.Body.get()) {
    body->SetIsKinematic(true);
    body->SetInterpolation(RigidbodyInterpolation::Extrapolate);
  }
}

}  // namespace

DriftCarTickController::DriftCarTickController(CarDriftRace& car, DriftTicksModel& ticks)
    : DriftCarController(car), ticks_(&ticks) {
  MakeKinematic(car);
}

DriftCarTickController::DriftCarTickController(CarDriftRace& car,
                                               std::vector<Ptr<wire::DriftTickData>> ticks)
    : DriftCarController(car),
      owned_(std::make_unique<DriftTicksModel>(std::move(ticks))),
      ticks_(owned_.get()) {
  MakeKinematic(car);
}

// Defined here, where DriftTicksModel is complete, because the header only forward-declares it and
// owned_ has to delete it.
DriftCarTickController::~DriftCarTickController() = default;

void DriftCarTickController::FixedTick() {
  TickData = ticks_->GetTickData();
  ApplyTickData();
}

void DriftCarTickController::ApplyTickData() {
  CarDriftRace* car = Car();
  const Ptr<wire::DriftTickData>& data = TickData;
  if (!data || !car) return;
  const glm::vec3 position =
      data->CarPosition() ? ThriftExtensions::ToVector3(*data->CarPosition()) : glm::vec3(0);
  glm::quat rotation = data->CarRotation() ? ThriftExtensions::ToQuaternion(*data->CarRotation())
                                           : glm::quat(1, 0, 0, 0);
  // The decoded quaternion may be off unit length; one of length zero is passed on unchanged.
  if (glm::length(rotation) > 0) rotation = glm::normalize(rotation);
  if (ForceStabilizePhysicsOnCarRollover) {
    const glm::vec3 upNow = car->PhysicsRotation() * glm::vec3(0, 1, 0);
    const glm::vec3 upThen = rotation * glm::vec3(0, 1, 0);
    // Only a car that is upside down now while its record is upright is re-placed, ahead of the
    // ordinary move.
    if (upNow.y < 0 && upThen.y > 0) car->ForceStabilizeOneCar(position, rotation, false);
  }
  if (Rigidbody* body = car->Body.get()) {
    body->MovePosition(position);
    body->MoveRotation(rotation);
  }
  // Set before the inputs go in, because ApplyInputToCar reads the vehicle's velocity to decide on
  // reverse.
  if (car->PhysicsCarComponent && car->PhysicsCarComponent->HasCar()) {
    car->PhysicsCarComponent->Car().SetVelocity(
        data->CarVelocity() ? ThriftExtensions::ToVector3(*data->CarVelocity()) : glm::vec3(0));
  }
  using ThriftExtensions::FromFixedFloat;
  ApplyInputToCar(FromFixedFloat(data->Acceleration()), FromFixedFloat(data->Steering()),
                  FromFixedFloat(data->Brake()), FromFixedFloat(data->HandBrake()),
                  data->AutoSteering(), data->TractionControl());
}

DriftCarReplayController::DriftCarReplayController(CarDriftRace& car, DriftTicksModel& ticks)
    : DriftCarTickController(car, ticks) {
  ForceStabilizePhysicsOnCarRollover = true;
}

void DriftCarReplayController::SetReplayDelay(float seconds) {
  // A new delay also restarts the count, so the next tick read is the delay's own offset.
  Tick = 0;
  ReplayDelay = seconds;
}

void DriftCarReplayController::FixedTick() {
  // In single precision, as the step and the delay are kept: in double 0.2 s over 20 ms is a
  // hair above 10 and would round up to 11 ticks.
  const float step = static_cast<float>(Time::fixedDeltaTime());
  // A delay of 0.2 s at a 0.02 s step makes the first call read tick 10 and the next 11; a partial
  // step rounds up, so 0.05 s gives 3.
  const int index = Tick + static_cast<int>(std::ceil(ReplayDelay / step));
  ++Tick;
  TickData = Ticks().GetTick(index);
  ApplyTickData();
}
