#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/pass_switch.h"
#include "engine/render/reflection_probe.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "render_fixture.h"

namespace {

using render_testing::Near;

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

// A camera at the origin looking along +z into a small scene of quads facing it.
class SceneRenderTest : public render_testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    runtime.SetVirtualClock(true, 1'000'000);
    target = Target(32);
    auto object = SceneObject::Create("Camera");
    camera = object->AddComponent<Camera>();
    camera->targetTexture = target;
    camera->fieldOfView = 90.0f;
    camera->backgroundColor = {0, 0, 0, 1};
  }
  void TearDown() override {
    runtime.NewScene("empty");
    runtime.Frame();
    // A test that drew frames through the renderer lets go of it, so it does not keep the shared
    // context as its own once the device below stops.
    if (Renderer::CurrentMode() != Renderer::Mode::None) Renderer::Stop();
    RenderTest::TearDown();
  }

  // A quad of half-size `half` centred at (x, y, z), facing the camera.
  Ptr<MeshRenderer> AddQuad(const char* name, glm::vec3 at, float half, glm::vec4 color,
                            const char* shader = "Strevo/Unlit") {
    auto object = SceneObject::Create(name);
    object->SetLocalPosition(at);
    auto renderer = object->AddComponent<MeshRenderer>();
    auto mesh = New<Mesh>();
    const glm::vec3 p[] = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
    const glm::vec3 n[] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    const std::uint32_t idx[] = {0, 2, 1, 0, 3, 2};
    mesh->SetVertices(p);
    mesh->SetNormals(n);
    mesh->SetTriangles(std::span<const std::uint32_t>(idx));
    renderer->mesh = mesh;
    renderer->material = New<Material>(Shader::Find(shader));
    renderer->material->SetColor("_Color", color);
    return renderer;
  }

  Color32 Centre() { return ReadBack(*target)->GetPixel(16, 16); }

  Runtime runtime;
  Ptr<RenderTexture> target;
  Ptr<Camera> camera;
};

TEST_F(SceneRenderTest, OpaqueHidesWhatIsBehindAndTransparentsBlendBackToFront) {
  AddQuad("Far", {0, 0, 10}, 20, {0, 0, 1, 1});
  AddQuad("Near", {0, 0, 5}, 2, {1, 0, 0, 1});
  // Added front first: sorting must still draw the farther transparent one first.
  AddQuad("GlassNear", {0, 0, 2}, 1, {0, 1, 0, 0.5f}, "Strevo/UnlitTransparent");
  AddQuad("GlassFar", {0, 0, 3}, 1, {1, 1, 1, 0.5f}, "Strevo/UnlitTransparent");
  camera->Render();
  EXPECT_EQ(camera->LastDrawCount(), 4);
  // Red, then white at half, then green at half: (0.5, 0.75, 0.25). The other order would
  // give (0.75, 0.75, 0.5).
  EXPECT_TRUE(Near(Centre(), {128, 191, 64, 255}, 4));
  EXPECT_TRUE(Near(ReadBack(*target)->GetPixel(1, 1), kBlue));
}

TEST_F(SceneRenderTest, LayerMasksCullDistancesAndTheFrustumLeaveObjectsOut) {
  auto onHiddenLayer = AddQuad("Hidden", {0, 0, 4}, 1, {1, 0, 0, 1});
  onHiddenLayer->GameObject()->SetLayer(8);
  auto beyondDistance = AddQuad("Distant", {0, 0, 20}, 2, {0, 1, 0, 1});
  beyondDistance->GameObject()->SetLayer(9);
  AddQuad("Behind", {0, 0, -5}, 1, {1, 1, 1, 1});
  camera->cullingMask = Layers::kEverything & ~(1u << 8);
  camera->layerCullDistances[9] = 10.0f;
  camera->Render();
  EXPECT_EQ(camera->LastDrawCount(), 0);
  EXPECT_EQ(camera->LastCulledCount(), 3);
  EXPECT_TRUE(Near(Centre(), {0, 0, 0, 255}));

  camera->layerCullDistances[9] = 0.0f;  // back to the far plane
  camera->Render();
  EXPECT_EQ(camera->LastDrawCount(), 1);
  EXPECT_TRUE(Near(Centre(), {0, 255, 0, 255}));
}

