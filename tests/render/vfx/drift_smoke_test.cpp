// Drift smoke: emission by the skid over the distance covered, alpha by the skid, the direction of
// the smoke; the particle shaper's tyre, floor and drag; idle particle systems kept out of the
// frame; the smoke template.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "render/vfx/drift_smoke.h"
#include "render/vfx/particle_system_optimizer.h"

namespace {

struct DriftSmokeFixture : ::testing::Test {
  Runtime runtime;
  Ptr<SceneObject> root = SceneObject::Create("DriftSmoke");
  ParticleSystem* cloud = nullptr;
  DriftSmoke* smoke = nullptr;

  void SetUp() override {
    runtime.SetVirtualClock(true, 1'000'000);
    Ptr<SceneObject> c = SceneObject::Create("Cloud");
    c->SetParent(root.get());
    cloud = c->AddComponent<ParticleSystem>().get();
    cloud->emissionRate = 0;
    cloud->emissionRateOverDistance = 40;
    cloud->startColor = {0.9f, 0.8f, 0.7f, 0.5f};
    smoke = root->AddComponent<DriftSmoke>().get();
    smoke->rateParticlesSystems = {"Cloud", "Missing"};
    smoke->colorParticlesSystems = {"Cloud"};
    smoke->Init({});
  }
};

TEST_F(DriftSmokeFixture, AlphaRisesOnAHardSkidAndFallsToATenthOnGrip) {
  EXPECT_FLOAT_EQ(smoke->ColorMultiplyer(), 0.0f);
  smoke->StepAlpha(0.5f);  // from 0 the first step already lands on the floor
  EXPECT_FLOAT_EQ(smoke->ColorMultiplyer(), 0.1f);
  for (int i = 0; i < 10; ++i) smoke->StepAlpha(1.5f);
  EXPECT_NEAR(smoke->ColorMultiplyer(), 0.3f, 1e-5f);
  smoke->StepAlpha(1.0f);  // exactly 1 is not hard
  EXPECT_NEAR(smoke->ColorMultiplyer(), 0.28f, 1e-5f);
  for (int i = 0; i < 100; ++i) smoke->StepAlpha(2);
  EXPECT_FLOAT_EQ(smoke->ColorMultiplyer(), 1.0f);
  for (int i = 0; i < 100; ++i) smoke->StepAlpha(0);
  EXPECT_FLOAT_EQ(smoke->ColorMultiplyer(), 0.1f);
}

TEST_F(DriftSmokeFixture, EmissionFollowsTheSkidAndColourKeepsItsHueWithTheAlpha) {
  for (int i = 0; i < 5; ++i) smoke->StepAlpha(2);
  smoke->Apply(1.5f, {0, 0, -3});
  EXPECT_FLOAT_EQ(cloud->emissionRateOverDistance, 1.5f * 0.5f * 40);
  EXPECT_FLOAT_EQ(cloud->startColor.r, 0.9f);
  EXPECT_FLOAT_EQ(cloud->startColor.b, 0.7f);
  EXPECT_NEAR(cloud->startColor.a, 0.18f, 1e-5f);
  // The object faces along the smoke's velocity, upright.
  EXPECT_NEAR(glm::dot(root->Forward(), glm::vec3(0, 0, -1)), 1.0f, 1e-5f);
  EXPECT_NEAR(root->Up().y, 1.0f, 1e-5f);
  // A still wheel leaves the direction as it was; no skid, no smoke.
  smoke->Apply(0, glm::vec3(0));
  EXPECT_NEAR(glm::dot(root->Forward(), glm::vec3(0, 0, -1)), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(cloud->emissionRateOverDistance, 0.0f);
}

TEST_F(DriftSmokeFixture, WithoutACarTheSmokeFadesToItsFloorAndEmitsNothing) {
  for (int i = 0; i < 3; ++i) runtime.Frame();
  EXPECT_FLOAT_EQ(cloud->emissionRateOverDistance, 0.0f);
  EXPECT_FLOAT_EQ(smoke->ColorMultiplyer(), 0.1f);
}

struct WheelSmokeFixture : ::testing::Test {
  Runtime runtime;
  Ptr<SceneObject> car = SceneObject::Create("Car");
  Ptr<SceneObject> emitter = SceneObject::Create("Smoke");
  WheelSmoke* shaper = nullptr;
  const glm::vec3 at{10, 0.3f, -0.8f};

  void SetUp() override {
    runtime.SetVirtualClock(true, 1'000'000);
    emitter->SetParent(car.get());
    emitter->SetPosition(at - glm::vec3(0.1f, 0, 0));  // Init moves it half a width to its right
    emitter->AddComponent<ParticleSystem>();
    shaper = emitter->AddComponent<WheelSmoke>().get();
    shaper->Init(car.get(), 0.3f, 0.2f, {});
  }

  Particle At(glm::vec3 local, float age = 0.1f, glm::vec3 velocity = glm::vec3(0)) {
    Particle p;
    p.position = at + local;
    p.velocity = velocity;
    p.age = age;
    p.lifetime = 1;
    return p;
  }
};

TEST_F(WheelSmokeFixture, InitTakesTheWheelsSizeAndMovesHalfAWidthAlongTheAxle) {
  EXPECT_FLOAT_EQ(shaper->Radius(), 0.3f);
  EXPECT_FLOAT_EQ(shaper->HalfWidth(), 0.1f);
  EXPECT_NEAR(glm::distance(emitter->Position(), at), 0.0f, 1e-5f);
}

TEST_F(WheelSmokeFixture, ParticlesLeaveTheTyreForItsTreadAndStayAboveTheRoad) {
  std::vector<Particle> p = {
      At({0, 0, 0}),         // in the hub: to the bottom of the tyre, then the road
      At({0.05f, 0, 0.1f}),  // inside the tyre, in front of the axle: onto the tread
      At({0.3f, 0, 0.1f}),   // beside the tyre: left alone
      At({0, -0.5f, 0.6f}, 0.8f, {3, -4, 0}),  // below the road, falling: onto it, sliding on
  };
  shaper->Shape(p, at, glm::quat(1, 0, 0, 0), 0);
  EXPECT_NEAR(p[0].position.x, at.x, 1e-5f);
  EXPECT_NEAR(p[0].position.y, at.y - (0.3f - 0.05f), 1e-5f);
  EXPECT_NEAR(p[0].position.z, at.z, 1e-5f);
  EXPECT_NEAR(p[1].position.z - at.z, 0.3f, 1e-5f);
  EXPECT_NEAR(p[1].position.y, at.y, 1e-5f);
  EXPECT_NEAR(glm::distance(p[2].position, at + glm::vec3(0.3f, 0, 0.1f)), 0.0f, 1e-6f);
  EXPECT_NEAR(p[3].position.y, at.y - 0.25f, 1e-5f);
  EXPECT_NEAR(p[3].velocity.y, 0.0f, 1e-6f);
  EXPECT_NEAR(p[3].velocity.x, 3 * (1 + 4.0f / 5), 1e-5f);
}

TEST_F(WheelSmokeFixture, YoungSmokeIsDraggedRoundTheTreadAndOlderSmokeLeftBehind) {
  // Without a spinning wheel only the small sideways push remains; an older particle gets the
  // car driving out of it (the car faces +z here).
  std::vector<Particle> p = {At({0, 0.3f, 0}, 0.1f), At({0, 0.3f, 0}, 0.55f),
                             At({0, 0.3f, 0}, 0.7f)};
  shaper->Shape(p, at, glm::quat(1, 0, 0, 0), 0.02f);
  EXPECT_NEAR(p[0].velocity.y, 0.0f, 1e-6f);
  EXPECT_NEAR(p[0].velocity.z, 0.0f, 1e-6f);
  EXPECT_LE(std::abs(p[0].velocity.x), 0.1f * 0.5f * 50 * 0.02f + 1e-6f);
  EXPECT_NEAR(p[1].velocity.z, -50 * 0.02f, 1e-5f);
  EXPECT_NEAR(glm::length(p[2].velocity), 0.0f, 1e-6f);
}

TEST(ParticleSystemOptimizer, AnIdleSystemLeavesTheFrameAndComesBackWhenPlayed) {
  Runtime runtime;
  runtime.SetVirtualClock(true, 1'000'000);
  Ptr<SceneObject> o = SceneObject::Create("Puffs");
  ParticleSystem* system = o->AddComponent<ParticleSystem>().get();
  system->Stop();  // it played on awake
  system->startLifetime = 0.1f;
  system->emissionRate = 200;
  auto* optimizer = o->AddComponent<ParticleSystemOptimizer>().get();
  runtime.Frame();
  EXPECT_FALSE(system->Enabled());
  system->Play();
  runtime.Frame();
  EXPECT_TRUE(system->Enabled());
  EXPECT_TRUE(optimizer->RendererEnabled());
  for (int i = 0; i < 3; ++i) runtime.Frame();
  EXPECT_GT(system->ParticleCount(), 0);
  // Stopped, it stays while its particles live out their time.
  system->Stop();
  runtime.Frame();
  EXPECT_TRUE(system->Enabled());
  for (int i = 0; i < 10; ++i) runtime.Frame();
  EXPECT_EQ(system->ParticleCount(), 0);
  EXPECT_FALSE(system->Enabled());
}

TEST(DriftSmokeTemplate, ItsSystemsAreFoundAndStartAtTheirFloor) {
  Runtime runtime;
  runtime.SetVirtualClock(true, 1'000'000);
  Ptr<Template> t = Resources::LoadTemplate("CarVfx/DriftSmoke");
  ASSERT_TRUE(t);
  Ptr<SceneObject> o = t->Instantiate(nullptr);
  auto* smoke = o->GetComponent<DriftSmoke>();
  ASSERT_NE(smoke, nullptr);
  smoke->Init({});
  smoke->Apply(2, {0, 0, 1});
  for (const char* name : {"Cloud", "Haze"}) {
    ParticleSystem* p = o->Find(name)->GetComponent<ParticleSystem>();
    ASSERT_NE(p, nullptr) << name;
    EXPECT_GT(p->emissionRateOverDistance, 0.0f) << name;
    EXPECT_NE(o->Find(name)->GetComponent<ParticleSystemOptimizer>(), nullptr) << name;
  }
}

// A car that spins its wheels on the spot, as the tutorial's car does before it sets off,
// raises no cloud; the same skid while the wheel covers ground lays smoke down along it.
TEST(DriftSmokeTemplate, AWheelSpunOnTheSpotMakesNoSmokeAndAMovingOneLaysItDown) {
  Runtime runtime;
  runtime.SetVirtualClock(true, 1'000'000);
  Ptr<SceneObject> o = Resources::LoadTemplate("CarVfx/DriftSmoke")->Instantiate(nullptr);
  auto* smoke = o->GetComponent<DriftSmoke>();
  ASSERT_NE(smoke, nullptr);
  smoke->Init({});
  ParticleSystem* cloud = o->Find("Cloud")->GetComponent<ParticleSystem>();
  ParticleSystem* haze = o->Find("Haze")->GetComponent<ParticleSystem>();
  auto frame = [&] {
    smoke->Apply(2, {0, 0, -1});
    cloud->Simulate(0.02f);
    haze->Simulate(0.02f);
  };
  for (int i = 0; i < 100; ++i) frame();  // two seconds of a hard skid, standing
  EXPECT_EQ(cloud->ParticleCount(), 0);
  EXPECT_EQ(haze->ParticleCount(), 0);
  // At 15 m/s for a second: as many as the skid and the metres give.
  for (int i = 0; i < 50; ++i) {
    o->SetPosition(o->Position() + glm::vec3(0.3f, 0, 0));
    frame();
  }
  EXPECT_NEAR(cloud->ParticleCount(), 15 * cloud->emissionRateOverDistance, 2);
  EXPECT_GT(haze->ParticleCount(), 0);
}

}  // namespace
