#pragma once

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <bitset>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/layers.h"
#include "engine/runtime/object.h"

class Collider;
class Rigidbody;
class Runtime;

inline constexpr int kLayerCount = 32;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  glm::vec3 point{0};
  glm::vec3 normal{0, 1, 0};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, or null
};

// The rigid-body world of the running game: gravity, which layers collide, the fixed step and
// the queries. Bodies and colliders belong to the open world (Current); there is one at a time.
// Main thread only.
class PhysicsWorld : public Object {
 public:
  // Opens the world and makes it current (replacing the last one).
  static Ptr<PhysicsWorld> Open();
  // The open world, or null: bodies and colliders then only keep their settings.
  static PhysicsWorld* Current();
  PhysicsWorld();
  ~PhysicsWorld() override;

  // Steps the world at every fixed step of the runtime.
  void Attach(Runtime& runtime);
  // One step of `seconds`: bodies and colliders are brought up to date with their objects,
  // the world moves, objects follow their bodies and contacts are reported.
  void Step(float seconds);

  glm::vec3 Gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& gravity);

  // Whether objects on two layers touch (all do at first).
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  // The nearest collider along the ray within `maxDistance`; `direction` need not be unit.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
               float maxDistance = 1e30f, uint32_t layerMask = Layers::kEverything,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The nearest collider on the line from `start` to `end`.
  bool Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                uint32_t layerMask = Layers::kEverything,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return Raycast(start, end - start, hit, glm::length(end - start), layerMask, triggers);
  }
  // Every collider along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(
      const glm::vec3& origin, const glm::vec3& direction, float maxDistance = 1e30f,
      uint32_t layerMask = Layers::kEverything,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The colliders that overlap a box (half extents, turned by `rotation`), written into
  // `results` up to its size; returns how many were written.
  int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                 std::span<Collider*> results, uint32_t layerMask = Layers::kEverything,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // How far and in which direction collider `a`, posed at (positionA, rotationA), must move to
  // stop overlapping `b` posed at (positionB, rotationB). False when they do not overlap.
  bool ComputePenetration(const Collider& a, const glm::vec3& positionA, const glm::quat& rotationA,
                          const Collider& b, const glm::vec3& positionB, const glm::quat& rotationB,
                          glm::vec3& direction, float& distance);

  // Brings bodies and colliders up to date with their objects. Every step does this; queries
  // do it only when colliders or bodies were added or changed since, so objects moved by hand
  // are seen by queries from the next step on (or after an explicit Sync).
  void Sync();

  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  void ReportContacts();
  // Every collider and body lets go of its object in the closing world; the next world builds
  // them again.
  static void ForgetWorldObjects();
  // A body's velocity at a point of a touch, as the two met.
  static glm::vec3 ImpactVelocity(const Rigidbody* body, const glm::vec3& at);
  static void RebuildBody(Impl& impl, Rigidbody& rb, const glm::vec3& gravity,
                          const std::vector<Collider*>& children);

  std::unique_ptr<Impl> impl_;
  glm::vec3 gravity_{0, -9.81f, 0};
  std::bitset<kLayerCount * kLayerCount> ignored_;
  bool queriesHitTriggers_ = true;
  double stepTime_ = 0;
  uint64_t syncedChanges_ = ~uint64_t(0);
  void SyncIfChanged();
};