TEST_F(SceneRenderTest, APassForObjectsSeenLargeIsLeftOutOfSmallerOnes) {
  // Green, then red over it from a pass that only an object seen large needs.
  constexpr const char* kText = R"(#pass Base
#vertex
void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_Position, 1.0)); }
#fragment
out vec4 color;
void main() { color = vec4(0.0, 1.0, 0.0, 1.0); }
#pass Detail
#vertex
void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_Position, 1.0)); }
#fragment
out vec4 color;
void main() { color = vec4(1.0, 0.0, 0.0, 1.0); }
)";
  std::string error;
  auto shader = Shader::FromSource("Test/DetailPass", kText, &error);
  ASSERT_TRUE(shader) << error;
  auto quad = AddQuad("Quad", {0, 0, 2}, 1, {1, 1, 1, 1});
  quad->material = New<Material>(shader);
  // The quad's bounding sphere has a radius of 1.41: at a 90-degree field of view it spans
  // 1.41 / d of the picture's height at distance d, 0.71 at 2 and 0.35 at 4.
  struct Case {
    float z;
    float share;  // the least share the detail pass asks for (0: none)
    bool orthographic;
    Color32 colour;
  };
  const Case cases[] = {
      {2, 0.0f, false, kRed}, {4, 0.0f, false, kRed},
      {2, 0.5f, false, kRed}, {4, 0.5f, false, {0, 255, 0, 255}},
      {1, 5.0f, false, kRed},  // the camera inside the sphere
      {4, 0.5f, true, kRed},  {4, 0.5f, true, {0, 255, 0, 255}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    quad->GameObject()->SetLocalPosition({0, 0, c.z});
    camera->orthographic = c.orthographic;
    // Half the picture's height is 2 for the first orthographic case (a share of 0.71), 4 for
    // the second (0.35).
    camera->orthographicSize = i == 5 ? 2.0f : 4.0f;
    PassSwitch::SetSmallestShare("Detail", c.share);
    EXPECT_EQ(PassSwitch::AnyShareLimits(), c.share > 0);
    const std::uint32_t before = Gpu::Device().Stats().drawCalls;
    camera->Render();
    const bool red = c.colour.r == 255;
    EXPECT_EQ(Gpu::Device().Stats().drawCalls - before, red ? 2u : 1u);
    EXPECT_TRUE(Near(Centre(), c.colour));
  }
  PassSwitch::SetSmallestShare("Detail", 0.0f);
  EXPECT_FALSE(PassSwitch::AnyShareLimits());
}

TEST_F(SceneRenderTest, HooksRunInOrderAndRenderImageWritesTheOutput) {
  AddQuad("Quad", {0, 0, 5}, 20, {1, 1, 1, 1});
  std::vector<std::string> calls;
  struct Recorder : Object {};
  auto owner = New<Recorder>();
  camera->preCull += {owner.get(), [&calls](Camera*) { calls.push_back("preCull"); }};
  camera->preRender += {owner.get(), [&calls](Camera*) { calls.push_back("preRender"); }};
  camera->postRender += {owner.get(), [&calls](Camera*) { calls.push_back("postRender"); }};
  auto half = New<Material>(Shader::Find("Strevo/Unlit"));
  half->EnableKeyword("TEXTURED");
  half->SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
  camera->renderImage += {owner.get(), [&](Camera* c, RenderTexture* source, RenderTexture* out) {
                            calls.push_back("renderImage");
                            EXPECT_NE(source, target.get());
                            EXPECT_EQ(out, target.get());
                            Graphics::Blit(source, out, half.get(), 0);
                          }};
  camera->Render();
  EXPECT_EQ(calls, (std::vector<std::string>{"preCull", "preRender", "postRender", "renderImage"}));
  EXPECT_TRUE(Near(Centre(), {128, 128, 128, 255}));
}

