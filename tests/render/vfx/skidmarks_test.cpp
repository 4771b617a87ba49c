// Skid marks: quads stretched along a straight skid, a new quad at a turn, the pool used as a
// ring around the quads in use, and the strength in the vertex colour.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <set>
#include <stdexcept>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/vfx/skidmarks.h"

namespace {

using Edge = WheelSkidmarkRenderer::PatchEdge;

Edge At(float x, float z, float intensity = 0.5f) {
  return {{x, 0, z - 0.1f}, {x, 0, z + 0.1f}, intensity};
}

struct SkidFixture : ::testing::Test {
  Runtime runtime;
  Ptr<SceneObject> root = SceneObject::Create("Marks");
  WheelSkidmarkRenderer* renderer = nullptr;
  std::vector<Ptr<SceneObject>> wheelObjects;

  void SetUp() override {
    runtime.SetVirtualClock(true, 1'000'000);
    auto r = root->AddComponent<WheelSkidmarkRenderer>();
    r->PatchesCount = 8;
    renderer = r.get();
    runtime.Frame();
    ASSERT_TRUE(renderer->Started());
  }
  WheelSkidmark* Wheel() {
    wheelObjects.push_back(SceneObject::Create("Wheel"));
    return wheelObjects.back()->AddComponent<WheelSkidmark>().get();
  }
};

TEST_F(SkidFixture, AStraightSkidStretchesOneQuadAndATurnStartsTheNextAtThePreviousEdge) {
  WheelSkidmark* w = Wheel();
  renderer->Mark(w, At(0, 0));
  EXPECT_EQ(w->PatchIndex, 1);
  EXPECT_FALSE(renderer->MeshDirty());  // a degenerate quad alone is not uploaded
  // The first stretch leaves the degenerate quad for one from the first edge; the rest of a
  // straight skid stretches that one.
  for (float x = 1; x <= 20; x += 1) renderer->Mark(w, At(x, 0));
  EXPECT_EQ(w->PatchIndex, 2);
  EXPECT_TRUE(renderer->MeshDirty());
  EXPECT_EQ(renderer->GetPatch(2).StartEdge().Left, At(0, 0).Left);
  EXPECT_EQ(renderer->GetPatch(2).Edge().Left, At(20, 0).Left);
  // Closer than 0.1 to the last edge: nothing changes.
  renderer->Mark(w, At(20.05f, 0));
  EXPECT_EQ(renderer->GetPatch(2).Edge().Left, At(20, 0).Left);
  // A turn of about 11 degrees against the quad's first direction.
  renderer->Mark(w, At(21, 0.2f));
  EXPECT_EQ(w->PatchIndex, 3);
  EXPECT_EQ(renderer->GetPatch(3).StartEdge().Left, At(20, 0).Left);
  // Seven degrees against that quad's direction still stretches it.
  renderer->Mark(w, At(22, 0.2f + 0.2f + 0.1228f));
  EXPECT_EQ(w->PatchIndex, 3);
}

TEST_F(SkidFixture, NoEdgeEndsTheMarkSoTheNextSkidStartsANewQuad) {
  WheelSkidmark* w = Wheel();
  renderer->Mark(w, At(0, 0));
  renderer->Mark(w, At(1, 0));
  renderer->Mark(w, std::nullopt);
  EXPECT_FALSE(w->LastEdge.has_value());
  renderer->Mark(w, At(5, 0));
  EXPECT_EQ(w->PatchIndex, 3);
}

TEST_F(SkidFixture, ThePoolIsARingThatSkipsQuadsInUse) {
  WheelSkidmark* a = Wheel();
  WheelSkidmark* b = Wheel();
  // b holds quad 0 (its initial index) while a takes new quads at every restart.
  renderer->Mark(b, std::nullopt);
  std::vector<int> order;
  for (int i = 0; i < 9; ++i) {
    renderer->Mark(a, At(static_cast<float>(i) * 10, 0));
    order.push_back(a->PatchIndex);
    renderer->Mark(a, std::nullopt);
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));
}

TEST_F(SkidFixture, EveryOtherQuadInUseMeansNotEnoughPatches) {
  std::vector<WheelSkidmark*> wheels;
  for (int i = 0; i < 8; ++i) wheels.push_back(Wheel());
  for (int i = 0; i < 8; ++i) {
    wheels[static_cast<size_t>(i)]->PatchIndex = i;
    renderer->Mark(wheels[static_cast<size_t>(i)], std::nullopt);
  }
  EXPECT_THROW(renderer->FindNextPatch(), std::runtime_error);
  renderer->Mark(wheels[0], At(0, 0));  // not drawn; the wheel keeps its quad
  EXPECT_EQ(wheels[0]->PatchIndex, 0);
  EXPECT_FALSE(wheels[0]->LastEdge.has_value());
}

