/*
 * Looks up components and child objects in scene trees, and moves, resets, names, copies and
 * destroys scene objects. The lookups by type, down the tree or up the parents, all go through one
 * process-wide component cache, so a tree search leaves a cache entry for each visited object that
 * had a match. A component added after such a match is therefore not found by these searches until
 * CleanCache drops the entry. The searches by name read the live tree and never touch the cache.
 */
#include "core/extensions/object_extensions.h"

#include <map>

namespace GetComponentWrapper {
namespace {

// The map key is a bare address, which a later object can reuse, so the entry also holds a
// reference to tell whether the object it was filled for is still the one there.
struct Entry {
  Ref<SceneObject> object;
  std::map<const TypeInfo*, std::vector<Ref<Component>>> byType;
};

// A function-local static: the map is built on the first call and then shared by all lookups.
std::map<const SceneObject*, Entry>& Cache() {
  static std::map<const SceneObject*, Entry> cache;
  return cache;
}

}  // namespace

// A hit rebuilds the list from the stored references; a miss walks the object's components with
// IsA, so components of derived types match too, and stores what it found. The returned pointers
// are not owned by the caller.
std::vector<Component*> GetComponentsUsingCache(SceneObject* object, const TypeInfo& type) {
  if (ObjectExtensions::IsNull(object)) return {};
  auto& cache = Cache();
  auto found = cache.find(object);
  // Both the address and the reference must match; an entry whose object was destroyed fails here
  // and the components are read afresh.
  if (found != cache.end() && found->second.object.get() == object) {
    auto cached = found->second.byType.find(&type);
    if (cached != found->second.byType.end()) {
      std::vector<Component*> components;
      // A destroyed component reads as absent, also from the cache.
      for (const auto& ref : cached->second) {
        if (Component* c = ref.get()) components.push_back(c);
      }
      return components;
    }
  }
  std::vector<Component*> components;
  for (const auto& component : object->Components()) {
    if (component && component->Type().IsA(type)) components.push_back(component.get());
  }
  // An empty result is not stored, so an object without the component is scanned again each time,
  // and one added later is found without cleaning the cache.
  if (!components.empty()) {
    auto& entry = cache[object];
    entry.object = object;
    auto& list = entry.byType[&type];
    list.clear();
    for (Component* component : components) list.emplace_back(component);
  }
  return components;
}

Component* GetComponentUsingCache(SceneObject* object, const TypeInfo& type) {
  auto components = GetComponentsUsingCache(object, type);
  return components.empty() ? nullptr : components.front();
}

// IsNull covers destroyed objects as well as null, so passing a destroyed object empties the whole
// cache and not just its own entry.
void CleanCache(SceneObject* object) {
  auto& cache = Cache();
  if (ObjectExtensions::IsNull(object)) {
    cache.clear();
    return;
  }
  cache.erase(object);
  std::erase_if(cache, [](const auto& item) { return !item.second.object; });
}

size_t CachedObjectCount() {
  return Cache().size();
}

}  // namespace GetComponentWrapper

namespace ObjectExtensions {

bool IsNull(const Object* object) {
  return !object || object->IsDestroyed();
}

bool IsNullOrInactive(const SceneObject* object) {
  return IsNull(object) || !object->ActiveInHierarchy();
}

// The order matters: the component is tested for null before Enabled is read, and its owner is
// judged last. An enabled component on an inactive object counts as inactive.
bool IsNullOrInactive(const Component* component) {
  if (IsNull(component) || !component->Enabled()) return true;
  return IsNullOrInactive(component->GameObject());
}

// Walks from the object up to the root, then joins the names in reverse. For a wheel under a car
// under a root it gives "root/car/wheel"; addHash appends the object's address as a decimal number
// in braces, which tells objects with equal names apart.
std::string GetFullName(const SceneObject* object, const std::string& separator, bool addHash) {
  if (IsNull(object)) return "NULL";
  std::vector<std::string> names;
  for (const SceneObject* o = object; o; o = o->Parent()) names.push_back(o->Name());
  std::string text;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!text.empty()) text += separator;
    text += *it;
  }
  if (addHash) {
    text += " {" + std::to_string(reinterpret_cast<uintptr_t>(object)) + "}";
  }
  return text;
}

// The leading :: picks the engine's function; without it the call would resolve to this
// namespace's own overload and recurse. The caller receives the owning pointer.
Ptr<SceneObject> Instantiate(const SceneObject& original, SceneObject* parent) {
  Ptr<SceneObject> copy = ::Instantiate(original, parent);
  copy->SetName(original.Name());
  TransformExtensions::ResetTransform(copy.get());
  return copy;
}

void SetActive(const std::vector<SceneObject*>& objects, bool value) {
  for (SceneObject* object : objects) {
    if (object) object->SetActive(value);
  }
}

void UpdateActive(SceneObject* object, bool active) {
  // Compares the object's own flag, not its state in the hierarchy, so an object that is off only
  // because of a parent is not set again. The object must not be null.
  if (object->ActiveSelf() != active) object->SetActive(active);
}

