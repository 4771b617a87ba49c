#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/vehicle/vehicle_body.h"

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
REFLECT_ENUM(ForceMode, Force, Acceleration, Impulse, VelocityChange);
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
REFLECT_ENUM(RigidbodyInterpolation, None, Interpolate, Extrapolate);
enum class CollisionDetectionMode {
  Discrete,
  Continuous,
  ContinuousDynamic,
  ContinuousSpeculative
};
REFLECT_ENUM(CollisionDetectionMode, Discrete, Continuous, ContinuousDynamic,
             ContinuousSpeculative);

namespace physics {
struct Entry;
}

// Axes a body may not move along or turn about (world axes), as bits.
namespace RigidbodyConstraints {
inline constexpr uint32_t None = 0;
inline constexpr uint32_t FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8;
inline constexpr uint32_t FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64;
inline constexpr uint32_t FreezePosition = 14, FreezeRotation = 112, FreezeAll = 126;
}  // namespace RigidbodyConstraints

// A body that the physics world moves, with the colliders on its object and below as its
// shape. Dynamic bodies fall, collide and take forces; kinematic ones follow their object (or
// MovePosition and MoveRotation) and push dynamic ones aside. The world steps at the fixed
// step; with interpolation the object is shown between the last two steps' poses.
//
// Units: kg, metres, seconds, newtons; velocities in the world frame.
class Rigidbody : public Component, public vehicle::VehicleBody {
  REFLECTED;

 public:
  Rigidbody();
  ~Rigidbody() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  float Mass() const { return mass_; }
  void SetMass(float mass);
  float Drag() const { return drag_; }  // linear damping per second
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool IsKinematic() const { return kinematic_; }
  void SetIsKinematic(bool kinematic);
  bool DetectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool detect);
  RigidbodyInterpolation Interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }
  CollisionDetectionMode CollisionDetection() const { return collisionDetection_; }
  void SetCollisionDetection(CollisionDetectionMode mode);
  uint32_t Constraints() const { return constraints_; }
  void SetConstraints(uint32_t constraints);

  // The centre of mass in the object's frame: the middle of the colliders unless set.
  glm::vec3 CenterOfMass() const;
  void SetCenterOfMass(const glm::vec3& local);
  // Principal moments of inertia (kg·m²): from the colliders unless set.
  glm::vec3 InertiaTensor() const;
  void SetInertiaTensor(const glm::vec3& inertia);

  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 AngularVelocity() const;  // radians per second
  void SetAngularVelocity(const glm::vec3& velocity);
  glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

  // The body's pose (the object's origin), which the object shows only at the step's end
  // without interpolation.
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  // Teleports the body.
  void SetPosition(const glm::vec3& position);
  void SetRotation(const glm::quat& rotation);
  // Moves a kinematic body there during the next step (dynamic bodies are teleported).
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // The car simulation's view of the body (centre-of-mass pose, forces for the next step).
  vehicle::BodyState State() const override;
  void SetState(const vehicle::BodyState& state) override;
  void SetMassProperties(float mass, const glm::vec3& centreOfMass,
                         const glm::vec3& inertia) override;
  void ApplyForce(const glm::vec3& force, const glm::vec3& worldPoint) override;
  void ApplyTorque(const glm::vec3& torque) override;
  glm::vec3 VelocityAtPoint(const glm::vec3& worldPoint) const override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  friend struct physics::Entry;

 public:
  struct Internals;  // the physics layer's own state

 private:
  void Changed();

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  bool detectCollisions_ = true;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
  uint32_t constraints_ = 0;
  bool comSet_ = false;
  glm::vec3 com_{0};
  bool inertiaSet_ = false;
  glm::vec3 inertia_{1};
  std::unique_ptr<Internals> state_;
};
