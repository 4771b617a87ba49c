/*
 * Holds the settings and motion of a rigid body and passes them on to a Bullet body that exists
 * only once a world sync has built it. Until then getters answer from the stored state or the
 * scene object, and most setters just mark the body dirty through Changed. Poses and velocities go
 * straight to a built body as well as into the state. Callers give the pose of the object's
 * origin, while Bullet holds that of the centre of mass, so each pose write converts between them.
 * Pose writes to the object also record its transform version in the shared state.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_internal.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

REFLECT(Rigidbody, Component, PROPERTY(Mass), PROPERTY(Drag), PROPERTY(AngularDrag),
        PROPERTY(UseGravity), PROPERTY(IsKinematic), PROPERTY(DetectCollisions),
        PROPERTY(Interpolation), PROPERTY(CollisionDetection), PROPERTY(Constraints), METHOD(Sleep),
        METHOD(WakeUp));

using physics::ToBt;
using physics::ToGlm;

namespace physics {

// Non-owning list, kept right by the constructor and destructor. The function-local static is
// built on first use, so a body constructed during static initialisation still finds it ready.
std::vector<Rigidbody*>& AllBodies() {
  static std::vector<Rigidbody*> bodies;
  return bodies;
}

}  // namespace physics

Rigidbody::Rigidbody() : state_(std::make_unique<Internals>()) {
  physics::AllBodies().push_back(this);
}

// The Bullet world keeps a raw pointer to the body, so the body must leave it here, before state_
// is destroyed along with the members.
Rigidbody::~Rigidbody() {
  std::erase(physics::AllBodies(), this);
  for (Collider* collider : physics::AllColliders())
    if (collider->state_ && collider->state_->parentBody == this) {
      collider->state_->parentBody = nullptr;
      // A collider that was attached to this body has to be set up again without it.
      collider->state_->dirty = true;
    }
  if (state_->inWorld)
    if (auto* world = PhysicsWorld::Current())
      world->impl_->world.removeRigidBody(state_->body.get());
}

namespace {

// Builds the body now when a world is open (bodies are otherwise built at the next step).
void EnsureBody(const std::unique_ptr<Rigidbody::Internals>& state) {
  // A disabled body or a closed world leaves the body null, so callers must test it again
  // afterwards.
  if (!state->body && state->enabled)
    if (auto* world = PhysicsWorld::Current()) world->Sync();
}

}  // namespace

void Rigidbody::OnEnable() {
  state_->enabled = true;
  Changed();
}

void Rigidbody::OnDisable() {
  state_->enabled = false;
  Changed();
}

// The dirty flag marks this body, while the shared counter tells the world that something changed
// without a scan of the list.
void Rigidbody::Changed() {
  state_->dirty = true;
  ++physics::BodyChanges();
}

void Rigidbody::Update() {
  SceneObject* object = GameObject();
  auto& s = *state_;
  if (!s.interpolating || !s.body || !object) return;
  Runtime* runtime = Runtime::Current();
  if (!runtime) return;
  // Time passed since the last fixed step. With a step of 0.02 s and 0.005 s passed, t is 0.25, so
  // the object is drawn a quarter of the way from the previous pose to the current one.
  float since = float(runtime->Time() - runtime->FixedTime());
  glm::vec3 position;
  glm::quat rotation;
  if (interpolation_ == RigidbodyInterpolation::Interpolate) {
    float t = std::clamp(since / float(Runtime::kFixedDeltaTime), 0.f, 1.f);
    position = glm::mix(s.previousPosition, s.currentPosition, t);
    rotation = glm::slerp(s.previousRotation, s.currentRotation, t);
  } else {
    // Other modes run ahead of the last step: from x = 10 at 5 units per second, 0.01 s later
    // gives 10.05. The rotation is held.
    position = s.currentPosition + Velocity() * since;
    rotation = s.currentRotation;
  }
  // Only the object gets the smoothed pose; currentPosition and currentRotation keep the stepped
  // one, which Position and Rotation return.
  object->SetPosition(position);
  object->SetRotation(rotation);
  s.writtenVersion = object->TransformVersion();
}

void Rigidbody::SetMass(float mass) {
  // NaN would pass through std::max, so non-finite masses become 1 first. Zero and negative values
  // become 1e-7, which keeps the division by mass_ in AddForceAtPosition finite.
  mass_ = std::isfinite(mass) ? std::max(mass, 1e-7f) : 1.f;
  Changed();
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.f);
  // Damping can change on a live body, so no rebuild is asked for. Bullet sets both values in one
  // call, hence the angular one is passed again.
  if (state_->body)
    state_->body->setDamping(physics::Damping(drag_), physics::Damping(angularDrag_));
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  Changed();
}

void Rigidbody::SetDetectCollisions(bool detect) {
  detectCollisions_ = detect;
  Changed();
}

void Rigidbody::SetCollisionDetection(CollisionDetectionMode mode) {
  collisionDetection_ = mode;
  Changed();
}

void Rigidbody::SetConstraints(uint32_t constraints) {
  constraints_ = constraints;
  Changed();
}

glm::vec3 Rigidbody::CenterOfMass() const {
  // A centre set by hand wins at once, even before the next sync; otherwise the one held in the
  // state is used.
  return comSet_ ? com_ : state_->comLocal;
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
  comSet_ = true;
  com_ = local;
  Changed();
}

glm::vec3 Rigidbody::InertiaTensor() const {
  return inertiaSet_ ? inertia_ : state_->inertiaInUse;
}

void Rigidbody::SetInertiaTensor(const glm::vec3& inertia) {
  inertiaSet_ = true;
  // The floor works per axis: (0, 2, 3) becomes (1e-7, 2, 3).
  inertia_ = glm::max(inertia, glm::vec3(1e-7f));
  Changed();
}

glm::vec3 Rigidbody::Velocity() const {
  return state_->body ? ToGlm(state_->body->getLinearVelocity()) : state_->velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  state_->velocity = velocity;
  if (state_->body) {
    // The linear factor removes motion along locked axes: (3, 4, 5) with factor (1, 0, 1) gives
    // (3, 0, 5). Setting a velocity does not wake a Bullet body, so activate must follow.
    state_->body->setLinearVelocity(ToBt(velocity) * state_->body->getLinearFactor());
    state_->body->activate();
  }
}

glm::vec3 Rigidbody::AngularVelocity() const {
  return state_->body ? ToGlm(state_->body->getAngularVelocity()) : state_->angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
  state_->angularVelocity = velocity;
  if (state_->body) {
    state_->body->setAngularVelocity(ToBt(velocity) * state_->body->getAngularFactor());
    state_->body->activate();
  }
}

glm::vec3 Rigidbody::Position() const {
  if (!state_->body) return GameObject() ? GameObject()->Position() : glm::vec3(0);
  return state_->currentPosition;
}

glm::quat Rigidbody::Rotation() const {
  if (!state_->body) return GameObject() ? GameObject()->Rotation() : glm::quat(1, 0, 0, 0);
  return state_->currentRotation;
}

namespace {

// The centre-of-mass pose of a body whose object origin is at (position, rotation).
btTransform ComPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& com) {
  return ToBt(position + rotation * com, rotation);
}

}  // namespace

void Rigidbody::SetPosition(const glm::vec3& position) {
  auto& s = *state_;
  if (SceneObject* object = GameObject()) {
    object->SetPosition(position);
    s.writtenVersion = object->TransformVersion();
  }
  // Both ends of the interpolation move together, so a teleport is not drawn as a slide from the
  // old place.
  s.previousPosition = s.currentPosition = position;
  if (s.body) {
    btTransform pose = ComPose(position, s.currentRotation, s.comLocal);
    s.body->setWorldTransform(pose);
    // Bullet reads kinematic poses from the motion state and derives the motion state of dynamic
    // bodies from the interpolation transform, so a stale copy in either could bring the old pose
    // back.
    s.body->getMotionState()->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
  }
}

void Rigidbody::SetRotation(const glm::quat& rotation) {
  auto& s = *state_;
  if (SceneObject* object = GameObject()) {
    object->SetRotation(rotation);
    s.writtenVersion = object->TransformVersion();
  }
  s.previousRotation = s.currentRotation = rotation;
  if (s.body) {
    btTransform pose = ComPose(s.currentPosition, rotation, s.comLocal);
    s.body->setWorldTransform(pose);
    s.body->getMotionState()->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
  }
}

void Rigidbody::MovePosition(const glm::vec3& position) {
  if (!kinematic_) return SetPosition(position);
  auto& s = *state_;
  // The first move since the target was cleared fills in the rotation as it is now. A later
  // MoveRotation then replaces only that half, so the two calls work in either order.
  if (!s.hasMoveTarget) s.moveRotation = Rotation();
  s.hasMoveTarget = true;
  s.movePosition = position;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
  if (!kinematic_) return SetRotation(rotation);
  auto& s = *state_;
  if (!s.hasMoveTarget) s.movePosition = Position();
  s.hasMoveTarget = true;
  s.moveRotation = rotation;
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  EnsureBody(state_);
  auto& s = *state_;
  // Without a body the torque is dropped, whatever the mode.
  if (kinematic_ || !s.body) return;
  glm::vec3 t = torque;
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) t *= InertiaTensor();
  // Bullet gathers torques and applies them over the step, while an impulse changes the angular
  // velocity at once.
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    s.body->applyTorque(ToBt(t));
  } else {
    s.body->applyTorqueImpulse(ToBt(t));
  }
  s.body->activate();
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                                   ForceMode mode) {
  EnsureBody(state_);
  auto& s = *state_;
  if (kinematic_) return;
  glm::vec3 f = force;
  // Mass turns an acceleration or velocity change into a force or impulse. A change of 3 on mass 4
  // becomes 12, and dividing by the mass gives back 3.
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
  if (!s.body) {  // before the first step only impulses can be kept, as velocity
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) s.velocity += f / mass_;
    return;
  }
  // Bullet wants the point relative to the centre of mass, in world axes. A zero arm gives no
  // spin.
  btVector3 arm = ToBt(worldPoint) - s.body->getCenterOfMassPosition();
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    s.body->applyForce(ToBt(f), arm);
  } else {
    s.body->applyImpulse(ToBt(f), arm);
  }
  s.body->activate();
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
  const auto& s = *state_;
  if (!s.body) return s.velocity;
  // Adds the spin's share to the linear velocity: (1, 0, 0) with spin (0, 2, 0) and arm (0, 0, 3)
  // gives (7, 0, 0).
  return ToGlm(
      s.body->getVelocityInLocalPoint(ToBt(worldPoint) - s.body->getCenterOfMassPosition()));
}

bool Rigidbody::IsSleeping() const {
  return state_->body ? !state_->body->isActive() : state_->sleeping;
}

void Rigidbody::Sleep() {
  state_->sleeping = true;
  // Kinematic bodies only remember the flag; their velocity and activation stay as they are.
  if (state_->body && !kinematic_) {
    state_->body->setLinearVelocity(btVector3(0, 0, 0));
    state_->body->setAngularVelocity(btVector3(0, 0, 0));
    state_->body->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  state_->sleeping = false;
  // Forced, because a plain activate skips kinematic bodies.
  if (state_->body) state_->body->activate(true);
}

vehicle::BodyState Rigidbody::State() const {
  vehicle::BodyState out;
  out.rotation = Rotation();
  // The vehicle state is placed at the centre of mass, not at the object's origin; SetState undoes
  // this with the incoming rotation.
  out.position = Position() + out.rotation * CenterOfMass();
  out.linearVelocity = Velocity();
  out.angularVelocity = AngularVelocity();
  return out;
}

void Rigidbody::SetState(const vehicle::BodyState& state) {
  glm::vec3 origin = state.position - state.rotation * CenterOfMass();
  auto& s = *state_;
  if (SceneObject* object = GameObject()) {
    object->SetPosition(origin);
    object->SetRotation(state.rotation);
    s.writtenVersion = object->TransformVersion();
  }
  s.previousPosition = s.currentPosition = origin;
  s.previousRotation = s.currentRotation = state.rotation;
  if (s.body) {
    btTransform pose = ComPose(origin, state.rotation, s.comLocal);
    s.body->setWorldTransform(pose);
    s.body->getMotionState()->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
  }
  // Going through the setters applies the axis locks and wakes the body.
  SetVelocity(state.linearVelocity);
  SetAngularVelocity(state.angularVelocity);
}

// Centre and inertia count as set by hand from here on, so the getters no longer return the values
// held in the state.
void Rigidbody::SetMassProperties(float mass, const glm::vec3& centreOfMass,
                                  const glm::vec3& inertia) {
  SetMass(mass);
  SetCenterOfMass(centreOfMass);
  SetInertiaTensor(inertia);
}

void Rigidbody::ApplyForce(const glm::vec3& force, const glm::vec3& worldPoint) {
  AddForceAtPosition(force, worldPoint, ForceMode::Force);
}

void Rigidbody::ApplyTorque(const glm::vec3& torque) {
  AddTorque(torque, ForceMode::Force);
}

glm::vec3 Rigidbody::VelocityAtPoint(const glm::vec3& worldPoint) const {
  return GetPointVelocity(worldPoint);
}
