// A brake calliper below a spinning wheel locator steers with the wheel and does not spin.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <vector>

#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/vfx/car_vfx.h"

namespace {

// A frame as a window shows it: the updates, then a camera begins to draw.
void DrawnFrame(Runtime& runtime) {
  runtime.Frame();
  Camera::AnyCameraDrawing().Fire();
}

TEST(PreventRotationTest, TheCalliperSteersButDoesNotSpin) {
  Runtime runtime;
  runtime.SetVirtualClock(true);
  auto car = SceneObject::Create("Car");
  auto locator = SceneObject::Create("locator_wheel_fl", car.get());
  auto brake = SceneObject::Create("brake_skiprot", locator.get());
  brake->AddComponent<PreventRotation>()->wheelLocator = locator.get();
  DrawnFrame(runtime);

  const glm::vec3 forward(0, 0, 1), axle(1, 0, 0), up(0, 1, 0);
  for (float spin : {0.0f, 37.0f, 90.0f, 200.0f}) {
    for (float steer : {0.0f, 20.0f}) {
      locator->SetLocalRotation(glm::angleAxis(glm::radians(steer), up) *
                                glm::angleAxis(glm::radians(spin), axle));
      DrawnFrame(runtime);
      const glm::vec3 heading = brake->Rotation() * forward;
      const glm::vec3 expected = glm::angleAxis(glm::radians(steer), up) * forward;
      EXPECT_NEAR(glm::dot(heading, expected), 1.0f, 1e-4f) << spin << " " << steer;
      EXPECT_NEAR((brake->Rotation() * up).y, 1.0f, 1e-4f) << spin << " " << steer;
    }
  }
}

// The turn as two setters work it out: world rotation first, then the part's own rotation on top.
glm::quat TurnedLocal(const SceneObject& locator, SceneObject& twin, const glm::quat& own) {
  const glm::vec3 up(0, 1, 0);
  const glm::vec3 right = locator.Rotation() * glm::vec3(1, 0, 0);
  twin.SetRotation(glm::quatLookAtLH(glm::normalize(right), up) *
                   glm::angleAxis(glm::radians(-90.0f), up));
  twin.SetLocalRotation(twin.LocalRotation() * own);
  return twin.LocalRotation();
}

// Whatever moves, the part ends exactly where working the turn out afresh puts it; when
// nothing moved, its transform is left alone.
TEST(PreventRotationTest, FollowsEveryMoveAndLeavesAStillPartAlone) {
  Runtime runtime;
  runtime.SetVirtualClock(true);
  auto car = SceneObject::Create("Car");
  auto hub = SceneObject::Create("hub", car.get());
  auto locator = SceneObject::Create("locator_wheel_fr", hub.get());
  auto brake = SceneObject::Create("brake_skiprot", locator.get());
  auto support = SceneObject::Create("support", hub.get());
  auto twin = SceneObject::Create("twin", locator.get());
  auto supportTwin = SceneObject::Create("support_twin", hub.get());
  const glm::quat own = glm::angleAxis(glm::radians(12.0f), glm::vec3(0, 0, 1));
  brake->SetLocalRotation(own);
  support->SetLocalRotation(own);
  brake->AddComponent<PreventRotation>()->wheelLocator = locator.get();
  // A part whose parent is not the locator.
  support->AddComponent<PreventRotation>()->wheelLocator = locator.get();
  DrawnFrame(runtime);

  const glm::vec3 up(0, 1, 0), axle(1, 0, 0);
  struct Move {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Move> moves = {
      {"nothing", [] {}},
      {"spin", [&] { locator->SetLocalRotation(glm::angleAxis(glm::radians(73.0f), axle)); }},
      {"steer", [&] { hub->SetLocalRotation(glm::angleAxis(glm::radians(-18.0f), up)); }},
      {"car turns", [&] { car->SetLocalRotation(glm::angleAxis(glm::radians(41.0f), up)); }},
      {"car pitches", [&] { car->SetLocalRotation(glm::angleAxis(glm::radians(3.0f), axle)); }},
      {"part knocked", [&] { brake->SetLocalRotation(glm::angleAxis(1.0f, up)); }},
      {"nothing again", [] {}},
  };
  for (const Move& move : moves) {
    move.apply();
    DrawnFrame(runtime);
    const glm::quat expected = TurnedLocal(*locator, *twin, own);
    const glm::quat expectedSupport = TurnedLocal(*locator, *supportTwin, own);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(brake->LocalRotation()[i], expected[i]) << move.what;
      EXPECT_EQ(support->LocalRotation()[i], expectedSupport[i]) << move.what;
    }
    const uint64_t version = brake->TransformVersion();
    DrawnFrame(runtime);
    EXPECT_EQ(brake->TransformVersion(), version) << move.what << ": a still part is rewritten";
  }
}

// Frames that draw nothing leave the part as it was; the next camera to draw turns it.
TEST(PreventRotationTest, IsTurnedOnlyWhenACameraDraws) {
  Runtime runtime;
  runtime.SetVirtualClock(true);
  auto car = SceneObject::Create("Car");
  auto locator = SceneObject::Create("locator_wheel_fl", car.get());
  auto brake = SceneObject::Create("brake_skiprot", locator.get());
  brake->AddComponent<PreventRotation>()->wheelLocator = locator.get();
  DrawnFrame(runtime);
  const glm::vec3 up(0, 1, 0), axle(1, 0, 0), forward(0, 0, 1);
  locator->SetLocalRotation(glm::angleAxis(glm::radians(25.0f), up) *
                            glm::angleAxis(glm::radians(120.0f), axle));
  const glm::quat spunWithTheWheel = brake->Rotation();
  for (int i = 0; i < 3; ++i) runtime.Frame();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(brake->Rotation()[i], spunWithTheWheel[i]);
  Camera::AnyCameraDrawing().Fire();
  const glm::vec3 expected = glm::angleAxis(glm::radians(25.0f), up) * forward;
  EXPECT_NEAR(glm::dot(brake->Rotation() * forward, expected), 1.0f, 1e-4f);
  EXPECT_NEAR((brake->Rotation() * up).y, 1.0f, 1e-4f);
}

}  // namespace
