// The bloom-and-depth downsampler on the GPU: drawing each size's colour with depth and bright
// pass in one draw into both pictures gives the pictures of a pass each, in half the draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../engine/render/offscreen_fixture.h"
#include "core/injector.h"
#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/post/post_processor.h"
#include "render/post/post_processor_renderers.h"
#include "render/post/post_processor_scene.h"
#include "support/source_dir.h"

namespace {

// Adds a real GPU context to the post-processing scene. SetUp goes straight to PrefsTest's version
// and builds the scene itself, because the device has to be started before the scene is made.
class BloomAndDepthDownsampleTest : public PostProcessorSceneTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    std::string error;
    platform::OffscreenContext* context = render_testing::SharedContext(&error);
    ASSERT_NE(context, nullptr) << error;
    // Starting the device issues GL calls, which need a current context on this thread.
    context->MakeCurrent();
    Gpu::Device().Start(true);
    MakeScene(320, 180);
  }
  void TearDown() override {
    // The scene is gone first, then the shaders and pooled textures, and the device stops last, so
    // that GPU objects are released while it still runs. The check covers a SetUp that failed
    // before making the scene.
    if (root) Destroy(root.get());
    Shader::ForgetAll();  // shaders read from elsewhere must not outlive the test
    // Unbinds the target before the pool that may hold it is emptied.
    RenderTexture::SetActive(nullptr);
    RenderTexture::ClearPool();
    PostProcessorSceneTest::TearDown();
    Gpu::Device().Start(false);
  }

  // Fills the camera picture with noise of every colour and blur weight, some of it bright.
  void PaintScene(RenderTexture& camera) {
    auto noise = New<Texture2D>(97, 61);
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<Color32> pixels(97 * 61);
    for (Color32& p : pixels) {
      // Values in a braced list are evaluated left to right, so the four random numbers reach the
      // channels in a fixed order.
      p = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
           static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
    }
    noise->SetPixels32(pixels);
    // Point sampling keeps the texels unmixed; smoothing would average the noise towards grey and
    // lose bright spots.
    noise->SetFilter(FilterMode::Point);
    noise->Apply(false, false);
    Graphics::Blit(noise.get(), &camera, nullptr, 0);
  }
};

// Each of the four pictures of `a` matches that of `b` within one step per channel, and is
// drawn: neither left at the clear colour nor black.
void ExpectSamePictures(const SceneDownsampler::Output& a, const SceneDownsampler::Output& b) {
  auto pictures = [](const SceneDownsampler::Output& o) {
    return std::vector<RenderTexture*>{o.colorDepth_4x2, o.brightpass_4x2, o.colorDepth_4x4,
                                       o.brightpass_4x4};
  };
  auto pixels = [](RenderTexture& t) {
    // ReadPixels reads from the active target, so each picture is made active first. The last one
    // read stays active afterwards.
    RenderTexture::SetActive(&t);
    auto picture = New<Texture2D>(t.Width(), t.Height());
    picture->ReadPixels({0, 0, t.Width(), t.Height()}, 0, 0);
    return picture->GetPixels32();
  };
  const auto first = pictures(a), second = pictures(b);
  for (size_t i = 0; i < first.size(); ++i) {
    // ASSERT in a helper leaves only the helper; the calling test carries on.
    ASSERT_TRUE(first[i] && second[i]);
    // If both runs shared a texture, it would be compared with itself and could not fail.
    ASSERT_NE(first[i], second[i]);
    const std::vector<Color32> x = pixels(*first[i]), y = pixels(*second[i]);
    ASSERT_EQ(x.size(), y.size()) << first[i]->name;
    int worst = 0, red = 0, lit = 0;
    for (size_t p = 0; p < x.size(); ++p) {
      // Keeps the largest difference over all pixels and channels. Values of 200 and 201 pass; a
      // single channel off by 2 fails the picture.
      for (auto [u, v] : {std::pair{x[p].r, y[p].r}, std::pair{x[p].g, y[p].g},
                          std::pair{x[p].b, y[p].b}, std::pair{x[p].a, y[p].a}})
        worst = std::max(worst, std::abs(int(u) - int(v)));
      // Opaque red is the clear colour, so many such pixels would mean that the draw missed part
      // of the picture.
      red += x[p] == Color32{255, 0, 0, 255};
      lit += x[p].r + x[p].g + x[p].b > 0;
    }
    EXPECT_LE(worst, 1) << first[i]->name;
    EXPECT_LT(red, static_cast<int>(x.size()) / 100) << first[i]->name;
    // Two pictures that are both empty would match perfectly. For 3600 pixels, fewer than 36 may
    // be pure red and more than 360 must have some colour.
    EXPECT_GT(lit, static_cast<int>(x.size()) / 10) << first[i]->name;
  }
}