void SafeDestroyImmediate(Object* object) {
  if (!IsNull(object)) DestroyImmediate(object);
}

// The recursive call passes false for skipThis, so only the starting object can be left out; every
// descendant reached is tested itself before its children.
Component* SlowlyGetFirstChildByType(SceneObject* object, const TypeInfo& type, bool skipThis) {
  if (IsNull(object)) return nullptr;
  if (!skipThis) {
    if (Component* own = GetComponentWrapper::GetComponentUsingCache(object, type)) return own;
  }
  for (const auto& child : object->Children()) {
    if (Component* found = SlowlyGetFirstChildByType(child.get(), type, false)) return found;
  }
  return nullptr;
}

Component* SlowlyGetFirstParentByType(SceneObject* object, const TypeInfo& type, bool excludeThis) {
  // The condition reads as (excludeThis && object), so a null object takes the second branch and
  // the loop ends at once, returning null.
  for (SceneObject* o = excludeThis && object ? object->Parent() : object; o; o = o->Parent()) {
    if (Component* found = GetComponentWrapper::GetComponentUsingCache(o, type)) return found;
  }
  return nullptr;
}

namespace {
// skip applies to the starting object alone. With onlyActive an inactive object adds none of its
// own components, but the walk still goes on into its children, each judged by its own state.
void Collect(SceneObject* object, const TypeInfo& type, bool skip, bool onlyActive,
             std::vector<Component*>& out) {
  if (IsNull(object)) return;
  if (!skip && !(onlyActive && !object->ActiveInHierarchy())) {
    for (Component* c : GetComponentWrapper::GetComponentsUsingCache(object, type)) {
      out.push_back(c);
    }
  }
  for (const auto& child : object->Children()) Collect(child.get(), type, false, onlyActive, out);
}

// The starting object is never tested. A child is tested before its descendants, and its whole
// branch before the next sibling, so a deep match in an early branch wins over a shallow one in a
// later branch.
SceneObject* FirstChild(SceneObject* object, const std::function<bool(const SceneObject&)>& test) {
  if (IsNull(object)) return nullptr;
  for (const auto& child : object->Children()) {
    if (child && test(*child)) return child.get();
    if (SceneObject* found = FirstChild(child.get(), test)) return found;
  }
  return nullptr;
}

// A match does not stop the descent: the children of a matching object are searched too, and come
// right after it in the list.
void AllChildren(SceneObject* object, const std::string& part, std::vector<SceneObject*>& out) {
  if (IsNull(object)) return;
  for (const auto& child : object->Children()) {
    if (child->Name().find(part) != std::string::npos) out.push_back(child.get());
    AllChildren(child.get(), part, out);
  }
}
}  // namespace

std::vector<Component*> SlowlyGetRecoursivelyAllObjectsByType(SceneObject* object,
                                                              const TypeInfo& type,
                                                              bool excludeThis, bool onlyActive) {
  std::vector<Component*> out;
  Collect(object, type, excludeThis, onlyActive, out);
  return out;
}

SceneObject* SlowlyGetFirstChildByName(SceneObject* object, const std::string& name) {
  return FirstChild(object, [&](const SceneObject& o) { return o.Name() == name; });
}

SceneObject* SlowlyGetFirstChildByNamePart(SceneObject* object, const std::string& part) {
  return FirstChild(object,
                    [&](const SceneObject& o) { return o.Name().find(part) != std::string::npos; });
}

std::vector<SceneObject*> SlowlyGetAllChildrenByNamePart(SceneObject* object,
                                                         const std::string& part) {
  std::vector<SceneObject*> out;
  AllChildren(object, part, out);
  return out;
}

}  // namespace ObjectExtensions

