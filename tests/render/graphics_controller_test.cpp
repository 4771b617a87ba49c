// Scene graphics set-up: the level's keyword, fog and quad camera, one set-up per controller,
// the race's per-layer cull distances, and the under-glow tint of the light probes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/pass_switch.h"
#include "engine/render/shader.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/graphics_controller.h"
#include "render/render_layers.h"
#include "render/weather/rain_controller.h"
#include "support/source_dir.h"

namespace {

// Whether a car shader's pass for the inside of the shells is drawn now for a car that spans
// `share` of the picture's height (by default one that fills it).
bool ShellInsideDrawn(float share = 1.0f) {
  // The shader is built anew on each call, after the controllers have run. A switched-off pass
  // therefore has to be recognised in a shader that did not exist when it was switched off.
  std::string error;
  Ptr<Shader> shader = Shader::FromSource(
      "Test/Shell",
      "#pass Main\n#vertex\na\n#fragment\nb\n#pass Inside\n#vertex\na\n#fragment\nb\n", &error);
  const int inside = shader->FindPass(GraphicsController::kCarShellInsidePass);
  // Two separate switches have to let the pass through: Skips covers a pass that is off
  // altogether, SkipsAt one that is off only below some share of the picture's height.
  return !PassSwitch::Skips(*shader, inside) && !PassSwitch::SkipsAt(*shader, inside, share);
}

// Builds a small race scene around an inactive graphics object and activates it once its
// components are filled in. Init is left to the tests, because the quality level has to be chosen
// before it.
class GraphicsControllerTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    // The cull records further down name their layers by string, so the names have to be defined
    // first.
    RenderLayers::DefineAll();
    runtime.SetVirtualClock(true, 1'000'000);
    root = SceneObject::Create("Scene");
    auto cam = SceneObject::Create("Main", root.get());
    main = cam->AddComponent<Camera>().get();
    auto quad = SceneObject::Create("Quad", root.get());
    quadCamera = quad->AddComponent<Camera>().get();
    auto g = SceneObject::Create("Graphics", root.get());
    // Kept inactive while the components are added and wired, so that they come alive with their
    // references and fog settings already in place.
    g->SetActive(false);
    fog = g->AddComponent<FogController>().get();
    // The two records differ in start and end (100 to 1000 against 20 to 300), which lets a test
    // tell from the published fog which one was used.
    fog->originalSettings = {{0.5f, 0.6f, 0.7f, 1}, 100, 1000, 0, 1};
    fog->rainSettings = {{0.4f, 0.4f, 0.4f, 1}, 20, 300, 0, 1};
    controller = g->AddComponent<RaceGraphicsController>().get();
    controller->mainCamera = main;
    controller->quadCamera = quadCamera;
    controller->fogController = fog;
    // One layer that scales with the quality level, one reflection layer that must not, and one
    // name that belongs to no layer.
    controller->layerCullDistances = {{"Scenery", 800}, {"RaceReflection", 300}, {"Nope", 5}};
    g->SetActive(true);
  }
  void TearDown() override {
    Destroy(root.get());
    // The render settings are global, so fog left on here would reach the next test.
    RenderSettings::Current() = {};
    PrefsTest::TearDown();
  }
  Runtime runtime;
  Ptr<SceneObject> root;
  // These raw pointers borrow components owned by the scene under root and end with it in
  // TearDown.
  Camera* main = nullptr;
  Camera* quadCamera = nullptr;
  FogController* fog = nullptr;
  RaceGraphicsController* controller = nullptr;
};

