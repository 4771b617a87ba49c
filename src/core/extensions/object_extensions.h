// Shared helpers on scene objects, their transforms and components: a per-object component
// cache, presence tests that count destroyed objects as absent, searches of hierarchies by
// type and name, transform resets and setters, and delayed calls on a component.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/extensions/mathf_utils.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/scene_object.h"

// Components of an object by type, kept after the first non-empty lookup. The cache is not told
// about components added or destroyed later; callers clean it (CleanCache) at known points.
namespace GetComponentWrapper {
std::vector<Component*> GetComponentsUsingCache(SceneObject* object, const TypeInfo& type);
Component* GetComponentUsingCache(SceneObject* object, const TypeInfo& type);
template <class T>
T* GetComponentUsingCache(SceneObject* object) {
  return static_cast<T*>(GetComponentUsingCache(object, T::StaticType()));
}
// Removes that object's entry (every entry without one), and every destroyed object's.
void CleanCache(SceneObject* object = nullptr);
size_t CachedObjectCount();
}  // namespace GetComponentWrapper

namespace ObjectExtensions {
// Absent, or an engine object that was destroyed.
bool IsNull(const Object* object);
bool IsNullOrInactive(const SceneObject* object);
bool IsNullOrInactive(const Component* component);
// The names from the root down, joined by `separator`; "NULL" for no object.
std::string GetFullName(const SceneObject* object, const std::string& separator = "/",
                        bool addHash = false);
// A copy of `original` under `parent`, named as the original, with its local transform reset.
Ptr<SceneObject> Instantiate(const SceneObject& original, SceneObject* parent);
template <class T>
bool HasComponent(const SceneObject* object) {
  return object && object->GetComponent<T>() != nullptr;
}
void SetActive(const std::vector<SceneObject*>& objects, bool value);
// Sets the flag only when it differs from the object's own.
void UpdateActive(SceneObject* object, bool active);
void SafeDestroyImmediate(Object* object);
// Depth first in child order, each child before its own children; the object itself unless
// `skipThis`.
Component* SlowlyGetFirstChildByType(SceneObject* object, const TypeInfo& type, bool skipThis);
template <class T>
T* SlowlyGetFirstChildByType(SceneObject* object, bool skipThis) {
  return static_cast<T*>(SlowlyGetFirstChildByType(object, T::StaticType(), skipThis));
}
// The nearest of the object (unless `excludeThis`) and its ancestors that has one.
Component* SlowlyGetFirstParentByType(SceneObject* object, const TypeInfo& type, bool excludeThis);
template <class T>
T* SlowlyGetFirstParentByType(SceneObject* object, bool excludeThis) {
  return static_cast<T*>(SlowlyGetFirstParentByType(object, T::StaticType(), excludeThis));
}
// Every component of the type in the tree, parents before children.
std::vector<Component*> SlowlyGetRecoursivelyAllObjectsByType(SceneObject* object,
                                                              const TypeInfo& type,
                                                              bool excludeThis, bool onlyActive);
SceneObject* SlowlyGetFirstChildByName(SceneObject* object, const std::string& name);
SceneObject* SlowlyGetFirstChildByNamePart(SceneObject* object, const std::string& part);
std::vector<SceneObject*> SlowlyGetAllChildrenByNamePart(SceneObject* object,
                                                         const std::string& part);
}  // namespace ObjectExtensions

namespace TransformExtensions {
SceneObject* ResetTransform(SceneObject* transform);
// Under `parent`, keeping the local values, then reset.
SceneObject* ResetTransform(SceneObject* transform, SceneObject* parent);
void SetWorldXYPos(SceneObject* transform, float x, float y);
void SetWorldXPos(SceneObject* transform, float x);
void SetWorldYPos(SceneObject* transform, float y);
void SetWorldZPos(SceneObject* transform, float z);
void SetLocalXPos(SceneObject* transform, float x);
void SetLocalYPos(SceneObject* transform, float y);
void SetLocalZPos(SceneObject* transform, float z);
void AdjustLocalXPos(SceneObject* transform, float dx);
SceneObject* SetLocalXYScale(SceneObject* transform, float value);
void SetLocalXScale(SceneObject* transform, float x);
void SetLocalYScale(SceneObject* transform, float y);
void SetLocalZScale(SceneObject* transform, float z);
bool IsActive(const SceneObject* transform);
int GetActiveChildCount(const SceneObject* transform);
std::vector<SceneObject*> GetChildrenWithAllocations(
    const SceneObject* transform, const std::function<bool(SceneObject*)>& filter = {});
// Deactivates, detaches and destroys every child.
void DestroyChildren(SceneObject* transform);
// Destroys each child as the list stands now, all but `keep`; a null parent has none.
void DestroyEachChild(SceneObject* transform, const SceneObject* keep = nullptr);
// A direct find first, then the same under each child in order.
SceneObject* FindRecursive(SceneObject* transform, const std::string& childName);
// The overlap; the zero rectangle when there is none (a shared edge overlaps with width 0).
FloatRect IntersectionRect(const FloatRect& a, const FloatRect& b);
glm::vec2 Abs(glm::vec2 v);
}  // namespace TransformExtensions

namespace BehaviourExtensions {
// Fires `action` after `delay` seconds of real time, unless the component goes first.
void WaitDelay(Component& component, float delay, Callback<> action);
// Replaces every "(Clone)" in the object's name.
void ReplaceCloneSuffix(Component& component, const std::string& replaceWith);
}  // namespace BehaviourExtensions