TEST_F(SceneRenderTest, CamerasDrawByDepthAndOnlyEnabledOnesInTheFrame) {
  std::string error;
  Renderer::Start(render_testing::SharedContext(&error), false);
  AddQuad("Quad", {0, 0, 5}, 1, {1, 0, 0, 1});
  camera->backgroundColor = {0, 0, 1, 1};
  camera->depth = 0;
  auto overlayObject = SceneObject::Create("Overlay");
  auto overlay = overlayObject->AddComponent<Camera>();
  overlay->targetTexture = target;
  overlay->depth = -1;  // drawn first, then covered by the main camera's clear
  overlay->backgroundColor = {0, 1, 0, 1};
  Renderer::SetDrawEveryFrame(true);
  Renderer::RenderFrame();
  EXPECT_TRUE(Near(ReadBack(*target)->GetPixel(1, 1), kBlue));
  EXPECT_TRUE(Near(Centre(), kRed));

  overlay->depth = 1;
  overlay->clearFlags = CameraClear::Depth;
  overlay->SetEnabled(false);
  Renderer::RenderFrame();
  EXPECT_TRUE(Near(ReadBack(*target)->GetPixel(1, 1), kBlue));
  overlay->SetEnabled(true);
  overlay->clearFlags = CameraClear::Color;
  Renderer::RenderFrame();
  EXPECT_TRUE(Near(ReadBack(*target)->GetPixel(1, 1), {0, 255, 0, 255}))
      << "the later camera clears over the first";
  Renderer::SetDrawEveryFrame(false);
  Renderer::DeviceInfo device = Renderer::Device();
  EXPECT_NE(device.graphicsApi.find("OpenGL ES"), std::string::npos);
  EXPECT_GE(device.maxSamples, 4);
  EXPECT_GT(device.systemMemoryMB, 0);
}

TEST_F(SceneRenderTest, AScaledCameraDrawsFewerPixelsAndCopiesThemSharplyOntoTheScreen) {
  // The target stands in for the screen, as a picture of the frame does.
  RenderTexture::SetScreen(target->DrawFramebuffer(), 32, 32);
  camera->targetTexture = nullptr;
  camera->backgroundColor = {0, 0, 1, 1};
  AddQuad("LeftHalf", {-2.5f, 0, 5}, 2.5f, {1, 0, 0, 1});
  struct Case {
    float scale;
    int maxLines;
  };
  // Half the sides, and a quarter once at most 8 lines may be drawn.
  for (Case c : {Case{0.5f, 0}, Case{0.5f, 8}}) {
    camera->renderScale = c.scale;
    camera->renderMaxLines = c.maxLines;
    camera->Render();
    Ptr<Texture2D> picture = ReadBack(*target);
    // Each drawn pixel fills its whole block: no blend where red meets blue.
    EXPECT_TRUE(Near(picture->GetPixel(15, 16), kRed)) << c.maxLines;
    EXPECT_TRUE(Near(picture->GetPixel(16, 16), kBlue)) << c.maxLines;
    EXPECT_TRUE(Near(picture->GetPixel(0, 16), kRed)) << c.maxLines;
    EXPECT_TRUE(Near(picture->GetPixel(31, 16), kBlue)) << c.maxLines;
    // Points on the screen keep its own pixels.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 5}).x, 16.0f, 1e-3f);
  }
  RenderTexture::SetScreen(0, 0, 0);
}

