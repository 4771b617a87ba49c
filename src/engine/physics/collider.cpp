/*
 * Keeps a list of colliders and builds their Bullet shapes. A change made through a setter ends in
 * Changed, which raises a global counter, marks the collider dirty and tells the rigidbody
 * concerned, but builds no shape itself. MakeShape does the building: it bakes the scale into the
 * geometry and leaves out center and rotation, which the user of the shape applies, as Bounds
 * does. The list holds plain pointers from a collider's first enabling until its destructor, so
 * disabled colliders are in it too.
 */
#include "engine/physics/collider.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/physics/physics_internal.h"
#include "engine/render/mesh.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"

REFLECT(Collider, Component, FIELD(isTrigger), OPTIONAL(material), FIELD(center));
REFLECT(BoxCollider, Collider, FIELD(size));
REFLECT(MeshCollider, Collider, FIELD(convex));

namespace {

// A triangle mesh shape that owns its triangles.
struct OwnedMeshShape : btBvhTriangleMeshShape {
  // Bullet's shape keeps a bare pointer to the triangles, so they must live as long as the shape
  // does. The base is built first, while mesh is still filled, and only then is mesh moved into
  // the member.
  OwnedMeshShape(std::shared_ptr<btTriangleMesh> mesh)
      : btBvhTriangleMeshShape(mesh.get(), true), triangles(std::move(mesh)) {}
  std::shared_ptr<btTriangleMesh> triangles;
};

}  // namespace

namespace physics {

std::vector<Collider*>& AllColliders() {
  static std::vector<Collider*> colliders;
  return colliders;
}

uint64_t& Changes() {
  static uint64_t changes = 0;
  return changes;
}

uint64_t& BodyChanges() {
  static uint64_t changes = 0;
  return changes;
}

// Null when the entry has neither a collider nor a body with state, or when a body of several
// shapes has no child at that index.
Collider* Entry::ColliderOf(int childIndex) const {
  if (collider) return collider;
  if (!body || !body->state_) return nullptr;
  const auto& children = body->state_->children;
  if (children.size() == 1) return children[0];  // a body of one shape
  return childIndex >= 0 && childIndex < int(children.size()) ? children[childIndex] : nullptr;
}

}  // namespace physics

// The list and the world hold plain pointers, so both must let go before the collider and its
// state are freed. The body that held the shape is told afterwards.
Collider::~Collider() {
  std::erase(physics::AllColliders(), this);
  if (state_ && state_->inWorld) {
    if (auto* world = PhysicsWorld::Current())
      world->impl_->world.removeCollisionObject(state_->object.get());
  }
  if (Rigidbody* body = state_ ? state_->parentBody : nullptr) body->Changed();
}

void Collider::OnEnable() {
  if (!state_) state_ = std::make_unique<State>();
  // OnDisable leaves the collider in the list, so enabling it again must not add it twice.
  if (std::find(physics::AllColliders().begin(), physics::AllColliders().end(), this) ==
      physics::AllColliders().end())
    physics::AllColliders().push_back(this);
  state_->enabled = true;
  Changed();
}

void Collider::OnDisable() {
  if (!state_) return;
  state_->enabled = false;
  Changed();
}

void Collider::Changed() {
  ++physics::Changes();
  if (!state_) state_ = std::make_unique<State>();
  state_->dirty = true;
  // Comes before the trigger check so that a body still holding this collider hears of it when it
  // has just become a trigger. The body found further down is the one it belongs to now, which may
  // be another.
  if (state_->parentBody) state_->parentBody->Changed();
  // A trigger is no part of its body's shape: switching one on and off, as a car's proximity
  // box is for each query, must not rebuild the body and drop its touches.
  if (isTrigger) return;
  if (Rigidbody* body = AttachedRigidbody()) body->Changed();
}

void Collider::SetIsTrigger(bool trigger) {
  isTrigger = trigger;
  Changed();
}

void Collider::SetMaterial(Ptr<PhysicsMaterial> value) {
  material = std::move(value);
  Changed();
}

void Collider::SetCenter(const glm::vec3& value) {
  center = value;
  Changed();
}

// Finds the nearest body at or above this object. A disabled body is passed over, so with one here
// and an enabled one on the parent, the parent's is returned.
Rigidbody* Collider::AttachedRigidbody() const {
  SceneObject* object = GameObject();
  if (!object) return nullptr;
  for (SceneObject* o = object; o; o = o->Parent()) {
    if (auto* body = o->GetComponent<Rigidbody>(); body && body->IsActiveAndEnabled()) return body;
  }
  return nullptr;
}

