/*
 * Lays flat patches on the ground for a car, a barrel and a car light's pool. Each class builds
 * its patches in CreateShadowPatches, giving every patch a caster, an offset and a fade distance,
 * and UpdateShadowPatches refreshes them. The Init methods store what the builder reads before
 * asking for a refresh, so that order must stay.
 */
#include "car_scene/looks/car_ground_shadow.h"

#include <cmath>

#include "car_scene/looks/car_geometry.h"
#include "car_scene/physics/wheel.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/scene_object.h"

REFLECT(CarGroundShadow, GroundShadow);
REFLECT(BarrelGroundShadow, GroundShadow);
REFLECT(CarLightOnGround, GroundShadow, FIELD(poolExtents));

// ---- a car

void CarGroundShadow::Init(CarGeometry& car, vehicle::RayTracer* tracer,
                           SceneObject* sunTransform) {
  car_ = &car;
  rayTracer = tracer;
  sun = sunTransform;
  RefreshShadow();
}

void CarGroundShadow::CreateShadowPatches() {
  CarGeometry* car = car_.get();
  const CarBounds bounds = car ? car->Bounds : CarBounds{};
  // Extents are half-sizes, so 0.9 gives a width of 1.8, or 1.26 once an underglow shrinks the
  // shadow.
  const glm::vec3 size = glm::abs(bounds.extents) * 2.0f;
  SceneObject* body = car && car->BodyLocator() ? car->BodyLocator() : GameObject();
  // An underglow lights the ground under the car: the shadow shrinks to make room.
  const float scale = car && car->Underglow() ? 0.7f : 1.0f;
  bodyShadow = MakePatch(0, size.x * scale, size.z * scale, kBodyUV, {1.8f, 1.5f});
  bodyShadow->casterTransform = body;
  // Starts from the underside of the body: a centre at 0.6 with a height of 1.2 gives 0.
  bodyShadow->localPosition = {bounds.centre.x, bounds.centre.y - size.y / 2, bounds.centre.z};
  bodyShadow->maxDistance = 1;
  bodyShadow->alpha = 1;
  int next = 1;
  // The patch index advances only for wheels that exist, so indices stay contiguous; with three
  // wheels the sun patch gets index 4.
  for (int slot = 0; slot < 4; ++slot) {
    Wheel* wheel = car ? car->GetWheel(slot) : nullptr;
    SceneObject* rim = wheel ? wheel->RimParent() : nullptr;
    if (!wheel || !rim) {
      // Dropped so that UpdateShadowPatches does not go on updating a patch from an earlier build.
      wheels_[static_cast<size_t>(slot)].reset();
      continue;
    }
    auto patch = MakePatch(next++, wheel->Width(), 2 * wheel->Radius(), kWheelUV, {3.2f, 1.6f});
    patch->casterTransform = rim;
    // The lowest point of the tyre, half a width out along the rim's right axis.
    const glm::vec3 right = rim->Rotation() * glm::vec3(1, 0, 0);
    const glm::vec3 offset = glm::vec3(0, -wheel->Radius(), 0) + right * (wheel->Width() / 2);
    // The offset was worked out in world axes; the inverse rotation brings it into this object's
    // frame.
    patch->localPosition = glm::inverse(GameObject()->Rotation()) * offset;
    patch->maxDistance = 0.5f;
    patch->alpha = 1;
    patch->shadowForward = {1, 0, 0};
    wheels_[static_cast<size_t>(slot)] = std::move(patch);
  }
  // The sun patch needs both a sun and a free index after the wheels.
  if (SceneObject* light = sun.get(); light && next < PatchesCount()) {
    sunShadow = MakePatch(next, size.x, size.z, kBodyUV, {1.8f, 1.5f});
    sunShadow->casterTransform = body;
    sunShadow->localPosition = bounds.centre;
    sunShadow->lightDirection = light->Rotation() * glm::vec3(0, 0, 1);
    sunShadow->maxDistance = 15;
    sunShadow->alpha = 0.4f;
  } else {
    sunShadow.reset();
  }
}

void CarGroundShadow::UpdateShadowPatches() {
  GroundShadow::UpdateShadowPatches();
  // Wheel patches are held only in this class, so they are updated here after the base call.
  for (auto& wheel : wheels_)
    if (wheel) wheel->Update();
}

// ---- a barrel

void BarrelGroundShadow::Awake() {
  // A barrel has no car to lend it a ray tracer, so it uses its own, limited to the road layer.
  tracer_.layerMask = Layers::Mask({"Road"});
  rayTracer = &tracer_;
}

void BarrelGroundShadow::CreateShadowPatches() {
  bodyShadow = MakePatch(0, 1, 1, {0, 1}, {1.5f, 1.5f});
  bodyShadow->casterTransform = GameObject();
  bodyShadow->maxDistance = 2;
  bodyShadow->alpha = 1.5f;
  if (SceneObject* light = sun.get()) {
    sunShadow = MakePatch(1, 1, 1, {0, 1}, {1.5f, 1.5f});
    sunShadow->casterTransform = GameObject();
    sunShadow->lightDirection = light->Rotation() * glm::vec3(0, 0, 1);
    sunShadow->maxDistance = 15;
    sunShadow->alpha = 0.5f;
  } else {
    sunShadow.reset();
  }
}

// ---- a car light's pool

void CarLightOnGround::Init(CarGeometry& car, SceneObject* anchor) {
  anchor_ = anchor;
  rayTracer = car.RayTracer;
  RefreshShadow();
}

void CarLightOnGround::CreateShadowPatches() {
  // The size is read from the object's own mesh on the first build only. The shared shadow mesh is
  // ruled out, as its bounds say nothing about the pool; without a usable mesh poolExtents keeps
  // its set value.
  if (!poolSizeTaken_) {
    poolSizeTaken_ = true;
    if (auto* renderer = GameObject()->GetComponent<MeshRenderer>();
        renderer && renderer->mesh && renderer->mesh != ShadowMesh())
      poolExtents = renderer->mesh->GetBounds().extents;
  }
  bodyShadow = MakePatch(0, poolExtents.x, poolExtents.z, {0, 1}, {1, 1});
  bodyShadow->casterTransform = anchor_.get() ? anchor_.get() : GameObject();
  bodyShadow->maxDistance = 1;
  bodyShadow->alpha = 1;
}

void CarLightOnGround::UpdateShadowPatches() {
  // The base update is not called; the pool has just this one patch.
  if (bodyShadow) bodyShadow->Update();
}
