/*
 * Renders a small scene until its particle count settles, then draws once more under an allocation
 * counter and expects no allocations and a GPU state cache that still agrees with GL. SetUp builds
 * the scene and points the camera at a texture; Frame runs the runtime and then draws a 2D batch
 * into that same texture. The warm-up must come before the counter, so that first-use growth is
 * not counted.
 */
#include <gtest/gtest.h>

#include "allocation_counter.h"
#include "engine/render/batch_2d.h"
#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "render_fixture.h"

namespace {

// A small race-like scene: lit opaque boxes, glass, smoke, a flare and a 2D overlay.
class SteadyFrameTest : public render_testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    runtime.SetVirtualClock(true, 1'000'000);
    Renderer::Start(render_testing::SharedContext(&error), false);
    // This is a static setting of Renderer, not part of runtime, so TearDown has to switch it back
    // for later tests.
    Renderer::SetDrawEveryFrame(true);
    Renderer::Attach(runtime);
    auto cameraObject = SceneObject::Create("Camera");
    auto camera = cameraObject->AddComponent<Camera>();
    camera->targetTexture = Target(64, 4);
    overlayTarget = camera->targetTexture;
    SceneObject::Create("Sun")->AddComponent<Light>();

    auto box = New<Mesh>();
    const glm::vec3 p[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    const glm::vec3 n[] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    const std::uint32_t idx[] = {0, 2, 1, 0, 3, 2};
    box->SetVertices(p);
    box->SetNormals(n);
    box->SetTriangles(std::span<const std::uint32_t>(idx));
    auto lit = New<Material>(Shader::Find("Strevo/Lit"));
    auto glass = New<Material>(Shader::Find("Strevo/UnlitTransparent"));
    glass->SetColor("_Color", {0.5f, 0.7f, 1, 0.4f});
    for (int i = 0; i < 12; ++i) {
      auto o = SceneObject::Create("Box");
      // Integer division makes rows of four, each box one unit deeper than the last: i = 5 gives x
      // = -1.5, y = 0, z = 13.
      o->SetLocalPosition({(i % 4) * 2.5f - 4, (i / 4) * 2.5f - 2.5f, 8.0f + i});
      auto r = o->AddComponent<MeshRenderer>();
      r->mesh = box;
      // Boxes 0, 3, 6 and 9 are glass and the other eight are lit, so both materials are in use at
      // mixed depths.
      r->material = i % 3 == 0 ? glass : lit;
    }
    auto smoke = SceneObject::Create("Smoke");
    smoke->SetLocalPosition({0, -2, 6});
    particles = smoke->AddComponent<ParticleSystem>();
    particles->material = glass;
    // 60 particles a second living one second settle at about 60, well above the 40 the test asks
    // for.
    particles->emissionRate = 60;
    particles->startLifetime = 1;
    auto flare = SceneObject::Create("Headlight");
    flare->SetLocalPosition({1, 1, 12});
    flare->AddComponent<LensFlare>();
  }
  void TearDown() override {
    // The scene is replaced and a frame run while the renderer is still started; stopping comes
    // after.
    runtime.NewScene("empty");
    runtime.Frame();
    Renderer::SetDrawEveryFrame(false);
    // The renderer lets go of the shared context before the device below stops.
    Renderer::Stop();
    RenderTest::TearDown();
  }
  void Frame() {
    runtime.Frame();
    batch.Begin(64, 64);
    batch.AddRect(nullptr, nullptr, 4, 4, 20, 8, {255, 255, 255, 200});
    batch.SetClip(IntRect{0, 0, 32, 32});
    batch.AddRect(nullptr, nullptr, 8, 8, 40, 8, {255, 0, 0, 255});
    // The target is set after runtime.Frame, whose own rendering may change it, and before End,
    // which draws the batch.
    RenderTexture::SetActive(overlayTarget.get());
    batch.End();
  }

  std::string error;
  // Members are destroyed in reverse order after TearDown, so runtime outlives the batch and both
  // Ptrs below.
  Runtime runtime;
  Ptr<RenderTexture> overlayTarget;
  Ptr<ParticleSystem> particles;
  Batch2D batch;
};

TEST_F(SteadyFrameTest, AllocatesNothingAndKeepsTheStateCacheTrue) {
  for (int i = 0; i < 90; ++i) Frame();  // the smoke reaches its steady count
  ASSERT_GT(particles->ParticleCount(), 40);
  render_testing::AllocationCounter counter;
  Gpu::Device().ResetStats();
  // RenderFrame is called directly, which keeps the rest of runtime.Frame out of the count.
  Renderer::RenderFrame();
  RenderTexture::SetActive(overlayTarget.get());
  batch.End();
  EXPECT_EQ(counter.Count(), 0u);
  // Twelve boxes at one draw each would give only 12, so something besides them must have been
  // drawn.
  EXPECT_GT(Gpu::Device().Stats().drawCalls, 12u);
  EXPECT_TRUE(Gpu::Device().CacheMatchesGl());
}

}  // namespace
