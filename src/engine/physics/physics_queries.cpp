// The world's ray, overlap and penetration queries.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/physics/physics_internal.h"
#include "engine/runtime/scene_object.h"

using physics::Entry;
using physics::ToBt;
using physics::ToGlm;

namespace {

// The filter shared by the ray and overlap queries. It looks at the collider's own flag and its
// object's current layer, so a child of a compound body is judged by itself and not by the body.
bool Accepts(const Collider* c, uint32_t mask, bool triggers) {
  if (!c || c->IsDestroyed() || !c->GameObject()) return false;
  if (c->isTrigger && !triggers) return false;
  int layer = c->GameObject()->Layer();
  return Layers::InMask(mask, layer);
}

// Collects every accepted hit instead of the nearest one. The callback never lowers
// m_closestHitFraction, so Bullet does not shorten the ray and colliders behind a hit are still
// found.
struct AllRayHits : btCollisionWorld::RayResultCallback {
  btVector3 from, to;
  uint32_t mask;
  bool triggers;
  struct Hit {
    float fraction;
    int object;  // the broadphase's id of what was hit
    int child;
    RaycastHit hit;
  };
  std::vector<Hit> hits;

  // Replaces Bullet's group and mask test. Objects without a user pointer must be kept out here,
  // because addSingleResult reads the Entry without a null check.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject &&
           static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer();
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    const auto* entry = static_cast<const Entry*>(result.m_collisionObject->getUserPointer());
    // For a compound shape Bullet passes the child's index in this field; a lone convex shape
    // comes without shape info, hence -1.
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = entry->ColliderOf(child);
    if (!Accepts(collider, mask, triggers)) return m_closestHitFraction;
    // Bullet may give the normal in the hit object's frame; it is then turned into world space by
    // that object's rotation.
    btVector3 normal = normalInWorld ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
    RaycastHit hit;
    float fraction = float(result.m_hitFraction);
    // The fraction runs from 0 at the start to 1 at the end: 0.25 of a 40 m ray is a distance of
    // 10 m.
    hit.point = ToGlm(from.lerp(to, fraction));
    hit.normal = glm::normalize(ToGlm(normal));
    hit.distance = fraction * float((to - from).length());
    hit.collider = collider;
    hit.rigidbody = collider->AttachedRigidbody();
    const btBroadphaseProxy* proxy = result.m_collisionObject->getBroadphaseHandle();
    hits.push_back({fraction, proxy ? proxy->m_uniqueId : 0, child, hit});
    return m_closestHitFraction;
  }
};

bool TriggersSeen(QueryTriggerInteraction mode, bool global) {
  return mode == QueryTriggerInteraction::Collide ||
         (mode == QueryTriggerInteraction::UseGlobal && global);
}

// The shape of a collider at its object's scale (the world's copy when it has one).
btCollisionShape* ShapeOf(const Collider& collider, std::unique_ptr<btCollisionShape>& made,
                          const glm::vec3& scale);

}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  float length = glm::length(direction);
  // Written as negated comparisons so that NaN is refused too. A zero direction must stop here,
  // since it is divided by its length below.
  if (!(length > 0) || !(maxDistance > 0)) return out;
  // Must come before the test, or the ray would meet shapes from before the latest counted
  // changes.
  SyncIfChanged();
  AllRayHits callback;
  callback.from = ToBt(origin);
  // The direction need not be of unit length. Without the cap, an infinite maxDistance would give
  // an end point that is infinite or NaN.
  callback.to = ToBt(origin + direction / length * std::min(maxDistance, 1e6f));
  callback.mask = layerMask;
  callback.triggers = TriggersSeen(triggers, queriesHitTriggers_);
  impl_->world.rayTest(callback.from, callback.to, callback);
  // Hits at the same distance (where two boxes of a road meet) come in the order of the
  // broadphase's trees, which depends on what moved before: their ids put them in one order.
  std::sort(callback.hits.begin(), callback.hits.end(), [](const auto& a, const auto& b) {
    return std::tie(a.fraction, a.object, a.child) < std::tie(b.fraction, b.object, b.child);
  });
  for (auto& found : callback.hits) out.push_back(found.hit);
  return out;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
  // RaycastAll sorts by distance, so the first hit is the nearest and ties are settled the same
  // way in both queries. On a miss `hit` keeps its old value.
  auto hits = RaycastAll(origin, direction, maxDistance, layerMask, triggers);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

