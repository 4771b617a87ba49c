/*
 * Steps particle systems by hand and renders a small camera view to check emission, motion, wind,
 * mesh shapes, child control, quad drawing and lens flares. Each test gets a fresh runtime, camera
 * and 32-pixel target from the fixture. The motion tests call Emit or Play and then Simulate with
 * fixed steps, so their results follow from the step size and count. The drawing tests render the
 * camera into the target and read single pixels back.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/wind_zone.h"
#include "engine/runtime/runtime.h"
#include "render_fixture.h"

namespace {

using render_testing::Near;

class EffectsTest : public render_testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    runtime.SetVirtualClock(true, 1'000'000);
    target = Target(32);
    camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->targetTexture = target;
    // At 90 degrees the view is twice as wide as its distance: 6 units across at z = 3.
    camera->fieldOfView = 90.0f;
  }
  void TearDown() override {
    // The scene is swapped and a frame run while the base fixture is still set up.
    runtime.NewScene("empty");
    runtime.Frame();
    RenderTest::TearDown();
  }
  Ptr<ParticleSystem> MakeSystem(const char* name, SceneObject* parent = nullptr) {
    auto o = SceneObject::Create(name, parent);
    auto p = o->AddComponent<ParticleSystem>();
    // Nothing emits until a test calls Play or Emit, which keeps the expected counts exact.
    p->playOnAwake = false;
    return p;
  }
  Runtime runtime;
  Ptr<RenderTexture> target;
  Ptr<Camera> camera;
};

TEST_F(EffectsTest, ParticlesEmitAtTheRateLiveTheirLifetimeAndFinishAfterStop) {
  auto p = MakeSystem("Smoke");
  p->emissionRate = 10;
  p->startLifetime = 1.0f;
  p->Play();
  for (int i = 0; i < 50; ++i) p->Simulate(0.01f);  // half a second
  EXPECT_EQ(p->ParticleCount(), 5);
  // By now 1.5 s have passed and 15 particles were emitted, of which the oldest 5 have outlived
  // their second.
  for (int i = 0; i < 100; ++i) p->Simulate(0.01f);
  EXPECT_EQ(p->ParticleCount(), 10) << "a steady state of rate × lifetime";
  p->Stop();
  EXPECT_TRUE(p->IsAlive());
  // Stop only ends emission, so the run of 1.1 s has to outlast the 1 s lifetime of the youngest
  // particle.
  for (int i = 0; i < 110; ++i) p->Simulate(0.01f);
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_FALSE(p->IsAlive());

  p->maxParticles = 3;
  p->Emit(10);
  EXPECT_EQ(p->ParticleCount(), 3) << "bounded by maxParticles";
}

TEST_F(EffectsTest, ParticlesMoveWithSpeedAndGravityAndRepeatFromTheirSeed) {
  auto runOnce = [&](std::uint64_t seed) {
    auto p = MakeSystem("Sparks");
    p->seed = seed;
    p->startSpeed = 4.0f;
    p->gravityModifier = 1.0f;
    // Without spread in angle or radius, the start point and direction are fixed and z depends on
    // speed alone.
    p->shapeAngle = 0.0f;
    p->shapeRadius = 0.0f;
    p->Emit(1);
    for (int i = 0; i < 10; ++i) p->Simulate(0.05f);
    return p->Particles().at(0).position;
  };
  glm::vec3 at = runOnce(7);
  EXPECT_NEAR(at.z, 2.0f, 1e-3) << "0.5 s at 4 m/s along the emitter's +z";
  EXPECT_LT(at.y, -1.0f) << "falling";
  // The comparison is exact: a new system with the same seed and steps must repeat to the last
  // bit.
  EXPECT_EQ(runOnce(7), at);
}

TEST_F(EffectsTest, AWindZonePushesTheSystemsThatTakeWindAlongItsForward) {
  auto zone = SceneObject::Create("Wind");
  zone->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // forward +x
  WindZone* wind = zone->AddComponent<WindZone>().get();
  wind->windMain = 4.0f;
  auto drift = [&](float multiplier) {
    auto p = MakeSystem("Drops");
    p->startSpeed = 0.0f;
    p->shapeRadius = 0.0f;
    p->windMultiplier = multiplier;
    p->Emit(1);
    // Velocity grows before position moves, so step k travels 0.8k × 0.1. The k add up to 55 over
    // ten steps, giving 4.4 rather than the 4.0 of continuous motion.
    for (int i = 0; i < 10; ++i) p->Simulate(0.1f);  // a second
    return p->Particles().at(0).position;
  };
  // 8 m/s² for a second, taken in steps of a tenth: v grows by 0.8 a step.
  EXPECT_NEAR(drift(2.0f).x, 0.8f * 55 * 0.1f, 1e-3);
  EXPECT_FLOAT_EQ(drift(0.0f).x, 0.0f) << "a system without wind feels none";
  wind->SetEnabled(false);
  EXPECT_FLOAT_EQ(drift(2.0f).x, 0.0f) << "a disabled zone blows no more";
}

TEST_F(EffectsTest, AMeshShapeEmitsOnTheRenderersTrianglesAlongTheirNormal) {
  // A unit square in the renderer's x-y plane, moved to z = 5; the system stands elsewhere.
  auto quad = SceneObject::Create("Quad")->AddComponent<MeshRenderer>();
  quad->GameObject()->SetLocalPosition({0, 0, 5});
  auto mesh = New<Mesh>();
  const glm::vec3 corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // Both triangles wind counter-clockwise seen from +z, so their normals point along +z, which the
  // velocity check relies on.
  const std::uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
  mesh->SetVertices(corners);
  mesh->SetTriangles(std::span<const std::uint32_t>(triangles));
  quad->mesh = mesh;
  auto p = MakeSystem("Drops");
  p->GameObject()->SetLocalPosition({-3, 0, 0});
  p->shape = ParticleShape::Mesh;
  p->startSpeed = 1.0f;
  p->Emit(1);  // without a renderer: from the system itself
  EXPECT_EQ(p->Particles().at(0).position, glm::vec3(-3, 0, 0));
  // The particle emitted at (-3, 0, 0) would fail the bounds checked below.
  p->Clear();
  p->shapeMeshRenderer = quad;
  p->Emit(50);
  for (const Particle& d : p->Particles()) {
    EXPECT_NEAR(d.position.z, 5.0f, 1e-5f);
    EXPECT_GE(d.position.x, 0.0f);
    EXPECT_LE(d.position.x, 1.0f);
    EXPECT_GE(d.position.y, 0.0f);
    EXPECT_LE(d.position.y, 1.0f);
    EXPECT_NEAR(d.velocity.z, 1.0f, 1e-5f);
  }
  p->simulationSpace = ParticleSpace::Local;
  p->Clear();
  p->Emit(1);
  // The system stands at x = -3, so a world x of 0 to 1 is stored as 3 to 4; less 3, that is 0.5 ±
  // 0.5.
  EXPECT_NEAR(p->Particles().at(0).position.x - 3.0f, 0.5f, 0.5f) << "kept in the system's space";
}

TEST_F(EffectsTest, PlayAndStopReachChildSystems) {
  auto parent = MakeSystem("Exhaust");
  auto child = MakeSystem("Flame", parent->GameObject());
  parent->Play();
  EXPECT_TRUE(child->IsPlaying());
  // Passing false stops the parent alone; the default argument takes the children along.
  parent->Stop(false);
  EXPECT_TRUE(child->IsPlaying());
  parent->Stop();
  EXPECT_FALSE(child->IsPlaying());
}

TEST_F(EffectsTest, ParticlesDrawAsCameraFacingQuads) {
  auto p = MakeSystem("Puff");
  p->GameObject()->SetLocalPosition({0, 0, 3});
  p->material = New<Material>(Shader::Find("Strevo/UnlitTransparent"));
  p->startSpeed = 0.0f;
  p->startSize = 2.0f;
  p->startColor = {1, 0, 0, 1};
  // Equal start and end colours keep the expected pixel independent of the particle's age.
  p->endColor = {1, 0, 0, 1};
  p->shapeRadius = 0.0f;
  p->Emit(1);
  camera->Render();
  EXPECT_EQ(camera->LastDrawCount(), 1);
  auto picture = ReadBack(*target);
  // The 2-unit quad fills about a third of the 6-unit view, some 11 of 32 pixels around the
  // centre, so the corner keeps the background.
  EXPECT_TRUE(Near(picture->GetPixel(16, 16), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(picture->GetPixel(1, 1), {0, 0, 0, 255}));
}

TEST_F(EffectsTest, LensFlareGlowsOnItsLightAndFadesWithVisibility) {
  auto light = SceneObject::Create("Headlight");
  light->SetLocalPosition({0, 0, 10});
  auto flare = light->AddComponent<LensFlare>();
  flare->elements = {{0.0f, 0.5f, {1, 1, 1, 1}, false}};
  camera->Render();
  // The full-visibility reading is the baseline for the half-visibility check: a lit of 255 would
  // accept 121 to 133.
  std::uint8_t lit = ReadBack(*target)->GetPixel(16, 16).r;
  EXPECT_GT(lit, 200);
  EXPECT_LT(ReadBack(*target)->GetPixel(1, 1).r, 10) << "the glow fades out to its edge";

  flare->visibility = 0.5f;
  camera->Render();
  EXPECT_NEAR(ReadBack(*target)->GetPixel(16, 16).r, lit / 2, 6);

  // Full visibility is restored so that the position behind the camera is what leaves nothing to
  // draw.
  flare->visibility = 1.0f;
  light->SetLocalPosition({0, 0, -10});  // behind the camera
  camera->Render();
  EXPECT_EQ(camera->LastDrawCount(), 0);
}

}  // namespace
