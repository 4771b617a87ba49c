// The garage camera: the mover's easing, short turns and projection, and the controllers that
// write its desired orbit, driven by real touch events through the input path.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "car_scene/garage/camera_placer.h"
#include "car_scene/garage/garage_camera_controllers.h"
#include "car_scene/garage/garage_camera_mover.h"
#include "car_scene/garage/garage_environment.h"
#include "core/extensions/mathf_utils.h"
#include "core/fake_activity.h"
#include "core/injector.h"
#include "core/prefs_fixture.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "platform/window.h"
#include "support/headless_screen.h"
#include "support/source_dir.h"

namespace {

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Yaw of an object about y, degrees in -180..180.
float Yaw(const SceneObject& o) {
  glm::vec3 f = o.LocalRotation() * glm::vec3(0, 0, 1);
  return glm::degrees(std::atan2(f.x, f.z));
}

// A garage stage built in code: environment, podium, point of interest, camera with its mover,
// the car view, the free view (off) and the podium rotator.
class GarageCamerasTest : public PrefsTest {
 protected:
  GarageCamerasTest() : input(InputBindings::Parse("axes: []\n", "none.yaml")) {
    input.SetScreenSize(1000, 1000);
    runtime.SetVirtualClock(true, 1700000000000);
  }
  void SetUp() override {
    PrefsTest::SetUp();
    root = SceneObject::Create("Environment");
    root->SetActive(false);
    env = root->AddComponent<CustomizationEnvironment>();
    podium = SceneObject::Create("Podium", root.get());
    poi = SceneObject::Create("PointOfInterest", root.get());
    poi->SetLocalPosition({0, 0.7f, 0});
    auto eye = SceneObject::Create("MainCamera", root.get());
    camera = eye->AddComponent<Camera>();
    mover = eye->AddComponent<GarageCameraMover>();
    mover->mainCamera = camera.get();
    mover->gyroPolarMin = 0;
    auto viewObject = SceneObject::Create("CarView", root.get());
    view = viewObject->AddComponent<GarageCarView>();
    view->cameraMover = mover.get();
    view->podium = podium.get();
    view->pointOfInterest = poi.get();
    freeObject = SceneObject::Create("FreeView", root.get());
    freeObject->SetActive(false);
    freeView = freeObject->AddComponent<GarageFreeViewCameraController>();
    env->podium = podium.get();
    env->pointOfInterest = poi.get();
    env->mainCamera = camera.get();
    env->cameraMover = mover.get();
    env->viewCarController = view.get();
    env->freeViewCameraController = freeObject.get();
  }
  void TearDown() override {
    Destroy(root.get());
    runtime.Frame();
    DependencyInjector::ClearCache();
    PrefsTest::TearDown();
  }
  void Start() {
    root->SetActive(true);
    Frame();
  }
  void Frame(std::initializer_list<SDL_Event> events = {}) {
    input.BeginFrame();
    for (const auto& e : events) input.HandleEvent(e);
    input.Update(1.0f / 60);
    runtime.Frame();
  }
  // A one-finger drag across `dx` of the screen's width (and `dy` of its height) in `steps`.
  void Drag(float dx, float dy, int steps = 10) {
    float x = 0.5f, y = 0.5f;
    Frame({Finger(SDL_FINGERDOWN, 1, x, y)});
    for (int i = 0; i < steps; ++i) {
      x += dx / steps;
      y += dy / steps;
      Frame({Finger(SDL_FINGERMOTION, 1, x, y)});
    }
    Frame({Finger(SDL_FINGERUP, 1, x, y)});
  }

  // Put back when the test ends, whatever size the test set meanwhile.
  testing_support::HeadlessScreenSize screen{1000, 1000};
  ActivityScope activity;  // a touch device
  Runtime runtime;
  Input input;
  Ptr<SceneObject> root, podium, poi, freeObject;
  Ptr<CustomizationEnvironment> env;
  Ptr<Camera> camera;
  Ptr<GarageCameraMover> mover;
  Ptr<GarageCarView> view;
  Ptr<GarageFreeViewCameraController> freeView;
};

}  // namespace