TEST_F(BloomAndDepthDownsampleTest, OneDrawIntoBothPicturesGivesThePicturesOfAPassEach) {
  Options::SetQualityLevelIndex(3);
  pp->Activate(main, quadCamera, nullptr, true);
  // The camera gets its target texture from a rendered frame. The noise then replaces what that
  // frame drew.
  main->Render();
  ASSERT_TRUE(main->targetTexture);
  RenderTexture& camera = *main->targetTexture;
  PaintScene(camera);

  // Holds each downsampler next to its output, so both are still alive when their pictures are
  // compared after the loop.
  struct Run {
    bool atOnce;
    std::unique_ptr<SceneDownsampler> downsampler;
    SceneDownsampler::Output out;
    std::uint32_t draws = 0;
  };
  Run runs[2] = {{true, nullptr, {}}, {false, nullptr, {}}};
  for (Run& run : runs) {
    run.downsampler = SceneDownsampler::Create(*pp, camera, false);
    auto& d = static_cast<SceneDownsamplerBloomAndDepth&>(*run.downsampler);
    // Has to be set before Render, which picks its way of drawing by it.
    d.drawBothAtOnce = run.atOnce;
    // Counting starts after Create, so only the draws of Render are measured.
    Gpu::Device().ResetStats();
    run.out = d.Render(0.4f, 1.5f);
    run.draws = Gpu::Device().Stats().drawCalls;
    EXPECT_EQ(d.DrewBothAtOnce(), run.atOnce);
  }
  EXPECT_EQ(runs[0].draws, 2u) << "one draw at each size";
  // Two sizes with two pictures each: four passes when drawn singly, two when each draw fills both
  // pictures.
  EXPECT_EQ(runs[1].draws, 4u);
  // Going from two outputs back to one changes GL state; the device's record of that state must
  // still agree with GL.
  EXPECT_TRUE(Gpu::Device().CacheMatchesGl());

  ExpectSamePictures(runs[0].out, runs[1].out);
}

// Takes reference pictures with the full shaders, then has the downsampler load cut-down copies
// from a temporary folder. It must warn, draw each picture in its own pass and still produce the
// same pictures.
TEST_F(BloomAndDepthDownsampleTest, ShadersWithoutTheTwoOutputPassDrawAPassEachWithAWarning) {
  Options::SetQualityLevelIndex(3);
  pp->Activate(main, quadCamera, nullptr, true);
  main->Render();
  ASSERT_TRUE(main->targetTexture);
  RenderTexture& camera = *main->targetTexture;
  PaintScene(camera);
  // Created and rendered before the shaders are swapped, and kept to the end because its pictures
  // are compared last.
  auto reference = SceneDownsampler::Create(*pp, camera, false);
  const SceneDownsampler::Output expected = reference->Render(0.4f, 1.5f);

  // The two shaders as they were before they had the pass with two outputs.
  const std::filesystem::path older = std::filesystem::path(::testing::TempDir()) / "older";
  std::filesystem::create_directories(older / "shaders/Postprocess");
  for (const char* name : {"Downsample_4x2", "Downsample_2x2_Simple"}) {
    std::ifstream in(testing_support::AssetsDir() + "/shaders/Postprocess/" + name + ".shader");
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    // Keeps the text up to the two-output pass and drops that pass and whatever follows it. If the
    // marker were absent, find would give npos and the whole file would be copied, and the warning
    // count below would fail.
    std::ofstream(older / "shaders/Postprocess" / (std::string(name) + ".shader"))
        << source.substr(0, source.find("#pass ColorAndBright"));
  }
  // Shaders already loaded would otherwise be reused, and the new root would have no effect.
  Shader::ForgetAll();
  Resources::SetRoot(older.string());
  std::vector<std::string> warnings;
  // The observer writes into a local vector, so it is removed as soon as Create has run. That also
  // keeps later warnings out of the count.
  const int id = LogSink::AddObserver([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  auto older_downsampler = SceneDownsampler::Create(*pp, camera, false);
  LogSink::RemoveObserver(id);
  // The shaders were looked up during Create, so the usual root can return before Render.
  Resources::SetRoot(testing_support::AssetsDir());
  // One warning per shader. Asserted, because the next line reads the first entry.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("\"Postprocess/Downsample_4x2\" has no pass \"ColorAndBright\""),
            std::string::npos)
      << warnings[0];
  Gpu::Device().ResetStats();
  const SceneDownsampler::Output drawn = older_downsampler->Render(0.4f, 1.5f);
  // The fallback costs the same four draws as drawing singly by choice.
  EXPECT_EQ(Gpu::Device().Stats().drawCalls, 4u);
  EXPECT_FALSE(static_cast<SceneDownsamplerBloomAndDepth&>(*older_downsampler).DrewBothAtOnce());
  ExpectSamePictures(expected, drawn);
}

}  // namespace