TEST_F(SceneRenderTest, AScaledCameraKeepsWholeBlocksWhenTheScreenIsNoMultipleOfThem) {
  // A screen 34 pixels wide in a larger target: blocks of 4 fit its height but not its width,
  // and the columns past it must stay as they were.
  target = Target(36);
  RenderTexture::SetActive(target.get());
  Gpu::Device().ClearColorValue(0, 1, 0, 1);
  Gpu::Device().Clear(true, true);
  RenderTexture::SetScreen(target->DrawFramebuffer(), 34, 32);
  camera->targetTexture = nullptr;
  camera->backgroundColor = {0, 0, 1, 1};
  camera->renderScale = 0.25f;
  AddQuad("LeftHalf", {-2.5f, 0, 5}, 2.5f, {1, 0, 0, 1});
  camera->Render();
  Ptr<Texture2D> picture = ReadBack(*target);
  int firstBlue = -1;
  for (int x = 0; x < 34; ++x) {
    Color32 c = picture->GetPixel(x, 16);
    bool red = Near(c, kRed), blue = Near(c, kBlue);
    EXPECT_TRUE(red || blue) << "a blend at " << x;
    if (blue && firstBlue < 0) firstBlue = x;
    if (firstBlue >= 0) EXPECT_TRUE(blue) << "red again at " << x;
  }
  // The blocks are centred: the first one loses a column at the left edge, the last at the
  // right, and the edge between the halves stays within a block of the screen's centre.
  EXPECT_EQ((firstBlue + 1) % 4, 0) << firstBlue;
  EXPECT_LE(std::abs(firstBlue - 17), 2) << firstBlue;
  EXPECT_TRUE(Near(picture->GetPixel(34, 16), {0, 255, 0, 255})) << "drawn past the screen";
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 5}).x, 17.0f, 1e-3f);
  RenderTexture::SetScreen(0, 0, 0);
}

TEST_F(SceneRenderTest, AScaledCameraWithAViewportOfPartOfTheScreenStaysInsideIt) {
  // A camera over the left half of the screen, drawn at half its size: the copy onto the screen
  // must fill that half only and leave the right half as it was.
  RenderTexture::SetActive(target.get());
  Gpu::Device().ClearColorValue(0, 1, 0, 1);
  Gpu::Device().Clear(true, true);
  RenderTexture::SetScreen(target->DrawFramebuffer(), 32, 32);
  camera->targetTexture = nullptr;
  camera->viewportRect = {0.0f, 0.0f, 0.5f, 1.0f};
  camera->backgroundColor = {0, 0, 1, 1};
  camera->renderScale = 0.5f;
  AddQuad("LeftHalf", {-2.5f, 0, 5}, 2.5f, {1, 0, 0, 1});
  camera->Render();
  Ptr<Texture2D> picture = ReadBack(*target);
  // The red quad covers the left half of the camera's view, the blue background its right half.
  EXPECT_TRUE(Near(picture->GetPixel(3, 16), kRed));
  EXPECT_TRUE(Near(picture->GetPixel(12, 16), kBlue));
  for (int x = 16; x < 32; ++x)
    EXPECT_TRUE(Near(picture->GetPixel(x, 16), {0, 255, 0, 255})) << "drawn past the view at " << x;
  RenderTexture::SetScreen(0, 0, 0);
}

TEST_F(SceneRenderTest, LightsShadeLitSurfacesAndProbesReplaceAmbient) {
  RenderSettings::Current().ambientLight = {0, 0, 0, 1};
  auto quad = AddQuad("Lit", {0, 0, 5}, 20, {1, 1, 1, 1}, "Strevo/Lit");
  quad->material->SetFloat("_Glossiness", 0.0f);
  camera->Render();
  EXPECT_TRUE(Near(Centre(), {0, 0, 0, 255})) << "no light, no ambient";

  auto sun = SceneObject::Create("Sun");  // shining along +z, onto the quad's face
  auto light = sun->AddComponent<Light>();
  light->color = {1, 0.5f, 0.25f, 1};
  camera->Render();
  EXPECT_TRUE(Near(Centre(), {255, 128, 64, 255}, 5)) << "lit head on";

  light->SetEnabled(false);
  auto probes = SceneObject::Create("Probes")->AddComponent<LightProbeGroup>();
  probes->positions = {{0, 0, 5}};
  probes->probes.resize(1);
  probes->probes[0].AddAmbientLight({0, 0.5f, 0});
  quad->useLightProbes = true;
  camera->Render();
  EXPECT_TRUE(Near(Centre(), {0, 128, 0, 255}, 5));
  RenderSettings::Current() = {};
}

