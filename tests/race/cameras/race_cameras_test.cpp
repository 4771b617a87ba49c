// The race's cameras in the night scene: the intro flies over before control, the trackside
// cameras take over as the player's car drives through their volumes, and the nitro camera
// takes over only once the start camera is left behind.
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "../race_scene_fixture.h"
#include "car_scene/racing_car.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "race/cameras/camera_rig_intro.h"
#include "race/cameras/camera_rig_trigger.h"
#include "race/cameras/drag_camera_controller.h"
#include "race/drag_race_environment.h"
#include "race/modes/race_shop_test_drive.h"
#include "race/rules/photo_finish_tracker.h"
#include "wire/CarCustomBuild.h"
#include "wire/RaceDetails.h"

namespace {

class RaceCamerasTest : public race::testing::RaceSceneTest {};

// The scene object that carries the player car's camera collider.
SceneObject* PlayerCarObject(DragRace* race) {
  RacingCar* car = race->Env()->PlayerCar.get();
  if (!car) return nullptr;
  if (auto* c = dynamic_cast<Component*>(&car->Owner())) return c->GameObject();
  return dynamic_cast<SceneObject*>(&car->Owner());
}

TEST_F(RaceCamerasTest, TheIntroThenTheTracksideCamerasFilmTheRaceAndNitroWaitsForTheStartCamera) {
  RaceShopTestDrive* race = LoadRace<RaceShopTestDrive>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(Until([&] { return race->Env() && race->Env()->intro; }));
  CameraRigIntro* intro = race->Env()->intro.get();
  ASSERT_TRUE(Until([&] { return intro->Playing(); }));
  ASSERT_TRUE(UntilInControl(race));
  // Control comes once the fly-over has ended.
  EXPECT_FALSE(intro->GameObject()->ActiveSelf());

  DragCameraController* cameras = race->Env()->cameraController.get();
  ASSERT_NE(cameras, nullptr);
  CameraBrain* brain = cameras->cameraRigBrain.get();
  ASSERT_NE(brain, nullptr);
  std::set<std::string> shown;
  bool nitroBeforeStart = true, nitroAfterStart = false;
  DriveByKeys(race, [&] {
    // The nitro camera waits until the start camera is left behind.
    CameraRigTrigger* nitro = cameras->nitroCameraTrigger.get();
    if (!cameras->StartCameraPassed()) {
      cameras->CheckAndActivateNitro();
      nitroBeforeStart = nitroBeforeStart && !nitro->IsActive();
    } else if (!nitroAfterStart) {
      cameras->CheckAndActivateNitro();
      VirtualCamera* camera = nitro->GameObject()->GetComponent<VirtualCamera>();
      nitroAfterStart = nitro->IsActive() && camera->Priority() == nitro->DefaultPriority();
      nitro->OnDeactivate();
    }
    if (VirtualCamera* c = brain->ActiveVirtualCamera()) {
      SceneObject* o = c->GameObject();
      shown.insert(o->Parent() ? o->Parent()->Name() + "/" + o->Name() : o->Name());
    }
    return race->ResultShown();
  });
  EXPECT_TRUE(shown.count("Cameras/StartCamera")) << shown.size();
  EXPECT_TRUE(shown.count("Launch/Camera") || shown.count("Trackside1/Camera"));
  EXPECT_TRUE(nitroBeforeStart);
  EXPECT_TRUE(nitroAfterStart);
}

}  // namespace

// Clearing the race switches the photo finish off with the cameras: a finish filmed close does
// not carry over to the next race on the track.
TEST_F(RaceCamerasTest, ClearingTheRaceForgetsAPhotoFinish) {
  RaceShopTestDrive* race = LoadRace<RaceShopTestDrive>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilInControl(race));
  DragCameraController* cameras = race->Env()->cameraController.get();
  ASSERT_NE(cameras, nullptr);
  PhotoFinishTracker* tracker = cameras->photoFinishTracker.get();
  ASSERT_NE(tracker, nullptr);
  tracker->Trigger();
  ASSERT_TRUE(race->Env()->IsPhotoFinish());
  race->Env()->ClearRaceScene();
  EXPECT_FALSE(race->Env()->IsPhotoFinish());
  EXPECT_FALSE(tracker->Force);
}

