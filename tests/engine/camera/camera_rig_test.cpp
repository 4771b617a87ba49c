/*
 * Runs virtual cameras on a virtual clock and checks what the brain and the rigs make of them. The
 * first test lets two virtual cameras compete by priority, then follows the blend on the brain's
 * own object, frame by frame. The second calls UpdateState directly with a chosen time step, so
 * following, aiming, shake and damping can be checked without a brain.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <utility>
#include <vector>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace {

class CameraRigTest : public testing::Test {
 protected:
  // The virtual clock makes each frame a fixed 1/60 s, so frame counts stand for exact times: 30
  // frames are half a second.
  CameraRigTest() { runtime.SetVirtualClock(true); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame();
  }
  Runtime runtime;
};

TEST_F(CameraRigTest, BrainShowsTheHighestPriorityAndBlends) {
  auto brainObject = SceneObject::Create("Main Camera");
  auto brain = brainObject->AddComponent<CameraBrain>();
  auto lens = brainObject->AddComponent<Camera>();
  brain->defaultBlend = CameraBlendStyle::Linear;
  brain->defaultBlendTime = 1;
  std::vector<std::pair<VirtualCamera*, VirtualCamera*>> switches;
  // Keeps the pairs in order, newest last, with the camera now shown first and the one it replaced
  // second.
  brain->cameraActivated += {brain.get(), [&switches](VirtualCamera* now, VirtualCamera* before) {
                               switches.emplace_back(now, before);
                             }};

  auto startObject = SceneObject::Create("Start");
  auto start = startObject->AddComponent<VirtualCamera>();
  start->priority = 1;
  auto nitroObject = SceneObject::Create("Nitro");
  nitroObject->SetPosition({10, 0, 0});
  auto nitro = nitroObject->AddComponent<VirtualCamera>();
  nitro->priority = 0;  // switched off
  nitro->fieldOfView = 40;
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), start.get());
  EXPECT_FALSE(brain->IsBlending());  // nothing to blend from at first

  nitro->priority = 1;
  nitro->MoveToTopOfPrioritySubqueue();  // equal priority: the latest wins
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), nitro.get());
  EXPECT_EQ(brain->BlendFrom(), start.get());
  Frames(30);
  // The blend has had 30 or 31 frames, depending on whether the switching frame counts, which
  // gives 5 or about 5.17; the tolerance takes both.
  EXPECT_NEAR(brainObject->Position().x, 5, 0.2f);  // half way through a one-second blend
  Frames(40);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(brainObject->Position().x, 10, 1e-4);
  // The lens takes over the field of view of the shown virtual camera as well as its position.
  EXPECT_FLOAT_EQ(lens->fieldOfView, 40);
  ASSERT_EQ(switches.size(), 2u);
  EXPECT_EQ(switches[1], std::make_pair(nitro.get(), start.get()));

  // Manual update: nothing moves until asked.
  brain->manualUpdate = true;
  // Priority 0 would hand over to the start camera, but with manual update on the frames do not
  // choose again.
  nitro->priority = 0;
  Frames(2);
  EXPECT_EQ(brain->ActiveVirtualCamera(), nitro.get());
  brain->ManualUpdate();
  EXPECT_EQ(brain->ActiveVirtualCamera(), start.get());
}

TEST_F(CameraRigTest, FollowsLooksAtAndShakes) {
  auto car = SceneObject::Create("Car");
  car->SetPosition({100, 0, 0});
  car->SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));  // facing +x
  auto rig = SceneObject::Create("Chase");
  auto chase = rig->AddComponent<VirtualCamera>();
  chase->follow = Ref<SceneObject>(car.get());
  chase->lookAt = Ref<SceneObject>(car.get());
  // The offset is in the car's own axes: turned by 90 degrees, 6 m behind becomes -x, so the
  // camera goes to (94, 2, 0).
  chase->followOffset = {0, 2, -6};
  chase->UpdateState(0.02f);
  EXPECT_NEAR(chase->StatePosition().x, 94, 1e-4);  // six metres behind along -x
  EXPECT_NEAR(chase->StatePosition().y, 2, 1e-4);
  // Forward is +z; from (94, 2) towards the car at (100, 0) it is about (0.95, -0.32).
  glm::vec3 forward = chase->StateRotation() * glm::vec3(0, 0, 1);
  EXPECT_GT(forward.x, 0.9f);
  EXPECT_LT(forward.y, 0);  // looking down at the car

  auto noise = rig->AddComponent<CameraNoise>();
  noise->positionAmplitude = {1, 1, 1};
  noise->amplitudeGain = 0;
  Frames(7);
  chase->UpdateState(0.02f);
  EXPECT_NEAR(chase->StatePosition().x, 94, 1e-4);  // no gain, no shake
  noise->amplitudeGain = 1;
  chase->UpdateState(0.02f);
  EXPECT_GT(glm::length(chase->StatePosition() - glm::vec3(94, 2, 0)), 1e-4f);
  EXPECT_EQ(chase->Noise(), noise.get());

  // With damping the camera closes most of the gap within the damping time.
  chase->followDamping = 0.5f;
  car->SetPosition({110, 0, 0});
  // 25 steps of 0.02 s add up to the 0.5 s of damping, in which the rig must cover at least 9.85
  // of the 10 m.
  for (int i = 0; i < 25; ++i) chase->UpdateState(0.02f);
  // Reads the rig's own position, because the state position still has the shake added.
  EXPECT_NEAR(rig->Position().x, 104, 0.15f);
}

}  // namespace
