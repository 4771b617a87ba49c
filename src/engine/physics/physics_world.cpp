#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "engine/physics/physics_internal.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

using physics::Entry;
using physics::ToBt;
using physics::ToGlm;

namespace {

PhysicsWorld* g_physics_world = nullptr;

const Entry* EntryOf(const btCollisionObject* object) {
  return static_cast<const Entry*>(object->getUserPointer());
}

bool Live(const Component* c) {
  return c && !c->IsDestroyed() && c->IsActiveAndEnabled();
}

// Each contact's friction and bounce come from the two colliders' materials by their
// combine modes.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                      const btCollisionObjectWrapper* b, int, int indexB) {
  const Entry* ea = EntryOf(a->getCollisionObject());
  const Entry* eb = EntryOf(b->getCollisionObject());
  Collider* ca = ea ? ea->ColliderOf(indexA) : nullptr;
  Collider* cb = eb ? eb->ColliderOf(indexB) : nullptr;
  static const PhysicsMaterial fallback;
  const PhysicsMaterial& ma = ca && ca->material ? *ca->material : fallback;
  const PhysicsMaterial& mb = cb && cb->material ? *cb->material : fallback;
  point.m_combinedFriction = PhysicsMaterial::Combine(ma.dynamicFriction, ma.frictionCombine,
                                                      mb.dynamicFriction, mb.frictionCombine);
  point.m_combinedRestitution =
      PhysicsMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
  return true;
}

}  // namespace

bool PhysicsWorld::Impl::Dispatcher::needsCollision(const btCollisionObject* a,
                                                    const btCollisionObject* b) {
  const Entry* ea = EntryOf(a);
  const Entry* eb = EntryOf(b);
  if (ea && eb && (ea->trigger || eb->trigger)) {
    // Triggers see every collider that has a body, kinematic ones included.
    if (ea->trigger && eb->trigger) return false;
    return ea->body || eb->body;
  }
  return btCollisionDispatcher::needsCollision(a, b);
}

namespace {

// Where a collision object stands, for ordering touches; the broadphase's id breaks ties. A
// coordinate that is not a number sorts last, so that the order stays a strict one.
std::tuple<float, float, float, int> PlaceOf(const btCollisionObject* object) {
  const btVector3& at = object->getWorldTransform().getOrigin();
  const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  auto number = [](btScalar x) {
    return std::isnan(x) ? std::numeric_limits<float>::infinity() : float(x);
  };
  return {number(at.x()), number(at.y()), number(at.z()), proxy ? proxy->m_uniqueId : 0};
}

}  // namespace

void PhysicsWorld::Impl::Dispatcher::SortManifolds() {
  // The broadphase finds touching pairs in the order of the tree it has built from every object
  // added, moved and removed before, and of how many steps it has had to rebalance it: a scene
  // loaded a frame sooner or later would be solved in another order, and its bodies would part
  // in the last bits from a run at another frame rate.
  const int n = m_manifoldsPtr.size();
  sorted_.clear();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = m_manifoldsPtr[i];
    Place a = PlaceOf(m->getBody0()), b = PlaceOf(m->getBody1());
    if (b < a) std::swap(a, b);
    sorted_.push_back({{a, b}, m});
  }
  std::sort(sorted_.begin(), sorted_.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  for (int i = 0; i < n; ++i) {
    m_manifoldsPtr[i] = sorted_[size_t(i)].second;
    m_manifoldsPtr[i]->m_index1a = i;  // where the dispatcher looks for it to release it
  }
}

void PhysicsWorld::Impl::World::performDiscreteCollisionDetection() {
  btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
  static_cast<Dispatcher*>(getDispatcher())->SortManifolds();
}

namespace {

// A collider on its own that is not a trigger: it stands where Sync put it.
bool Standing(const btCollisionObject* object) {
  return object->isStaticObject() && !object->isKinematicObject() && !btRigidBody::upcast(object);
}

}  // namespace

void PhysicsWorld::Impl::World::updateAabbs() {
  // A track has a thousand standing boxes, and working out their bounds again every step cost
  // more than all the bodies' moves. Sync sets a standing collider's bounds whenever it places
  // one, so only what can move is looked at here.
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (Standing(object)) continue;
    if (m_forceUpdateAllAabbs || object->isActive()) updateSingleAabb(object);
  }
}

bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* a,
                                                         btBroadphaseProxy* b) const {
  auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
  auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
  const Entry* ea = EntryOf(oa);
  const Entry* eb = EntryOf(ob);
  if (!ea || !eb) return true;
  // Two colliders without a body never touch: standing ones do not push each other and a
  // trigger sees only colliders that have a body. The track's boxes overlap where they meet,
  // and testing those pairs every step cost more than all the rest of the collision.
  if (!ea->body && !eb->body) return false;
  if (ea->body && ea->body == eb->body) return false;  // a body's own trigger
  for (const Entry* e : {ea, eb})
    if (e->body && !e->body->DetectCollisions() && !e->trigger) return false;
  return !world->GetIgnoreLayerCollision(ea->layer, eb->layer);
}

PhysicsWorld* PhysicsWorld::Current() {
  return g_physics_world;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->filter.world = this;
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  impl_->world.setGravity(ToBt(gravity_));
  gContactAddedCallback = &CombineMaterials;
}

void PhysicsWorld::ForgetWorldObjects() {
  for (Collider* c : physics::AllColliders())
    if (c->state_) {
      c->state_->inWorld = false;
      c->state_->object.reset();
      c->state_->dirty = true;
    }
  for (Rigidbody* b : physics::AllBodies()) {
    b->state_->inWorld = false;
    b->state_->body.reset();
    b->state_->dirty = true;
  }
}

Ptr<PhysicsWorld> PhysicsWorld::Open() {
  auto world = New<PhysicsWorld>();
  if (g_physics_world) ForgetWorldObjects();  // the old world lets go of everything it holds
  g_physics_world = world.get();
  return world;
}

PhysicsWorld::~PhysicsWorld() {
  auto& world = impl_->world;
  for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
    world.removeCollisionObject(world.getCollisionObjectArray()[i]);
  if (g_physics_world == this) {
    g_physics_world = nullptr;
    ForgetWorldObjects();
  }
}

void PhysicsWorld::Attach(Runtime& runtime) {
  runtime.fixed_step += {this, [this] { Step(float(Runtime::kFixedDeltaTime)); }};
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  gravity_ = gravity;
  impl_->world.setGravity(ToBt(gravity));
  for (Rigidbody* b : physics::AllBodies()) b->Changed();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
  ignored_[a * kLayerCount + b] = ignore;
  ignored_[b * kLayerCount + a] = ignore;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
  return ignored_[a * kLayerCount + b];
}

void PhysicsWorld::SyncIfChanged() {
  if (syncedChanges_ != physics::Changes()) Sync();
}

