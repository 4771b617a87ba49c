// Light streaks: the registry's batches and deferred removal, the visibility query, the fade,
// the quads of one batch, and the night tracks' street lights as sources.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cstdlib>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/reflection/streaky_lights.h"
#include "render/reflection/streaky_lights_renderer.h"
#include "support/source_dir.h"

namespace {

using namespace StreakyLightsScene;

struct StreaksFixture : ::testing::Test {
  Runtime runtime;
  Ptr<SceneObject> root = SceneObject::Create("Lights");
  Ptr<StreakyLightAsset> fixed = New<StreakyLightAsset>();
  Ptr<StreakyLightAsset> moving = New<StreakyLightAsset>();
  Camera* camera = nullptr;

  void SetUp() override {
    Resources::SetRoot(testing_support::AssetsDir());
    moving->dynamic = true;
    Ptr<SceneObject> c = SceneObject::Create("Camera", root.get());
    c->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // facing +x
    camera = c->AddComponent<Camera>().get();
  }
  void TearDown() override {
    Destroy(root.get());
    runtime.Frame();
  }
  StreakyLightImpostor* Add(glm::vec3 at, const Ptr<StreakyLightAsset>& asset) {
    Ptr<SceneObject> o = SceneObject::Create("Lamp", root.get());
    o->SetActive(false);
    o->SetPosition(at);
    auto* i = o->AddComponent<StreakyLightImpostor>().get();
    i->asset = asset;
    o->SetActive(true);
    return i;
  }
};

TEST_F(StreaksFixture, FixedLightsGoToFiftyMetreBatchesAndLeaveAtTheNextPass) {
  EXPECT_EQ(StaticScene::GetBatchId(-0.1f), -1);
  EXPECT_EQ(StaticScene::GetBatchId(49.9f), 0);
  EXPECT_FLOAT_EQ(StaticScene::GetDistanceToBatch(2, 130), 20);
  const int batches = StaticScene::BatchCount();
  StreakyLightImpostor* a = Add({-0.1f, 6, 5}, fixed);
  Add({10, 6, 5}, fixed);
  Add({30, 6, -5}, fixed);
  Add({5, 1, 0}, moving);
  EXPECT_EQ(StaticScene::BatchCount(), batches + 2);
  EXPECT_EQ(ImpostorCount(), 4);
  a->GameObject()->SetActive(false);  // only marked
  EXPECT_EQ(StaticScene::BatchCount(), batches + 2);
  RemoveMarkedImpostors();
  EXPECT_EQ(StaticScene::BatchCount(), batches + 1);  // batch -1 emptied
  EXPECT_EQ(ImpostorCount(), 3);
}

TEST_F(StreaksFixture, QueryKeepsNearLightsInFrontInListOrderUpToTheMaximum) {
  Add({20, 6, 5}, fixed);
  Add({-20, 6, 5}, fixed);  // behind
  Add({160, 6, 5}, fixed);  // too far
  StreakyLightImpostor* car = Add({8, 1, 0}, moving);
  std::vector<RenderItem> items;
  QueryVisibleImpostors(items, *camera, 100, 10);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].impostor, car);  // moving lights come first
  EXPECT_FLOAT_EQ(items[1].squareDistance, 20 * 20 + 36 + 25);
  // A moving light is read where it is now; a fixed one where it was enabled.
  car->GameObject()->SetPosition({12, 1, 0});
  QueryVisibleImpostors(items, *camera, 100, 1);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FLOAT_EQ(items[0].position.x, 12);
}

TEST_F(StreaksFixture, RendererFadesBuildsCameraFacingQuadsAndCollapsesTheRest) {
  auto* r = root->AddComponent<StreakyLightsRenderer>().get();
  EXPECT_FLOAT_EQ(r->Fade(50 * 50), 1);
  EXPECT_NEAR(r->Fade(75 * 75), (10000 - 5625) / 7500.0f, 1e-6f);
  EXPECT_LT(r->Fade(101 * 101), 0);
  ASSERT_TRUE(r->StreakMaterial());
  EXPECT_FALSE(r->StreakMaterial()->GetShader()->IsStandIn());
  fixed->width = 0.5f;
  fixed->heightUp = 4;
  fixed->heightDown = 1;
  fixed->color = {1, 0.5f, 0.25f, 1};
  fixed->textureIndex = 3;
  Ptr<StreakyLightAsset> away = New<StreakyLightAsset>();
  away->attenuateByDirection = true;
  Add({20, 6, 0}, fixed);
  StreakyLightImpostor* turned = Add({30, 6, 0}, away);  // faces +z, the camera is along -x
  turned->GameObject()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  turned->GameObject()->SetActive(false);
  turned->GameObject()->SetActive(true);  // cached facing +x, away from the camera
  r->RenderStreaks(*camera, 10);
  ASSERT_EQ(r->VisibleImpostorsCount(), 2);
  // The camera faces +x: its right is -z and its up +y.
  const std::vector<glm::vec3>& v = r->Vertices();
  EXPECT_NEAR(v[0].y, 10, 1e-4f);
  EXPECT_NEAR(v[0].z, 0.5f, 1e-4f);
  EXPECT_NEAR(v[3].y, 5, 1e-4f);
  EXPECT_NEAR(v[3].z, -0.5f, 1e-4f);
  const glm::vec4 c = r->Colors()[0];
  EXPECT_FLOAT_EQ(c.r, 1);
  EXPECT_FLOAT_EQ(c.g, 128 / 255.0f);    // 127.5 rounds to even
  EXPECT_FLOAT_EQ(c.a, 3 / 255.0f);      // the atlas cell
  EXPECT_FLOAT_EQ(r->Colors()[4].r, 0);  // facing away: black, but a quad all the same
  // A quieter frame collapses the quads it no longer uses.
  Destroy(turned->GameObject());
  r->RenderStreaks(*camera, 10);
  EXPECT_EQ(r->VisibleImpostorsCount(), 1);
  EXPECT_EQ(r->Vertices()[4], StreakyLightsRenderer::DummyVertex);
  EXPECT_EQ(r->Colors()[7], StreakyLightsRenderer::DummyColor);
}

TEST_F(StreaksFixture, AtMostTheBatchIsDrawn) {
  auto* r = root->AddComponent<StreakyLightsRenderer>().get();
  r->maxStreaksInBatch = 8;
  for (int i = 0; i < 12; ++i) Add({5.0f + static_cast<float>(i), 6, 0}, fixed);
  r->RenderStreaks(*camera, 10);
  EXPECT_EQ(r->VisibleImpostorsCount(), 8);
  EXPECT_EQ(r->Vertices().size(), 32u);
}

TEST(StreetLightStreak, TheNightTracksLightAssetLoads) {
  Ptr<StreakyLightAsset> a = Resources::Load<StreakyLightAsset>("tracks/street_light_streak");
  ASSERT_TRUE(a);
  EXPECT_GT(a->heightUp, a->heightDown);
  EXPECT_FALSE(a->dynamic);
}

}  // namespace
