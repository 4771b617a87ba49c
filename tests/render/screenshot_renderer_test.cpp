// Share screenshots: the picture's size rules, and a capture drawn on the GPU and read back
// as a PNG of that size, one at a time, with the cameras and the recording option restored.
#include "render/screenshot_renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "car_scene/car_factory.h"
#include "car_scene/garage/car_garage.h"
#include "content/cars/car_generator.h"
#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/light.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "support/source_dir.h"

namespace {

// Checks PictureSize's arithmetic alone, then sends requests through MakeScreenshot and reads the
// PNG bytes its callback delivers. A capture takes frames of the Runtime to finish, so the GPU
// tests make a request, call Settle and only then decode the bytes and probe pixels. Their fixture
// supplies a red scene camera, a UI camera that draws nothing and a small screen whose size the
// expected numbers follow. The replay option is set before a request to see whether its old value
// comes back.
TEST(ScreenshotSize, TheRectangleRoundsHalvesToEvenAndTheOldTabletIsEnlarged) {
  using R = ScreenshotRenderer::CaptureRect;
  // Without a rectangle the picture takes the screen's size, except that 1024x768 grows by half to
  // 1536x1152. With one, its own size counts, even on that screen. The last row tells the rounding
  // apart: 10.5 gives 10 and 11.5 gives 12, where rounding halves up would give 11 and 12.
  struct Case {
    int w, h;
    std::optional<R> rect;
    int width, height;
  } cases[] = {
      {1280, 720, std::nullopt, 1280, 720},
      {1024, 768, std::nullopt, 1536, 1152},
      {1024, 768, R{0, 0, 300, 200}, 300, 200},
      {1280, 720, R{5, 5, 10.5f, 11.5f}, 10, 12},
  };
  for (const Case& c : cases) {
    int width = 0, height = 0;
    ScreenshotRenderer::PictureSize(c.w, c.h, c.rect, width, height);
    EXPECT_EQ(width, c.width) << c.w << "x" << c.h;
    EXPECT_EQ(height, c.height) << c.w << "x" << c.h;
  }
}

// Once the application's routine runner is gone nothing can be captured, but the caller
// still hears, with no picture, and the recording option comes back.
class ScreenshotWithoutDispatcher : public PrefsTest {};

TEST_F(ScreenshotWithoutDispatcher, ARequestFinishesAtOnceWithNoPicture) {
  Runtime runtime;
  runtime.NewScene("Screenshot");
  DependencyInjector::ClearCache();
  DependencyInjector::Resolve<ApplicationEventDispatcher>();
  // The runner exists only once the dispatcher has been resolved, so that comes first; its object
  // is then destroyed before any screenshot is asked for.
  ApplicationEventDispatcherBehaviour* runner = ApplicationEventDispatcherBehaviour::Existing();
  ASSERT_TRUE(runner);
  Destroy(runner->GameObject());
  Ptr<ScreenshotRenderer> screenshots = DependencyInjector::Resolve<ScreenshotRenderer>();
  Options::SetIsReplayKitEnable(true);
  int calls = 0;
  // Starts with one byte, so an empty vector at the end proves the callback handed over an empty
  // picture.
  std::vector<std::uint8_t> png{1};
  screenshots->MakeScreenshot(nullptr, nullptr, {},
                              {{Keep{screenshots}, [&](const std::vector<std::uint8_t>& bytes) {
                                  ++calls;
                                  png = bytes;
                                }}});
  // No frame has run since the request, so the callback must have come from within MakeScreenshot.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(png.empty());
  EXPECT_FALSE(screenshots->InProcess());
  EXPECT_TRUE(Options::IsReplayKitEnable());
  DependencyInjector::ClearCache();
}

class ScreenshotRendererTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    DependencyInjector::ClearCache();
    runtime.NewScene("Screenshot");
    runtime.SetVirtualClock(true);
    // The skip returns from SetUp and leaves out the test body, but TearDown still runs, then with
    // no objects and both cameras null.
    if (!Renderer::PrepareContext()) GTEST_SKIP() << "no GL context";
    RenderTexture::SetScreen(0, 320, 180);
    screenshots = DependencyInjector::Resolve<ScreenshotRenderer>();
    Ptr<SceneObject> eye = SceneObject::Create("Camera");
    env = eye->AddComponent<Camera>().get();
    env->backgroundColor = {1, 0, 0, 1};  // the scene: nothing but red
    objects.push_back(eye);
    Ptr<SceneObject> overlay = SceneObject::Create("UICamera");
    ui = overlay->AddComponent<Camera>().get();
    ui->cullingMask = 0;  // draws nothing of its own
    objects.push_back(overlay);
  }
  void TearDown() override {
    // The objects go while the renderer is still up; the injector's cache is emptied after it has
    // stopped.
    for (const Ptr<SceneObject>& o : objects) DestroyImmediate(o.get());
    objects.clear();
    Renderer::Stop();
    DependencyInjector::ClearCache();
    PrefsTest::TearDown();
  }

  // Runs frames until the screenshot in progress has finished.
  void Settle() {
    // The limit of 30 frames turns a capture that never finishes into failed expectations instead
    // of a hang.
    for (int i = 0; i < 30 && screenshots->InProcess(); ++i) runtime.Frame();
  }
  static Image Decode(const std::vector<std::uint8_t>& png) {
    Image image;
    std::string error;
    // An ASSERT would not compile in a function that returns a value, so a failed decode is
    // reported and the image is returned as it stands.
    EXPECT_TRUE(DecodeImage(png, {}, &image, &error)) << error;
    return image;
  }

  // Declared first and so destroyed last, after the screenshot renderer and the objects have been
  // let go.
  Runtime runtime;
  Ptr<ScreenshotRenderer> screenshots;
  // The camera pointers own nothing; the objects list holds the scene objects they belong to until
  // TearDown.
  Camera* env = nullptr;
  Camera* ui = nullptr;
  std::vector<Ptr<SceneObject>> objects;
};

