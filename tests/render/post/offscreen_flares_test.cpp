// Lens flares measured by the GPU visibility checker on a real device: which flares take a
// visibility ID and give it back, and the visibility read out of the scene picture, with and
// without something in front of the light.
#include "render/post/offscreen_flares_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../../engine/render/render_fixture.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "platform/preference_store.h"
#include "platform/temp_folder.h"
#include "render/post/gpu_visibility_checker.h"
#include "render/post/post_processor.h"
#include "support/source_dir.h"

namespace {

using C = GpuVisibilityChecker;

// A main camera at the origin looking along +z, a quad camera, a post-processor in bloom-only
// mode and a flare 10 m ahead on the axis.
class OffscreenFlaresTest : public render_testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Options::ResetForTests();
    PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(temp.path() / "prefs.json"));
    Resources::SetRoot(testing_support::AssetsDir());
    runtime.SetVirtualClock(true, 1'000'000);
    RenderTexture::SetScreen(0, 128, 72);
    root = SceneObject::Create("Scene");
    camera = SceneObject::Create("Main", root.get())->AddComponent<Camera>().get();
    camera->backgroundColor = {0, 0, 0, 1};
    camera->fieldOfView = 60;
    quad = SceneObject::Create("Quad", root.get())->AddComponent<Camera>().get();
    quad->cullingMask = 0;
    pp = SceneObject::Create("PostProcessor", root.get())->AddComponent<PostProcessor>().get();
    auto light = SceneObject::Create("Light", root.get());
    light->SetPosition({0, 0, 10});
    flare = light->AddComponent<LensFlare>().get();
    flare->elements = {{0.0f, 0.3f, {1, 1, 1, 1}, false}};
  }
  void TearDown() override {
    Destroy(root.get());
    runtime.Frame();
    RenderTexture::SetScreen(0, 0, 0);
    DependencyInjector::ClearCache();
    Options::ResetForTests();
    PlayerPrefs::Use(nullptr);
    RenderTest::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      runtime.Frame();
      camera->Render();
      quad->Render();
    }
  }
  // The light's texel in the visibility map written last, 0..255.
  int Visibility() {
    OffscreenFlaresRenderer* r = pp->FlaresRenderer();
    int id = r->VisibilityIdOf(flare);
    RenderTexture* map = r->PreviousVisibilityMap();  // the maps have swapped since
    return ReadBack(*map)->GetPixel(id % C::VisibilityMapWidth, id / C::VisibilityMapWidth).r;
  }
  int PrecomposedCentre() {
    RenderTexture* t = pp->FindRenderTexture("Precomposed_4x4");
    return ReadBack(*t)->GetPixel(t->Width() / 2, t->Height() / 2).r;
  }
  void AddOccluder() {
    auto o = SceneObject::Create("Wall", root.get());
    o->SetPosition({0, 0, 5});
    auto renderer = o->AddComponent<MeshRenderer>();
    auto mesh = New<Mesh>();
    const glm::vec3 p[] = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
    const std::uint32_t idx[] = {0, 2, 1, 0, 3, 2};
    mesh->SetVertices(p);
    mesh->SetTriangles(std::span<const std::uint32_t>(idx));
    renderer->mesh = mesh;
    renderer->material = New<Material>(Shader::Find("Strevo/Unlit"));
    renderer->material->SetColor("_Color", {0.05f, 0.05f, 0.05f, 1});
  }

  testing_support::TempFolder temp;
  Runtime runtime;
  Ptr<SceneObject> root;
  Camera* camera = nullptr;
  Camera* quad = nullptr;
  PostProcessor* pp = nullptr;
  LensFlare* flare = nullptr;
};

TEST_F(OffscreenFlaresTest, AFlareTakesTheLowestFreeIdWhileItLastsAndTheCamerasGetItBack) {
  pp->Activate(camera, quad, nullptr, false);
  int before = C::AllocateVisibilityID();  // held by someone else
  Frames(1);
  OffscreenFlaresRenderer* r = pp->FlaresRenderer();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->FlareCount(), 1);
  EXPECT_EQ(r->VisibilityIdOf(flare), before + 1);
  EXPECT_TRUE(flare->drawnOffscreen);
  EXPECT_NE(flare->visibilityMap, nullptr);

  // Switched off, the chain hands the flare back; on again, it follows it again.
  pp->Deactivate();
  EXPECT_FALSE(flare->drawnOffscreen);
  EXPECT_EQ(flare->visibilityMap, nullptr);
  EXPECT_EQ(r->FlareCount(), 0);
  pp->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(r->VisibilityIdOf(flare), before + 1);

  // A flare that asks for its colour reads the colour map instead.
  flare->useColorMap = true;
  Frames(1);
  EXPECT_EQ(flare->visibilityMap, nullptr);
  EXPECT_EQ(flare->colorMap.get(), r->ColorMap());

  // Gone, it frees its ID.
  Destroy(flare->GameObject());
  Frames(1);
  EXPECT_EQ(r->FlareCount(), 0);
  int next = C::AllocateVisibilityID();
  EXPECT_EQ(next, before + 1);
  C::FreeVisibilityID(next);
  C::FreeVisibilityID(before);
}

TEST_F(OffscreenFlaresTest, TheLightFadesOutBehindAWallAndItsFlareWithIt) {
  pp->Activate(camera, quad, nullptr, false);
  Frames(40);
  EXPECT_GT(Visibility(), 230);
  int lit = PrecomposedCentre();
  EXPECT_GT(lit, 100);

  AddOccluder();
  Frames(40);
  EXPECT_LT(Visibility(), 20);
  EXPECT_LT(PrecomposedCentre(), lit / 4);

  // The camera turns away and back: the projection follows it.
  camera->GameObject()->SetPosition({0, 0, 6});
  Frames(40);
  EXPECT_GT(Visibility(), 230);
}

TEST_F(OffscreenFlaresTest, TheColourMapHoldsTheFlaresColourWeightedByItsVisibility) {
  flare->useColorMap = true;
  flare->color = {1, 0.5f, 0, 1};
  pp->Activate(camera, quad, nullptr, false);
  Frames(40);
  RenderTexture* map = pp->FlaresRenderer()->ColorMap();
  Color32 c = ReadBack(*map)->GetPixel(0, 0);
  EXPECT_TRUE(render_testing::Near(c, {250, 125, 0, 255}, 8));
  AddOccluder();
  Frames(40);
  c = ReadBack(*map)->GetPixel(0, 0);
  EXPECT_LT(c.r, 20);
}

}  // namespace
