// The driver behind the side window: a race car seen from its driver's side, drawn with and
// without the figure, must differ clearly where the helmet is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "car_scene/looks/car_picture_renderer.h"
#include "core/injector.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/runtime/scene_object.h"
#include "render/vfx/car_vfx.h"
#include "support/game_assets_world.h"

namespace {

using DriverWindowTest = testing_support::GameAssetsSceneTest;

void Keep(const Texture2D& picture, const std::string& name) {
  std::vector<std::uint8_t> png = picture.EncodeToPNG();
  std::ofstream(std::string(STREVO_BINARY_DIR) + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The pictures are kept beside the build for a look.
TEST_F(DriverWindowTest, TheHelmetShowsThroughTheSideWindow) {
  auto factory = DependencyInjector::Resolve<CarFactory>();
  Ptr<CarDragRace> car = factory->Car()->For(car_)->Create<CarDragRace>();
  runtime.Frame();
  DriverAnimationController* driver = car->Driver.get();
  ASSERT_TRUE(driver) << "a race car seats its driver";
  SceneObject* head = driver->GameObject()->Find("Torso/Head");
  ASSERT_TRUE(head);
  const glm::vec3 helmet = head->Position() + glm::vec3(0, 0.12f, 0);

  Ptr<SceneObject> eye = SceneObject::Create("SideCamera");
  Ptr<Camera> camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 30;
  camera->backgroundColor = {0.2f, 0.2f, 0.25f, 1};
  // A little above the helmet, off the driver's side of the car (its -x), a little ahead.
  SceneObject* body = car->GameObject();
  const glm::vec3 at =
      helmet - body->Right() * 3.2f + body->Forward() * 0.6f + glm::vec3(0, 0.2f, 0);
  eye->SetPosition(at);
  eye->SetRotation(glm::quatLookAtLH(glm::normalize(helmet - at), glm::vec3(0, 1, 0)));
  runtime.Frame();

  constexpr int kSize = 256;
  Ptr<Texture2D> with = CarPictureRenderer::Render(kSize, kSize, *camera, true, 24);
  if (!with) GTEST_SKIP() << "no GL context";
  driver->GameObject()->SetActive(false);
  Ptr<Texture2D> without = CarPictureRenderer::Render(kSize, kSize, *camera, true, 24);
  ASSERT_TRUE(without);
  Keep(*with, "driver_window.png");
  Keep(*without, "driver_window_empty.png");

  // Around the helmet (the middle of the picture) the figure must stand out from the empty
  // seat behind the glass: most pixels brighter by a clear step.
  const glm::vec3 centre = camera->WorldToViewportPoint(helmet);
  const int cx = static_cast<int>(centre.x * kSize), cy = static_cast<int>(centre.y * kSize);
  int brighter = 0, total = 0;
  for (int y = cy - 8; y <= cy + 8; ++y) {
    for (int x = cx - 8; x <= cx + 8; ++x) {
      Color32 a = with->GetPixel(x, y), b = without->GetPixel(x, y);
      const int d = (a.r + a.g + a.b) - (b.r + b.g + b.b);
      brighter += d > 60;
      ++total;
    }
  }
  EXPECT_GT(brighter * 2, total) << brighter << " of " << total << " pixels are brighter";
  Destroy(car->GameObject());
}

}  // namespace