TEST_F(SceneRenderTest, ReflectionProbeCapturesItsSurroundings) {
  AddQuad("Ahead", {0, 0, 5}, 20, {1, 0, 0, 1});
  AddQuad("Behind", {0, 0, -5}, 20, {0, 0, 1, 1})->GameObject()->SetLocalEuler({0, 180, 0});
  auto probeObject = SceneObject::Create("Probe");
  auto probe = probeObject->AddComponent<ReflectionProbe>();
  probe->resolution = 8;
  probe->RenderProbe();
  ASSERT_TRUE(probe->cubemap);
  EXPECT_EQ(ReflectionProbe::Find({0, 0, 0}), probe.get());
  EXPECT_EQ(ReflectionProbe::Find({0, 0, 50}), nullptr);

  auto faceColor = [&](GLenum face, int x = 4, int y = 4) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, face, probe->cubemap->GlName(), 0);
    unsigned char p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    glDeleteFramebuffers(1, &fbo);
    Gpu::Device().InvalidateState();
    return Color32{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(Near(faceColor(GL_TEXTURE_CUBE_MAP_POSITIVE_Z), kRed));
  EXPECT_TRUE(Near(faceColor(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z), kBlue));
  EXPECT_TRUE(Near(faceColor(GL_TEXTURE_CUBE_MAP_POSITIVE_Y), {0, 0, 0, 255}));
  // Looking along +x, the face's first columns look towards +z: the lookup of a world
  // direction lands where the probe saw it.
  EXPECT_TRUE(Near(faceColor(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 1, 4), kRed));
  EXPECT_TRUE(Near(faceColor(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 6, 4), kBlue));
}

TEST(SphericalHarmonics, AmbientAndDirectionalLightEvaluate) {
  SphericalHarmonicsL2 sh;
  sh.AddAmbientLight({0.5f, 0.25f, 1.0f});
  glm::vec3 up = sh.Evaluate({0, 1, 0});
  EXPECT_NEAR(up.x, 0.5f, 1e-3);
  EXPECT_NEAR(sh.Evaluate({1, 0, 0}).z, 1.0f, 1e-3);

  SphericalHarmonicsL2 sun;
  sun.AddDirectionalLight({0, 1, 0}, {1, 1, 1});
  EXPECT_NEAR(sun.Evaluate({0, 1, 0}).x, 1.0f, 1e-3) << "facing the light";
  EXPECT_LT(sun.Evaluate({0, -1, 0}).x, 0.1f) << "facing away";
}

// Draws a green picture with no context given; the exit status says whether it worked.
void DrawHeadlessPicture() {
  Runtime runtime;
  Renderer::Start(nullptr, false);
  auto object = SceneObject::Create("Camera");
  auto camera = object->AddComponent<Camera>();
  camera->backgroundColor = glm::vec4(0, 1, 0, 1);
  Renderer::RenderFrame();  // headless: draws nothing and needs no GL
  auto picture = Renderer::Capture(16, 8);
  bool ok = picture && picture->Width() == 16 && picture->GetPixel(3, 3).g == 255 &&
            Renderer::CurrentMode() == Renderer::Mode::Offscreen;
  std::exit(ok ? 0 : 1);
}

TEST(RendererHeadless, APictureOpensAnOffscreenContextWhenThereIsNone) {
  // In a process of its own, apart from the contexts of the other tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(DrawHeadlessPicture(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
