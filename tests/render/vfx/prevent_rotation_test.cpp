// A brake calliper below a spinning wheel locator steers with the wheel and does not spin.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/vfx/car_vfx.h"

namespace {

TEST(PreventRotationTest, TheCalliperSteersButDoesNotSpin) {
  Runtime runtime;
  runtime.SetVirtualClock(true);
  auto car = SceneObject::Create("Car");
  auto locator = SceneObject::Create("locator_wheel_fl", car.get());
  auto brake = SceneObject::Create("brake_skiprot", locator.get());
  brake->AddComponent<PreventRotation>()->wheelLocator = locator.get();
  runtime.Frame();

  const glm::vec3 forward(0, 0, 1), axle(1, 0, 0), up(0, 1, 0);
  for (float spin : {0.0f, 37.0f, 90.0f, 200.0f}) {
    for (float steer : {0.0f, 20.0f}) {
      locator->SetLocalRotation(glm::angleAxis(glm::radians(steer), up) *
                                glm::angleAxis(glm::radians(spin), axle));
      runtime.Frame();
      const glm::vec3 heading = brake->Rotation() * forward;
      const glm::vec3 expected = glm::angleAxis(glm::radians(steer), up) * forward;
      EXPECT_NEAR(glm::dot(heading, expected), 1.0f, 1e-4f) << spin << " " << steer;
      EXPECT_NEAR((brake->Rotation() * up).y, 1.0f, 1e-4f) << spin << " " << steer;
    }
  }
}

}  // namespace
