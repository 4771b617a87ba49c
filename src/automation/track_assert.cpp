/*
 * Tests scene objects and components and stores what fails as linked failures instead of stopping.
 * The state is a stack of scopes in one static vector: Start pushes an empty chain, failing checks
 * add to the top one, and End drops it with its failures. Single-object checks go through Check
 * and list checks through Each; both word the message and hand it to Record. Exception, Messages
 * and LogException read the top chain without changing it, so they belong before End.
 */
#include "automation/track_assert.h"

#include <glm/gtc/quaternion.hpp>

#include <map>
#include <stdexcept>

#include "core/extensions/object_extensions.h"
#include "core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_material.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/component.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"

namespace TrackAssert {

namespace {

// Each entry is the newest failure of one open scope, and a null entry is a scope with no failure
// yet.
std::vector<std::shared_ptr<Failure>>& Scopes() {
  static std::vector<std::shared_ptr<Failure>> scopes;
  return scopes;
}

void Record(const std::string& message, const std::string& typeName, const void* object) {
  auto& scopes = Scopes();
  // A check that passes never gets here, so a forgotten Start shows up at the first failure, not
  // at the first check.
  if (scopes.empty()) throw std::logic_error("a track check was recorded with no scope open");
  auto failure = std::make_shared<Failure>();
  failure->message = message;
  failure->typeName = typeName;
  failure->object = object;
  // The old head must be linked before it is replaced, or the earlier failures would be released.
  // After A and then B fail, the head is B and its inner is A.
  failure->inner = scopes.back();
  scopes.back() = failure;
}

std::string TypeOf(const Component* c) {
  return c ? std::string(c->Type().Name()) : std::string("Component");
}

// The lengths of the first three columns of the world matrix are the scales along the object's
// axes. A length has no sign: a column of (0, -2, 0) gives 2, which is why HasPositiveSize looks
// for mirroring separately.
glm::vec3 WorldScale(const SceneObject& o) {
  const glm::mat4& m = o.LocalToWorld();
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

bool IsIdentity(const glm::quat& q) {
  // The dot product with identity is w, the cosine of half the rotation angle. Its absolute value
  // is taken because q and -q are the same rotation. The limit lets through turns below about 0.16
  // degrees.
  return std::abs(glm::dot(q, glm::quat(1, 0, 0, 0))) > 0.999999f;
}

bool IsOne(const glm::vec3& s) {
  const glm::vec3 d = s - glm::vec3(1);
  // This is a squared distance, so the limit allows an offset of just under 0.00001 over the three
  // axes together.
  return glm::dot(d, d) < 1e-10f;
}

// "<Type> '<path>' <what>" for each element that fails.
template <class T, class P>
void Each(const std::vector<T*>& items, P holds, const std::string& what) {
  for (T* item : items) {
    // Null elements are skipped without a failure, so the predicates can take a reference.
    if (!item || holds(*item)) continue;
    SceneObject* o = item->GameObject();
    Record(Format("{0} '{1}' {2}", TypeOf(item), ObjectExtensions::GetFullName(o), what),
           "SceneObject", o);
  }
}

// "SceneObject '<path>' <what>" when the object fails.
void Check(const SceneObject* object, bool holds, const std::string& what) {
  // Callers guard their condition against a null object, which therefore arrives here as a failed
  // condition and becomes a throw, not a recorded failure.
  if (!object) throw std::invalid_argument("a track check was given no object");
  if (holds) return;
  Record(Format("SceneObject '{0}' {1}", ObjectExtensions::GetFullName(object), what),
         "SceneObject", object);
}

bool IsZero(const glm::vec3& p) {
  return glm::dot(p, p) < 1e-10f;
}

}  // namespace

void Start() {
  // A nested scope starts its own chain: its failures don't reach the scope around it and are gone
  // once it ends.
  Scopes().push_back(nullptr);
}

void End() {
  if (!Scopes().empty()) Scopes().pop_back();
}

void Clear() {
  Scopes().clear();
}

const Failure* Exception() {
  // The scope owns the failure, so the pointer holds until End or Clear. Recording more leaves it
  // valid, as the older failure lives on as the inner of the newer.
  return Scopes().empty() ? nullptr : Scopes().back().get();
}

std::vector<std::string> Messages() {
  std::vector<std::string> out;
  for (const Failure* f = Exception(); f; f = f->inner.get()) out.push_back(f->message);
  return out;
}

void LogException() {
  for (const std::string& m : Messages()) Log::Error(m);
}

void Fail(const std::string& message) {
  Record(message, {}, nullptr);
}

void Fail(const std::string& message, const SceneObject* object) {
  Record(message, object ? "SceneObject" : "", object);
}

void IsTrue(bool condition, const std::string& message) {
  if (!condition) Fail(message);
}

void IsEditorOnly(const SceneObject* object) {
  Check(object, object && object->Tag() == "EditorOnly", "is not editor only");
}

void IsActive(const SceneObject* object) {
  Check(object, object && object->ActiveInHierarchy(), "is not active in hierarchy");
}

void HasUnmodifiedPosition(const SceneObject* object) {
  Check(object, object && IsZero(object->Position()), "position is modified (not zero)");
}

void HasUnmodifiedRotation(const SceneObject* object) {
  Check(object, object && IsIdentity(object->Rotation()), "rotation is modified (not zero)");
}

void HasUnmodifiedScale(const SceneObject* object) {
  Check(object, object && IsOne(WorldScale(*object)), "scale is modified (not one)");
}

void IsUnmodifiedTransform(const SceneObject* object) {
  HasUnmodifiedPosition(object);
  HasUnmodifiedRotation(object);
  HasUnmodifiedScale(object);
}

void IsActive(const std::vector<Component*>& components) {
  Each(
      components, [](Component& c) { return c.GameObject()->ActiveInHierarchy(); },
      "is not active in hierarchy");
}

void IsEnabled(const std::vector<Collider*>& colliders) {
  Each(colliders, [](Collider& c) { return c.Enabled(); }, "is not enabled");
}

void IsTrigger(const std::vector<Collider*>& colliders) {
  Each(colliders, [](Collider& c) { return c.IsTrigger(); }, "is not trigger");
}

void IsNotTrigger(const std::vector<Collider*>& colliders) {
  Each(colliders, [](Collider& c) { return !c.IsTrigger(); }, "is trigger");
}

void HasRigidbody(const std::vector<Collider*>& colliders) {
  Each(
      colliders, [](Collider& c) { return c.AttachedRigidbody() != nullptr; },
      "doesn't contain rigid body");
}

void NotExistRigidbody(const std::vector<Collider*>& colliders) {
  Each(colliders, [](Collider& c) { return c.AttachedRigidbody() == nullptr; }, "has rigid body");
}

void HasSharedPhysicMaterial(const std::vector<Collider*>& colliders) {
  std::map<std::string, const PhysicsMaterial*> byName;
  Each(
      colliders,
      [&byName](Collider& c) {
        const PhysicsMaterial* m = c.material.get();
        if (!m || m->name.empty()) return false;
        // emplace keeps the first material seen under a name, and later ones are compared with it
        // by address. If two different materials are both named Road, the collider with the second
        // one fails, even if their settings match.
        auto [it, added] = byName.emplace(m->name, m);
        return added || it->second == m;
      },
      "doesn't contain shared physic material by name");
}

void HasSharedPhysicMaterial(const std::vector<Collider*>& colliders, const std::string& name) {
  const PhysicsMaterial* remembered = nullptr;
  Each(
      colliders,
      [&](Collider& c) {
        const PhysicsMaterial* m = c.material.get();
        if (!m || m->name.empty() || m->name != name) return false;
        if (!remembered) remembered = m;
        return remembered == m;
      },
      Format("doesn't contain shared physic material with name '{0}'", name));
}

void HasPositiveSize(const std::vector<BoxCollider*>& boxes) {
  Each(
      boxes,
      [](BoxCollider& b) {
        const glm::vec3 s = WorldScale(*b.GameObject());
        const glm::mat4& m = b.GameObject()->LocalToWorld();
        // A mirrored axis shows as a negative determinant of the world matrix.
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
        // Zero fails as well as negative, both in the box's own size and in the world scale.
        return b.size.x > 0 && b.size.y > 0 && b.size.z > 0 && s.x > 0 && s.y > 0 && s.z > 0 &&
               !mirrored;
      },
      "size or scale is not positive");
}

void NotExistShearTransform(const std::vector<Component*>& components) {
  Each(
      components,
      [](Component& c) {
        const SceneObject& o = *c.GameObject();
        return IsIdentity(o.Rotation()) || IsOne(WorldScale(o));
      },
      "has shear transform (combination of rotations and non-uniform scales)");
}

void HasLayer(const std::vector<Component*>& components, const std::string& layerName) {
  const int layer = Layers::NameToLayer(layerName);
  Each(
      components, [layer](Component& c) { return c.GameObject()->Layer() == layer; },
      Format("has not layer '{0}'", layerName));
}

void NotExistLayer(const std::vector<Component*>& components, const std::string& layerName) {
  const int layer = Layers::NameToLayer(layerName);
  // When the name resolves to a negative layer, the whole list passes.
  Each(
      components, [layer](Component& c) { return layer < 0 || c.GameObject()->Layer() != layer; },
      Format("has layer '{0}'", layerName));
}

void NotExistDisabledMeshRenderers(const SceneObject* root) {
  if (!root) throw std::invalid_argument("no root to look for disabled mesh renderers under");
  Each(
      root->GetComponentsInChildren<MeshRenderer>(true),
      [](MeshRenderer& r) { return r.Enabled(); }, "is disabled");
}

void IsNotEmpty(size_t count, const std::string& sourceName) {
  if (count == 0) Fail(sourceName + " is empty");
}

}  // namespace TrackAssert