void PhysicsWorld::Sync() {
  auto& world = impl_->world;
  std::vector<std::unique_ptr<btCollisionShape>> retired;
  // Where a collider lives: in a body's compound shape, or on its own.
  auto sync = [&](Collider* c, auto& s, SceneObject* object) {
    bool live = s.enabled && object && Live(c);
    Rigidbody* body = live ? c->AttachedRigidbody() : nullptr;
    bool child = body && !c->isTrigger;
    Rigidbody* parent = child ? body : nullptr;
    if (s.parentBody != parent) {
      if (s.parentBody) s.parentBody->Changed();
      if (parent) parent->Changed();
      s.parentBody = parent;
    }
    if (!live) {
      if (s.inWorld) world.removeCollisionObject(s.object.get());
      s.inWorld = false;
      return;
    }
    glm::vec3 scale = physics::ObjectScale(*object);
    if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
      bool force = child && !body->IsKinematic() && !mesh->convex;
      if (force != mesh->forceConvex_) {
        if (force)
          LogSink::Write(LogLevel::Warning, "PhysicsWorld.Sync: the mesh of \"" + c->Name() +
                                                "\" moves with a body and collides as its hull");
        mesh->forceConvex_ = force;
        s.dirty = true;
      }
    }
    bool reshaped = s.dirty || !s.shape || scale != s.shapeScale;
    if (reshaped) {
      if (s.inWorld) world.removeCollisionObject(s.object.get());
      s.inWorld = false;
      // The old shape may still be part of a body until that body is rebuilt below.
      if (s.shape) retired.push_back(std::move(s.shape));
      s.shape = c->MakeShape(scale);
      s.shapeScale = scale;
      s.dirty = false;
      if (parent) parent->Changed();
    }
    if (child) {
      if (s.inWorld) world.removeCollisionObject(s.object.get());
      s.inWorld = false;
      return;
    }
    // On its own: a standing collider, or a trigger (which may ride on a body).
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    s.entry = {c, body, object->Layer(), c->isTrigger};
    s.object->setUserPointer(&s.entry);
    s.object->setCollisionShape(s.shape.get());
    int flags =
        c->isTrigger
            ? btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT
            : btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    s.object->setCollisionFlags(flags);
    if (!s.inWorld || s.placedVersion != object->TransformVersion()) {
      s.object->setWorldTransform(ToBt(object->TransformPoint(c->center), object->Rotation()));
      s.placedVersion = object->TransformVersion();
      if (s.inWorld) world.updateSingleAabb(s.object.get());
    }
    if (!s.inWorld) {
      world.addCollisionObject(s.object.get());
      // Its bounds with the margin that contacts are found within, as a step would set them.
      world.updateSingleAabb(s.object.get());
      s.inWorld = true;
    }
  };
  // A collider comes out of a pass otherwise only when it was changed (added, switched, given
  // another shape), when it or a parent has moved or it is on another layer, or when a body
  // has changed, which can take colliders in or let them go: otherwise it is passed over, and
  // the standing track's colliders are not looked at again, nor their bodies looked up.
  const bool onlyMoved = impl_->syncedAll && impl_->syncedBodyChanges == physics::BodyChanges();
  for (Collider* c : physics::AllColliders()) {
    if (!c->state_) continue;
    auto& s = *c->state_;
    SceneObject* object = c->GameObject();
    const uint64_t version = object ? object->TransformVersion() : 0;
    const int layer = object ? object->Layer() : 0;
    if (onlyMoved && !s.dirty && s.syncedVersion == version && s.syncedLayer == layer) continue;
    sync(c, s, object);
    s.syncedVersion = version;
    s.syncedLayer = layer;
  }
  impl_->syncedAll = true;

  // Bodies: shapes, teleports and kinematic moves.
  for (Rigidbody* rb : physics::AllBodies()) {
    auto& s = *rb->state_;
    SceneObject* object = rb->GameObject();
    bool live = s.enabled && object && Live(rb);
    if (!live) {
      if (s.inWorld) world.removeRigidBody(s.body.get());
      s.inWorld = false;
      continue;
    }
    if (s.dirty || !s.body) {
      std::vector<Collider*> children;
      for (Collider* c : physics::AllColliders())
        if (c->state_ && c->state_->parentBody == rb && c->state_->shape) children.push_back(c);
      RebuildBody(*impl_, *rb, gravity_, children);
    }
    s.entry.layer = object->Layer();
    if (object->TransformVersion() != s.writtenVersion) {
      // Moved by someone else: the body goes where the object is.
      glm::vec3 position = object->Position();
      glm::quat rotation = object->Rotation();
      btTransform pose = ToBt(position + rotation * s.comLocal, rotation);
      s.body->setWorldTransform(pose);
      s.body->getMotionState()->setWorldTransform(pose);
      if (!rb->IsKinematic()) s.body->setInterpolationWorldTransform(pose);
      s.previousPosition = s.currentPosition = position;
      s.previousRotation = s.currentRotation = rotation;
      s.writtenVersion = object->TransformVersion();
      world.updateSingleAabb(s.body.get());
    }
    if (rb->IsKinematic() && s.hasMoveTarget) {
      s.body->getMotionState()->setWorldTransform(
          ToBt(s.movePosition + s.moveRotation * s.comLocal, s.moveRotation));
    }
  }
  syncedChanges_ = physics::Changes();  // what this pass changed itself is done
  impl_->syncedBodyChanges = physics::BodyChanges();
}