namespace TransformExtensions {

// glm's quaternion constructor takes w first, so (1, 0, 0, 0) is the identity rotation. Returns
// the same object so calls can be chained.
SceneObject* ResetTransform(SceneObject* t) {
  t->SetLocalScale(glm::vec3(1));
  t->SetLocalPosition(glm::vec3(0));
  t->SetLocalRotation(glm::quat(1, 0, 0, 0));
  return t;
}

SceneObject* ResetTransform(SceneObject* t, SceneObject* parent) {
  t->SetParent(parent, false);
  return ResetTransform(t);
}

// The setters from here on read the whole vector, replace the named parts and write it back,
// because the object takes a position or scale only as a whole.
void SetWorldXYPos(SceneObject* t, float x, float y) {
  glm::vec3 p = t->Position();
  t->SetPosition({x, y, p.z});
}
void SetWorldXPos(SceneObject* t, float x) {
  glm::vec3 p = t->Position();
  t->SetPosition({x, p.y, p.z});
}
void SetWorldYPos(SceneObject* t, float y) {
  glm::vec3 p = t->Position();
  t->SetPosition({p.x, y, p.z});
}
void SetWorldZPos(SceneObject* t, float z) {
  glm::vec3 p = t->Position();
  t->SetPosition({p.x, p.y, z});
}
void SetLocalXPos(SceneObject* t, float x) {
  glm::vec3 p = t->LocalPosition();
  t->SetLocalPosition({x, p.y, p.z});
}
void SetLocalYPos(SceneObject* t, float y) {
  glm::vec3 p = t->LocalPosition();
  t->SetLocalPosition({p.x, y, p.z});
}
void SetLocalZPos(SceneObject* t, float z) {
  glm::vec3 p = t->LocalPosition();
  t->SetLocalPosition({p.x, p.y, z});
}
void AdjustLocalXPos(SceneObject* t, float dx) {
  SetLocalXPos(t, t->LocalPosition().x + dx);
}
SceneObject* SetLocalXYScale(SceneObject* t, float value) {
  t->SetLocalScale({value, value, t->LocalScale().z});
  return t;
}
void SetLocalXScale(SceneObject* t, float x) {
  glm::vec3 s = t->LocalScale();
  t->SetLocalScale({x, s.y, s.z});
}
void SetLocalYScale(SceneObject* t, float y) {
  glm::vec3 s = t->LocalScale();
  t->SetLocalScale({s.x, y, s.z});
}
void SetLocalZScale(SceneObject* t, float z) {
  glm::vec3 s = t->LocalScale();
  t->SetLocalScale({s.x, s.y, z});
}

bool IsActive(const SceneObject* t) {
  return !ObjectExtensions::IsNull(t) && t->ActiveInHierarchy();
}

// Counts direct children only, by their state in the hierarchy and not by their own flag.
int GetActiveChildCount(const SceneObject* t) {
  int count = 0;
  for (const auto& child : t->Children()) count += child->ActiveInHierarchy() ? 1 : 0;
  return count;
}

// Direct children only; an empty filter lets every child through.
std::vector<SceneObject*> GetChildrenWithAllocations(
    const SceneObject* t, const std::function<bool(SceneObject*)>& filter) {
  std::vector<SceneObject*> out;
  for (const auto& child : t->Children()) {
    if (!filter || filter(child.get())) out.push_back(child.get());
  }
  return out;
}

void DestroyChildren(SceneObject* t) {
  while (t->ChildCount() > 0) {
    // Holds the child while it is detached from the parent's list, so it still exists when Destroy
    // is called. Detaching is also what lowers ChildCount and lets the loop end.
    Ptr<SceneObject> child(t->Child(0));
    child->SetActive(false);
    child->SetParent(nullptr);
    Destroy(child.get());
  }
}

void DestroyEachChild(SceneObject* t, const SceneObject* keep) {
  if (!t) return;
  // Destroy takes a child out of the list, so walk a copy of it.
  for (const Ptr<SceneObject>& child : std::vector<Ptr<SceneObject>>(t->Children()))
    if (child.get() != keep) Destroy(child.get());
}

// The direct find comes before any descent, so a match among the direct children wins over a
// deeper one in an earlier branch. SlowlyGetFirstChildByName would return the deeper one.
SceneObject* FindRecursive(SceneObject* t, const std::string& childName) {
  if (ObjectExtensions::IsNull(t)) return nullptr;
  if (SceneObject* direct = t->Find(childName)) return direct;
  for (const auto& child : t->Children()) {
    if (SceneObject* found = FindRecursive(child.get(), childName)) return found;
  }
  return nullptr;
}

FloatRect IntersectionRect(const FloatRect& a, const FloatRect& b) {
  float xMin = std::max(a.xMin, b.xMin), xMax = std::min(a.xMin + a.width, b.xMin + b.width);
  float yMin = std::max(a.yMin, b.yMin), yMax = std::min(a.yMin + a.height, b.yMin + b.height);
  // With x spans 0..10 and 8..12 the overlap starts at 8 with width 2. Spans 0..10 and 10..12 pass
  // this test with width 0, because only a strictly negative extent counts as apart.
  if (xMax < xMin || yMax < yMin) return {};
  return {xMin, yMin, xMax - xMin, yMax - yMin};
}

glm::vec2 Abs(glm::vec2 v) {
  return {std::fabs(v.x), std::fabs(v.y)};
}

}  // namespace TransformExtensions

namespace BehaviourExtensions {
namespace {
// The parameters are taken by value so that they live in the coroutine's frame through the wait; a
// reference to the caller's action could be gone by the time it fires.
Routine Delay(float delay, Callback<> action) {
  co_await RealSeconds{delay};
  action.Fire();
}
}  // namespace

void WaitDelay(Component& component, float delay, Callback<> action) {
  component.StartRoutine(Delay(delay, std::move(action)));
}

void ReplaceCloneSuffix(Component& component, const std::string& replaceWith) {
  SceneObject* object = component.GameObject();
  if (!object) return;
  std::string name = object->Name();
  // The marker is 7 characters long. Each pass searches from the start again, so replaceWith must
  // not contain the marker itself, or the loop would not end. "Car(Clone)(Clone)" with "_x"
  // becomes "Car_x_x".
  for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) {
    name.replace(at, 7, replaceWith);
  }
  object->SetName(name);
}
}  // namespace BehaviourExtensions
