// Planar reflection: the mirror and oblique-clip maths, the surface's layers and quality gate,
// the render step run from the main camera's pre-cull hook, and what switching it off releases.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include <cstdlib>

#include "../../engine/render/offscreen_fixture.h"
#include "car_scene/garage/garage_environment.h"
#include "core/injector.h"
#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/property_block.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "platform/preference_store.h"
#include "platform/temp_folder.h"
#include "render/reflection/planar_reflection.h"
#include "render/render_layers.h"
#include "support/source_dir.h"

namespace {

using namespace PlanarReflectionMath;

Texture* GlobalReflectionTexture() {
  const PropertyValue* v =
      Shader::Globals().Find(ShaderPropertyId(PlanarReflection::kReflectionTex));
  return v ? v->texture.get() : nullptr;
}

TEST(PlanarReflectionMath, APlaneThroughTheOriginFacingUpFlipsY) {
  glm::mat4 r(0.0f);
  CalculateReflectionMatrix(r, {0, 1, 0, 0});
  EXPECT_EQ(r, glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, -1, 0, 0), glm::vec4(0, 0, 1, 0),
                         glm::vec4(0, 0, 0, 1)));
  // The plane y = 0.5 (d = -0.5): a point 2 m up goes 1 m down.
  CalculateReflectionMatrix(r, {0, 1, 0, -0.5f});
  glm::vec4 p = r * glm::vec4(3, 2, 4, 1);
  EXPECT_NEAR(p.x, 3, 1e-6f);
  EXPECT_NEAR(p.y, -1, 1e-6f);
  EXPECT_NEAR(p.z, 4, 1e-6f);
  EXPECT_EQ(Sgn(-0.1f), -1.0f);
  EXPECT_EQ(Sgn(0.0f), 0.0f);
  EXPECT_EQ(Sgn(3.0f), 1.0f);
}

TEST(PlanarReflectionMath, ObliqueNearPlaneLiesOnTheSurface) {
  Runtime runtime;
  RenderTexture::SetScreen(0, 1280, 720);
  Ptr<SceneObject> o = SceneObject::Create("Camera");
  o->SetPosition({0, 1.5f, -6});
  o->SetRotation(glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0)));  // a little down
  Camera* camera = o->AddComponent<Camera>().get();
  Ptr<SceneObject> r = SceneObject::Create("Reflection");
  Camera* reflection = r->AddComponent<Camera>().get();
  glm::mat4 mirror(1.0f);
  CalculateReflectionMatrix(mirror, {0, 1, 0, 0});
  reflection->SetWorldToCameraMatrix(camera->WorldToCameraMatrix() * mirror);
  // The camera-space plane: 1.5 m below the camera, facing up (GL eye space).
  glm::vec4 plane = CameraSpacePlane(*camera, {0, 0, 0}, {0, 1, 0}, 1);
  glm::vec3 n(plane);
  EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
  EXPECT_NEAR(plane.w, 1.5f, 1e-4f);  // the camera's height over it
  CalculateObliqueMatrix(*camera, *reflection, {0, 0, 0}, {0, 1, 0});
  const glm::mat4 vp = reflection->ProjectionMatrix() * reflection->WorldToCameraMatrix();
  for (glm::vec3 point : {glm::vec3(0, 0, 4), glm::vec3(-2, 0, 10), glm::vec3(3, 0, 25)}) {
    glm::vec4 clip = vp * glm::vec4(point, 1);
    EXPECT_NEAR(clip.z / clip.w, -1.0f, 1e-3f) << point.x;  // on the near plane
  }
  // Above the surface: beyond the near plane, in front of the mirrored camera.
  glm::vec4 above = vp * glm::vec4(0, 1, 10, 1);
  EXPECT_GT(above.z / above.w, -1.0f);
  EXPECT_LT(above.z / above.w, 1.0f);
  // Clip space's vertical axis is turned over: a point above the road shows below it.
  glm::vec4 onRoad = vp * glm::vec4(0, 0, 10, 1);
  EXPECT_GT(above.y / above.w, onRoad.y / onRoad.w);
  RenderTexture::SetScreen(0, 0, 0);
}

class PlanarReflectionTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    Resources::SetRoot(testing_support::AssetsDir());
    runtime.SetVirtualClock(true, 1'000'000);
    RenderTexture::SetScreen(0, 1280, 720);
    root = SceneObject::Create("Scene");
    Ptr<SceneObject> c = SceneObject::Create("MainCamera", root.get());
    c->SetTag("MainCamera");
    c->SetPosition({-5, 1.4f, 0});
    main = c->AddComponent<Camera>().get();
    surface = SceneObject::Create("Surface", root.get());
    surface->SetActive(false);
    reflection = surface->AddComponent<PlanarReflection>().get();
    reflection->offsetY = 0;
    reflection->reflectLayerNames = {"Car", "Water"};
    reflection->surfaceMaterial = "materials/track/wet_reflection";
    reflection->surfaceSize = {100, 14};
    reflection->surfaceCenter = {40, 0.02f, 0};
  }
  void TearDown() override {
    Destroy(root.get());
    runtime.Frame();
    RenderTexture::SetScreen(0, 0, 0);
    DependencyInjector::ClearCache();
    PrefsTest::TearDown();
  }
  Runtime runtime;
  Ptr<SceneObject> root, surface;
  Camera* main = nullptr;
  PlanarReflection* reflection = nullptr;
};

TEST_F(PlanarReflectionTest, AtTheLowestLevelItSwitchesItselfOffButStillTakesItsLayer) {
  Options::SetQualityLevelIndex(0);
  surface->SetActive(true);
  EXPECT_FALSE(reflection->Enabled());
  EXPECT_EQ(surface->Layer(), RenderLayers::kGarageEnvironmentWater);
  main->Render();
  EXPECT_EQ(reflection->ReflectionCamera(), nullptr);
  EXPECT_EQ(reflection->GetComponent<MeshRenderer>(), nullptr);
}

TEST_F(PlanarReflectionTest, TheMainCameraDrawsTheMirroredViewFirstAndSwitchingOffReleasesIt) {
  Options::SetQualityLevelIndex(3);
  surface->SetActive(true);
  ASSERT_TRUE(reflection->Enabled());
  EXPECT_EQ(reflection->HookedCamera(), main);
  // The sheet that shows the picture: the size asked for, facing up, never reflected itself.
  MeshRenderer* sheet = reflection->GetComponent<MeshRenderer>();
  ASSERT_TRUE(sheet && sheet->mesh && sheet->material);
  EXPECT_EQ(sheet->material->GetShader()->Name(), "Strevo/WetReflection");
  EXPECT_NEAR(sheet->mesh->GetBounds().Min().x, -10, 1e-4f);
  EXPECT_NEAR(sheet->mesh->GetBounds().Max().z, 7, 1e-4f);
  EXPECT_NEAR(sheet->mesh->GetBounds().center.y, 0.02f, 1e-5f);
  EXPECT_FALSE(sheet->castShadows);
  // Only the named layers and the reflection's own, never water.
  EXPECT_TRUE(Layers::InMask(reflection->reflectLayers, RenderLayers::kCar));
  EXPECT_TRUE(Layers::InMask(reflection->reflectLayers, RenderLayers::kReflectionRenderOnly));
  EXPECT_FALSE(Layers::InMask(reflection->reflectLayers, Layers::kWater));
  EXPECT_FALSE(Layers::InMask(reflection->reflectLayers, RenderLayers::kScenery));

  main->Render();
  Camera* mirrored = reflection->ReflectionCamera();
  ASSERT_NE(mirrored, nullptr);
  EXPECT_FALSE(mirrored->Enabled());  // drawn only when asked
  EXPECT_EQ(mirrored->cullingMask, reflection->reflectLayers);
  ASSERT_TRUE(reflection->ReflectionTexture());
  EXPECT_EQ(mirrored->targetTexture.get(), reflection->ReflectionTexture());
  // Half the scene's picture, which Ultra draws at 0.85 of the 1280-wide screen.
  EXPECT_EQ(reflection->ReflectionTexture()->Width(), 544);
  EXPECT_EQ(GlobalReflectionTexture(), reflection->ReflectionTexture());
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(PlanarReflection::kDecompressFactor), 1.0f);
  glm::mat4 mirror(1.0f);
  CalculateReflectionMatrix(mirror, {0, 1, 0, 0});
  const glm::mat4 expected = main->WorldToCameraMatrix() * mirror;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(mirrored->WorldToCameraMatrix()[i][j], expected[i][j], 1e-5f);
  EXPECT_NEAR(mirrored->GameObject()->Position().y, -1.4f, 1e-5f);

  // With compression the shaders are told to brighten the picture back.
  reflection->applyHdrCompression = true;
  main->Render();
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(PlanarReflection::kDecompressFactor),
                  PlanarReflection::DynamicRange);

  reflection->SetEnabled(false);
  EXPECT_EQ(reflection->ReflectionCamera(), nullptr);
  EXPECT_EQ(reflection->ReflectionTexture(), nullptr);
  EXPECT_EQ(GlobalReflectionTexture(), nullptr);
  main->Render();  // no longer hooked
  EXPECT_EQ(reflection->ReflectionCamera(), nullptr);
}

