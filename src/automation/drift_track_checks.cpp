/*
 * Gathers the colliders of the active scene, sorts them into kinds by tag, and holds each kind to
 * its own rules. The walk fills a list that the Exclude functions then shrink: each removes what
 * it returns, so whatever is left after the four kinds is checked as undefined. The kinds
 * therefore have to be taken out before ValidateUndefinedColliders runs. Failed rules are not
 * returned by the validators but gather in TrackAssert, between its Start and End.
 */
#include "automation/drift_track_checks.h"

#include <algorithm>

#include "automation/track_assert.h"
#include "core/extensions/object_extensions.h"
#include "core/log.h"
#include "drift/drift_track_people_tribune.h"
#include "drift/track/drift_track_utils.h"
#include "engine/physics/collider.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace DriftTrackChecks {

namespace {

// Walks depth first, an object's own colliders before its children's. An inactive object cuts off
// its whole branch unless includeInactive is set.
void Visit(SceneObject& o, bool includeInactive, std::vector<Collider*>& editorOnly,
           std::vector<Collider*>& other) {
  if (!o.ActiveSelf() && !includeInactive) return;
  // The whole branch is collected in one call and the descent stops here, so a road or obstacle
  // tag further down never brings a collider into `other`.
  if (o.Tag() == "EditorOnly") {
    for (Collider* c : o.GetComponentsInChildren<Collider>(includeInactive))
      editorOnly.push_back(c);
    return;
  }
  if (o.Tag() == "DriftTutorialEnvironment") return;
  for (Collider* c : o.GetComponents<Collider>()) other.push_back(c);
  for (int i = 0; i < o.ChildCount(); ++i)
    if (SceneObject* child = o.Child(i)) Visit(*child, includeInactive, editorOnly, other);
}

template <class T>
std::vector<T*> ExcludeWithTag(std::vector<Collider*>& colliders, const std::string& tag) {
  // Type and tag must both match. A collider that carries the road tag but is no BoxCollider stays
  // in the list, and ends up before ValidateUndefinedColliders.
  std::vector<T*> taken;
  for (Collider* c : colliders)
    if (T* t = dynamic_cast<T*>(c); t && c->GameObject() && c->GameObject()->Tag() == tag)
      taken.push_back(t);
  // `taken` holds no null, and a collider of another type casts to null, so it stays in the list.
  // The order of the remaining colliders is kept.
  std::erase_if(colliders, [&taken](Collider* c) {
    return std::find(taken.begin(), taken.end(), dynamic_cast<T*>(c)) != taken.end() &&
           dynamic_cast<T*>(c);
  });
  return taken;
}

// A vector of derived pointers does not convert to a vector of base pointers, so the range
// constructor converts them one by one. The same holds for Colliders below.
template <class T>
std::vector<Component*> Components(const std::vector<T*>& items) {
  return {items.begin(), items.end()};
}

template <class T>
std::vector<Collider*> Colliders(const std::vector<T*>& items) {
  return {items.begin(), items.end()};
}

// The rules shared by the box kinds.
void ValidateBoxes(const std::vector<BoxCollider*>& boxes, const char* name, bool trigger,
                   const char* material, const char* layer, bool onLayer) {
  const std::vector<Collider*> colliders = Colliders(boxes);
  const std::vector<Component*> components = Components(boxes);
  // The box kinds are put through this check for being present at all; ValidateSoftObstacles makes
  // no such check.
  TrackAssert::IsNotEmpty(boxes.size(), name);
  TrackAssert::IsActive(components);
  TrackAssert::IsEnabled(colliders);
  if (trigger)
    TrackAssert::IsTrigger(colliders);
  else
    TrackAssert::IsNotTrigger(colliders);
  // A null `material` means that the caller names no particular one, and the overload without a
  // name is used.
  if (material)
    TrackAssert::HasSharedPhysicMaterial(colliders, material);
  else
    TrackAssert::HasSharedPhysicMaterial(colliders);
  TrackAssert::NotExistRigidbody(colliders);
  TrackAssert::HasPositiveSize(boxes);
  TrackAssert::NotExistShearTransform(components);
  // `onLayer` turns the meaning of `layer` around: true makes it the layer required of the boxes,
  // false the layer they must keep off.
  if (onLayer)
    TrackAssert::HasLayer(components, layer);
  else
    TrackAssert::NotExistLayer(components, layer);
}

}  // namespace

// Both lists are emptied first, so a caller may reuse them. The pointers stored are plain ones and
// do not keep the colliders alive.
void GetColliders(const Scene& scene, bool includeInactive, std::vector<Collider*>& editorOnly,
                  std::vector<Collider*>& other) {
  editorOnly.clear();
  other.clear();
  for (const Ptr<SceneObject>& root : scene.Roots())
    if (root) Visit(*root, includeInactive, editorOnly, other);
}

