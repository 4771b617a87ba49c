#pragma once

// The glue between scene cars and the vehicle simulation: the car component that owns one
// simulated car, the flat-ground ray tracer every scene car drives on, and the road surface
// that track objects carry.

#include <memory>

#include "engine/runtime/component.h"
#include "engine/vehicle/ray_tracer.h"
#include "engine/vehicle/vehicle.h"

namespace vehicle {
class VehicleSimulator;
}

class SceneObject;

// Every wheel ray meets one unbounded ground plane at height 0, whatever the scene holds.
class FastRayTracer : public vehicle::RayTracer {
 public:
  bool RayTrace(const glm::dvec3& from, const glm::dvec3& to,
                vehicle::TraceResult& result) override;
};

// A scene car's simulation. The car is made by `Create` and registered with the simulator the
// car factory owns; it leaves the simulator when the component is destroyed.
class PhysicsCar : public Component {
  REFLECTED;

 public:
  PhysicsCar();
  ~PhysicsCar() override;

  // Body bounds of the car, in the car's frame (m): from the physics template.
  glm::vec3 boundsCentre{0, 0.65f, 0};
  glm::vec3 boundsExtents{0.9f, 0.7f, 2.25f};

  // Makes the simulated car from a description and registers it with `simulator` (may be
  // null: the car is then only stepped by hand).
  void Create(const vehicle::VehicleDesc& desc, vehicle::VehicleSimulator* simulator);
  bool HasCar() const { return car_ != nullptr; }
  // Throws NullReferenceError before `Create`.
  vehicle::Vehicle& Car() const;

  void SetRayTracer(vehicle::RayTracer* tracer);

  // The locator that shows physics wheel i (0 front left .. 3 rear right).
  void SetWheelTransform(int index, SceneObject* locator);

  // Places the wheel locators from the simulated wheels (spin and suspension travel).
  void LateUpdate() override;
  void OnDisable() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<vehicle::Vehicle> car_;
  Ref<SceneObject> wheels_[vehicle::kWheelCount];
  glm::vec3 restPositions_[vehicle::kWheelCount]{};
  float spin_[vehicle::kWheelCount]{};
  // Each wheel's steering turn and the bits of the angle it was made from: on a straight the
  // angle stays the same frame after frame.
  glm::quat steer_[vehicle::kWheelCount]{glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0),
                                         glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0)};
  uint32_t steerBits_[vehicle::kWheelCount]{};
};

// A road surface placed on a track object; the car reads it from its wheel traces.
class TrackSurfaceMaterial : public Component {
  REFLECTED;

 public:
  float frictionMultiplier = 1;
  float wheelRollFriction = 0.015f;
  vehicle::SurfaceMaterial Material() const { return {frictionMultiplier, wheelRollFriction}; }
};