TEST_F(ScreenshotRendererTest, TheWholeScreenIsReadBackAsAnOpaquePngOfItsSize) {
  Options::SetIsReplayKitEnable(true);
  int prepared = 0;
  // Starts true, so only the prepare callback, seeing the option switched off, can make it false.
  bool recordingDuringCapture = true;
  std::vector<std::uint8_t> png;
  screenshots->MakeScreenshot(
      env, ui,
      {{Keep{screenshots},
        [&] {
          ++prepared;
          recordingDuringCapture = Options::IsReplayKitEnable();
          EXPECT_FALSE(env->Enabled());  // held off the screen meanwhile
        }}},
      {{Keep{screenshots}, [&](const std::vector<std::uint8_t>& bytes) { png = bytes; }}});
  // A second request while the first runs is dropped without a word.
  bool second = false;
  screenshots->MakeScreenshot(
      env, ui, {}, {{Keep{screenshots}, [&](const std::vector<std::uint8_t>&) { second = true; }}});
  Settle();
  EXPECT_EQ(prepared, 1);
  EXPECT_FALSE(second);
  EXPECT_FALSE(recordingDuringCapture);
  EXPECT_TRUE(Options::IsReplayKitEnable());
  EXPECT_TRUE(env->Enabled());
  EXPECT_TRUE(ui->Enabled());
  EXPECT_EQ(ui->clearFlags, CameraClear::Depth);
  ASSERT_FALSE(png.empty());
  // Before this byte stand 8 of signature, 8 of chunk length and type, 8 of width and height and 1
  // of bit depth: 25 in all. Type 2 is plain RGB.
  EXPECT_EQ(png[25], 2) << "an RGB picture, without alpha";  // the PNG header's colour type
  Image image = Decode(png);
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 180);
  // Row 90, column 160 of a 320-wide picture with four bytes a pixel. The decoded image has an
  // alpha byte although the PNG has none, and it must read as opaque.
  const std::uint8_t* middle = &image.rgba[(90 * 320 + 160) * 4];
  EXPECT_GT(middle[0], 240);
  EXPECT_LT(middle[1], 15);
  EXPECT_EQ(middle[3], 255);
  ASSERT_TRUE(screenshots->Canvas());
  EXPECT_EQ(screenshots->Canvas()->Width(), 320);
}

