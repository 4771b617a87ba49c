// Checks on a loaded track scene that record what is wrong and go on, so that one pass over a
// scene collects every defect: open a scope, run the checks, read the failures, close it.
//
//   TrackAssert::Start();
//   TrackAssert::IsTrigger(boundaries);
//   if (const auto* f = TrackAssert::Exception()) ...;   // newest first, each wrapping the older
//   TrackAssert::End();
//
// Recording with no scope open throws. Main thread only.
#pragma once

#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

class BoxCollider;
class Collider;
class Component;
class SceneObject;

namespace TrackAssert {

// One recorded failure; `inner` is the one recorded before it in the same scope.
struct Failure {
  std::string message;
  std::string typeName;  // the kind of object it concerns, when it concerns one
  const void* object = nullptr;
  std::shared_ptr<Failure> inner;
};

void Start();
void End();
void Clear();
// The newest failure of the innermost scope; null when none or no scope is open.
const Failure* Exception();
// Every failure of the innermost scope as an error line, newest first.
void LogException();
// The failures' messages, newest first.
std::vector<std::string> Messages();

void Fail(const std::string& message);
// A failure that concerns `object`, which it keeps a pointer to (it is never dereferenced).
void Fail(const std::string& message, const SceneObject* object);
void IsTrue(bool condition, const std::string& message);

// Checks of one object, recorded as "SceneObject '<path>' <what>". Its transform lives on the
// scene object: "unmodified" is the world position at zero, rotation at identity, scale at one.
void IsEditorOnly(const SceneObject* object);  // tagged "EditorOnly"
void IsActive(const SceneObject* object);
void HasUnmodifiedPosition(const SceneObject* object);
void HasUnmodifiedRotation(const SceneObject* object);
void HasUnmodifiedScale(const SceneObject* object);
// The three above, in that order.
void IsUnmodifiedTransform(const SceneObject* object);

// Each failing element is recorded on its own as "<Type> '<path>' <what>".
void IsActive(const std::vector<Component*>& components);
void IsEnabled(const std::vector<Collider*>& colliders);
void IsTrigger(const std::vector<Collider*>& colliders);
void IsNotTrigger(const std::vector<Collider*>& colliders);
void HasRigidbody(const std::vector<Collider*>& colliders);
void NotExistRigidbody(const std::vector<Collider*>& colliders);
// Every collider has a named material, and all that share a name share the same material.
void HasSharedPhysicMaterial(const std::vector<Collider*>& colliders);
// Every collider has the one material of that name.
void HasSharedPhysicMaterial(const std::vector<Collider*>& colliders, const std::string& name);
void HasPositiveSize(const std::vector<BoxCollider*>& boxes);
void NotExistShearTransform(const std::vector<Component*>& components);
void HasLayer(const std::vector<Component*>& components, const std::string& layerName);
void NotExistLayer(const std::vector<Component*>& components, const std::string& layerName);
// Every mesh renderer under `root`, inactive ones included, is enabled; no root throws.
void NotExistDisabledMeshRenderers(const SceneObject* root);
void IsNotEmpty(size_t count, const std::string& sourceName);

// Throws at once (records nothing) when two items give the same key: "<sourceName> is not unique".
template <class Items, class Key>
void AllUnique(const Items& items, Key key, const std::string& sourceName) {
  std::set<std::decay_t<decltype(key(*std::begin(items)))>> seen;
  size_t count = 0;
  for (const auto& item : items) {
    seen.insert(key(item));
    ++count;
  }
  if (seen.size() != count) throw std::runtime_error(sourceName + " is not unique");
}

}  // namespace TrackAssert