TEST_F(GarageCamerasTest, TheMoverTurnsTheShortWayAndEasesTowardTheDesiredOrbit) {
  view->SetEnabled(false);
  Start();
  mover->Init({0, 0.7f, 0}, 8, 10, 10, 30, {0.5f, 0.5f});
  mover->SetDesired(glm::vec3(0, 0.7f, 0), 8, 10, 350);
  EXPECT_FLOAT_EQ(mover->azimuth, 10);
  EXPECT_FLOAT_EQ(mover->desiredAzimuth, -10);  // 20 degrees back through 0
  Frame();
  // One frame of 1/60 s with a time constant of 0.5 s goes 1/30 of the way.
  EXPECT_NEAR(mover->azimuth, 10 - 20.0f / 30, 1e-3);

  // The camera stands on the orbit and looks at the point.
  mover->InstantDesired();
  mover->Apply();
  const glm::vec3 eye = camera->GameObject()->Position();
  const glm::vec3 dir = GarageCameraMover::ViewDirection(10, -10);
  EXPECT_NEAR(glm::distance(eye, glm::vec3(0, 0.7f, 0) - dir * 8.0f), 0, 1e-4);
  EXPECT_NEAR(eye.y, 0.7f + 8 * std::sin(glm::radians(10.0f)), 1e-4);
  const glm::vec3 forward = camera->GameObject()->Rotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(glm::dot(forward, dir), 1, 1e-5);
}

TEST_F(GarageCamerasTest, ALongFrameLeavesTheCameraWhereItWas) {
  view->SetEnabled(false);
  Start();
  mover->Init({0, 0.7f, 0}, 8, 10, 0, 30, {0.5f, 0.5f});
  mover->SetDesired(glm::vec3(0, 0.7f, 0), 6, 30, 90);
  // A frame of 1/60 s against a time constant of 1/50 s: k = 0.83, as a 0.3 s frame is at 0.5 s.
  mover->fadeTime = 0.02f;
  Frame();
  EXPECT_FLOAT_EQ(mover->distance, 8);
  EXPECT_FLOAT_EQ(mover->polar, 10);
  EXPECT_FLOAT_EQ(mover->azimuth, 0);
}

TEST(GarageCameraProjection, OffCentreFrustumIsTheOrdinaryPerspectiveWhenCentred) {
  Ptr<SceneObject> o = SceneObject::Create("Camera");
  Ptr<Camera> camera = o->AddComponent<Camera>();
  camera->nearClipPlane = 0.1f;
  camera->farClipPlane = 200;
  camera->SetAspect(16.0f / 9);
  GarageCameraMover::SetCameraFieldOfView(*camera, 30, {0.5f, 0.5f});
  const glm::mat4 expected = glm::perspective(glm::radians(30.0f), 16.0f / 9, 0.1f, 200.0f);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(camera->ProjectionMatrix()[c][r], expected[c][r], 1e-4);
  // A centre at 0.3 of the width puts the view's axis there: the point straight ahead lands
  // at x = 0.3 of the viewport.
  GarageCameraMover::SetCameraFieldOfView(*camera, 30, {0.3f, 0.6f});
  glm::vec4 clip = camera->ProjectionMatrix() * glm::vec4(0, 0, -10, 1);
  EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, 0.3f, 1e-5);
  EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, 0.6f, 1e-5);
  EXPECT_EQ(GarageCameraMover::PerspectiveOffCenter(-1, 1, -1, 1, 1, 3),
            glm::frustum(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 3.0f));
}

TEST_F(GarageCamerasTest, TheCarViewTurnsThePodiumOrTheCameraWithoutOne) {
  Start();
  // Its creation put the camera on the settings' orbit at once.
  EXPECT_FLOAT_EQ(mover->distance, GarageCarSettings::GarageCarData().InitialDistance);
  EXPECT_EQ(mover->poi, glm::vec3(0, 0.7f, 0));
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_NEAR(Yaw(*podium), 1.5f, 0.05f);  // 1.5 degrees a second

  view->podium = nullptr;
  const float before = mover->desiredAzimuth;
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_NEAR(mover->desiredAzimuth - before, 1.5f, 0.05f);
}

