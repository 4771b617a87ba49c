// The engine's quality presets: each level's anisotropic filtering as GL holds it on the
// pictures with mip levels, applied by the detection and by a scene's graphics set-up, and
// reaching pictures loaded before it when its expensive changes are applied.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "../engine/render/offscreen_fixture.h"
#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "engine/render/quality_preset.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/graphics_controller.h"
#include "render/quality_settings.h"

namespace {

constexpr GLenum kTextureMaxAnisotropy = 0x84FE;

// What GL holds for a texture's anisotropy.
float AnisotropyInGl(const Texture& texture) {
  Gpu::Device().BindTextureForUpload(texture.Target(), texture.GlName());
  GLfloat value = 0;
  glGetTexParameterfv(
      texture.Target() == TextureTarget::CubeMap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D,
      kTextureMaxAnisotropy, &value);
  return value;
}

// A picture on a surface, with its mip levels unless `mipmaps` says otherwise.
Ptr<Texture2D> UploadedPicture(FilterMode filter = FilterMode::Bilinear, bool mipmaps = true) {
  auto t = New<Texture2D>(4, 4, TextureFormat::RGBA8, mipmaps);
  t->SetFilter(filter);
  t->Apply(true, false);
  return t;
}

class QualityPresetTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    std::string error;
    platform::OffscreenContext* context = render_testing::SharedContext(&error);
    ASSERT_NE(context, nullptr) << error;
    context->MakeCurrent();
    Gpu::Device().Start(true);
    EngineQuality::Apply({}, false);
    if (EngineQuality::MaxAnisotropy() < 2) GTEST_SKIP() << "no anisotropic filtering here";
  }
  void TearDown() override {
    EngineQuality::Apply({}, false);
    Gpu::Device().Start(false);
    PrefsTest::TearDown();
  }
  static float Capped(int anisotropy) {
    return static_cast<float>(std::min(anisotropy, EngineQuality::MaxAnisotropy()));
  }
};

TEST_F(QualityPresetTest, EachLevelsPresetSetsTheAnisotropyGlHoldsForNewPictures) {
  const int expected[kQualityPresetCount] = {1, 2, 4, 8, 4, 4};
  // The shared one-texel pictures stand in for every surface without a picture of its own.
  const Ptr<Texture2D>& white = Texture2D::White();
  white->PrepareForSampling();
  ASSERT_NE(white->GlName(), 0u);
  for (int level = 0; level < kQualityPresetCount; ++level) {
    ApplyQualityPreset(level);
    auto picture = UploadedPicture();
    EXPECT_FLOAT_EQ(AnisotropyInGl(*picture), Capped(expected[level])) << "level " << level;
    // Nearest-texel pictures and render targets keep plain filtering at every level.
    EXPECT_FLOAT_EQ(AnisotropyInGl(*UploadedPicture(FilterMode::Point)), 1) << "level " << level;
    // So does a picture without mip levels: with nothing coarser to read, the software
    // renderer walks every texel under a slanted pixel, and one frame then took minutes.
    EXPECT_FLOAT_EQ(AnisotropyInGl(*UploadedPicture(FilterMode::Trilinear, false)), 1)
        << "level " << level;
    EXPECT_FLOAT_EQ(AnisotropyInGl(*white), 1) << "level " << level;
    RenderTextureDescriptor d;
    d.width = d.height = 8;
    auto target = New<RenderTexture>(d);
    target->PrepareForSampling();
    ASSERT_NE(target->GlName(), 0u);
    EXPECT_FLOAT_EQ(AnisotropyInGl(*target), 1) << "level " << level;
  }
  // An index outside the table keeps what is set.
  ApplyQualityPreset(kQualityPresetCount);
  ApplyQualityPreset(-1);
  EXPECT_EQ(EngineQuality::Current().name, "SWOPE");
}

TEST_F(QualityPresetTest, OnlyTheExpensiveChangesReachPicturesLoadedBefore) {
  auto shared = UploadedPicture();
  Texture2D::RegisterShared(shared);
  ApplyQualityPreset(3);
  EXPECT_FLOAT_EQ(AnisotropyInGl(*shared), Capped(8));
  EngineQuality::Apply(QualityPresetAt(0), false);
  EXPECT_FLOAT_EQ(AnisotropyInGl(*shared), Capped(8));
  EngineQuality::Apply(QualityPresetAt(1), true);
  EXPECT_FLOAT_EQ(AnisotropyInGl(*shared), Capped(2));
}

TEST_F(QualityPresetTest, DetectionAndTheScenesSetUpApplyTheStoredLevelsPreset) {
  auto shared = UploadedPicture();
  Texture2D::RegisterShared(shared);
  GPUQualitySettings settings;
  GraphicsDevice phone{"Mali-G72", "ARM", 4096, true, 1920, 1080};
  settings.DetectQualitySettings(phone);
  ASSERT_EQ(Options::QualityLevelIndex(), 3);
  EXPECT_FLOAT_EQ(AnisotropyInGl(*shared), Capped(8));

  // The player's choice is left to the scene, which applies it as it sets up.
  Options::SetQualityLevelIndex(0);
  Options::SetIsQualityLevelSettedByPlayer(true);
  settings.DetectQualitySettings(phone);
  EXPECT_FLOAT_EQ(AnisotropyInGl(*shared), Capped(8));
  Runtime runtime;
  auto root = SceneObject::Create("Graphics");
  auto* controller = root->AddComponent<RaceGraphicsController>().get();
  controller->Init(nullptr, std::nullopt, nullptr);
  EXPECT_FLOAT_EQ(AnisotropyInGl(*shared), 1);
  Destroy(root.get());
  Shader::DisableKeyword(GraphicsController::kHighQuality);
}

}  // namespace
