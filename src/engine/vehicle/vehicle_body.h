#pragma once

// The rigid body that a car drives when the simulation does not integrate its position itself
// (drift races, the garage). The rigid-body layer implements it over its own engine.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace vehicle {

// Pose and motion of a body's centre of mass in the world frame.
struct BodyState {
  glm::vec3 position{0, 0, 0};  // m
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 linearVelocity{0, 0, 0};   // m/s
  glm::vec3 angularVelocity{0, 0, 0};  // rad/s, world frame
};

class VehicleBody {
 public:
  virtual ~VehicleBody() = default;

  virtual BodyState State() const = 0;
  virtual void SetState(const BodyState& state) = 0;

  // Mass in kg, the centre of mass in the car's frame (m from the car's origin) and the
  // principal moments of inertia in kg·m² about it, along the car's axes (the body's rotation
  // is the car's). The centre of mass moves when a description changes the balance: the body
  // keeps the car's origin where it is and moves its centre of mass with it.
  virtual void SetMassProperties(float mass, const glm::vec3& centreOfMass,
                                 const glm::vec3& inertia) = 0;

  // Forces act during the body's next step; they are cleared by the body after it.
  virtual void ApplyForce(const glm::vec3& force, const glm::vec3& worldPoint) = 0;
  virtual void ApplyTorque(const glm::vec3& torque) = 0;

  virtual glm::vec3 VelocityAtPoint(const glm::vec3& worldPoint) const = 0;
};

}  // namespace vehicle