// The showroom's framing keeps the car's width on screens narrower than 16:9, so that the car
// stays clear of the facts panel beside it; the garage's keeps its distance on every screen.
TEST_F(GarageCamerasTest, TheShowroomBacksOffOnANarrowScreenAndTheGarageDoesNot) {
  Resources::SetRoot(testing_support::AssetsDir());
  Resources::ClearCache();
  view->settings = "GameplaySettings/Garage/ShowroomCarView";
  platform::Screen::SetHeadlessSize(1920, 1080);
  Start();
  const float wide = mover->desiredDistance;
  EXPECT_FLOAT_EQ(wide, view->Data().InitialDistance);
  ASSERT_GT(view->Data().MinAspect, 1.7f);
  // A 4:3 window: further back by the ratio of the two aspects, at once on the next frame.
  platform::Screen::SetHeadlessSize(1024, 768);
  Frame();
  EXPECT_NEAR(mover->desiredDistance, wide * view->Data().MinAspect / (1024.0f / 768), 1e-3f);
  platform::Screen::SetHeadlessSize(2340, 1080);
  Frame();
  EXPECT_FLOAT_EQ(mover->desiredDistance, wide);

  view->settings = "GameplaySettings/Garage/GarageCarView";
  platform::Screen::SetHeadlessSize(1024, 768);
  view->Awake();  // reads its settings again
  Frame();
  EXPECT_FLOAT_EQ(mover->desiredDistance, view->Data().InitialDistance);
  Resources::ClearCache();
}

TEST_F(GarageCamerasTest, FreeViewStopsAtItsLimitsOutsideCustomization) {
  Start();
  env->EnableFreeCamera(true);
  EXPECT_TRUE(freeObject->ActiveSelf());
  EXPECT_FALSE(view->Enabled());
  Drag(-0.45f, 0);  // 0.45 of the width: 54 degrees, more than the limit
  EXPECT_FLOAT_EQ(freeView->azimuth, 12);
  EXPECT_FLOAT_EQ(mover->desiredAzimuth, 12);
  Drag(0.4f, 0);
  EXPECT_FLOAT_EQ(freeView->azimuth, -12);
  // Tilting past either end stops there.
  Drag(0, 0.45f);
  const float first = freeView->polar;
  EXPECT_TRUE(first == freeView->polarMin || first == freeView->polarMax) << first;
  Drag(0, -0.9f);
  EXPECT_FLOAT_EQ(freeView->polar,
                  first == freeView->polarMin ? freeView->polarMax : freeView->polarMin);

  env->EnableFreeCamera(false);
  EXPECT_FALSE(freeObject->ActiveSelf());
  EXPECT_TRUE(view->Enabled());
}

TEST_F(GarageCamerasTest, InCustomizationTheCarCanBeCircledWithoutLimit) {
  freeView->customization = true;
  Start();
  env->EnableFreeCamera(true);
  for (int i = 0; i < 4; ++i) Drag(0.45f, 0);
  EXPECT_NEAR(freeView->azimuth, 4 * 54, 0.5f);  // 0.45 of the width is 54 degrees
  EXPECT_NEAR(mover->desiredAzimuth, 4 * 54, 0.5f);
}

TEST_F(GarageCamerasTest, APinchGoesAtMostOnePastTheLimitAndSpringsBack) {
  Start();
  env->EnableFreeCamera(true);
  // Two fingers moving far apart: zooming in well past the nearest distance.
  Frame({Finger(SDL_FINGERDOWN, 1, 0.45f, 0.5f)});
  Frame({Finger(SDL_FINGERDOWN, 2, 0.55f, 0.5f)});
  for (int i = 1; i <= 10; ++i)
    Frame({Finger(SDL_FINGERMOTION, 1, 0.45f - 0.04f * i, 0.5f),
           Finger(SDL_FINGERMOTION, 2, 0.55f + 0.04f * i, 0.5f)});
  Frame();  // the spread is read a frame late
  EXPECT_FLOAT_EQ(freeView->distance, freeView->distanceMin - freeView->distanceRubber);
  Frame({Finger(SDL_FINGERUP, 1, 0.05f, 0.5f), Finger(SDL_FINGERUP, 2, 0.95f, 0.5f)});
  Frame();
  EXPECT_FLOAT_EQ(freeView->distance, freeView->distanceMin);
}

