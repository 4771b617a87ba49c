// Depth of field and motion blur: the depth packing each effect asks of the scene's shaders,
// the blur's strength by speed and time scale, the focus far down +x and its radius factor, the
// ring mesh, and the chain drawing a blur picture only when there is something to blur.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdlib>
#include <set>

#include "core/injector.h"
#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/post/depth_of_field_renderer.h"
#include "render/post/motion_blur_renderer.h"
#include "render/post/post_processor.h"
#include "render/post/post_processor_car.h"
#include "render/post/post_processor_scene.h"

namespace {

void ExpectVec4(const glm::vec4& a, const glm::vec4& b) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-6f) << i;
}

// Read as scale and offset, the depth of field pair maps depth 5 to 0 and depth 20 to 1. The
// blur's first pair maps 0 to 1 and 129 to 0. Its second pair, read the same way, inverts that
// result when the flag is true and leaves it alone when false.
TEST(DepthOfFieldMotionBlur, PackConstantsByEffect) {
  DepthOfFieldEffect dof;  // 5 to 20
  ExpectVec4(DepthOfFieldRenderer::PreparePackAlphaConst(dof), {1 / 15.0f, -5 / 15.0f, 0, 1});
  MotionBlurEffect blur;  // 129
  ExpectVec4(MotionBlurRenderer::PreparePackAlphaConst(blur, true), {-1 / 129.0f, 1, -1, 1});
  ExpectVec4(MotionBlurRenderer::PreparePackAlphaConst(blur, false), {-1 / 129.0f, 1, 1, 0});
}

// Up to 0.5 there is no effect. Above it the intensity rises to 1 at a circle of 1: (0.75 - 0.5) /
// 0.5 = 0.5. The radius grows by a ninth of the excess and stops at 3, where 1 + 2.5 / 9 = 1.2778,
// so 9 gives the same.
TEST(DepthOfFieldMotionBlur, CircleOfConfusionSetsRadiusAndIntensity) {
  struct Case {
    float coc, radius, intensity;
  } cases[] = {{0.2f, 1, 0},     {0.5f, 1, 0},    {0.75f, 1.02778f, 0.5f},
               {1, 1.05556f, 1}, {3, 1.2778f, 1}, {9, 1.2778f, 1}};
  for (const Case& c : cases) {
    EXPECT_NEAR(DepthOfFieldRenderer::GaussianBlurRadius(c.coc), c.radius, 1e-5f) << c.coc;
    EXPECT_NEAR(DepthOfFieldRenderer::EffectIntensity(c.coc), c.intensity, 1e-5f) << c.coc;
  }
}

TEST(DepthOfFieldMotionBlur, StrengthGrowsWithSpeedAndFadesInSlowMotion) {
  MotionBlurEffect e;
  e.intensityScale = 0.8f;
  EXPECT_FLOAT_EQ(MotionBlurRenderer::Strength(e, 0, 1), 0);
  EXPECT_FLOAT_EQ(MotionBlurRenderer::Strength(e, 100, 1), 0.4f);
  EXPECT_FLOAT_EQ(MotionBlurRenderer::Strength(e, 500, 1), 0.8f);
  EXPECT_FLOAT_EQ(MotionBlurRenderer::Strength(e, 500, 0.25f), 0.4f);
  EXPECT_FLOAT_EQ(MotionBlurRenderer::Strength(e, 500, 0), 0);
}

TEST(DepthOfFieldMotionBlur, RadiusFactorIsTheCornersDistancesOverTheirSquares) {
  // From the centre each corner is sqrt(0.5) away: the distances sum to 2.828 and their squares to
  // 2, giving 1.414.
  EXPECT_NEAR(MotionBlurRenderer::GetRadiusScaleFactor(0.5f, 0.5f), std::sqrt(2.0f), 1e-5f);
  // From a corner the distances are 0, 1, 1 and sqrt(2), and their squares sum to 4.
  EXPECT_NEAR(MotionBlurRenderer::GetRadiusScaleFactor(0, 0), (2 + std::sqrt(2.0f)) / 4, 1e-5f);
}

