// The post-processing chain without a GPU: what each quality mode makes, that the pictures
// follow the screen, the global keywords, clean-up, the effects' active instances, and the
// render-texture service's sizes and multisampling.
#include <gtest/gtest.h>

#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"

#include <cstdlib>

#include "core/injector.h"
#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "render/post/gaussian_blur_renderer.h"
#include "render/post/post_processor.h"
#include "render/post/post_processor_car.h"
#include "render/post/post_processor_debugger.h"
#include "render/post/post_processor_renderers.h"
#include "render/post/post_processor_scene.h"
#include "render/render_textures_manager.h"

namespace {

// Adds nothing to the shared scene. The sizes expected below follow from its 1280x720 screen until
// a test sets another one.
class PostProcessorTest : public PostProcessorSceneTest {};

TEST_F(PostProcessorTest, BloomOnlyModeMakesItsPicturesOnTheFirstDrawnFrame) {
  // The level is set before the first render because it decides the size and the sample count of
  // the pictures made there.
  Options::SetQualityLevelIndex(1);
  pp->Activate(main, quadCamera, nullptr, false);
  EXPECT_TRUE(Shader::IsKeywordEnabled(PostProcessor::kBloomOnly));
  EXPECT_FALSE(Shader::IsKeywordEnabled(PostProcessor::kBloomAndDepth));
  // The scene creates the quad camera's object inactive, so it is Activate that switched it on.
  EXPECT_TRUE(quadCamera->GameObject()->ActiveSelf());
  EXPECT_EQ(quadCamera->GameObject()->Position().y, 1000.0f);
  EXPECT_EQ(main->targetTexture, nullptr);  // nothing drawn yet
  // Activate only prepares the chain; the pictures are made inside the main camera's render, so
  // nothing can be looked up before this call.
  main->Render();
  ASSERT_TRUE(main->targetTexture);
  EXPECT_EQ(main->targetTexture->name, "CameraRT");
  EXPECT_EQ(main->targetTexture->Descriptor().depthBits, 24);
  EXPECT_EQ(main->targetTexture->Descriptor().samples, 1);
  for (const char* name : {"Precomposed_4x4", "BrightPass_4x4", "Bloom0_tinyRes", "Bloom1_tinyRes",
                           "OffscreenFlares", "VisibilityMapA", "VisibilityMapB", "ColorMap"})
    EXPECT_TRUE(pp->FindRenderTexture(name)) << name;
  // These pictures belong to the mode with depth, so bloom-only mode must not spend memory on
  // them.
  for (const char* name : {"Precomposed_4x2", "ColorDepth_4x2", "BrightPass_4x2"})
    EXPECT_FALSE(pp->FindRenderTexture(name)) << name;
  // Medium draws the scene at three quarters of the 1280x720 screen.
  EXPECT_EQ(main->targetTexture->Width(), 960);
  // A quarter of the scene picture's width, not of the screen's: 960 / 4 = 240.
  EXPECT_EQ(pp->FindRenderTexture("BrightPass_4x4")->Width(), 240);
  // Bloom has a fixed height of 128 and takes its width from the picture's shape: 1280 * 128 / 720
  // is 227 in whole numbers. The 960x540 scene has the same shape, so the quality scale does not
  // show here.
  EXPECT_EQ(pp->FindRenderTexture("Bloom0_tinyRes")->Width(), 1280 * 128 / 720);
  EXPECT_EQ(pp->FindRenderTexture("Bloom0_tinyRes")->Height(), 128);
  // The default colour correction comes from the game's settings.
  EXPECT_TRUE(pp->defaultColorCorrection);
}

TEST_F(PostProcessorTest, BloomAndDepthModeFollowsTheScreenAndCleansUp) {
  // The level sets scale and samples, while the last argument of Activate picks the mode with
  // depth.
  Options::SetQualityLevelIndex(3);
  pp->Activate(main, quadCamera, nullptr, true);
  EXPECT_TRUE(Shader::IsKeywordEnabled(PostProcessor::kBloomAndDepth));
  EXPECT_FALSE(Shader::IsKeywordEnabled(PostProcessor::kBloomOnly));
  main->Render();
  ASSERT_TRUE(main->targetTexture);
  EXPECT_EQ(main->targetTexture->Descriptor().samples, 4);
  for (const char* name :
       {"Precomposed_4x2", "ColorDepth_4x2", "BrightPass_4x2", "ColorDepth_4x4", "BrightPass_4x4"})
    EXPECT_TRUE(pp->FindRenderTexture(name)) << name;
  // Ultra draws the scene at 0.85 of the screen: 1088x612.
  EXPECT_EQ(pp->FindRenderTexture("ColorDepth_4x2")->Height(), 306);
  // A window made smaller: the pictures are made again at its size.
  RenderTexture::SetScreen(0, 642, 361);
  // The new size is picked up by the next render. 642x361 is first rounded up to 644x364; times
  // 0.85 that is 547.4 x 309.4, and the nearest multiples of four are 548 and 308.
  main->Render();
  EXPECT_EQ(main->targetTexture->Width(), 548);
  EXPECT_EQ(main->targetTexture->Height(), 308);
  // Counted after the pictures were made again, so a chain that added some in each frame would
  // fail the next check.
  const size_t count = pp->RenderTextures().size();
  main->Render();
  EXPECT_EQ(pp->RenderTextures().size(), count);  // nothing more in a steady frame
  pp->Cleanup();
  EXPECT_FALSE(Shader::IsKeywordEnabled(PostProcessor::kBloomAndDepth));
  EXPECT_FALSE(Shader::IsKeywordEnabled(PostProcessor::kBloomOnly));
  // With no target texture the camera draws to the screen again; a target left set here would
  // point it at a picture the chain has given up.
  EXPECT_EQ(main->targetTexture, nullptr);
  EXPECT_TRUE(main->Enabled());
  EXPECT_TRUE(pp->RenderTextures().empty());
  EXPECT_TRUE(pp->Materials().empty());
  // A render hook still in place would make the pictures again and set the target, as the first
  // render did.
  main->Render();
  EXPECT_EQ(main->targetTexture, nullptr);  // no longer hooked
}

TEST_F(PostProcessorTest, DeactivateLeavesTheMainCameraOnTheScreen) {
  Options::SetQualityLevelIndex(1);
  pp->Activate(main, quadCamera, nullptr, false);
  main->Render();
  // Unlike Cleanup in the test above, this is checked for leaving the component itself disabled.
  pp->Deactivate();
  EXPECT_FALSE(pp->Enabled());
  EXPECT_FALSE(Shader::IsKeywordEnabled(PostProcessor::kBloomOnly));
  EXPECT_EQ(main->targetTexture, nullptr);
  // Rendering once more shows that the disabled chain does not take the camera back.
  main->Render();
  EXPECT_EQ(main->targetTexture, nullptr);
}

struct Car : IPostProcessorCar {
  float SpeedKMH() const override { return 180; }
  glm::vec3 Position() const override { return {5, 0, 0}; }
};

TEST_F(PostProcessorTest, EffectsAndTheFollowedCar) {
  auto a = SceneObject::Create("A", root.get())->AddComponent<VignetteEffect>();
  auto b = SceneObject::Create("B", root.get())->AddComponent<VignetteEffect>();
  // Both effects are enabled, and the one enabled last is the active instance.
  EXPECT_EQ(VignetteEffect::ActiveInstance(), b.get());
  a->SetEnabled(false);  // any one disabled clears the active one
  // b is still enabled, yet it does not become active again by itself.
  EXPECT_EQ(VignetteEffect::ActiveInstance(), nullptr);
  auto blur = SceneObject::Create("Blur", root.get())->AddComponent<MotionBlurEffect>();
  EXPECT_TRUE(PostProcessor::IsMotionBlurActive());
  auto dof = SceneObject::Create("Dof", root.get())->AddComponent<DepthOfFieldEffect>();
  EXPECT_FALSE(PostProcessor::IsMotionBlurActive());  // depth of field wins
  dof->circleOfConfusionRadius = 0.5f;
  EXPECT_FLOAT_EQ(dof->EffectIntensity(), 0);
  EXPECT_FLOAT_EQ(dof->GaussianBlurRadius(), 1.0f);
  dof->circleOfConfusionRadius = 3;
  EXPECT_FLOAT_EQ(dof->GaussianBlurRadius(), 1.2778f);
  Destroy(dof->GameObject());
  Destroy(blur->GameObject());
  Car car;
  // Without a car to follow, the speed reads 0.
  EXPECT_FLOAT_EQ(pp->CarSpeedKMH(), 0);
  pp->ChangeCameraCar(&car);
  EXPECT_FLOAT_EQ(pp->CarSpeedKMH(), 180);
}

TEST_F(PostProcessorTest, RenderTexturesRoundTheScreenUpAndSampleByLevel) {
  RenderTexture::SetScreen(0, 1922, 1081);
  RenderTexturesManager m;
  // Each side goes up to the next multiple of four: 1922 to 1924 and 1081 to 1084. A quarter-size
  // picture then has whole pixels: 1924 / 4 = 481.
  EXPECT_EQ(m.ScreenWidth(), 1924);
  EXPECT_EQ(m.ScreenHeight(), 1084);
  EXPECT_EQ(m.CreateOffscreenRenderTexture("q", 0.25f, 0.25f)->Width(), 481);
  RenderTexture::SetScreen(0, 800, 600);
  EXPECT_EQ(m.ScreenWidth(), 1924);  // kept until told to forget it
  // The size is cached in the manager, so whoever changes the screen has to call this before
  // asking for new pictures.
  m.ForgetScreenSize();
  EXPECT_EQ(m.ScreenWidth(), 800);
  // Expected samples per level for the camera, the garage reflections and the race reflections. In
  // these rows the garage matches the camera and the race has half as many, but at least one: 4
  // gives 2, 2 gives 1, 1 stays 1.
  struct Case {
    int level, camera, garage, race;
  } cases[] = {{1, 1, 1, 1}, {2, 2, 2, 1}, {3, 4, 4, 2}};
  for (const Case& c : cases) {
    Options::SetQualityLevelIndex(c.level);
    EXPECT_EQ(m.CreateCameraRT()->Descriptor().samples, c.camera) << c.level;
    EXPECT_EQ(RenderTexturesManager::GetReflectionMssaLevel(true), c.garage) << c.level;
    EXPECT_EQ(RenderTexturesManager::GetReflectionMssaLevel(false), c.race) << c.level;
  }
  // Half of the 800 pixels read after the cached size was forgotten.
  EXPECT_EQ(m.GetPlanarReflectionRT(0.5f, true)->Width(), 400);
  RenderTexturesManager::ReleaseRenderTexture(nullptr);  // nothing to release
}

TEST_F(PostProcessorTest, EachLevelDrawsTheSceneAtItsOwnScaleWithinItsLines) {
  // When a level's scale would exceed its line limit, the limit sets the scale for both sides and
  // keeps the shape. Medium at 1080 lines would give 810, so it uses 720 / 1080 instead: 1920
  // becomes 1280 and 2340 becomes 1560. Ultra at 1080 lines gives 918, which goes to 920, a
  // multiple of four. A screen with one side at zero gives an empty size on both.
  struct Case {
    int level, screenWidth, screenHeight, width, height;
  } cases[] = {
      {0, 1920, 1080, 1920, 1080},  // Low has no chain: its camera scales itself
      {1, 1280, 720, 960, 540},    {1, 1920, 1080, 1280, 720},  // Medium: 720 lines at most
      {1, 2340, 1080, 1560, 720},  {2, 1920, 1080, 1536, 864},
      {3, 1920, 1080, 1632, 920},  {3, 2560, 1440, 1920, 1080},  // Ultra: 1080 lines at most
      {4, 1922, 1081, 1924, 1084}, {3, 0, 720, 0, 0},
  };
  for (const Case& c : cases) {
    Options::SetQualityLevelIndex(c.level);
    // The screen size is passed in, so the fixture's own screen plays no part in these results.
    glm::ivec2 size = RenderTexturesManager::SceneSize(c.screenWidth, c.screenHeight);
    EXPECT_EQ(size, glm::ivec2(c.width, c.height))
        << c.level << " " << c.screenWidth << "x" << c.screenHeight;
  }
}

TEST_F(PostProcessorTest, DownsamplersGiveTheirModesPicturesAndBlursTheirTapVariant) {
  Options::SetQualityLevelIndex(3);
  pp->Activate(main, quadCamera, nullptr, true);
  // The camera has no target texture until it has rendered, and the next line dereferences it.
  main->Render();
  RenderTexture& camera = *main->targetTexture;
  // The last argument picks the downsampler's mode by itself: bloom-only is asked for here
  // although the chain was activated with depth.
  SceneDownsampler::Output bloomOnly = SceneDownsampler::Create(*pp, camera, true)->Render(0.2f, 1);
  EXPECT_TRUE(bloomOnly.brightpass_4x4);
  // Pictures the mode does not make stay null, so code using the output must know the mode or test
  // them.
  EXPECT_FALSE(bloomOnly.colorDepth_4x2 || bloomOnly.brightpass_4x2 || bloomOnly.colorDepth_4x4);
  SceneDownsampler::Output both = SceneDownsampler::Create(*pp, camera, false)->Render(0.2f, 1);
  ASSERT_TRUE(both.colorDepth_4x2 && both.brightpass_4x2 && both.colorDepth_4x4 &&
              both.brightpass_4x4);
  // The 4x2 pictures have half the scene's height and the 4x4 ones a quarter: 306 and 153 for a
  // 612-line scene.
  EXPECT_EQ(both.colorDepth_4x2->Height(), camera.Height() / 2);
  EXPECT_EQ(both.colorDepth_4x4->Height(), camera.Height() / 4);

  const GaussianBlurSampleCount counts[] = {
      GaussianBlurSampleCount::Taps_3, GaussianBlurSampleCount::Taps_5,
      GaussianBlurSampleCount::Taps_7, GaussianBlurSampleCount::Taps_9};
  for (GaussianBlurSampleCount count : counts) {
    GaussianBlurRenderer blur(*pp, count);
    for (GaussianBlurSampleCount other : counts) {
      const std::string keyword = "TAP_COUNT_" + std::to_string(static_cast<int>(other));
      // Checks the three other keywords as well, since exactly one tap variant may be on in each
      // blur's material.
      EXPECT_EQ(blur.BlurMaterial().IsKeywordEnabled(keyword), other == count) << keyword;
    }
  }
  EXPECT_EQ(BloomRenderer::BloomHeight, 128);
}

TEST_F(PostProcessorTest, TheDebugViewStepsThroughTheChainsPicturesAndItsModes) {
  using Mode = PostProcessorDebugger::DebugMode;
  Options::SetQualityLevelIndex(1);
  pp->Activate(main, quadCamera, nullptr, false);
  // The debug view is switched on before there are pictures; its selection becomes meaningful
  // after the render below.
  pp->SetDebugger(true);
  main->Render();
  PostProcessorDebugger* d = pp->Debugger();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Selected(), pp->RenderTextures().front().get());
  // Stepping back from index 0 wraps to the last picture, and stepping forward from there returns
  // to 0.
  d->Step(-1);  // round to the last
  EXPECT_EQ(d->Selected(), pp->RenderTextures().back().get());
  d->Step(1);
  EXPECT_EQ(d->SelectedIndex(), 0);
  // The result tells the caller whether the view drew the picture itself; false leaves the final
  // composition to do it.
  EXPECT_FALSE(d->Render());  // mode None: the final composition draws
  std::vector<Mode> modes;
  for (int i = 0; i < 3; ++i) {
    d->NextDebugMode();
    modes.push_back(d->Mode());
  }
  EXPECT_EQ(modes, (std::vector<Mode>{Mode::Color, Mode::Alpha, Mode::None}));
  EXPECT_STREQ(PostProcessorDebugger::ModeName(Mode::Alpha), "Alpha");
  d->SetMode(Mode::Color);
  RenderTexture* shown = d->Selected();
  // Set by hand so that the check after drawing has a known filter to find again.
  shown->SetFilter(FilterMode::Point);
  EXPECT_TRUE(d->Render());
  EXPECT_EQ(shown->Filter(), FilterMode::Point);  // its own filter put back
  // Its on-screen controls step and cycle the same way and name what they show.
  d->SetMode(Mode::None);
  auto canvas = SceneObject::Create("Canvas");
  d->ShowControls(canvas.get());
  SceneObject* controls = canvas->Find("PostProcessorDebugger");
  // The helpers below follow this pointer without checking it, so the test has to stop here if the
  // controls are absent.
  ASSERT_NE(controls, nullptr);
  auto press = [&](const char* path) { controls->Find(path)->GetComponent<UiButton>()->Press(); };
  auto text = [&](const char* path) { return controls->Find(path)->GetComponent<UiText>()->text; };
  EXPECT_EQ(text("Mode/Label"), "None");
  press("Next");
  EXPECT_EQ(d->SelectedIndex(), 1);
  EXPECT_EQ(text("Name"), d->SelectedName());
  // From index 1 the first press reaches 0 and the second wraps round to the last picture.
  press("Previous");
  press("Previous");
  EXPECT_EQ(d->Selected(), pp->RenderTextures().back().get());
  press("Mode");
  EXPECT_EQ(d->Mode(), Mode::Color);
  EXPECT_EQ(text("Mode/Label"), "Color");
  d->HideControls();
  // Stepping must work with the controls hidden. It also wraps the selection from the last picture
  // back to the first, which the check after the resize relies on.
  d->Step(1);  // no controls left to update
  d->SetMode(Mode::Color);
  // A new screen size makes the chain again: the view follows its new pictures.
  RenderTexture::SetScreen(0, 640, 360);
  // Making the chain again replaces its pictures, so the view has to find its selection in the new
  // list instead of keeping a pointer to an old one.
  main->Render();
  EXPECT_EQ(d->Selected(), pp->RenderTextures().front().get());
  pp->SetDebugger(false);
  EXPECT_EQ(pp->Debugger(), nullptr);
}

}  // namespace
