// Contact shadows and light pools: a patch's strength by its caster's height over the ground and
// by the ground's slope, a light's pool that keeps its size when the light goes off and on, and a
// car's body shadow that makes room for an underglow.
#include "car_scene/looks/car_ground_shadow.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "car_scene/car_scene_fixture.h"
#include "car_scene/looks/car_geometry.h"
#include "core/injector.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/ray_tracer.h"

namespace {

// The plane y = 0, with a chosen normal.
struct Ground : vehicle::RayTracer {
  glm::dvec3 normal{0, 1, 0};
  bool RayTrace(const glm::dvec3& from, const glm::dvec3& to, vehicle::TraceResult& hit) override {
    if (from.y < 0 || to.y > 0 || from.y == to.y) return false;
    hit.point = from + (to - from) * (from.y / (from.y - to.y));
    hit.normal = normal;
    return true;
  }
};

// How far the patch's corners reach across (x) and along (z).
glm::vec2 Span(const std::vector<glm::vec3>& corners) {
  auto [minX, maxX] = std::minmax_element(corners.begin(), corners.end(),
                                          [](auto& a, auto& b) { return a.x < b.x; });
  auto [minZ, maxZ] = std::minmax_element(corners.begin(), corners.end(),
                                          [](auto& a, auto& b) { return a.z < b.z; });
  return {maxX->x - minX->x, maxZ->z - minZ->z};
}

struct GroundShadowTest : ::testing::Test {
  Runtime runtime;
  Ground ground;
  Ptr<SceneObject> lamp = SceneObject::Create("Lamp");

  // A light's pool on the lamp, sized by its renderer's mesh as a template gives it.
  CarLightOnGround* Pool(const glm::vec3& meshExtents) {
    auto renderer = lamp->AddComponent<MeshRenderer>();
    auto mesh = New<Mesh>();
    Bounds bounds;
    bounds.extents = meshExtents;
    mesh->SetBounds(bounds);
    renderer->mesh = mesh;
    auto pool = lamp->AddComponent<CarLightOnGround>();
    pool->rayTracer = &ground;
    return pool.get();
  }
};

TEST_F(GroundShadowTest, StrengthFallsWithTheHeightOverTheGroundAndWithItsSlope) {
  struct Case {
    float height;
    glm::dvec3 normal;
    int strength;
  };
  const Case cases[] = {
      {0.0f, {0, 1, 0}, 255},     {0.25f, {0, 1, 0}, 191},
      {0.5f, {0, 1, 0}, 128},      // 127.5, half to even
      {1.0f, {0, 1, 0}, 0},        // as far as the patch reaches
      {3.0f, {0, 1, 0}, 0},        // beyond the trace: faded out
      {0.0f, {0, 0.8, 0.6}, 204},  // a slope scales it by the normal's height
  };
  CarLightOnGround* pool = Pool(glm::vec3(1));
  for (const Case& c : cases) {
    lamp->SetPosition({0, c.height, 0});
    ground.normal = c.normal;
    pool->RefreshShadow();
    for (int corner = 0; corner < PatchMesh::vertexCount; ++corner)
      EXPECT_EQ(pool->Colors()[static_cast<size_t>(corner)].a, c.strength)
          << c.height << " m, corner " << corner;
  }
}

TEST_F(GroundShadowTest, APoolKeepsItsSizeWhenItsLightGoesOffAndOnAgain) {
  CarLightOnGround* pool = Pool({1.8f, 0.1f, 7.0f});
  pool->RefreshShadow();
  Ptr<Mesh> first = pool->ShadowMesh();
  glm::vec2 span = Span(pool->Vertices());
  EXPECT_NEAR(span.x, 1.8f, 1e-4f);
  EXPECT_NEAR(span.y, 7.0f, 1e-4f);

  pool->SetEnabled(false);
  EXPECT_FALSE(pool->ShadowMesh());
  pool->SetEnabled(true);
  pool->RefreshShadow();
  EXPECT_TRUE(pool->ShadowMesh());
  EXPECT_NE(pool->ShadowMesh(), first);  // built again
  span = Span(pool->Vertices());
  EXPECT_NEAR(span.x, 1.8f, 1e-4f);
  EXPECT_NEAR(span.y, 7.0f, 1e-4f);
}

using CarShadowSceneTest = CarSceneFixture;

TEST_F(CarShadowSceneTest, AnUnderglowShrinksTheBodysShadowToMakeRoomForItsLight) {
  auto factory = DependencyInjector::Resolve<CarFactory>();
  Ptr<CarDragRace> car = factory->Car()->Create<CarDragRace>();
  auto shadows = car->GameObject()->GetComponentsInChildren<CarGroundShadow>();
  ASSERT_EQ(shadows.size(), 1u);
  CarGroundShadow* shadow = shadows[0];
  // The body's patch: the first four corners.
  auto body = [shadow] {
    const auto& v = shadow->Vertices();
    return glm::vec2(glm::distance(v[0], v[2]), glm::distance(v[0], v[1]));
  };
  const glm::vec2 plain = body();
  ASSERT_GT(plain.x, 0.5f);
  ASSERT_TRUE(car->Geometry->AddUnderglow());
  // The shadow is laid out again when it comes back on.
  shadow->SetEnabled(false);
  shadow->SetEnabled(true);
  shadow->RefreshShadow();
  const glm::vec2 lit = body();
  EXPECT_NEAR(lit.x, plain.x * 0.7f, 1e-3f);
  EXPECT_NEAR(lit.y, plain.y * 0.7f, 1e-3f);
}

}  // namespace