TEST_F(GraphicsControllerTest, LowSwitchesTheExtrasOffAndRunsOnce) {
  Options::SetQualityLevelIndex(0);
  // Activating the object in SetUp was not enough to set it up; that takes the call to Init.
  EXPECT_FALSE(controller->Initialized());  // a race controller waits for the race
  // The track is wet on purpose: even then Low must leave the fog off.
  controller->Init(nullptr, wire::Surface::WET_ASPHALT, nullptr);
  EXPECT_FALSE(Shader::IsKeywordEnabled(GraphicsController::kHighQuality));
  EXPECT_FALSE(quadCamera->GameObject()->ActiveSelf());
  EXPECT_FALSE(fog->Enabled());
  EXPECT_EQ(RenderSettings::Current().fog, RenderSettings::FogMode::Off);
  // Reflection layers keep their distance; the others are scaled by 1 at Low.
  EXPECT_FLOAT_EQ(main->layerCullDistances[RenderLayers::kScenery], 800);
  EXPECT_FLOAT_EQ(main->layerCullDistances[RenderLayers::kRaceReflection], 300);
  // Without post-processing the scene draws at half the screen, 360 lines at most.
  EXPECT_FLOAT_EQ(main->renderScale, 0.5f);
  EXPECT_EQ(main->renderMaxLines, 360);
  // The race cars' shells draw no inside at Low; the next scene's controller draws it again.
  EXPECT_FALSE(ShellInsideDrawn());
  auto garage = SceneObject::Create("Garage", root.get());
  // Unlike the race controller, the showroom's needs no Init call: adding it to an active object
  // is enough to bring the pass back.
  garage->AddComponent<CarShowroomGraphicsController>();
  EXPECT_TRUE(ShellInsideDrawn());

  // At level 3 a first Init would enable the keyword, as the next test shows. Here it stays off,
  // which proves that a second Init on the same controller does nothing.
  Options::SetQualityLevelIndex(3);
  controller->Init(nullptr, std::nullopt, nullptr);
  EXPECT_FALSE(Shader::IsKeywordEnabled(GraphicsController::kHighQuality));
}

TEST_F(GraphicsControllerTest, HighLevelsTurnOnFogAndScaleCullDistances) {
  Options::SetQualityLevelIndex(3);
  controller->Init(nullptr, wire::Surface::WET_ASPHALT, nullptr);
  EXPECT_TRUE(Shader::IsKeywordEnabled(GraphicsController::kHighQuality));
  EXPECT_TRUE(quadCamera->GameObject()->ActiveSelf());
  EXPECT_FLOAT_EQ(main->renderScale, 1.0f);
  // Compares addresses: the wet surface must select the fog controller's own rain record. ASSERT
  // stops the test here, since the numbers below all come from that record.
  ASSERT_EQ(fog->CurrentSettings(), &fog->rainSettings);
  EXPECT_EQ(RenderSettings::Current().fog, RenderSettings::FogMode::Linear);
  EXPECT_FLOAT_EQ(RenderSettings::Current().fogEnd, 300);
  const PropertyValue* fogParams = Shader::Globals().Find(ShaderPropertyId("FogParams"));
  ASSERT_NE(fogParams, nullptr);
  glm::vec4 params = fogParams->AsVector();
  // x is start over end and y is one over end: 20/300 is about 0.067 and 1/300 about 0.0033.
  EXPECT_FLOAT_EQ(params.x, 20.0f / 300.0f);
  EXPECT_FLOAT_EQ(params.y, 1.0f / 300.0f);
  // Level 3 doubles the distance, 800 to 1600, while the reflection layer stays at 300.
  EXPECT_FLOAT_EQ(main->layerCullDistances[RenderLayers::kScenery], 1600);
  EXPECT_FLOAT_EQ(main->layerCullDistances[RenderLayers::kRaceReflection], 300);
  // A race car's shell draws its inside only while the car is seen large; the next scene's
  // controller draws it for every car again.
  EXPECT_TRUE(ShellInsideDrawn());
  // The limit is inclusive: a car at exactly the smallest share still gets its inside drawn, and
  // one at nine tenths of it does not.
  EXPECT_TRUE(ShellInsideDrawn(GraphicsController::kCarShellInsideSmallestShare));
  EXPECT_FALSE(ShellInsideDrawn(GraphicsController::kCarShellInsideSmallestShare * 0.9f));
  auto garage = SceneObject::Create("Garage", root.get());
  garage->AddComponent<CarShowroomGraphicsController>();
  // A share of 0.01 stands for a tiny car, drawn in full because the showroom's controller has
  // removed the limit.
  EXPECT_TRUE(ShellInsideDrawn(0.01f));
  EXPECT_FALSE(PassSwitch::AnyShareLimits());
  // Keywords are global and TearDown does not reset them, so this one is switched off by hand.
  Shader::DisableKeyword(GraphicsController::kHighQuality);
}

using RaceGraphicsRainTest = PrefsTest;

