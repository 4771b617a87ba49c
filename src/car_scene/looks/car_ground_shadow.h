#pragma once
// The contact shadows and light pools laid on the ground under cars, barrels and car lights:
// a body patch and four wheel patches under a car (and a long one along the sun when a sun is
// given), a round patch under a barrel, and the pool of one car light.
//
//   Ptr<Template> t = Resources::LoadTemplate("CarVfx/CarShadow");
//   t->Instantiate(body)->GetComponent<CarGroundShadow>()->Init(geometry, tracer, nullptr);

#include <array>
#include <memory>

#include "engine/physics/physics_ray_tracer.h"
#include "render/shadows/ground_shadow.h"

class CarGeometry;

class CarGroundShadow : public GroundShadow {
  REFLECTED;

 public:
  static constexpr glm::vec2 kBodyUV{0.34f, 1.0f};
  static constexpr glm::vec2 kWheelUV{0.0f, 0.34f};

  // Keeps the car, its tracer and the sun (or none), and lays the shadow once.
  void Init(CarGeometry& car, vehicle::RayTracer* tracer, SceneObject* sunTransform);
  int PatchesCount() const override { return sun.get() ? 6 : 5; }

 protected:
  void CreateShadowPatches() override;
  void UpdateShadowPatches() override;

 private:
  Ref<CarGeometry> car_;
  std::array<std::unique_ptr<ShadowPatch>, 4> wheels_;
};

class BarrelGroundShadow : public GroundShadow {
  REFLECTED;

 public:
  int PatchesCount() const override { return sun.get() ? 2 : 1; }
  void Awake() override;

 protected:
  void CreateShadowPatches() override;

 private:
  PhysicsRayTracer tracer_;
};

class CarLightOnGround : public GroundShadow {
  REFLECTED;

 public:
  // Keeps the anchor and the car's tracer and lays the pool once.
  void Init(CarGeometry& car, SceneObject* anchor);
  int PatchesCount() const override { return 1; }

  // What sizes the pool: the extents of the mesh the template gives its renderer (the pool is
  // as wide as the x extent and as long as the z extent), taken at the first build and kept,
  // since the renderer draws the pool from then on: a light switched off and on again keeps its
  // pool. A template without a mesh of its own sets them here.
  glm::vec3 poolExtents{0.5f};

 protected:
  void CreateShadowPatches() override;
  void UpdateShadowPatches() override;

 private:
  Ref<SceneObject> anchor_;
  bool poolSizeTaken_ = false;
};