TEST_F(GarageCamerasTest, ThePodiumSpinsWithADragAndCoastsToAStop) {
  auto rotator = root->AddComponent<GaragePodiumRotator>();
  view->SetEnabled(false);
  Start();
  Drag(0.3f, 0);
  Frame();
  const float speed = rotator->podiumRotationSpeed;
  EXPECT_LT(speed, 0);  // dragging right turns it the other way round
  const float yaw = Yaw(*podium);
  EXPECT_LT(yaw, 0);
  // After a second about 8 % of the speed is left; after five, nothing to speak of.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_NEAR(rotator->podiumRotationSpeed / speed, 0.08f, 0.01f);
  for (int i = 0; i < 240; ++i) Frame();
  EXPECT_LT(std::abs(rotator->podiumRotationSpeed), 0.01f);
  const float stopped = Yaw(*podium);
  Frame();
  EXPECT_NEAR(Yaw(*podium), stopped, 1e-3);
}

TEST_F(GarageCamerasTest, PlacersFrameAViewpointTurnedWithTheCar) {
  Start();
  auto partObject = SceneObject::Create("Wheel", root.get());
  partObject->SetActive(false);
  // The front bumper in the car's frame, seen from straight ahead.
  partObject->SetLocalPosition({0, 0.45f, 1.9f});
  auto part = partObject->AddComponent<CustomizationCameraPlacer>();
  part->cameraDistance = 3;
  part->cameraPolar = 5;
  part->cameraAzimuth = 90;
  partObject->SetActive(true);
  EXPECT_FALSE(view->Enabled());
  // The car stands turned by the initial angle: its nose, not the point beside it.
  const glm::vec3 carForward =
      glm::angleAxis(glm::radians(env->initialCarAngle), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, 1);
  EXPECT_NEAR(mover->desiredPoi.y, 0.45f, 1e-5);
  EXPECT_NEAR(glm::dot(glm::vec3(mover->desiredPoi.x, 0, mover->desiredPoi.z), carForward), 1.9f,
              1e-4);
  EXPECT_NEAR(glm::length(glm::vec2(mover->desiredPoi.x, mover->desiredPoi.z)), 1.9f, 1e-4);
  EXPECT_FLOAT_EQ(mover->desiredDistance, 3);
  EXPECT_FLOAT_EQ(mover->desiredPolar, 5);
  // The camera looks back along the car's nose.
  EXPECT_NEAR(glm::dot(GarageCameraMover::ViewDirection(0, mover->desiredAzimuth), carForward), -1,
              1e-4);

  view->SetEnabled(true);
  auto placerObject = SceneObject::Create("Placer", root.get());
  placerObject->SetActive(false);
  auto placer = placerObject->AddComponent<CameraPlacer>();
  placerObject->SetActive(true);  // no viewpoints: nothing happens
  EXPECT_TRUE(view->Enabled());
  CameraPlacerSettings point;
  point.Position = {0, 1, 0};
  point.Distance = 6;
  point.Polar = 12;
  point.Azimuth = -30;
  placer->cameraPoints = {point};
  placer->PlaceCamera();
  EXPECT_FALSE(view->Enabled());
  EXPECT_EQ(mover->desiredPoi, glm::vec3(0, 1, 0));
  EXPECT_FLOAT_EQ(mover->desiredDistance, 6);
  EXPECT_NEAR(MathfUtils::NormalizeAngle360(mover->desiredAzimuth), env->initialCarAngle - 30,
              1e-3);
}
