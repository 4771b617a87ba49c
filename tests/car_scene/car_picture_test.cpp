// Pictures of generated cars from several sides, drawn offscreen into the build folder, for
// looking at; the test checks that the car covers the frame's middle and is not blank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "content/cars/car_generator.h"
#include "core/injector.h"
#include "core/prefs_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace {

std::string SourceDir() {
  const char* env = std::getenv("STREVO_SOURCE_DIR");
  return env ? env : STREVO_SOURCE_DIR;
}

class CarPictureTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    Resources::SetRoot(SourceDir() + "/assets");
    Resources::ClearCache();
    CarContent::Install();
  }
  void TearDown() override {
    Renderer::Stop();
    Resources::ClearCache();
    PrefsTest::TearDown();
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
  Runtime runtime;
};

TEST_F(CarPictureTest, DefaultCarFromFourSides) {
  auto factory = Injector::Resolve<CarFactory>();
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

}  // namespace