TEST_F(PlanarReflectionTest, FromHighUpTheCarsCheaperModelsStandInForTheCars) {
  struct Case {
    int quality;
    bool cheapModels;
  };
  const std::uint32_t cars = (1u << RenderLayers::kPlayerCar) | (1u << RenderLayers::kOpponentCar);
  const std::uint32_t cheap = 1u << RenderLayers::kReflectionCar;
  for (const Case& c : {Case{1, false}, Case{2, true}, Case{3, true}}) {
    SCOPED_TRACE(c.quality);
    Options::SetQualityLevelIndex(c.quality);
    Ptr<SceneObject> object = SceneObject::Create("Wet", root.get());
    object->SetActive(false);
    auto* wet = object->AddComponent<PlanarReflection>().get();
    wet->reflectLayerNames = {"PlayerCar", "OpponentCar", "ReflectionCar", "Scenery"};
    object->SetActive(true);
    EXPECT_EQ(wet->reflectLayers & cars, c.cheapModels ? 0u : cars);
    EXPECT_EQ(wet->reflectLayers & cheap, c.cheapModels ? cheap : 0u);
    EXPECT_TRUE(Layers::InMask(wet->reflectLayers, RenderLayers::kScenery));
    main->Render();
    ASSERT_TRUE(wet->ReflectionCamera());
    EXPECT_EQ(wet->ReflectionCamera()->cullingMask, wet->reflectLayers);
    // The mirrored camera never draws the models; it still draws the cars.
    EXPECT_FALSE(Layers::InMask(main->cullingMask, RenderLayers::kReflectionCar));
    EXPECT_EQ(main->cullingMask & cars, cars);
    Destroy(object.get());
    runtime.Frame();
  }
  // A reflection that does not name the models keeps the cars at every level.
  Options::SetQualityLevelIndex(3);
  reflection->reflectLayerNames = {"PlayerCar"};
  surface->SetActive(true);
  EXPECT_TRUE(Layers::InMask(reflection->reflectLayers, RenderLayers::kPlayerCar));
}