TEST(DepthOfFieldMotionBlur, FocusLiesFarDownPlusXAndBehindWhenLookingBack) {
  Runtime runtime;
  Ptr<SceneObject> o = SceneObject::Create("Camera");
  Camera* camera = o->AddComponent<Camera>().get();
  // The viewport calculation needs a screen size. It is global and is set back to zero at the end.
  RenderTexture::SetScreen(0, 1280, 720);
  o->SetPosition({3, 1.2f, -2});
  o->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // facing +x
  glm::vec3 f = MotionBlurRenderer::GetFocusInViewport(*camera);
  EXPECT_NEAR(f.x, 0.5f, 1e-3f);
  EXPECT_NEAR(f.y, 0.5f, 1e-3f);
  // z is the distance in front of the camera. It is so large that the camera's offsets of 1.2 and
  // -2 do not move the focus off the centre.
  EXPECT_GT(f.z, 9000.0f);
  o->SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));  // facing -x
  // A negative z is how a caller can tell that the focus lies behind the camera.
  EXPECT_LT(MotionBlurRenderer::GetFocusInViewport(*camera).z, 0.0f);
  RenderTexture::SetScreen(0, 0, 0);
}

// Sixteen rings of four corners make 64 vertices. Fifteen gaps of eight triangles take 360
// indices, and the two triangles closing the last ring add 6, for 366.
TEST(DepthOfFieldMotionBlur, RingMeshJoinsSixteenRingsAndClosesTheLast) {
  Ptr<Mesh> mesh = MotionBlurRenderer::CreateCustomMesh(true);
  EXPECT_EQ(mesh->name, "MotionBlurCustomGeometry");
  ASSERT_EQ(mesh->VertexCount(), 64);
  std::span<const std::uint32_t> t = mesh->Triangles();
  ASSERT_EQ(t.size(), 366u);
  // Vertex 60 is the first corner of the last ring: z runs from 0 at the first ring to 1 at the
  // last.
  EXPECT_EQ(mesh->Vertices()[4 * 15].z, 1.0f);
  EXPECT_EQ(mesh->Vertices()[2], glm::vec3(1, 1, 0));
  // The first frame: ring 0 to ring 1, corner by corner.
  const std::uint32_t first[24] = {0, 4, 5, 0, 5, 1, 1, 5, 6, 1, 6, 2,
                                   2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
  for (int i = 0; i < 24; ++i) EXPECT_EQ(t[static_cast<size_t>(i)], first[i]) << i;
  const std::uint32_t last[6] = {60, 61, 63, 61, 62, 63};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t[360 + static_cast<size_t>(i)], last[i]) << i;
  EXPECT_GE(mesh->GetBounds().extents.x, 400000.0f);
}

// A car whose speed the tests set directly, standing at a fixed place.
struct Car : IPostProcessorCar {
  float speed = 0;
  float SpeedKMH() const override { return speed; }
  glm::vec3 Position() const override { return {5, 0, 0}; }
};

class BlurChainTest : public PostProcessorSceneTest {
 protected:
  void SetUp() override {
    PostProcessorSceneTest::SetUp();
    // The focus of the blur lies far down +x, so the camera is turned to face it.
    main->GameObject()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  }
  // Tells whether the last rendered frame mixed in a blur picture, by the keyword on the
  // pre-composition material. It has to be called after Render. A chain without that material is
  // reported as a failure, not taken as an unblurred frame.
  bool BlurredThisFrame() {
    for (const Ptr<Material>& m : pp->Materials())
      if (m->name == "Postprocess/PreCompose") return m->IsKeywordEnabled("_BLUR");
    ADD_FAILURE() << "no pre-composition";
    return false;
  }
  void Activate(bool ultra) {
    // The quality level and the flag passed to Activate change together: 3 for the mode with
    // depth, 1 for bloom only.
    Options::SetQualityLevelIndex(ultra ? 3 : 1);
    pp->Activate(main, quadCamera, &car, ultra);
  }
  Car car;
};

