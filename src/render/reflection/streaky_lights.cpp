/*
 * Keeps the registry of enabled light streaks and works out which of them a camera can see.
 * Enabling an impostor stores its pose and files it, disabling only marks it, and a later sweep
 * drops it. A query sweeps first, gathers the moving impostors and those of the batches in reach
 * into a shared scratch list, then tests each candidate by distance and direction. The registry is
 * one static without a lock, so calls must not overlap between threads.
 */
#include "render/reflection/streaky_lights.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/runtime/scene_object.h"

REFLECT(StreakyLightAsset, Object, FIELD(textureIndex), FIELD(width), FIELD(heightUp),
        FIELD(heightDown), FIELD(dynamic), FIELD(attenuateByDirection), FIELD(color));
REFLECT(StreakyLightAtlas, Object, FIELD(atlas), FIELD(texturesPackedHorizontally));
REFLECT(StreakyLightImpostor, Component, FIELD(asset));

namespace StreakyLightsScene {
namespace {

struct Batch {
  int batchId = 0;
  float xMin = 0, xMax = 0;
  std::vector<Ref<StreakyLightImpostor>> impostors;
};

struct Registry {
  bool removedImpostorsAreNotified = false;
  std::vector<Ref<StreakyLightImpostor>> dynamicImpostors;
  // Points at batches that batchList owns. Moving a unique_ptr within that list leaves its Batch
  // at the same address, so these pointers survive a swap-removal, but an entry has to go before
  // its batch is destroyed.
  std::map<int, Batch*> batchDict;
  std::vector<std::unique_ptr<Batch>> batchList;
  std::vector<StreakyLightImpostor*> potentiallyVisible;
};

Registry& R() {
  static Registry registry;
  return registry;
}

// Removes, by moving the last entry into its place, every marked or destroyed impostor.
void Sweep(std::vector<Ref<StreakyLightImpostor>>& list) {
  for (size_t i = 0; i < list.size();) {
    StreakyLightImpostor* p = list[i].get();
    if (!p || p->markedForRemove) {
      // The entry moved in has not been tested yet, so i stays where it is.
      list[i] = list.back();
      list.pop_back();
    } else {
      ++i;
    }
  }
}

}  // namespace

namespace StaticScene {

// Floor, not a plain cast, keeps batches equally wide below zero: x = -10 gives -0.2 and batch -1,
// where truncation would put it in batch 0 with x = 10. x = 120 gives batch 2, which spans 100 to
// 150.
int GetBatchId(float x) {
  return static_cast<int>(std::floor(x * InvBatchSize));
}

float GetDistanceToBatch(int batchId, float x) {
  float xMin = static_cast<float>(batchId) * BatchSize, xMax = xMin + BatchSize;
  return std::min(std::abs(xMin - x), std::abs(xMax - x));
}

int BatchCount() {
  return static_cast<int>(R().batchList.size());
}

}  // namespace StaticScene

void AddImpostor(StreakyLightImpostor* impostor) {
  if (!impostor) return;
  // Sweeping must come before the mark is cleared. An impostor disabled and enabled again still
  // has its old entry, and clearing the mark first would leave it listed twice.
  RemoveMarkedImpostors();
  impostor->markedForRemove = false;
  Registry& r = R();
  // The list is chosen once, here; an asset whose dynamic flag changes later does not move its
  // impostor until it is added again.
  if (impostor->IsDynamic()) {
    r.dynamicImpostors.emplace_back(impostor);
    return;
  }
  int id = StaticScene::GetBatchId(impostor->Position().x);
  auto it = r.batchDict.find(id);
  Batch* batch = nullptr;
  if (it == r.batchDict.end()) {
    auto b = std::make_unique<Batch>();
    b->batchId = id;
    b->xMin = static_cast<float>(id) * StaticScene::BatchSize;
    b->xMax = b->xMin + StaticScene::BatchSize;
    b->impostors.reserve(32);
    batch = b.get();
    r.batchDict[id] = batch;
    r.batchList.push_back(std::move(b));
  } else {
    batch = it->second;
  }
  batch->impostors.emplace_back(impostor);
}

void RemoveImpostor(StreakyLightImpostor* impostor) {
  if (!impostor) return;
  impostor->markedForRemove = true;
  R().removedImpostorsAreNotified = true;
}

void RemoveMarkedImpostors() {
  Registry& r = R();
  if (!r.removedImpostorsAreNotified) return;
  Sweep(r.dynamicImpostors);
  for (size_t i = 0; i < r.batchList.size();) {
    Batch& b = *r.batchList[i];
    Sweep(b.impostors);
    if (b.impostors.empty()) {
      // The id is read through b, so this comes before the list entry that owns b is overwritten.
      r.batchDict.erase(b.batchId);
      r.batchList[i] = std::move(r.batchList.back());
      r.batchList.pop_back();
    } else {
      ++i;
    }
  }
  r.removedImpostorsAreNotified = false;
}

void QueryVisibleImpostors(std::vector<RenderItem>& result, const Camera& camera, float maxDistance,
                           int maxCount) {
  Registry& r = R();
  RemoveMarkedImpostors();
  r.potentiallyVisible.clear();
  SceneObject* o = camera.GameObject();
  const float eyeX = o ? o->Position().x : 0.0f;
  for (const Ref<StreakyLightImpostor>& p : r.dynamicImpostors)
    if (StreakyLightImpostor* i = p.get()) r.potentiallyVisible.push_back(i);
  for (const std::unique_ptr<Batch>& b : r.batchList) {
    if (StaticScene::GetDistanceToBatch(b->batchId, eyeX) >= maxDistance) continue;
    for (const Ref<StreakyLightImpostor>& p : b->impostors)
      if (StreakyLightImpostor* i = p.get()) r.potentiallyVisible.push_back(i);
  }
  // Moving impostors were gathered first, so they take the places first when there are more than
  // maxCount.
  ApplyVisibilityCulling(result, r.potentiallyVisible, camera, maxDistance, maxCount);
  r.potentiallyVisible.clear();
}

void ApplyVisibilityCulling(std::vector<RenderItem>& result,
                            const std::vector<StreakyLightImpostor*>& candidates,
                            const Camera& camera, float maxDistance, int maxCount) {
  SceneObject* o = camera.GameObject();
  const glm::vec3 eye = o ? o->Position() : glm::vec3(0);
  const glm::vec3 forward = o ? o->Forward() : glm::vec3(0, 0, 1);
  // Near enough and not behind the camera in the ground plane. No sorting.
  result.clear();
  const float d2 = maxDistance * maxDistance;
  for (StreakyLightImpostor* i : candidates) {
    if (static_cast<int>(result.size()) >= maxCount) break;
    glm::vec3 p = i->Position();
    glm::vec3 v = p - eye;
    float s = glm::dot(v, v);
    // Height counts towards the distance but not towards the direction, so a light straight
    // overhead passes. With maxDistance 100, an offset of (60, 0, 70) has s = 8500 against 10000
    // and is near enough; (80, 0, 80) has 12800 and is dropped.
    if (s > d2 || forward.x * v.x + forward.z * v.z < 0) continue;
    result.push_back({p, s, i});
  }
}

// Impostors that are marked but not yet swept still count.
int ImpostorCount() {
  Registry& r = R();
  int n = 0;
  for (const Ref<StreakyLightImpostor>& p : r.dynamicImpostors) n += p.get() ? 1 : 0;
  for (const std::unique_ptr<Batch>& b : r.batchList)
    for (const Ref<StreakyLightImpostor>& p : b->impostors) n += p.get() ? 1 : 0;
  return n;
}

}  // namespace StreakyLightsScene

// --- StreakyLightImpostor ---

glm::vec3 StreakyLightImpostor::Position() const {
  if (IsDynamic()) return GameObject() ? GameObject()->Position() : staticPosition_;
  return staticPosition_;
}

glm::vec3 StreakyLightImpostor::Forward() const {
  if (IsDynamic()) return GameObject() ? GameObject()->Forward() : staticForward_;
  return staticForward_;
}

void StreakyLightImpostor::OnEnable() {
  // The pose is stored before registering because AddImpostor picks a fixed impostor's batch from
  // it.
  staticPosition_ = GameObject()->Position();
  staticForward_ = GameObject()->Forward();
  StreakyLightsScene::AddImpostor(this);
}

void StreakyLightImpostor::OnDisable() {
  StreakyLightsScene::RemoveImpostor(this);
}

// Sweeps at once instead of waiting for the next add or query, so the lists hold no entry for this
// component once it is gone.
void StreakyLightImpostor::OnDestroy() {
  StreakyLightsScene::RemoveImpostor(this);
  StreakyLightsScene::RemoveMarkedImpostors();
}
