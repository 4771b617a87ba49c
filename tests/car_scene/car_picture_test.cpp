// Pictures of generated cars from several sides, drawn offscreen into the build folder, for
// looking at; the test checks that the car covers the frame's middle and is not blank.
#include <gtest/gtest.h>

#include "car_scene/looks/car_ground_shadow.h"

#include <cstdlib>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "car_scene/car_scene_fixture.h"
#include "car_scene/garage/garage_camera_mover.h"
#include "car_scene/garage/garage_environment.h"
#include "content/cars/car_generator.h"
#include "core/injector.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "wire/Car.h"

namespace {

class CarPictureTest : public CarSceneFixture {
 protected:
  void TearDown() override {
    Renderer::Stop();
    CarSceneFixture::TearDown();
  }
  // A camera `range` metres from the car's middle, `yaw` degrees round from the front.
  void Place(SceneObject* camera, const SceneObject& car, float yaw, float height, float range) {
    float a = glm::radians(yaw);
    glm::vec3 target = car.Position() + glm::vec3(0, 0.6f, 0);
    glm::vec3 eye = target +
                    car.Rotation() * glm::vec3(std::sin(a) * range, 0, std::cos(a) * range) +
                    glm::vec3(0, height, 0);
    camera->SetPosition(eye);
    camera->SetRotation(glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
  }
};

TEST_F(CarPictureTest, DefaultCarFromFourSides) {
  auto factory = DependencyInjector::Resolve<CarFactory>();
  Ptr<CarDragRace> car = factory->Car()->Create<CarDragRace>();
  Ptr<SceneObject> eye = SceneObject::Create("Camera");
  Ptr<Camera> camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 24;
  camera->backgroundColor = {0.05f, 0.06f, 0.08f, 1};
  int i = 0;
  for (float yaw : {35.0f, 140.0f, 90.0f, 220.0f}) {
    Place(eye.get(), *car->GameObject(), yaw, 1.6f, 11.0f);
    runtime.Frame();
    Ptr<Texture2D> picture = Renderer::Capture(960, 540);
    if (!picture) GTEST_SKIP() << "no GL context";
    std::vector<uint8_t> png = picture->EncodeToPNG();
    std::string file = std::string(STREVO_BINARY_DIR) + "/car_" + std::to_string(i++) + ".png";
    if (FILE* out = std::fopen(file.c_str(), "wb")) {
      std::fwrite(png.data(), 1, png.size(), out);
      std::fclose(out);
    }
    Color32 middle = picture->GetPixel(480, 250);
    Color32 corner = picture->GetPixel(5, 5);
    EXPECT_NE(middle.r + middle.g + middle.b, corner.r + corner.g + corner.b) << yaw;
  }
}

// Every car of the table in one picture, 15 to a row, each seen from the front three-quarter.
TEST_F(CarPictureTest, ContactSheetOfEveryCar) {
  auto factory = DependencyInjector::Resolve<CarFactory>();
  auto stockCars = New<Cars>();
  std::vector<std::string> names = CarContent::CarNames();
  const int tileW = 256, tileH = 144, columns = 15;
  const int rows = (static_cast<int>(names.size()) + columns - 1) / columns;
  auto sheet = New<Texture2D>(tileW * columns, tileH * rows);
  Ptr<SceneObject> eye = SceneObject::Create("Camera");
  Ptr<Camera> camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 24;
  camera->backgroundColor = {0.05f, 0.06f, 0.08f, 1};
  std::vector<Color32> block;
  for (size_t i = 0; i < names.size(); ++i) {
    auto record = New<wire::Car>();
    record->SetId(static_cast<int32_t>(i) + 1);
    record->SetAssetName(names[i]);
    Ptr<CarDragRace> car = factory->Car()->For(New<Cars::Car>(record))->Create<CarDragRace>();
    Place(eye.get(), *car->GameObject(), 35, 1.2f, 7.0f);
    runtime.Frame();
    Ptr<Texture2D> tile = Renderer::Capture(tileW, tileH);
    if (!tile) GTEST_SKIP() << "no GL context";
    tile->GetPixelBlock(0, 0, tileW, tileH, &block);
    int col = static_cast<int>(i) % columns, row = rows - 1 - static_cast<int>(i) / columns;
    sheet->SetPixelBlock(col * tileW, row * tileH, tileW, tileH, block);
    Destroy(car->GameObject());
  }
  std::vector<uint8_t> png = sheet->EncodeToPNG();
  std::string file = std::string(STREVO_BINARY_DIR) + "/car_contact_sheet.png";
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(png.data(), 1, png.size(), out);
    std::fclose(out);
  }
  EXPECT_FALSE(png.empty());
}

// The garage scene with the default car on its podium, as the player first sees it.
TEST_F(CarPictureTest, GarageSceneWithTheDefaultCar) {
  Resources::InstallSceneBuilder(runtime);
  ASSERT_TRUE(runtime.LoadScene("Garage"));
  runtime.Frame();
  auto env =
      DependencyInjector::Resolve<EnvironmentManager>()->GetGarageEnvironment<GarageEnvironment>();
  ASSERT_TRUE(env);
  auto record = New<wire::Car>();
  record->SetId(1);
  record->SetAssetName("alfa_gt_v6");
  bool shown = false;
  env->ShowStockCar(New<Cars::Car>(record), {{Keep{record}, [&shown] { shown = true; }}});
  for (int i = 0; i < 5 && !shown; ++i) runtime.Frame();
  ASSERT_TRUE(shown);
  ASSERT_TRUE(env->CurrentCar());
  EXPECT_EQ(env->CurrentCar()->GameObject()->Parent(), env->podium.get());
  ASSERT_TRUE(env->podium->Find("podium_top"));
  for (int i = 0; i < 30; ++i) runtime.Frame();
  // The car stands on the podium: its contact shadow under the body is at full strength and
  // the wheels' at the tyres.
  auto shadows = env->CurrentCar()->GameObject()->GetComponentsInChildren<CarGroundShadow>();
  ASSERT_EQ(shadows.size(), 1u);
  ASSERT_EQ(shadows[0]->Colors().size(), 5u * PatchMesh::vertexCount);
  EXPECT_GT(shadows[0]->Colors()[0].a, 120);
  for (int wheel = 1; wheel <= 4; ++wheel)
    EXPECT_GT(shadows[0]->Colors()[wheel * PatchMesh::vertexCount].a, 100) << wheel;
  // The camera where the free view puts it, without waiting for the easing.
  ASSERT_TRUE(env->cameraMover.get());
  env->cameraMover->InstantDesired();
  // As the player first sees it, then with the podium turned round.
  int shot = 0;
  for (float turn : {0.0f, 70.0f, 150.0f, 230.0f}) {
    env->podium->SetLocalRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)));
    runtime.Frame();
    Ptr<Texture2D> picture = Renderer::Capture(1280, 720);
    if (!picture) GTEST_SKIP() << "no GL context";
    std::vector<uint8_t> png = picture->EncodeToPNG();
    std::string name = shot++ == 0 ? "garage" : "garage_" + std::to_string(shot - 1);
    std::string file = std::string(STREVO_BINARY_DIR) + "/" + name + ".png";
    if (FILE* out = std::fopen(file.c_str(), "wb")) {
      std::fwrite(png.data(), 1, png.size(), out);
      std::fclose(out);
    }
  }
}

}  // namespace