// The launch camera films the cars from the shoulder ahead of the line and hands the picture
// over once the player's car has passed it: the picture never comes within 2 m of the car's
// body while that camera is on, cutting in or blending away.
TEST_F(RaceCamerasTest, TheLaunchCameraKeepsClearOfThePlayersCar) {
  RaceShopTestDrive* race = LoadRace<RaceShopTestDrive>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilInControl(race));
  DragCameraController* cameras = race->Env()->cameraController.get();
  ASSERT_NE(cameras, nullptr);
  CameraBrain* brain = cameras->cameraRigBrain.get();
  ASSERT_NE(brain, nullptr);
  SceneObject* launch = race->Env()->GameObject()->Find("Triggers/Launch/Camera");
  ASSERT_TRUE(launch);
  VirtualCamera* launchCamera = launch->GetComponent<VirtualCamera>();
  ASSERT_TRUE(launchCamera);
  float nearest = 1e9f;
  bool filmed = false;
  DriveByKeys(race, [&] {
    bool live = brain->ActiveVirtualCamera() == launchCamera || brain->BlendFrom() == launchCamera;
    SceneObject* carObject = PlayerCarObject(race);
    BoxCollider* box = carObject ? carObject->GetComponent<BoxCollider>() : nullptr;
    if (live && box) {
      filmed = true;
      // The picture's distance to the car's box, in the car's own frame.
      glm::vec3 local = carObject->InverseTransformPoint(brain->Position()) - box->center;
      glm::vec3 d = glm::max(glm::abs(local) - box->size * 0.5f, glm::vec3(0));
      nearest = std::min(nearest, glm::length(d));
    }
    return race->ResultShown();
  });
  EXPECT_TRUE(filmed);
  EXPECT_GE(nearest, 2.0f) << "metres from the car's body to the launch camera's picture";
}

// A trackside volume meets the player's car where the car's body is: its nose takes the camera
// as it enters the volume and its tail keeps it until the whole car has left, whichever way the
// car's box is turned in the world.
TEST_F(RaceCamerasTest, ATracksideVolumeMeetsTheCarByItsNoseAndItsTail) {
  RaceShopTestDrive* race = LoadRace<RaceShopTestDrive>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilInControl(race));
  SceneObject* volumeObject = race->Env()->GameObject()->Find("Triggers/Trackside1");
  ASSERT_TRUE(volumeObject);
  BoxCollider* volume = volumeObject->GetComponent<BoxCollider>();
  ASSERT_TRUE(volume);
  SceneObject* carObject = PlayerCarObject(race);
  ASSERT_TRUE(carObject);
  BoxCollider* carBox = carObject->GetComponent<BoxCollider>();
  ASSERT_TRUE(carBox);
  // The car drives along the strip (+x) with its body's length along its own forward axis.
  ASSERT_GT(std::abs(carObject->Forward().x), 0.99f);
  float length = carBox->size.z;
  ASSERT_GT(length, carBox->size.x);
  float start = volumeObject->Position().x + volume->center.x - volume->size.x * 0.5f;
  float end = start + volume->size.x;

  struct Case {
    const char* what;
    float bodyCentreX;
    bool meets;
  };
  const Case cases[] = {
      {"nose 0.3 m short of the volume", start - length * 0.5f - 0.3f, false},
      {"nose 0.3 m inside the volume", start - length * 0.5f + 0.3f, true},
      {"tail 0.3 m inside the volume", end + length * 0.5f - 0.3f, true},
      {"tail 0.3 m past the volume", end + length * 0.5f + 0.3f, false},
  };
  for (const Case& c : cases) {
    glm::vec3 offset = carObject->TransformPoint(carBox->center) - carObject->Position();
    glm::vec3 at = carObject->Position();
    at.x = c.bodyCentreX - offset.x;
    carObject->SetPosition(at);
    std::optional<bool> meets = CameraRigColliderTrigger::PlayerCarOverlaps(*volume);
    ASSERT_TRUE(meets.has_value()) << c.what;
    EXPECT_EQ(*meets, c.meets) << c.what;
  }
}