TEST_F(ScreenshotRendererTest, APartOfTheScreenWithoutASceneStandsOnBlack) {
  // The opposite start from the test before: a capture must put back the earlier value, not simply
  // switch the option on.
  Options::SetIsReplayKitEnable(false);
  std::vector<std::uint8_t> png;
  screenshots->MakeScreenshot(
      nullptr, ui, ScreenshotRenderer::CaptureRect{16, 8, 64.4f, 31.5f}, true, true, {},
      {{Keep{screenshots}, [&](const std::vector<std::uint8_t>& bytes) { png = bytes; }}});
  Settle();
  EXPECT_FALSE(Options::IsReplayKitEnable());
  ASSERT_FALSE(png.empty());
  Image image = Decode(png);
  // 64.4 rounds down to 64, and 31.5 lies halfway and goes to the even 32.
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(image.height, 32);
  const std::uint8_t* pixel = &image.rgba[(16 * 64 + 32) * 4];
  EXPECT_LT(pixel[0] + pixel[1] + pixel[2], 10);
  EXPECT_EQ(pixel[3], 255);
  // A resized screen gets a canvas of its new size.
  RenderTexture::SetScreen(0, 200, 100);
  // This has to wait for the Settle above, since a request made during a capture is dropped.
  screenshots->MakeScreenshot(
      env, ui, {},
      {{Keep{screenshots}, [&](const std::vector<std::uint8_t>& bytes) { png = bytes; }}});
  Settle();
  EXPECT_EQ(Decode(png).width, 200);
  EXPECT_EQ(screenshots->Canvas()->Height(), 100);
}

}  // namespace

namespace {

// A share picture of the default car, kept beside the build for a look.
TEST_F(ScreenshotRendererTest, ACarIsSharedAsItIsSeen) {
  Resources::SetRoot(testing_support::AssetsDir());
  Resources::ClearCache();
  CarContent::Install();
  RenderTexture::SetScreen(0, 640, 360);
  Ptr<CarGarage> car = DependencyInjector::Resolve<CarFactory>()->Car()->Create<CarGarage>();
  // Listed so that TearDown destroys the car along with the cameras.
  objects.push_back(Ptr<SceneObject>(car->GameObject()));
  Ptr<SceneObject> sun = SceneObject::Create("Sun");
  sun->AddComponent<Light>()->type = LightType::Directional;
  sun->SetRotation(glm::quat(glm::radians(glm::vec3(50, -30, 0))));
  objects.push_back(sun);
  SceneObject* eye = env->GameObject();
  env->backgroundColor = {0.16f, 0.18f, 0.22f, 1};
  env->fieldOfView = 30;
  // The camera aims 0.6 above the car's origin, which puts that point at the centre of the
  // picture, where the middle pixel is read. The position is set before the rotation because the
  // look direction is worked out from it.
  const glm::vec3 target = car->GameObject()->Position() + glm::vec3(0, 0.6f, 0);
  eye->SetPosition(target + glm::vec3(-6.5f, 1.6f, 5.5f));
  eye->SetRotation(glm::quatLookAtLH(glm::normalize(target - eye->Position()), glm::vec3(0, 1, 0)));
  std::vector<std::uint8_t> png;
  screenshots->MakeScreenshot(
      env, nullptr, {},
      {{Keep{screenshots}, [&](const std::vector<std::uint8_t>& bytes) { png = bytes; }}});
  Settle();
  ASSERT_FALSE(png.empty());
  Image image = Decode(png);
  // Stops the test on a wrong width, since the pixel offsets below are counted in rows of 640.
  ASSERT_EQ(image.width, 640);
  // The car stands in the middle, unlike the background in the corner.
  const std::uint8_t* middle = &image.rgba[(180 * 640 + 320) * 4];
  const std::uint8_t* corner = &image.rgba[(5 * 640 + 5) * 4];
  EXPECT_NE(middle[0] + middle[1] + middle[2], corner[0] + corner[1] + corner[2]);
  // The picture is only for looking at: if the file can't be opened, the test still passes.
  if (FILE* out =
          std::fopen((std::string(STREVO_BINARY_DIR) + "/share_screenshot.png").c_str(), "wb")) {
    std::fwrite(png.data(), 1, png.size(), out);
    std::fclose(out);
  }
}

}  // namespace
