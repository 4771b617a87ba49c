// The driver figure: its hands and head follow the steering rule of a drag car's noise or a drift
// car's own steering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "content/cars/generated_driver.h"
#include "engine/camera/clip_player.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/offscreen_fixture.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/noise.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "render/batching/surface_looks.h"
#include "render/vfx/car_vfx.h"

namespace {

// The steering wheel's turn, degrees, for a steering value of -1..1.
float WheelTurnFor(float c) {
  float t = std::clamp((c + 1) / 2, 0.0f, 1.0f);
  return GeneratedDriver::WHEEL_TURN * (1 - 2 * t);
}

float WheelTurn(SceneObject& driver) {
  return glm::degrees(glm::eulerAngles(driver.Find("WheelMount/Wheel")->LocalRotation())).z;
}

struct Figure {
  Ptr<SceneObject> object;
  DriverAnimationController* controller = nullptr;
};

// A frame as a window shows it: the updates, then a camera begins to draw.
void DrawnFrame(Runtime& runtime) {
  runtime.Frame();
  Camera::AnyCameraDrawing().Fire();
}

Figure Make() {
  Ptr<Template> t = Resources::LoadTemplate("CarVfx/Driver");
  EXPECT_TRUE(t);
  Figure f;
  f.object = t ? t->Instantiate(nullptr) : nullptr;
  f.controller = f.object ? f.object->GetComponent<DriverAnimationController>() : nullptr;
  return f;
}

TEST(DriverAnimationController, TheFigureIsPosedNeverPlayedAndStaysSmallAndUnderItsHeight) {
  Runtime runtime;
  Figure f = Make();
  ASSERT_NE(f.controller, nullptr);
  ASSERT_NE(f.controller->SteerState(), nullptr);
  EXPECT_EQ(f.controller->SteerState()->speed, 0);
  EXPECT_FALSE(f.controller->SteerState()->enabled);
  ASSERT_TRUE(f.controller->head.get());
  EXPECT_EQ(f.controller->head->Name(), "Head");
  int triangles = 0;
  float top = 0;
  for (MeshRenderer* r : f.object->GetComponentsInChildren<MeshRenderer>(true)) {
    ASSERT_TRUE(r->mesh);
    for (int s = 0; s < r->mesh->SubMeshCount(); ++s)
      triangles += int(r->mesh->Triangles(s).size() / 3);
    glm::mat4 m = r->GameObject()->LocalToWorld();
    for (const glm::vec3& v : r->mesh->Vertices()) top = std::max(top, (m * glm::vec4(v, 1)).y);
  }
  EXPECT_GT(triangles, 100);
  EXPECT_LT(triangles, 600);
  // The head wanders a few degrees; the helmet still clears the height the seat allows for.
  EXPECT_LT(top, GeneratedDriver::HEIGHT);
  EXPECT_GT(top, GeneratedDriver::HEIGHT - 0.1f);
}

// Where pictures are drawn, each part of the figure draws all its colours at once: one draw a
// part, not one a colour.
TEST(DriverAnimationController, EachPartOfTheFigureIsOneDrawWhereItIsDrawn) {
  Runtime runtime;
  std::string error;
  platform::OffscreenContext* context = render_testing::SharedContext(&error);
  ASSERT_NE(context, nullptr) << error;
  Renderer::Start(context, false);
  Figure f = Make();
  int parts = 0, merged = 0;
  for (MeshRenderer* r : f.object->GetComponentsInChildren<MeshRenderer>(true)) {
    ASSERT_TRUE(r->mesh);
    ++parts;
    int draws = 0;
    for (int k = 0; k < r->mesh->SubMeshCount(); ++k) {
      int count = 0;
      std::uint32_t first = 0;
      bool wide = false;
      if (r->mesh->BindForDraw(k, &count, &first, &wide) && count > 0) ++draws;
    }
    EXPECT_EQ(draws, 1) << r->GameObject()->Name();
    // A part of several colours draws them from its look table.
    if (r->mesh->SubMeshCount() == 1) {
      ASSERT_EQ(r->Materials().size(), 1u) << r->GameObject()->Name();
      EXPECT_TRUE(r->Materials()[0]->IsKeywordEnabled(SurfaceLooks::kKeyword));
      ++merged;
    }
  }
  EXPECT_EQ(parts, 5);   // torso, head, wheel and both arms
  EXPECT_EQ(merged, 4);  // all but the wheel, which is of one colour
  f.object = nullptr;
  Renderer::Stop();
}

TEST(DriverAnimationController, ADragCarsHandsFollowTheNoiseScaledBySpeed) {
  struct Case {
    float speed;
    float scale;  // the noise's range, from the speed
  } cases[] = {{0, 0}, {50, 0.5f}, {180, 1.8f}, {300, 3}, {450, 3}};
  for (const Case& c : cases) {
    Runtime runtime;
    runtime.SetVirtualClock(true, 1'000'000);
    Figure f = Make();
    ASSERT_NE(f.controller, nullptr);
    f.controller->Init([&c] { return c.speed; }, [] { return 0.9f; });
    // Two game times: the pose is the rule's at each.
    for (int frames : {7, 90}) {
      for (int i = 0; i < frames; ++i) DrawnFrame(runtime);
      double t = Time::time();
      float a = float(t * 0.5);
      float steer = (PerlinNoise(0, a) - 0.5f) * c.scale;
      EXPECT_NEAR(f.controller->SteerValue(t, c.speed, 0.9f), steer, 1e-6f) << c.speed;
      EXPECT_NEAR(WheelTurn(*f.object), WheelTurnFor(steer), 0.05f) << c.speed << " at " << t;
      glm::vec3 head = DriverAnimationController::HeadEuler(t, steer);
      EXPECT_NEAR(head.y, (PerlinNoise(a, a) - 0.5f) * 5 - 10 * steer, 1e-4f);
      EXPECT_NEAR(head.z, (PerlinNoise(a, 0) - 0.5f) * 40 - 30 * steer, 1e-4f);
      Ptr<SceneObject> probe = SceneObject::Create("probe");
      probe->SetLocalEuler(head);
      EXPECT_NEAR(std::abs(glm::dot(f.controller->head->LocalRotation(), probe->LocalRotation())),
                  1, 1e-5f);
    }
  }
}

TEST(DriverAnimationController, ADriftCarsHandsFollowItsSteeringAndTheEndsOfTheClip) {
  Runtime runtime;
  runtime.SetVirtualClock(true, 1'000'000);
  Figure f = Make();
  ASSERT_NE(f.controller, nullptr);
  float steer = 0;
  f.controller->Drift = true;
  f.controller->Init([] { return 200.0f; }, [&steer] { return steer; });
  for (float s : {-1.0f, -0.4f, 0.0f, 0.7f, 1.0f}) {
    steer = s;
    DrawnFrame(runtime);
    EXPECT_NEAR(WheelTurn(*f.object), WheelTurnFor(s), 0.05f) << s;
    // Steering right turns the head right and down against it.
    double t = Time::time();
    float a = float(t * 0.5);
    EXPECT_NEAR(DriverAnimationController::HeadEuler(t, s).z,
                (PerlinNoise(a, 0) - 0.5f) * 40 - 30 * s, 1e-4f);
  }
  EXPECT_FALSE(f.controller->SteerState()->enabled);
  // Frames that draw nothing leave the last pose; the next camera to draw poses it afresh.
  steer = -1;
  for (int i = 0; i < 3; ++i) runtime.Frame();
  EXPECT_NEAR(WheelTurn(*f.object), WheelTurnFor(1), 0.05f);
  Camera::AnyCameraDrawing().Fire();
  EXPECT_NEAR(WheelTurn(*f.object), WheelTurnFor(-1), 0.05f);
}

TEST(PerlinNoise, StaysInRangeAndWandersSmoothly) {
  float lo = 1, hi = 0;
  for (int i = 0; i < 2000; ++i) {
    float x = float(i) * 0.037f, y = float(i % 97) * 0.11f;
    float v = PerlinNoise(x, y);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    EXPECT_LT(std::abs(PerlinNoise(x + 0.001f, y) - v), 0.01f);
  }
  EXPECT_GE(lo, 0);
  EXPECT_LE(hi, 1);
  EXPECT_LT(lo, 0.3f);
  EXPECT_GT(hi, 0.7f);
  EXPECT_FLOAT_EQ(PerlinNoise(3, 5), 0.5f);
}

}  // namespace
