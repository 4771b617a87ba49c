// Burnout smoke: the status samples, the trail curve handed to the shader, the opacity by speed,
// the renderers switched with the smoke, and objects kept flat on the ground.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "net/race_data.h"
#include "render/vfx/wheel_smoke.h"

namespace {

// Stands in for a wheel with readings a test sets by hand. It reports not ready until UpdateCaches
// has been called once; its right axis and position are fixed, so a test can compare the smoke's
// placement with known numbers.
struct FakeWheel : IWheelDataForSmoke {
  bool smoke = false;
  float speed = 0, spin = 0;
  bool ready = false;
  void UpdateCaches() override { ready = true; }
  bool IsReady() const override { return ready; }
  bool IsSmoke() const override { return smoke; }
  float SpeedKMH() const override { return speed; }
  float AngularVelocity() const override { return spin; }
  glm::vec3 WheelRight() const override { return {0, 0, -1}; }
  glm::vec3 WheelPosition() const override { return {5, 0.3f, 1}; }
};

struct SmokeFixture : ::testing::Test {
  Runtime runtime;
  Ptr<SceneObject> root = SceneObject::Create("Smoke");
  SmokeOnStart* smoke = nullptr;
  MeshRenderer* renderer = nullptr;
  std::shared_ptr<FakeWheel> wheel = std::make_shared<FakeWheel>();

  void SetUp() override {
    runtime.SetVirtualClock(true, 1'000'000);
    Ptr<SceneObject> layer = SceneObject::Create("Layer");
    layer->SetParent(root.get());
    renderer = layer->AddComponent<MeshRenderer>().get();
    renderer->material = New<Material>();
    smoke = root->AddComponent<SmokeOnStart>().get();
    // The layer finds its renderer by object name, so this string has to match the child created
    // above as "Layer".
    smoke->layers.push_back({.meshRenderer = "Layer", .uShiftSpeedOnCarSpeed = 1});
    smoke->InitSmokeOnStart(wheel);
  }
};

TEST_F(SmokeFixture, SamplesTakeTheStatusToOneOnTheTwentySixthAndBack) {
  runtime.Frame();  // starts the component
  const float t = SmokeOnStart::TIME_PER_TEXEL;
  const float step = t / 0.2f;
  // One sample moves the status by 0.0397, so 25 samples reach only 0.992 and the 26th would pass
  // 1 and is clamped there. The way down mirrors it: only the last of 26 samples lands on 0, hence
  // a single zero texel.
  EXPECT_NEAR(step, 0.0396825f, 1e-6f);
  for (int i = 0; i < 25; ++i) smoke->Sample(t, true);
  EXPECT_LT(smoke->CurrentStatus(), 1.0f);
  smoke->Sample(t, true);
  EXPECT_FLOAT_EQ(smoke->CurrentStatus(), 1.0f);
  EXPECT_EQ(smoke->ZeroAlphaTexelCount(), 0);
  for (int i = 0; i < 26; ++i) smoke->Sample(t, false);
  EXPECT_FLOAT_EQ(smoke->CurrentStatus(), 0.0f);
  EXPECT_EQ(smoke->ZeroAlphaTexelCount(), 1);
}

TEST_F(SmokeFixture, ALongFrameTakesSeveralSamplesDependingOnTheTimeLeftOver) {
  runtime.Frame();
  const int before = smoke->LifeTimeCurve().InsertIndex();
  smoke->Sample(0.02f, true);  // 0.0079 left from the start: samples at 0.0079 and 0.0159
  // The insert index runs round a ring of 64, so the mask keeps the comparison right wherever the
  // index stood before.
  EXPECT_EQ(smoke->LifeTimeCurve().InsertIndex(), (before + 2) & 63);
  // The same 0.02 now fits three samples, at about 0.004, 0.012 and 0.020, because the time left
  // over carries across calls.
  smoke->Sample(0.02f, true);  // 0.0039 left over: three more
  EXPECT_EQ(smoke->LifeTimeCurve().InsertIndex(), (before + 5) & 63);
}

TEST(PiecewiseLinearApproximation, KnotsAreTheOldestValueAndTheRisesBetweenThem) {
  PiecewiseLinearApproximation curve;
  for (int i = 0; i < 64; ++i) curve.Push(0.4f);
  glm::vec4 f1, f2;
  curve.GetFunction(f1, f2);
  EXPECT_EQ(f1, glm::vec4(0));
  EXPECT_EQ(f2, glm::vec4(0, 0, 0, 0.4f));
  // A ramp: the newest sample is s(63), the oldest s(0).
  for (int i = 0; i < 64; ++i) curve.Push(static_cast<float>(i));
  // The second 64 pushes have replaced all the 0.4 samples, so the oldest value in f2.w is 0
  // again.
  curve.GetFunction(f1, f2);
  // The seven rises add up to 63, the newest sample less the oldest. Summed in turn they give the
  // ramp's values at the knots: 8, 17, 26, 35, 44, 53 and 63.
  EXPECT_EQ(f1, glm::vec4(8, 9, 9, 9));
  EXPECT_EQ(f2, glm::vec4(9, 9, 10, 0));
  EXPECT_FLOAT_EQ(curve.Sample(63), 63.0f);
}

TEST(SmokeOnStart, OpacityFallsWithSpeedToItsMinimumAtTheSpeedOfMinimumOpacity) {
  SmokeLayer layer;  // 100 mph, 0.2 .. 1
  // 100 mph is 160.9344 km/h. Half of that takes off half the range, 1 - 0.5 * 0.8 = 0.6; beyond
  // it the opacity stays at 0.2.
  struct Case {
    float kmh, opacity;
  } cases[] = {{0, 1}, {80.4672f, 0.6f}, {160.9344f, 0.2f}, {300, 0.2f}};
  for (const Case& c : cases)
    EXPECT_NEAR(SmokeOnStart::Opacity(layer, c.kmh), c.opacity, 1e-4f) << c.kmh;
}

TEST_F(SmokeFixture, RenderersComeOnWithSmokeAndGoHalfASecondAfterItEnds) {
  runtime.Frame();
  EXPECT_FALSE(renderer->Enabled());
  ASSERT_TRUE(renderer->mesh);  // the layer gets the trail mesh
  EXPECT_NE(renderer->material.get(), nullptr);
  wheel->smoke = true;
  wheel->speed = 50;
  runtime.Frame();
  EXPECT_TRUE(smoke->IsRenderingEnabled());
  EXPECT_TRUE(renderer->Enabled());
  // Read through the renderer after a frame, since by then the component has put its own material
  // in place of the one SetUp assigned.
  glm::vec4 f2 = renderer->material->GetVector("_Factors2");
  glm::vec4 f1 = renderer->material->GetVector("_Factors1");
  EXPECT_GT(f2.z, 0.0f);  // the newest knot rose
  EXPECT_EQ(f1, glm::vec4(0));
  EXPECT_GT(renderer->material->GetVector("_MainTex_ST").z, 0.0f);
  // Upright at the wheel.
  EXPECT_EQ(root->Position(), glm::vec3(5, 0.3f, 1));
  glm::vec3 up = root->Up();
  EXPECT_NEAR(up.y, 1.0f, 1e-5f);
  wheel->smoke = false;
  // The renderer has to outlast the smoke until all 64 texels are transparent, or a visible trail
  // would be cut off: 64 samples of 0.0079 s make the half second. The limit of 60 frames ends the
  // loop if that never happens.
  for (int i = 0; i < 60 && smoke->IsRenderingEnabled(); ++i) runtime.Frame();
  EXPECT_FALSE(renderer->Enabled());
  EXPECT_EQ(smoke->ZeroAlphaTexelCount(), 64);
}

// The curve travels in the material's _Factors1 and _Factors2, so smokes sharing a material would
// overwrite each other's. One smoke is enough to check that the shared material is replaced.
TEST_F(SmokeFixture, TwoSmokesOfOneMaterialKeepTheirOwnCurves) {
  Ptr<Material> shared = renderer->material;
  runtime.Frame();
  EXPECT_NE(renderer->material.get(), shared.get());
}

TEST(ProjectOnGround, LiesFlatAtTheGroundUnderATiltedParent) {
  Runtime runtime;
  runtime.SetVirtualClock(true, 1'000'000);
  auto parent = SceneObject::Create("Car");
  parent->SetPosition({3, 2, 4});
  parent->SetRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)));
  auto child = SceneObject::Create("Decal");
  child->SetParent(parent.get(), false);
  child->SetLocalPosition({0, -1, 0});
  child->AddComponent<ProjectOnGround>();
  runtime.Frame();
  // Without the component the child would hang at about y = 1.06, which is 2 - cos(20 degrees),
  // and lean with its parent.
  EXPECT_NEAR(child->Position().y, 0.01f, 1e-5f);
  EXPECT_NEAR(child->Up().y, 1.0f, 1e-5f);
  EXPECT_EQ(ProjectOnGround::GetGroundProjectedPosition({1, 5, 2}), glm::vec3(1, 0.01f, 2));
}

}  // namespace