std::vector<BoxCollider*> ExcludeBoundaries(std::vector<Collider*>& colliders) {
  return ExcludeWithTag<BoxCollider>(colliders, DriftTrackUtils::kBoundariesTag);
}

std::vector<BoxCollider*> ExcludeRoads(std::vector<Collider*>& colliders) {
  return ExcludeWithTag<BoxCollider>(colliders, DriftTrackUtils::kRoadTag);
}

std::vector<BoxCollider*> ExcludeHardObstacles(std::vector<Collider*>& colliders) {
  return ExcludeWithTag<BoxCollider>(colliders, DriftTrackUtils::kHardObstaclesTag);
}

std::vector<Collider*> ExcludeSoftObstacles(std::vector<Collider*>& colliders) {
  return ExcludeWithTag<Collider>(colliders, DriftTrackUtils::kSoftObstaclesTag);
}

void ValidateBoundaries(const std::vector<BoxCollider*>& boundaries) {
  Log::Info("Validate Boundaries");
  // Boundaries are the one box kind that must be triggers, and their layer differs from the name
  // of their material.
  ValidateBoxes(boundaries, "Boundaries", true, "Road", "Default", true);
}

void ValidateRoads(const std::vector<BoxCollider*>& roads) {
  Log::Info("Validate Roads");
  ValidateBoxes(roads, "Roads", false, "Road", "Road", true);
}

void ValidateHardObstacles(const std::vector<BoxCollider*>& obstacles) {
  Log::Info("Validate Hard Obstacles");
  // No material is named, and the final false makes "Road" the forbidden layer rather than the
  // required one.
  ValidateBoxes(obstacles, "Hard Obstacles", false, nullptr, "Road", false);
}

// Soft obstacles may be colliders of any shape and must have a rigid body, which the box kinds
// must not, so they do not go through ValidateBoxes.
void ValidateSoftObstacles(const std::vector<Collider*>& obstacles) {
  Log::Info("Validate Soft Obstacles");
  const std::vector<Component*> components = Components(obstacles);
  TrackAssert::IsActive(components);
  TrackAssert::IsEnabled(obstacles);
  TrackAssert::IsNotTrigger(obstacles);
  TrackAssert::HasSharedPhysicMaterial(obstacles);
  TrackAssert::HasRigidbody(obstacles);
  // The size rule takes boxes only, so soft obstacles of other shapes get no size check.
  std::vector<BoxCollider*> boxes;
  for (Collider* c : obstacles)
    if (auto* b = dynamic_cast<BoxCollider*>(c)) boxes.push_back(b);
  TrackAssert::HasPositiveSize(boxes);
  TrackAssert::NotExistShearTransform(components);
  TrackAssert::NotExistLayer(components, "Road");
}

void ValidateUndefinedColliders(const std::vector<Collider*>& colliders) {
  for (Collider* c : colliders) {
    SceneObject* o = c ? c->GameObject() : nullptr;
    if (!o) continue;
    // The tribune component has to sit on the collider's own object; one on a parent does not
    // excuse the collider.
    const bool crowd = c->IsTrigger() && o->GetComponent<DriftTrackPeopleTribune>() != nullptr;
    if (!crowd) TrackAssert::Fail("Undefined collider: " + ObjectExtensions::GetFullName(o));
  }
}

std::vector<std::string> CheckActiveScene() {
  TrackAssert::Start();
  Runtime* runtime = Runtime::Current();
  Scene* scene = runtime ? runtime->ActiveScene() : nullptr;
  if (!scene) {
    TrackAssert::Fail("no scene is loaded");
  } else {
    if (SceneObject* optimized = scene->Find("OptimizedRenderers"))
      TrackAssert::NotExistDisabledMeshRenderers(optimized);
    std::vector<Collider*> editorOnly, other;
    // Inactive objects are included so that the IsActive checks get to see them; otherwise the
    // walk would pass them over silently.
    GetColliders(*scene, true, editorOnly, other);
    ValidateSoftObstacles(ExcludeSoftObstacles(other));
    ValidateBoundaries(ExcludeBoundaries(other));
    ValidateRoads(ExcludeRoads(other));
    ValidateHardObstacles(ExcludeHardObstacles(other));
    ValidateUndefinedColliders(other);
  }
  // The messages are copied out while the pass is still open, before End closes it.
  std::vector<std::string> defects = TrackAssert::Messages();
  TrackAssert::End();
  return defects;
}

}  // namespace DriftTrackChecks
