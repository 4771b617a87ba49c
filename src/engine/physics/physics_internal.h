#pragma once
// Shared by the physics layer's own sources: the Bullet objects behind its components.

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace physics {

inline btVector3 ToBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
  return {float(v.x()), float(v.y()), float(v.z())};
}
inline btQuaternion ToBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return {float(q.w()), float(q.x()), float(q.y()), float(q.z())};
}
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}

// The scale of an object in the world, per axis of its own frame: the product of its own and
// its parents' scales. Read from the world matrix instead, it would change in its last bits as
// the object turns, and a collider would be rebuilt, and its body with it, on every step of a
// turning car, at steps that depend on when the matrix was last worked out.
inline glm::vec3 ObjectScale(const SceneObject& object) {
  glm::vec3 scale = glm::abs(object.LocalScale());
  for (const SceneObject* p = object.Parent(); p; p = p->Parent())
    scale *= glm::abs(p->LocalScale());
  return scale;
}

// Linear drag per second as the body engine's damping fraction over one fixed step.
inline float Damping(float drag) {
  float perStep = 1 - std::max(drag, 0.f) * float(Runtime::kFixedDeltaTime);
  if (perStep <= 0) return 1;
  return std::clamp(1 - std::pow(perStep, float(1 / Runtime::kFixedDeltaTime)), 0.f, 1.f);
}

// What a collision object stands for: one collider, or a body with its colliders as the
// children of a compound shape.
struct Entry {
  Collider* collider = nullptr;
  Rigidbody* body = nullptr;
  int layer = 0;
  bool trigger = false;
  // The collider of a compound child, or the collider itself.
  Collider* ColliderOf(int childIndex) const;
};

std::vector<Collider*>& AllColliders();
std::vector<Rigidbody*>& AllBodies();
// Bumped whenever a collider or body is added, removed or changed.
uint64_t& Changes();
// Bumped whenever a body is added, removed or changed, which may change which colliders it
// takes in.
uint64_t& BodyChanges();

}  // namespace physics

struct Collider::State {
  std::unique_ptr<btCollisionShape> shape;
  glm::vec3 shapeScale{0};
  bool dirty = true;
  bool enabled = false;
  // A collider of its own (standing still, or a trigger): its collision object.
  std::unique_ptr<btCollisionObject> object;
  physics::Entry entry;
  bool inWorld = false;
  uint64_t placedVersion = 0;
  // The object's transform version and layer at the last pass that looked at this collider.
  uint64_t syncedVersion = 0;
  int syncedLayer = 0;
  // A child of a body's compound shape.
  Rigidbody* parentBody = nullptr;
};

struct Rigidbody::Internals {
  std::unique_ptr<btDefaultMotionState> motion;  // declared first: the body points to it
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::vector<Collider*> children;  // by compound child index
  physics::Entry entry;
  bool inWorld = false;
  bool dirty = true;  // shape or mass properties must be rebuilt
  bool enabled = false;
  glm::vec3 comLocal{0};  // centre of mass in use, object frame
  glm::vec3 inertiaInUse{1};
  // Object-origin poses after the last two steps, for interpolation.
  glm::vec3 previousPosition{0}, currentPosition{0};
  glm::quat previousRotation{1, 0, 0, 0}, currentRotation{1, 0, 0, 0};
  uint64_t writtenVersion = 0;
  bool hasMoveTarget = false;
  bool interpolating = false;  // the object is shown between the last two steps' poses
  glm::vec3 movePosition{0};
  glm::quat moveRotation{1, 0, 0, 0};
  // Velocities and the world centre of mass as the last step began: touches report the speed
  // at which bodies met, not the one the solver left them with.
  glm::vec3 stepLinear{0}, stepAngular{0}, stepCentre{0};
  // Values set before the body exists.
  glm::vec3 velocity{0}, angularVelocity{0};
  bool sleeping = false;
};

struct PhysicsWorld::Impl {
  struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    // Puts the touching pairs in an order of where their objects are, so that the solver
    // meets them in the same order whatever happened to the broadphase before.
    void SortManifolds();

   private:
    using Place = std::tuple<float, float, float, int>;
    std::vector<std::pair<std::pair<Place, Place>, btPersistentManifold*>> sorted_;
  };
  // A world whose touches reach the solver in the dispatcher's sorted order, and whose
  // standing colliders keep the bounds they were given when they were placed.
  struct World : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void performDiscreteCollisionDetection() override;
    void updateAabbs() override;
  };
  struct Filter : btOverlapFilterCallback {
    PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  };

  btDefaultCollisionConfiguration configuration;
  Dispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &configuration};
  Filter filter;
  // Every collider has been through a pass of Sync since the world was made.
  bool syncedAll = false;
  uint64_t syncedBodyChanges = 0;  // BodyChanges() at the end of the last pass

  struct Touch {
    Ref<Collider> a, b;
    bool trigger = false;
    Collision forA, forB;
    bool seen = false;         // touching after this step
    bool wasTouching = false;  // touching after the step before
  };
  std::vector<Touch> touches;  // pairs touching after the last step
  struct PairHash {
    size_t operator()(const std::pair<Collider*, Collider*>& p) const {
      return std::hash<Collider*>()(p.first) * 31 + std::hash<Collider*>()(p.second);
    }
  };
  std::unordered_map<std::pair<Collider*, Collider*>, size_t, PairHash> index;
};