// Cars come and go in one scene (a garage switching cars, a race's opponent): their wheels draw
// into one pool per mark material, which stays in the scene instead of piling up a pool a car.
TEST(SkidmarkPool, WheelsOfCarsInTurnShareOnePoolPerMaterial) {
  Runtime runtime;
  Scene* scene = runtime.NewScene("Skids");
  auto pools = [&] {
    std::set<WheelSkidmarkRenderer*> found;
    for (const Ptr<SceneObject>& o : scene->Roots())
      if (o && !o->IsDestroyed())
        if (auto* r = o->GetComponent<WheelSkidmarkRenderer>()) found.insert(r);
    return found.size();
  };
  auto car = [&](bool drift) {
    Ptr<SceneObject> o = SceneObject::Create("Car");
    for (int wheel = 0; wheel < 2; ++wheel) {
      WheelSkidmark::CarSource source;
      source.drift = drift;
      o->AddComponent<WheelSkidmark>()->Init(source, wheel, nullptr);
    }
    runtime.Frame();
    return o;
  };
  Ptr<SceneObject> first = car(false);
  WheelSkidmarkRenderer* pool = first->GetComponent<WheelSkidmark>()->Renderer();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pools(), 1u);
  size_t live = 0;
  for (int i = 0; i < 5; ++i) {
    Destroy(first.get());
    runtime.Frame();
    first = car(false);
    if (i == 1) live = runtime.LiveComponentCount();
    EXPECT_EQ(first->GetComponent<WheelSkidmark>()->Renderer(), pool);
  }
  EXPECT_EQ(pools(), 1u);
  EXPECT_EQ(runtime.LiveComponentCount(), live);
  // A drift car lays its own rubber into a pool of its own.
  Ptr<SceneObject> drift = car(true);
  WheelSkidmarkRenderer* driftPool = drift->GetComponent<WheelSkidmark>()->Renderer();
  EXPECT_NE(driftPool, pool);
  EXPECT_EQ(pools(), 2u);
  // The next scene starts a pool of its own.
  scene = runtime.NewScene("NextSkids");
  WheelSkidmarkRenderer* next = car(false)->GetComponent<WheelSkidmark>()->Renderer();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GameObject()->GetScene(), scene);
  EXPECT_EQ(pools(), 1u);
}

TEST(SkidmarkMaterials, DragAndDriftCarsLayTheirOwnRubber) {
  EXPECT_STREQ(WheelSkidmark::MaterialPath(false), "CarVfx/WheelSkidmark");
  EXPECT_STREQ(WheelSkidmark::MaterialPath(true), "CarVfx/WheelSkidmark_drift");
  Ptr<Material> drag = Resources::Load<Material>(WheelSkidmark::MaterialPath(false));
  Ptr<Material> drift = Resources::Load<Material>(WheelSkidmark::MaterialPath(true));
  ASSERT_TRUE(drag && drift);
  EXPECT_EQ(drift->GetShader()->Name(), "Strevo/Skidmark");
  EXPECT_FALSE(drift->GetShader()->IsStandIn());
  // Drift marks overlap lap after lap: each pass lays less than a burnout (the shader's 0.75).
  EXPECT_LT(drift->GetColor("_Color").a, 0.75f);
}

TEST(SkidmarkColor, StrengthIsQuantisedToEightBitsAndClamped) {
  struct Case {
    float in, out;
  } cases[] = {{-1, 0}, {0, 0}, {0.5f, 128.0f / 255}, {1, 1}, {3, 1}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(QuantizedColor(c.in).r, c.out) << c.in;
}

TEST(PatchMesh, LaysOutCornersTextureAndTrianglesOfItsSlot) {
  std::vector<glm::vec3> v(8);
  std::vector<glm::vec4> c(8);
  std::vector<glm::vec2> uv(8);
  std::vector<std::uint32_t> t(12);
  PatchMesh p(1, v, c, uv, t, {0.34f, 1});
  EXPECT_EQ(uv[4], glm::vec2(0.34f, 0));
  EXPECT_EQ(uv[7], glm::vec2(1, 1));
  EXPECT_EQ(std::vector<std::uint32_t>(t.begin() + 6, t.end()),
            (std::vector<std::uint32_t>{6, 5, 4, 5, 6, 7}));
  p.Update(glm::vec4(0.5f), {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0});
  EXPECT_EQ(v[7], glm::vec3(4, 0, 0));
  EXPECT_EQ(c[5], glm::vec4(0.5f));
  EXPECT_EQ(v[0], glm::vec3(0));
}

}  // namespace