void Collider::Bounds(glm::vec3& min, glm::vec3& max) const {
  SceneObject* object = GameObject();
  if (!object) {
    min = max = glm::vec3(0);
    return;
  }
  // The shape is built anew on each call, which for a mesh collider means a whole hull or triangle
  // tree.
  auto shape = MakeShape(physics::ObjectScale(*object));
  btVector3 lo, hi;
  shape->getAabb(physics::ToBt(object->TransformPoint(center), object->Rotation()), lo, hi);
  min = physics::ToGlm(lo);
  max = physics::ToGlm(hi);
}

std::unique_ptr<btCollisionShape> Collider::MakeShapeForQuery(const glm::vec3& scale) const {
  return MakeShape(scale);
}

void BoxCollider::SetSize(const glm::vec3& value) {
  size = value;
  Changed();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& scale) const {
  // Bullet takes half extents. The absolute value handles mirrored scales and the minimum gives
  // flat boxes some thickness: size (2, 0, 1) at scale (1, 1, -3) becomes (1, 0.0001, 1.5).
  glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(1e-4f));
  return std::make_unique<btBoxShape>(physics::ToBt(half));
}

MeshCollider::~MeshCollider() = default;

void MeshCollider::SetConvex(bool value) {
  convex = value;
  Changed();
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  Changed();
}

void MeshCollider::SetMesh(const Mesh& mesh) {
  std::vector<uint32_t> indices;
  // The indices are joined without an offset, so those of a submesh must refer to the mesh's
  // common vertex list.
  for (int i = 0; i < mesh.SubMeshCount(); ++i) {
    auto triangles = mesh.Triangles(i);
    indices.insert(indices.end(), triangles.begin(), triangles.end());
  }
  SetMesh(mesh.Vertices(), std::move(indices));
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const glm::vec3& scale) const {
  if (vertices_.empty()) {
    LogSink::Write(LogLevel::Warning, "MeshCollider.MakeShape: \"" + Name() +
                                          "\" has no mesh; it collides as a small box");
    return std::make_unique<btBoxShape>(btVector3(0.05f, 0.05f, 0.05f));
  }
  // Bullet's triangle tree shape is meant for static objects, so a moving body needs the hull.
  // Fewer than three indices make no triangle, and the vertices alone still give a hull.
  if (convex || forceConvex_ || indices_.size() < 3) {
    // Weld vertices closer than a millimetre, then keep the hull's own points.
    std::map<std::tuple<long, long, long>, glm::vec3> welded;
    // The key is the scaled position in thousandths: x of 1.0001 and 1.0004 both round to 1000 and
    // can merge, while 1.0006 rounds to 1001. The first point of a cell is kept, unrounded.
    for (const auto& v : vertices_) {
      glm::vec3 s = v * scale;
      welded.emplace(std::make_tuple(std::lround(s.x * 1000), std::lround(s.y * 1000),
                                     std::lround(s.z * 1000)),
                     s);
    }
    btConvexHullShape raw;
    for (const auto& [key, v] : welded) raw.addPoint(physics::ToBt(v), false);
    raw.recalcLocalAabb();
    btShapeHull hull(&raw);
    hull.buildHull(raw.getMargin());
    auto shape = std::make_unique<btConvexHullShape>();
    for (int i = 0; i < hull.numVertices(); ++i) shape->addPoint(hull.getVertexPointer()[i], false);
    // If the hull builder yields no points, the welded ones are used as they are.
    if (hull.numVertices() == 0)
      for (const auto& [key, v] : welded) shape->addPoint(physics::ToBt(v), false);
    // The hull's margin lies outside its points: keep it thin so that bodies rest on their
    // points.
    shape->setMargin(0.01f);
    // The points were added without updating the box, and the cached box includes the margin, so
    // this must come after both.
    shape->recalcLocalAabb();
    return shape;
  }
  auto mesh = std::make_shared<btTriangleMesh>();
  // One or two indices left over at the end are ignored: 8 indices give two triangles.
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
    mesh->addTriangle(physics::ToBt(vertices_[a] * scale), physics::ToBt(vertices_[b] * scale),
                      physics::ToBt(vertices_[c] * scale));
  }
  // With no triangle left there is nothing to build a tree from, so the same small box as for a
  // missing mesh is used.
  if (mesh->getNumTriangles() == 0)
    return std::make_unique<btBoxShape>(btVector3(0.05f, 0.05f, 0.05f));
  return std::make_unique<OwnedMeshShape>(std::move(mesh));
}