TEST_F(PlanarReflectionTest, ANamedCameraIsMirroredAndTheSheetShowsOnlyWithThePicture) {
  Options::SetQualityLevelIndex(2);
  Camera* garage = SceneObject::Create("GarageCamera", root.get())->AddComponent<Camera>().get();
  reflection->reflectedCamera = garage;
  surface->SetActive(true);
  EXPECT_EQ(reflection->HookedCamera(), garage);
  MeshRenderer* sheet = reflection->GetComponent<MeshRenderer>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->Enabled());
  main->Render();
  EXPECT_EQ(reflection->ReflectionCamera(), nullptr);  // not the mirrored view
  garage->Render();
  EXPECT_NE(reflection->ReflectionTexture(), nullptr);
  // Without its picture the sheet would show the white stand-in: it goes with the reflection.
  reflection->SetEnabled(false);
  EXPECT_FALSE(sheet->Enabled());
  reflection->SetEnabled(true);
  EXPECT_TRUE(sheet->Enabled());
}

TEST_F(PlanarReflectionTest, TheGaragePodiumMirrorsTheCarFromMediumUp) {
  for (int level : {0, 1}) {
    Options::SetQualityLevelIndex(level);
    Ptr<SceneObject> environment = SceneObject::Create("Environment", root.get());
    Ptr<SceneObject> podium = SceneObject::Create("Podium", environment.get());
    podium->SetActive(false);
    podium->AddComponent<GaragePodium>();
    podium->SetActive(true);
    SceneObject* mirror = environment->Find("floor_reflection");
    ASSERT_NE(mirror, nullptr);
    auto* planar = mirror->GetComponent<PlanarReflection>();
    auto* sheet = mirror->GetComponent<MeshRenderer>();
    ASSERT_TRUE(planar && sheet && sheet->mesh && sheet->material);
    EXPECT_EQ(planar->Enabled(), level > 0) << level;
    EXPECT_EQ(sheet->Enabled(), level > 0) << level;
    EXPECT_EQ(sheet->material->GetShader()->Name(), "Strevo/FloorReflection");
    // The plane is the podium's top, where the car stands; the sheet reaches over the floor.
    EXPECT_FLOAT_EQ(planar->offsetY, 0);
    EXPECT_NEAR(mirror->Position().y, podium->Position().y, 1e-6f);
    EXPECT_GT(sheet->mesh->GetBounds().Max().x, 3.2f + 6);
    // What lies at the plane and below it is never drawn into the mirror.
    EXPECT_EQ(environment->Find("floor")->Layer(), RenderLayers::kGarageEnvironmentWater);
    EXPECT_EQ(podium->Find("podium_top")->Layer(), RenderLayers::kGarageEnvironmentWater);
    Destroy(environment.get());
  }
}

// On a device: a reflection picture it cannot make switches the reflection off.
class PlanarReflectionDeviceTest : public render_testing::OffscreenTest {
 protected:
  void TearDown() override {
    RenderTexture::SetActive(nullptr);
    RenderTexture::SetScreen(0, 0, 0);
    DependencyInjector::ClearCache();
    Options::ResetForTests();
    PlayerPrefs::Use(nullptr);
    OffscreenTest::TearDown();
  }
  testing_support::TempFolder temp;
};

TEST_F(PlanarReflectionDeviceTest, APictureTheDeviceRefusesSwitchesTheReflectionOff) {
  PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(temp.path() / "prefs.json"));
  Options::SetQualityLevelIndex(2);
  Runtime runtime;
  RenderTexture::SetScreen(0, 1 << 17, 8);  // far wider than any device's largest picture
  Ptr<SceneObject> root = SceneObject::Create("Scene");
  Camera* camera = SceneObject::Create("Main", root.get())->AddComponent<Camera>().get();
  Ptr<SceneObject> surface = SceneObject::Create("Surface", root.get());
  surface->SetActive(false);
  auto* reflection = surface->AddComponent<PlanarReflection>().get();
  reflection->reflectedCamera = camera;
  reflection->resolutionFactor = 1;
  surface->SetActive(true);
  ASSERT_TRUE(reflection->Enabled());
  camera->Render();
  EXPECT_FALSE(reflection->Enabled());
  EXPECT_EQ(reflection->ReflectionTexture(), nullptr);
  EXPECT_EQ(reflection->HookedCamera(), nullptr);
  Destroy(root.get());
  runtime.Frame();
}

}  // namespace