TEST(FakeWheelDataForSmoke, ReadsTheOpponentsPacketForItsAxle) {
  Runtime runtime;
  auto wheelObject = SceneObject::Create("locator_wheel_rr");
  wheelObject->SetPosition({7, 0.35f, -1});
  wheelObject->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  realtime::RaceData packet;
  const realtime::RaceData* current = nullptr;
  // Captures the pointer by reference, so both wheels see a packet that is assigned after they
  // were built.
  auto source = [&current] { return current; };
  FakeWheelDataForSmoke front(true, wheelObject.get(), source);
  FakeWheelDataForSmoke rear(false, wheelObject.get(), source);

  EXPECT_FALSE(rear.IsReady());
  rear.UpdateCaches();
  EXPECT_TRUE(rear.IsReady());
  // No packet yet: nothing smokes or moves.
  EXPECT_FALSE(rear.IsSmoke());
  EXPECT_EQ(rear.SpeedKMH(), 0.0f);
  EXPECT_EQ(rear.AngularVelocity(), 0.0f);

  packet.Smoke = true;
  packet.Speed = 123.5f;
  packet.FrontW = 40;
  // -3.7 is cut to -3, whose low 16 bits read as 65536 - 3 = 65533.
  packet.RearW = realtime::RaceData::Low16(-3.7f);  // a wheel turning backwards wraps
  current = &packet;
  EXPECT_TRUE(rear.IsSmoke());
  EXPECT_EQ(rear.SpeedKMH(), 123.5f);
  EXPECT_EQ(front.AngularVelocity(), 40.0f);
  EXPECT_EQ(rear.AngularVelocity(), 65533.0f);
  EXPECT_EQ(rear.WheelPosition(), glm::vec3(7, 0.35f, -1));
  // A quarter turn about y carries the x axis to -z.
  glm::vec3 right = rear.WheelRight();
  EXPECT_NEAR(right.z, -1.0f, 1e-5f);

  // With the wheel object destroyed the source still answers: the origin for the position and a
  // unit vector, not zero, for the right axis.
  Destroy(wheelObject.get());
  EXPECT_EQ(rear.WheelPosition(), glm::vec3(0));
  EXPECT_EQ(rear.WheelRight(), glm::vec3(1, 0, 0));
}