namespace {

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe = nullptr;
  uint32_t mask = 0;
  bool triggers = true;
  std::vector<Collider*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject &&
           static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer();
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                           int indexA, const btCollisionObjectWrapper* b, int,
                           int indexB) override {
    // Bullet may pass the probe on either side, so the other object and its child index are taken
    // from the opposite one.
    bool probeIsA = a->getCollisionObject() == probe;
    const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
    int index = probeIsA ? indexB : indexA;
    const auto* entry = static_cast<const Entry*>(other->getUserPointer());
    Collider* collider = entry ? entry->ColliderOf(index) : nullptr;
    // Bullet can also report points that are still slightly apart; only a distance of zero or less
    // counts. One collider may yield several points, so it is looked up before being added.
    if (point.getDistance() <= 0 && Accepts(collider, mask, triggers) &&
        std::find(found.begin(), found.end(), collider) == found.end())
      found.push_back(collider);
    return 0;
  }
};

// Keeps the contact with the most negative distance. Since depth starts at 0, a pair that only
// touches or stays apart leaves it at 0.
struct DeepestContact : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* first = nullptr;
  float depth = 0;
  btVector3 normal{0, 0, 0};  // from the second object toward the first

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    float d = float(point.getDistance());
    if (d < depth) {
      depth = d;
      // m_normalWorldOnB points toward Bullet's first object; when that is not `first`, the sign
      // is turned to keep the direction promised above.
      normal = a->getCollisionObject() == first ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    }
    return 0;
  }
};

// Builds a new shape on each call. `made` owns it, and the returned pointer is valid only as long
// as `made` holds it.
btCollisionShape* ShapeOf(const Collider& collider, std::unique_ptr<btCollisionShape>& made,
                          const glm::vec3& scale) {
  made = collider.MakeShapeForQuery(scale);
  return made.get();
}

// Takes the lengths of the world matrix's axes, so a mirrored axis of scale -2 gives 2. A collider
// without an object counts as unscaled.
glm::vec3 ScaleOf(const Collider& collider) {
  SceneObject* object = collider.GameObject();
  if (!object) return glm::vec3(1);
  const glm::mat4& m = object->LocalToWorld();
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

}  // namespace

// Returns how many entries of `results` were written; colliders beyond its size are dropped, and a
// collider with several contacts takes one entry.
int PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                             const glm::quat& rotation, std::span<Collider*> results,
                             uint32_t layerMask, QueryTriggerInteraction triggers) {
  SyncIfChanged();
  // Negative or zero extents still make a solid box: (-1, 0, 2) becomes (1, 0.0001, 2).
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), glm::vec3(1e-4f))));
  btCollisionObject probe;
  probe.setCollisionShape(&box);
  probe.setWorldTransform(ToBt(center, rotation));
  OverlapCollector collector;
  collector.probe = &probe;
  collector.mask = layerMask;
  collector.triggers = TriggersSeen(triggers, queriesHitTriggers_);
  impl_->world.contactTest(&probe, collector);
  int count = int(std::min(collector.found.size(), results.size()));
  std::copy_n(collector.found.begin(), count, results.begin());
  return count;
}

// Poses both colliders as the caller asks, wherever their objects stand; only their scales come
// from the scene. On success `direction` points from b toward a; on failure both outputs are left
// alone.
bool PhysicsWorld::ComputePenetration(const Collider& a, const glm::vec3& positionA,
                                      const glm::quat& rotationA, const Collider& b,
                                      const glm::vec3& positionB, const glm::quat& rotationB,
                                      glm::vec3& direction, float& distance) {
  // Declared before the collision objects that point to them, so the shapes are destroyed after
  // those objects.
  std::unique_ptr<btCollisionShape> madeA, madeB;
  btCollisionObject objectA, objectB;
  objectA.setCollisionShape(ShapeOf(a, madeA, ScaleOf(a)));
  objectB.setCollisionShape(ShapeOf(b, madeB, ScaleOf(b)));
  // The shape leaves out the centre, so it is added here, scaled before it is turned: a centre of
  // (1, 0, 0) at scale 2 lies 2 units along the rotated x axis.
  objectA.setWorldTransform(ToBt(positionA + rotationA * (a.center * ScaleOf(a)), rotationA));
  objectB.setWorldTransform(ToBt(positionB + rotationB * (b.center * ScaleOf(b)), rotationB));
  DeepestContact contact;
  contact.first = &objectA;
  impl_->world.contactPairTest(&objectA, &objectB, contact);
  // Without an overlap the normal is still zero and could not be normalized.
  if (!(contact.depth < 0)) return false;
  direction = glm::normalize(ToGlm(contact.normal));
  distance = -contact.depth;
  return true;
}
