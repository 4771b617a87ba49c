/*
 * Builds one simulated car from a description, then copies its wheel state onto scene locators in
 * each late update. Enabling or disabling the component switches the car's active flag, and
 * destroying it takes the car out of its simulator. A locator given before `Create` sets the
 * displayed rest position alone; given afterwards, it also moves the simulated wheel.
 */
#include "car_scene/physics/physics_car.h"

#include <bit>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/simulator.h"

REFLECT(PhysicsCar, Component, FIELD(boundsCentre), FIELD(boundsExtents));
REFLECT(TrackSurfaceMaterial, Component, FIELD(frictionMultiplier), FIELD(wheelRollFriction));

bool FastRayTracer::RayTrace(const glm::dvec3& from, const glm::dvec3& to,
                             vehicle::TraceResult& result) {
  result = vehicle::TraceResult{};
  double dy = from.y - to.y;
  if (std::abs(dy) < std::numeric_limits<float>::min()) return false;
  double c = from.y / dy;
  if (c < 0 || c > 1) return false;
  result.point = to * c + from * (1 - c);
  return true;
}

PhysicsCar::PhysicsCar() = default;

// The car leaves its simulator when it is destroyed, and a simulator that goes first (its
// factory was disposed) lets go of its cars: only the car itself knows which one it is in.
PhysicsCar::~PhysicsCar() = default;

void PhysicsCar::Create(const vehicle::VehicleDesc& desc, vehicle::VehicleSimulator* simulator) {
  car_ = std::make_unique<vehicle::Vehicle>(desc);
  if (simulator) simulator->Register(*car_);
  // OnEnable and OnDisable skip a missing car, so the state they would have set is caught up here.
  car_->SetActive(Enabled());
}

vehicle::Vehicle& PhysicsCar::Car() const {
  if (!car_) throw NullReferenceError("PhysicsCar has no simulated car");
  return *car_;
}

void PhysicsCar::SetRayTracer(vehicle::RayTracer* tracer) {
  Car().SetRayTracer(tracer);
}

void PhysicsCar::SetWheelTransform(int index, SceneObject* locator) {
  if (index < 0 || index >= vehicle::kWheelCount) return;
  wheels_[index] = locator;
  if (locator) restPositions_[index] = locator->LocalPosition();
  if (car_ && locator) car_->SetWheelPosition(index, locator->LocalPosition());
}

void PhysicsCar::LateUpdate() {
  if (!car_) return;
  SceneObject* self = GameObject();
  if (!self) return;
  float dt = static_cast<float>(Time::deltaTime());
  for (int i = 0; i < vehicle::kWheelCount; ++i) {
    SceneObject* locator = wheels_[i].get();
    if (!locator) continue;
    const vehicle::WheelReading& w = car_->Wheel(i);
    // The wheel hangs from its mount by the spring travel that is left.
    const auto& s = i < 2 ? car_->Desc().frontSuspension : car_->Desc().rearSuspension;
    glm::vec3 p = restPositions_[i];
    p.y += s.springLength * 0.5f - w.compression;
    locator->SetLocalPosition(p);
    // Wrapped to one turn so that the float keeps its precision on long runs; reverse spin stays
    // negative.
    spin_[i] = std::fmod(spin_[i] + w.angularVelocity * dt, 6.2831853f);
    // The stored bits start at 0, the pattern of +0.0, which matches the identity turns in
    // `steer_`.
    const uint32_t steerBits = std::bit_cast<uint32_t>(w.steerAngle);
    if (steerBits != steerBits_[i]) {
      steerBits_[i] = steerBits;
      steer_[i] = glm::angleAxis(w.steerAngle, glm::vec3(0, 1, 0));
    }
    glm::quat roll = glm::angleAxis(spin_[i], glm::vec3(1, 0, 0));
    // The roll applies first, about the axle, and then the steer about the vertical; swapped, the
    // steering axis would tumble with the wheel.
    locator->SetLocalRotation(steer_[i] * roll);
  }
}

void PhysicsCar::OnEnable() {
  if (car_) car_->SetActive(true);
}

void PhysicsCar::OnDisable() {
  if (car_) car_->SetActive(false);
}

void PhysicsCar::OnDestroy() {
  if (car_ && car_->Simulator()) car_->Simulator()->Unregister(*car_);
}