// Runs at level 0, the lowest, where fog and the other extras are off, to show that rain does not
// depend on the quality level.
TEST_F(RaceGraphicsRainTest, AWetTrackGetsItsRainWhereItsTemplatePutsItAtEveryLevel) {
  Runtime runtime;
  Resources::SetRoot(testing_support::AssetsDir());
  RenderLayers::DefineAll();
  // A track's day and night scenes share the track's one rain.
  for (const char* scene : {"RaceAmsterdamDay", "RaceAmsterdamNight"}) {
    SCOPED_TRACE(scene);
    runtime.NewScene(scene);
    auto root = SceneObject::Create("Scene");
    auto quad = SceneObject::Create("RainQuad", root.get());
    // Starts switched off, so finding it active later shows that Init turned it on.
    quad->SetActive(false);
    auto g = SceneObject::Create("Graphics", root.get());
    // Moves the parent away from the origin. The rain becomes its child but must still stand at
    // world position 0, so a rain that merely followed its parent would turn up at z = 50 and
    // fail.
    g->SetPosition({0, 0, 50});
    RaceGraphicsController* controller = g->AddComponent<RaceGraphicsController>().get();
    controller->rainQuad = quad->AddComponent<MeshRenderer>().get();
    Options::SetQualityLevelIndex(0);
    controller->Init(nullptr, wire::Surface::WET_ASPHALT, nullptr);
    RainController* rain = controller->Rain();
    // Asserted because the lines below dereference it.
    ASSERT_TRUE(rain);
    EXPECT_EQ(rain->GameObject()->Parent(), g.get());
    EXPECT_EQ(rain->GameObject()->Position(), glm::vec3(0));
    EXPECT_TRUE(quad->ActiveSelf());
    controller->Clear();
    Destroy(root.get());
  }
  // The cache outlives the scenes, so what was loaded from this root is dropped before the test
  // ends.
  Resources::ClearCache();
}

// Calls the static calculation directly, with no scene or controller. The reflection layers are
// passed in by name and keep their distance whatever the level.
TEST(RaceCullDistancesTest, ScaleByLevelAndSkipUnknownLayers) {
  RenderLayers::DefineAll();
  std::vector<LayerCullDistance> records = {{"Scenery", 100}, {"ReflectionNoCull", 50}, {"x", 9}};
  std::vector<std::string> reflection = {"RaceReflection", "ReflectionRenderOnly",
                                         "ReflectionNoCull"};
  // The factors for levels 0 to 3 are 1, 1.5, 1.75 and 2. Levels 4 and 5 fall back to 1, so the
  // distance does not keep growing with the index.
  const std::pair<int, float> levels[] = {{0, 100}, {1, 150}, {2, 175},
                                          {3, 200}, {4, 100}, {5, 100}};
  for (auto [level, expected] : levels) {
    auto d = RaceGraphicsController::CullDistances(records, reflection, level);
    EXPECT_FLOAT_EQ(d[RenderLayers::kScenery], expected) << level;
    EXPECT_FLOAT_EQ(d[RenderLayers::kReflectionNoCull], 50) << level;
    // Layer 0 has no record and stays 0. This also catches the unknown name "x" being written
    // there with its 9.
    EXPECT_FLOAT_EQ(d[0], 0);
  }
}

// Applies red, then blue, to the same probe. The tint has to be added to the probes as they were
// before the first call, or the colours would pile up.
TEST(UnderglowTest, EachApplyStartsFromTheOriginalProbesAndDestroyRestoresThem) {
  Runtime runtime;
  auto root = SceneObject::Create("Scene");
  auto probesObject = SceneObject::Create("Probes", root.get());
  auto group = probesObject->AddComponent<LightProbeGroup>();
  SphericalHarmonicsL2 base;
  base.AddAmbientLight({0.2f, 0.2f, 0.2f});
  group->positions = {{0, 0, 0}, {10, 0, 0}};
  group->probes = {base, base};
  auto a =
      SceneObject::Create("Applier", root.get())->AddComponent<CarUnderglowLightProbesApplier>();
  // The indexes point into the group's probe list: probe 0 takes the player's colour and probe 1
  // the opponent's.
  a->playerIndexes = {0};
  a->opponentIndexes = {1};
  a->Apply(glm::vec4(1, 0, 0, 1), std::nullopt);
  a->Apply(glm::vec4(0, 0, 1, 1), std::nullopt);
  glm::vec3 below = group->probes[0].Evaluate({0, -1, 0});
  EXPECT_GT(below.b, below.r + 1.0f);  // only the second colour
  // Red is back at the ambient value; had the first call lingered, it would be higher.
  EXPECT_NEAR(below.r, base.Evaluate({0, -1, 0}).r, 1e-4f);
  EXPECT_EQ(group->probes[1].c, base.c);  // no opponent colour
  // Only the applier's object goes, so the group is still there to show its original coefficients.
  Destroy(a->GameObject());
  EXPECT_EQ(group->probes[0].c, base.c);
  Destroy(root.get());
}

}  // namespace
