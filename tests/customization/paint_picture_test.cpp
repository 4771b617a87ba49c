// The default car in every finish from four sides, drawn offscreen into one picture in the
// build folder, for looking at; the test checks that finishes of one colour look different.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "car_scene/car_factory.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/physics/car_physics_template.h"
#include "content/cars/car_generator.h"
#include "core/injector.h"
#include "core/prefs_fixture.h"
#include "customization/car_customization_applier.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "support/source_dir.h"

namespace {

using testing_support::SourceDir;

// The runtime is a member, so it exists before SetUp runs and outlives TearDown, where the
// renderer is stopped.
class PaintPictureTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    Resources::SetRoot(SourceDir() + "/assets");
    // Cleared after the root changes, so that nothing cached under an earlier root is served to
    // this test.
    Resources::ClearCache();
    CarContent::Install();
  }
  void TearDown() override {
    Renderer::Stop();
    Resources::ClearCache();
    PrefsTest::TearDown();
  }
  Runtime runtime;
};

}  // namespace

TEST_F(PaintPictureTest, EveryFinishFromFourSides) {
  auto factory = DependencyInjector::Resolve<CarFactory>();
  Ptr<CarPhysicsTemplate> stock = factory->LoadPhysics("", "alfa_gt_v6");
  // The garage car is built from the physics details of the template, so the template has to be
  // loaded first.
  Ptr<CarGarage> car = factory->Car()->WithPhysicsDetails(stock->Details())->Create<CarGarage>();
  auto* applier = car->GameObject()->GetComponent<CarCustomizationApplier>();
  ASSERT_TRUE(applier);
  Ptr<SceneObject> eye = SceneObject::Create("Camera");
  Ptr<Camera> camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 24;
  camera->backgroundColor = {0.05f, 0.06f, 0.08f, 1};

  // Each finish index is both cast to PaintFinishType and used to index colours, so this count
  // must not exceed the entries there.
  const int tileW = 320, tileH = 180, finishes = 6;
  const float yaws[] = {35, 110, 200, 290};
  // One column per finish and one row per side: 1920 by 720 pixels.
  auto sheet = New<Texture2D>(tileW * finishes, tileH * 4);
  std::vector<Color32> block;
  std::vector<int> middles;
  const glm::vec4 colours[] = {{0.8f, 0.05f, 0.04f, 1}, {0.1f, 0.35f, 0.9f, 1},
                               {0.1f, 0.1f, 0.11f, 1},  {0.75f, 0.72f, 0.7f, 1},
                               {0.55f, 0.1f, 0.6f, 1},  {0.95f, 0.75f, 0.1f, 1}};
  for (int f = 0; f < finishes; ++f) {
    CarCustomizationData data(nullptr, nullptr);
    data.Paint(wire::CarPart::ALL, static_cast<wire::PaintFinishType>(f), colours[f]);
    applier->ApplyAll(data);
    for (int side = 0; side < 4; ++side) {
      float a = glm::radians(yaws[side]);
      glm::vec3 target = car->GameObject()->Position() + glm::vec3(0, 0.6f, 0);
      // The camera circles the car at radius 7.5, raised 1.3 above the target; yaw 0 would lie on
      // +Z. Yaw 110 gives an offset of about (7.05, 1.3, -2.57).
      glm::vec3 at = target + glm::vec3(std::sin(a) * 7.5f, 1.3f, std::cos(a) * 7.5f);
      eye->SetPosition(at);
      eye->SetRotation(glm::quatLookAtLH(glm::normalize(target - at), glm::vec3(0, 1, 0)));
      // The frame runs once paint and camera are both set, and before the capture that has to show
      // them.
      runtime.Frame();
      Ptr<Texture2D> tile = Renderer::Capture(tileW, tileH);
      // Without a picture the test is skipped, not failed, and this return comes before the file
      // is written.
      if (!tile) GTEST_SKIP() << "no GL context";
      tile->GetPixelBlock(0, 0, tileW, tileH, &block);
      // Side 0 lands at the highest y, 540, and side 3 at 0.
      sheet->SetPixelBlock(f * tileW, (3 - side) * tileH, tileW, tileH, block);
      // Only the first side is sampled, so middles holds one entry per finish and its index is the
      // finish number.
      if (side == 0) {
        Color32 c = tile->GetPixel(tileW / 2, tileH / 2);
        middles.push_back(c.r + c.g + c.b);
      }
    }
  }
  std::vector<uint8_t> png = sheet->EncodeToPNG();
  std::string file = std::string(STREVO_BINARY_DIR) + "/car_finishes.png";
  // A file that can't be opened doesn't fail the test, since the check below reads only the
  // sampled pixels.
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(png.data(), 1, png.size(), out);
    std::fclose(out);
  }
  // Dark carbon against light metallic: the paint reached the picture.
  EXPECT_NE(middles[0], middles[3]);
}