// Walks one running chain through its states without activating it again: no effect, motion blur,
// then depth of field on top. Each change has to be picked up by the next Render.
TEST_F(BlurChainTest, BloomAndDepthModeMakesTheBlurPicturesAndPacksDepthForTheActiveEffect) {
  Activate(true);
  main->Render();
  struct Size {
    const char* name;
    int width, height;
  } sizes[] = {{"BlurPass0_small", 320, 180},
               {"BlurPass1_small", 320, 180},
               // Fractions of the scene's picture, which Ultra draws at 1088x612.
               {"BlurPass1_4x4", 272, 153},
               {"BlurPass0_4x2", 272, 306},
               {"BlurPass1_4x2", 272, 306}};
  // The last three follow from 1088x612: a quarter each way is 272x153, and a quarter by a half is
  // 272x306.
  for (const Size& s : sizes) {
    RenderTexture* t = pp->FindRenderTexture(s.name);
    ASSERT_TRUE(t) << s.name;
    EXPECT_EQ(t->Width(), s.width) << s.name;
    EXPECT_EQ(t->Height(), s.height) << s.name;
  }
  std::set<std::string> shaders;
  for (const Ptr<Material>& m : pp->Materials()) {
    shaders.insert(m->name);
    EXPECT_FALSE(m->GetShader()->IsStandIn()) << m->name;
  }
  for (const char* name : {"Postprocess/DepthOfField", "Postprocess/PreBlurDof",
                           "Postprocess/MotionBlur", "Postprocess/PreBlur"})
    EXPECT_TRUE(shaders.contains(name)) << name;
  // With no effect in the scene nothing needs depth, so the constant is zero.
  ExpectVec4(Shader::GetGlobalVector(PostProcessor::kDepthPackAlphaConst), glm::vec4(0));
  EXPECT_FALSE(BlurredThisFrame());

  auto blur = SceneObject::Create("Blur", root.get())->AddComponent<MotionBlurEffect>();
  main->Render();
  // The same values as PreparePackAlphaConst gives with its flag true. They are set even while the
  // car stands still and no blur is drawn.
  ExpectVec4(Shader::GetGlobalVector(PostProcessor::kDepthPackAlphaConst), {-1 / 129.0f, 1, -1, 1});
  EXPECT_FALSE(BlurredThisFrame());  // standing still: nothing to streak
  car.speed = 150;
  main->Render();
  EXPECT_TRUE(BlurredThisFrame());
  // The car still does 150, so only the stopped time can remove the blur here.
  runtime.SetTimeScale(0);
  main->Render();
  EXPECT_FALSE(BlurredThisFrame());
  runtime.SetTimeScale(1);

  // The motion blur stays in the scene. The packing switches to the depth of field's values, which
  // shows that this effect goes first when both are present.
  auto dof = SceneObject::Create("Dof", root.get())->AddComponent<DepthOfFieldEffect>();
  main->Render();
  ExpectVec4(Shader::GetGlobalVector(PostProcessor::kDepthPackAlphaConst),
             {1 / 15.0f, -5 / 15.0f, 0, 1});
  EXPECT_TRUE(BlurredThisFrame());
  // A radius of 0.5 gives an intensity of 0. The motion blur does not step in, although the car is
  // still moving.
  dof->circleOfConfusionRadius = 0.5f;  // in focus everywhere
  main->Render();
  EXPECT_FALSE(BlurredThisFrame());

  pp->Cleanup();
  ExpectVec4(Shader::GetGlobalVector(PostProcessor::kDepthPackAlphaConst), glm::vec4(0));
  Destroy(blur->GameObject());
  Destroy(dof->GameObject());
}

// Sets up what would blur in the other mode, an effect and a fast car, and expects neither blur
// pictures nor a blurred frame.
TEST_F(BlurChainTest, BloomOnlyModeHasNeitherBlurNorDepthPacking) {
  auto blur = SceneObject::Create("Blur", root.get())->AddComponent<MotionBlurEffect>();
  // A marker value that the chain would not produce. Finding it unchanged after the render shows
  // that this mode never writes the constant, where a zero could have been written by the chain.
  Shader::SetGlobalVector(PostProcessor::kDepthPackAlphaConst, {9, 9, 9, 9});
  car.speed = 200;
  Activate(false);
  main->Render();
  for (const char* name : {"BlurPass0_small", "BlurPass1_4x4", "BlurPass0_4x2"})
    EXPECT_FALSE(pp->FindRenderTexture(name)) << name;
  EXPECT_FALSE(BlurredThisFrame());
  ExpectVec4(Shader::GetGlobalVector(PostProcessor::kDepthPackAlphaConst), {9, 9, 9, 9});
  pp->Cleanup();
  Destroy(blur->GameObject());
}

}  // namespace