void PhysicsWorld::RebuildBody(Impl& impl, Rigidbody& rb, const glm::vec3& gravity,
                               const std::vector<Collider*>& children) {
  auto& s = *rb.state_;
  auto& world = impl.world;
  SceneObject* object = rb.GameObject();
  glm::vec3 position = object->Position();
  glm::quat rotation = object->Rotation();
  // A body rebuilt while its object shows the pose interpolated for the frame keeps its pose of
  // the last step: the frame's pose would make the simulation depend on the frame rate.
  if (s.body && object->TransformVersion() == s.writtenVersion) {
    position = s.currentPosition;
    rotation = s.currentRotation;
  }
  glm::vec3 velocity = s.velocity, angular = s.angularVelocity;
  if (s.body) {
    velocity = ToGlm(s.body->getLinearVelocity());
    angular = ToGlm(s.body->getAngularVelocity());
    if (s.inWorld) world.removeRigidBody(s.body.get());
    s.inWorld = false;
  }
  s.children = children;

  // Children in the body's frame, and the middle of them by volume.
  struct Placed {
    glm::vec3 position;
    glm::quat rotation;
    float volume;
  };
  std::vector<Placed> placed;
  glm::vec3 middle(0);
  float volume = 0;
  glm::quat inverse = glm::inverse(rotation);
  for (Collider* c : children) {
    SceneObject* o = c->GameObject();
    Placed p{inverse * (o->TransformPoint(c->center) - position), inverse * o->Rotation(), 0};
    btVector3 lo, hi;
    c->state_->shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 extent = hi - lo;
    p.volume = std::max(float(extent.x() * extent.y() * extent.z()), 1e-9f);
    middle += p.position * p.volume;
    volume += p.volume;
    placed.push_back(p);
  }
  s.comLocal = rb.comSet_ ? rb.com_ : (volume > 0 ? middle / volume : glm::vec3(0));

  btCollisionShape* shape = nullptr;
  s.compound.reset();
  if (children.empty()) {
    if (!s.empty) s.empty = std::make_unique<btEmptyShape>();
    shape = s.empty.get();
  } else if (children.size() == 1 && glm::length(placed[0].position - s.comLocal) < 1e-6f &&
             std::abs(std::abs(placed[0].rotation.w) - 1) < 1e-6f) {
    // One collider centred on the centre of mass: its shape alone is cheaper to collide.
    shape = children[0]->state_->shape.get();
  } else {
    s.compound = std::make_unique<btCompoundShape>();
    for (size_t i = 0; i < children.size(); ++i)
      s.compound->addChildShape(ToBt(placed[i].position - s.comLocal, placed[i].rotation),
                                children[i]->state_->shape.get());
    shape = s.compound.get();
  }
  float mass = rb.IsKinematic() ? 0.f : rb.Mass();
  btVector3 inertia(0, 0, 0);
  if (!rb.IsKinematic()) {
    if (rb.inertiaSet_) {
      inertia = ToBt(rb.inertia_);
    } else if (!children.empty()) {
      shape->calculateLocalInertia(mass, inertia);
    } else {
      inertia = btVector3(1, 1, 1) * mass * 0.1f;
    }
  }
  s.inertiaInUse = ToGlm(inertia);
  btTransform pose = ToBt(position + rotation * s.comLocal, rotation);
  auto motion = std::make_unique<btDefaultMotionState>(pose);
  btRigidBody::btRigidBodyConstructionInfo info(mass, motion.get(), shape, inertia);
  s.body = std::make_unique<btRigidBody>(info);
  s.motion = std::move(motion);
  auto* body = s.body.get();
  s.entry = {nullptr, &rb, object->Layer(), false};
  body->setUserPointer(&s.entry);
  if (rb.IsKinematic()) {
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setActivationState(DISABLE_DEACTIVATION);
  }
  if (!rb.DetectCollisions())
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  body->setCollisionFlags(body->getCollisionFlags() |
                          btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  body->setDamping(physics::Damping(rb.Drag()), physics::Damping(rb.AngularDrag()));
  uint32_t k = rb.Constraints();
  body->setLinearFactor(btVector3(k & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                                  k & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                                  k & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
  body->setAngularFactor(btVector3(k & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                                   k & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                                   k & RigidbodyConstraints::FreezeRotationZ ? 0 : 1));
  if (rb.CollisionDetection() != CollisionDetectionMode::Discrete && !children.empty()) {
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 extent = hi - lo;
    float smallest = float(std::min({extent.x(), extent.y(), extent.z()}));
    body->setCcdMotionThreshold(smallest * 0.5f);
    body->setCcdSweptSphereRadius(smallest * 0.4f);
  }
  world.addRigidBody(body);
  body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body->setGravity(rb.UseGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
  if (!rb.IsKinematic()) {  // frozen axes keep no speed
    body->setLinearVelocity(ToBt(velocity) * body->getLinearFactor());
    body->setAngularVelocity(ToBt(angular) * body->getAngularFactor());
  }
  if (s.sleeping && !rb.IsKinematic()) body->setActivationState(ISLAND_SLEEPING);
  s.inWorld = true;
  s.dirty = false;
  s.previousPosition = s.currentPosition = position;
  s.previousRotation = s.currentRotation = rotation;
  s.writtenVersion = object->TransformVersion();
}

void PhysicsWorld::Step(float seconds) {
  if (!(seconds > 0)) return;
  Sync();
  for (Rigidbody* rb : physics::AllBodies()) {
    auto& s = *rb->state_;
    if (!s.inWorld || !s.body) continue;
    s.stepLinear = ToGlm(s.body->getLinearVelocity());
    s.stepAngular = ToGlm(s.body->getAngularVelocity());
    s.stepCentre = ToGlm(s.body->getCenterOfMassPosition());
  }
  impl_->world.stepSimulation(seconds, 0, seconds);
  if (Runtime* runtime = Runtime::Current()) stepTime_ = runtime->FixedTime();

  // Objects follow their bodies.
  for (Rigidbody* rb : physics::AllBodies()) {
    auto& s = *rb->state_;
    SceneObject* object = rb->GameObject();
    if (!s.inWorld || !object) continue;
    btTransform pose;
    // Dynamic bodies, and kinematic ones moved by MovePosition, may be shown interpolated;
    // a kinematic body that follows its object leaves the object alone.
    bool smooth = rb->Interpolation() != RigidbodyInterpolation::None;
    if (rb->IsKinematic()) {
      s.body->getMotionState()->getWorldTransform(pose);
      s.body->setWorldTransform(pose);
      smooth = smooth && s.hasMoveTarget;
      s.hasMoveTarget = false;
    } else {
      pose = s.body->getWorldTransform();
    }
    s.interpolating = smooth;
    glm::quat rotation = ToGlm(pose.getRotation());
    glm::vec3 position = ToGlm(pose.getOrigin()) - rotation * s.comLocal;
    s.previousPosition = s.currentPosition;
    s.previousRotation = s.currentRotation;
    s.currentPosition = position;
    s.currentRotation = rotation;
    if (!smooth) {
      object->SetPosition(position);
      object->SetRotation(rotation);
      s.writtenVersion = object->TransformVersion();
    }
  }
  ReportContacts();
}

namespace {

void Send(SceneObject* object, const std::function<void(CollisionReceiver&)>& call) {
  if (!object) return;
  for (const auto& component : object->Components()) {
    if (!Live(component.get())) continue;
    if (auto* receiver = dynamic_cast<CollisionReceiver*>(component.get())) {
      try {
        call(*receiver);
      } catch (const std::exception& e) {
        LogSink::Write(LogLevel::Exception, std::string("PhysicsWorld.ReportContacts: ") +
                                                std::string(component->Type().Name()) + ": " +
                                                e.what());
      }
    }
  }
}

// The objects that hear about a collider's touches: its own and its body's.
void Tell(Collider* collider, const std::function<void(CollisionReceiver&)>& call) {
  SceneObject* own = collider->GameObject();
  Send(own, call);
  if (Rigidbody* body = collider->AttachedRigidbody(); body && body->GameObject() != own)
    Send(body->GameObject(), call);
}

}  // namespace

glm::vec3 PhysicsWorld::ImpactVelocity(const Rigidbody* body, const glm::vec3& at) {
  if (!body) return glm::vec3(0);
  const auto& s = *body->state_;
  // A kinematic body's velocity is what its move made of the step; a dynamic one's, what it
  // had before the solver resolved the touch.
  if (body->IsKinematic() || !s.body) return body->GetPointVelocity(at);
  return s.stepLinear + glm::cross(s.stepAngular, at - s.stepCentre);
}

void PhysicsWorld::ReportContacts() {
  auto& impl = *impl_;
  // Pairs by their two colliders, lower address first.
  auto& index = impl.index;
  index.clear();
  for (size_t i = 0; i < impl.touches.size(); ++i) {
    auto& touch = impl.touches[i];
    touch.seen = false;
    if (touch.a && touch.b) index.emplace(std::minmax(touch.a.get(), touch.b.get()), i);
  }
  auto* dispatcher = &impl.dispatcher;
  for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
    btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
    const Entry* ea = EntryOf(manifold->getBody0());
    const Entry* eb = EntryOf(manifold->getBody1());
    if (!ea || !eb || !(ea->body || eb->body)) continue;
    for (int j = 0; j < manifold->getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold->getContactPoint(j);
      if (point.getDistance() > 0.001f) continue;
      Collider* a = ea->ColliderOf(point.m_index0);
      Collider* b = eb->ColliderOf(point.m_index1);
      if (!a || !b || a == b) continue;
      bool trigger = a->isTrigger || b->isTrigger;
      auto key = std::minmax(a, b);
      auto [found, added] = index.try_emplace(key, impl.touches.size());
      if (added)
        impl.touches.push_back({Ref<Collider>(a), Ref<Collider>(b), trigger, {}, {}, false, false});
      auto it = impl.touches.begin() + std::ptrdiff_t(found->second);
      if (!it->seen) {
        it->seen = true;
        it->trigger = trigger;
        for (Collision* c : {&it->forA, &it->forB}) {  // keeps the contact lists' room
          c->contacts.clear();
          c->impulse = glm::vec3(0);
        }
        Rigidbody* ra = a->AttachedRigidbody();
        Rigidbody* rb = b->AttachedRigidbody();
        it->forA.collider = b;
        it->forA.rigidbody = rb;
        it->forB.collider = a;
        it->forB.rigidbody = ra;
        glm::vec3 at = ToGlm(point.getPositionWorldOnB());
        glm::vec3 va = ImpactVelocity(ra, at);
        glm::vec3 vb = ImpactVelocity(rb, at);
        it->forA.relativeVelocity = vb - va;
        it->forB.relativeVelocity = va - vb;
      }
      bool flipped = it->a.get() != a;
      glm::vec3 normalOnB = ToGlm(point.m_normalWorldOnB);  // points from b toward a
      glm::vec3 impulse = normalOnB * float(point.getAppliedImpulse());
      ContactPoint forA{ToGlm(point.getPositionWorldOnA()), normalOnB, float(point.getDistance()),
                        a, b};
      ContactPoint forB{ToGlm(point.getPositionWorldOnB()), -normalOnB, float(point.getDistance()),
                        b, a};
      Collision& ca = flipped ? it->forB : it->forA;
      Collision& cb = flipped ? it->forA : it->forB;
      ca.contacts.push_back(forA);
      cb.contacts.push_back(forB);
      ca.impulse += impulse;
      cb.impulse -= impulse;
    }
  }

  // Enter, stay and exit, in the order the pairs first touched. Handlers may destroy colliders,
  // so every call checks that both sides still live.
  std::vector<Impl::Touch> touches;
  touches.swap(impl.touches);
  for (auto& touch : touches) {
    Collider* a = touch.a.get();
    Collider* b = touch.b.get();
    if (!a || !b) continue;
    auto both = [&] { return Live(a) && Live(b); };
    if (!touch.seen) {
      if (!touch.wasTouching) continue;
      if (touch.trigger) {
        Tell(a, [&](CollisionReceiver& r) { r.OnTriggerExit(*b); });
        if (both()) Tell(b, [&](CollisionReceiver& r) { r.OnTriggerExit(*a); });
      } else {
        touch.forA.collider = b;
        touch.forB.collider = a;
        Tell(a, [&](CollisionReceiver& r) { r.OnCollisionExit(touch.forA); });
        Tell(b, [&](CollisionReceiver& r) { r.OnCollisionExit(touch.forB); });
      }
      continue;
    }
    if (!both()) continue;
    bool enter = !touch.wasTouching;
    if (touch.trigger) {
      if (enter) {
        Tell(a, [&](CollisionReceiver& r) { r.OnTriggerEnter(*b); });
        if (both()) Tell(b, [&](CollisionReceiver& r) { r.OnTriggerEnter(*a); });
      } else {
        Tell(a, [&](CollisionReceiver& r) { r.OnTriggerStay(*b); });
        if (both()) Tell(b, [&](CollisionReceiver& r) { r.OnTriggerStay(*a); });
      }
    } else if (enter) {
      Tell(a, [&](CollisionReceiver& r) { r.OnCollisionEnter(touch.forA); });
      if (both()) Tell(b, [&](CollisionReceiver& r) { r.OnCollisionEnter(touch.forB); });
    } else {
      Tell(a, [&](CollisionReceiver& r) { r.OnCollisionStay(touch.forA); });
      if (both()) Tell(b, [&](CollisionReceiver& r) { r.OnCollisionStay(touch.forB); });
    }
  }
  for (auto& touch : touches) {
    if (!touch.seen || !touch.a || !touch.b) continue;
    touch.wasTouching = true;
    impl.touches.push_back(std::move(touch));
  }
}
