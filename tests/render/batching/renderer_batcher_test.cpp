// Car body batching: grouping by material values, the paint and part batches, what is left
// alone, placement in the batcher's space and the window pass.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "car_scene/looks/car_geometry.h"
#include "car_scene/looks/car_model.h"
#include "content/cars/car_generator.h"
#include "core/injector.h"
#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/offscreen_fixture.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "platform/data_folders.h"
#include "render/batching/car_detail_level.h"
#include "render/batching/renderer_batcher.h"
#include "render/graphics_controller.h"
#include "support/source_dir.h"

namespace {

// Builds small cars from scene objects, adds the batcher to their body and reads back which
// renderers were merged and what the merged meshes and materials hold. Part() must hang every
// piece below `body` before Batch() runs, because the checks follow at once, without a frame in
// between. The last three tests build a generated race car through the factory instead, with a
// renderer running, and compare draw or triangle counts. They point the resources and the data
// folders at test locations before the car content is installed.
Ptr<Material> MakeMaterial(const char* shader, const char* name, glm::vec4 color = glm::vec4(1)) {
  auto m = New<Material>(Shader::Find(shader));
  m->name = name;
  m->SetColor("_Color", color);
  return m;
}

// A triangle at x = 0..1, one sub-mesh per triangle when asked for more.
Ptr<Mesh> Triangles(int subMeshes = 1) {
  // Sub-meshes share no vertices: sub-mesh i uses indices 3i to 3i + 2 and sits at y = i. The
  // first index therefore tells where a triangle came from: in Triangles(3), sub-mesh 1 starts at
  // index 3.
  auto mesh = New<Mesh>();
  std::vector<glm::vec3> v;
  for (int i = 0; i < subMeshes; ++i) {
    float y = static_cast<float>(i);
    v.insert(v.end(), {{0, y, 0}, {1, y, 0}, {0, y + 1, 0}});
  }
  mesh->SetVertices(v);
  mesh->SetNormals(std::vector<glm::vec3>(v.size(), glm::vec3(0, 0, 1)));
  mesh->SetSubMeshCount(subMeshes);
  for (int i = 0; i < subMeshes; ++i) {
    std::uint32_t b = static_cast<std::uint32_t>(i * 3);
    std::vector<std::uint32_t> tri{b, b + 1, b + 2};
    mesh->SetTriangles(std::span<const std::uint32_t>(tri), i);
  }
  return mesh;
}

// `runtime` is declared first, so it exists before `carbon` is created by its initializer and is
// destroyed after the objects and the texture have been released.
struct BatcherTest : PrefsTest {
  Runtime runtime;
  Ptr<SceneObject> car;
  Ptr<SceneObject> body;
  Ptr<Texture> carbon = New<Texture2D>();

  void SetUp() override {
    PrefsTest::SetUp();
    // At this level the batcher builds no window pass, so the tests see just the part and paint
    // batches unless they raise the quality themselves.
    Options::SetQualityLevelIndex(1);
    carbon->name = "carbon";
    car = SceneObject::Create("Car");
    // Away from the origin on purpose: a batch built in world space would put a part at x = -1 at
    // x = 9 instead, and the placement test would fail.
    car->SetLocalPosition({10, 0, 5});
    body = SceneObject::Create("body", car.get());
  }
  void TearDown() override {
    // The car factory and the services it resolved belong to this test's runtime.
    DependencyInjector::ClearCache();
    PrefsTest::TearDown();
  }

  // A null parent means `body`. The returned pointer does not own the renderer, and batching may
  // destroy it, so a test that looks at a part afterwards holds it in a Ref or knows that it
  // stays.
  MeshRenderer* Part(const std::string& name, Ptr<Material> material, glm::vec3 at = glm::vec3(0),
                     SceneObject* parent = nullptr) {
    Ptr<SceneObject> o = SceneObject::Create(name, parent ? parent : body.get());
    o->SetLocalPosition(at);
    Ptr<MeshRenderer> r = o->AddComponent<MeshRenderer>();
    r->mesh = Triangles();
    r->material = std::move(material);
    return r.get();
  }

  // Adding the component is what starts the merge. Parts added later are not in the batch that the
  // tests read.
  RendererBatcher* Batch() { return body->AddComponent<RendererBatcher>().get(); }
  // Searches the direct children of the current `body` by name. Null means that no paint was
  // merged, which some tests expect.
  MeshRenderer* PaintBatch() {
    for (const auto& c : body->Children())
      if (c->Name() == "CarPaintBatch") return c->GetComponent<MeshRenderer>();
    return nullptr;
  }
};

TEST_F(BatcherTest, PartsWithEqualValuesShareASubMeshAndUniqueOnesStay) {
  auto trimA = MakeMaterial("Strevo/CarSurface", "Car_trim");
  trimA->SetTexture("_MainTex", carbon);
  auto trimB = Material::CopyOf(*trimA);
  // The two reds are made separately and differ in name, so merging them shows that the values
  // decide and not the name or the identity of the material.
  auto red1 = MakeMaterial("Strevo/CarSurface", "Car_red", {1, 0, 0, 1});
  auto red2 = MakeMaterial("Strevo/CarSurface", "Car_red2", {1, 0, 0, 1});
  auto chrome = MakeMaterial("Strevo/CarSurface", "Car_chrome", {1, 0, 0, 1});
  chrome->SetVector("_Finish", {1, 0.9f, 1, 0});  // same colour, another finish
  auto other = MakeMaterial("Strevo/Lit", "Lit");
  MeshRenderer* a = Part("a", trimA);
  MeshRenderer* b = Part("b", trimB);
  MeshRenderer* c = Part("c", red1);
  MeshRenderer* d = Part("d", red2);
  MeshRenderer* e = Part("e", chrome);
  MeshRenderer* f = Part("f", other);
  // The raw pointers may dangle after Batch(). A Ref turns false once its renderer is destroyed,
  // so it can still be asked.
  Ref<MeshRenderer> refs[] = {a, b, c, d, e, f};
  Batch();

  MeshRenderer* batch = body->GetComponent<MeshRenderer>();
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->mesh->name, "GeneratedMesh");
  ASSERT_EQ(batch->mesh->SubMeshCount(), 2);
  // Two parts of one triangle each give 2 * 3 = 6 indices per group. The groups follow the order
  // in which their first parts were added: trim, then red.
  EXPECT_EQ(batch->mesh->Triangles(0).size(), 6u);
  EXPECT_EQ(batch->mesh->Triangles(1).size(), 6u);
  ASSERT_EQ(batch->Materials().size(), 2u);
  EXPECT_NE(batch->Materials()[0].get(), trimA.get());  // a copy
  EXPECT_EQ(batch->Materials()[0]->GetTexture("_MainTex"), carbon);
  EXPECT_EQ(batch->Materials()[1]->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(refs[i]) << i;  // merged renderers are gone
  EXPECT_TRUE(refs[4]);                                    // alone in its group
  EXPECT_TRUE(refs[5]);                                    // another shader
  EXPECT_EQ(PaintBatch(), nullptr);                        // no paint to merge
  // Only renderers are removed. A paint batch would have added a seventh child.
  EXPECT_EQ(body->ChildCount(), 6);                        // the objects stay
}

TEST_F(BatcherTest, PaintDrawsOneQueueEarlierInItsOwnChild) {
  auto paint = MakeMaterial("Strevo/CarPaint", "CarPaint_main", {0, 0, 1, 1});
  // Read before batching, so that the later checks can tell a changed copy from a changed source
  // material.
  int queue = paint->RenderQueue();
  Part("hood", paint);
  Part("doors", MakeMaterial("Strevo/CarPaint", "CarPaint_doors", {0, 0, 1, 1}));
  Batch();
  MeshRenderer* batch = PaintBatch();
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->mesh->SubMeshCount(), 1);
  ASSERT_EQ(batch->Materials().size(), 1u);
  EXPECT_EQ(batch->Materials()[0]->RenderQueue(), queue - 1);
  EXPECT_EQ(paint->RenderQueue(), queue);  // the source material is untouched
  EXPECT_EQ(batch->GameObject()->LocalPosition(), glm::vec3(0));
  // All parts were paint, so nothing was left for a part batch, and the body gets no renderer of
  // its own.
  EXPECT_EQ(body->GetComponent<MeshRenderer>(), nullptr);
}

TEST_F(BatcherTest, DriverWheelsFrontLightsAndInactiveObjectsAreNeverMerged) {
  auto m = MakeMaterial("Strevo/CarSurface", "Car_black", {0, 0, 0, 1});
  std::vector<Ref<MeshRenderer>> kept;
  // Each holder gets two parts with the same material, which would be merged anywhere else. A
  // single part would stay in any case and prove nothing about the holder.
  for (const char* name : {"driver", "locator_wheel_fl", "frontlights_on", "hidden"}) {
    Ptr<SceneObject> holder = SceneObject::Create(name, body.get());
    kept.emplace_back(Part("mesh", m, glm::vec3(0), holder.get()));
    kept.emplace_back(Part("mesh2", m, glm::vec3(0), holder.get()));
    // Switched off after its parts are attached but before Batch(), so the batcher meets a
    // complete but inactive branch.
    if (std::string(name) == "hidden") holder->SetActive(false);
  }
  Batch();
  EXPECT_EQ(body->GetComponent<MeshRenderer>(), nullptr);
  for (const auto& r : kept) EXPECT_TRUE(r);
}

TEST_F(BatcherTest, MergedMeshesArePlacedInTheBatchersSpace) {
  auto m = MakeMaterial("Strevo/CarSurface", "Car_grille");
  Part("left", m, {-1, 0, 0});
  MeshRenderer* right = Part("right", m, {2, 0.5f, 0});
  // The scale takes the corners (0,0), (1,0), (0,1) to (2,0.5), (1,0.5), (2,1.5), which run the
  // other way round. Without a swap of two indices the triangle would show its back.
  right->GameObject()->SetLocalScale({-1, 1, 1});  // mirrored: the winding must turn
  Batch();
  MeshRenderer* batch = body->GetComponent<MeshRenderer>();
  ASSERT_TRUE(batch);
  const auto& v = batch->mesh->Vertices();
  ASSERT_EQ(v.size(), 6u);
  auto tris = batch->mesh->Triangles(0);
  EXPECT_EQ(v[tris[0]], glm::vec3(-1, 0, 0));
  EXPECT_EQ(v[tris[1]], glm::vec3(0, 0, 0));
  // The mirrored copy keeps a front face: its triangle runs the same way round as the first.
  glm::vec3 n0 = glm::cross(v[tris[1]] - v[tris[0]], v[tris[2]] - v[tris[0]]);
  glm::vec3 n1 = glm::cross(v[tris[4]] - v[tris[3]], v[tris[5]] - v[tris[3]]);
  EXPECT_GT(glm::dot(n0, n1), 0.0f);
  // The first corner keeps its place in the turned triangle, so the swap has to be between the
  // second and third.
  EXPECT_EQ(v[tris[3]], glm::vec3(2, 0.5f, 0));
}

TEST_F(BatcherTest, AMeshOfManyMaterialsKeepsWhatWasNotMergedAndItsLocators) {
  auto paint = MakeMaterial("Strevo/CarPaint", "CarPaint_main", {0, 1, 0, 1});
  auto paint2 = MakeMaterial("Strevo/CarPaint", "CarPaint_trunk", {0, 1, 0, 1});
  auto tail = MakeMaterial("Strevo/CarSurface", "Car_tail", {1, 0, 0, 1});
  MeshRenderer* main = Part("main_s", paint);
  // Held here as well as by the renderer, so the mesh outlives its replacement and can be checked
  // for changes. Its sub-meshes are paint, tail and paint again, which puts the mergeable ones on
  // both sides of the one that stays.
  Ptr<Mesh> shared = Triangles(3);
  main->mesh = shared;
  main->SetMaterials({paint, tail, paint2});
  Ptr<SceneObject> flare = SceneObject::Create("rear_flare_r0", main->GameObject());
  Batch();
  ASSERT_TRUE(PaintBatch());
  EXPECT_EQ(PaintBatch()->mesh->Triangles(0).size(), 6u);
  // The tail lamp stays in a new mesh of its own; the shared one is left as it was.
  EXPECT_NE(main->mesh, shared);
  EXPECT_EQ(shared->SubMeshCount(), 3);
  ASSERT_EQ(main->mesh->SubMeshCount(), 1);
  EXPECT_EQ(main->Materials(), std::vector<Ptr<Material>>{tail});
  // The remaining sub-mesh keeps its old vertex numbering: the tail was sub-mesh 1, whose triangle
  // starts at index 3.
  EXPECT_EQ(main->mesh->Triangles(0)[0], 3u);
  EXPECT_TRUE(flare);
  // Locators hang below the part, so the part's object has to survive even when its sub-meshes
  // move elsewhere.
  EXPECT_EQ(flare->Parent(), main->GameObject());
}

TEST_F(BatcherTest, WindowPassFromQualityTwoFollowsMotionBlur) {
  auto glass = MakeMaterial("Strevo/CarGlass", "Glass_Window", {0.2f, 0.2f, 0.2f, 0.5f});
  auto cover = MakeMaterial("Strevo/CarGlass", "Car_cover", {0.2f, 0.2f, 0.2f, 0.5f});
  // Both the shader and the name count: the cover has the glass shader but not the name, and the
  // frame further down has a fitting name on another shader.
  EXPECT_TRUE(RendererBatcher::IsWindowMaterial(glass.get()));
  EXPECT_FALSE(RendererBatcher::IsWindowMaterial(cover.get()));
  EXPECT_FALSE(RendererBatcher::IsWindowMaterial(nullptr));
  EXPECT_FALSE(
      RendererBatcher::IsWindowMaterial(MakeMaterial("Strevo/CarSurface", "window_frame").get()));

  // Every call starts a new body, because the previous one has already been merged. The quality is
  // set before Batch(), which builds the window pass or leaves it out accordingly.
  auto build = [&](int quality) {
    Options::SetQualityLevelIndex(quality);
    body = SceneObject::Create("body", car.get());
    Part("left", glass);
    Part("right", Material::CopyOf(*glass));
    return Batch();
  };
  EXPECT_EQ(build(1)->CarWindowAlphaRenderer(), nullptr);
  RendererBatcher* batcher = build(2);
  MeshRenderer* windows = batcher->CarWindowAlphaRenderer();
  ASSERT_TRUE(windows);
  EXPECT_EQ(windows->GameObject()->Name(), "CarWindowAlphaWrite");
  EXPECT_EQ(windows->material->GetShader()->Name(), RendererBatcher::kWindowAlphaWriteShader);
  // Both windows are in the pass: two triangles, six indices.
  EXPECT_EQ(windows->mesh->Triangles(0).size(), 6u);
  EXPECT_FALSE(windows->Enabled());  // no motion blur here
  // Lets a frame go by, so that code which switches the pass per frame has had its turn. Without
  // motion blur it must still be off.
  runtime.Frame();
  EXPECT_FALSE(windows->Enabled());
  // The windows themselves went into the part batch, not into the window pass.
  MeshRenderer* parts = body->GetComponent<MeshRenderer>();
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->Materials()[0]->name, "Glass_Window");
}

// A renderer that draws offscreen while it lives, as a run that makes pictures has.
struct DrawingRenderer {
  // A missing context is recorded with EXPECT because gtest's fatal assertions cannot be used in a
  // constructor.
  DrawingRenderer() {
    std::string error;
    platform::OffscreenContext* context = render_testing::SharedContext(&error);
    EXPECT_NE(context, nullptr) << error;
    Renderer::Start(context, false);
  }
  ~DrawingRenderer() { Renderer::Stop(); }
};

// A generated race car: its body draws in far fewer pieces once batched.
TEST_F(BatcherTest, ARaceCarIsBatchedWhenItsCustomizationIsApplied) {
  Resources::SetRoot(testing_support::AssetsDir());
  Resources::ClearCache();
  std::filesystem::path data = std::filesystem::path(::testing::TempDir()) / "batcher_data";
  platform::SetCurrentFolders({data, data / "cache"});
  CarContent::Install();
  // Counts one draw per sub-mesh, since each is drawn with its own material. Renderers without a
  // mesh add nothing.
  auto count = [](SceneObject* root) {
    int draws = 0;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>())
      if (r->mesh) draws += r->mesh->SubMeshCount();
    return draws;
  };
  Ptr<CarModel> model = Resources::Load<CarModel>("Cars/alfa_gt_v6/alfa_gt_v6");
  ASSERT_TRUE(model);
  // Tyres, rims and brakes are left out by name, so that `before` counts the body's pieces and not
  // those of the wheels.
  int before = 0;
  for (const auto& node : model->nodes)
    if (node.mesh && node.name != "Tire" && node.name.find("rim") == std::string::npos &&
        node.name.find("brake") == std::string::npos)
      before += node.mesh->SubMeshCount();

  // A run that draws nothing keeps the body's pieces as they are.
  Ptr<CarDragRace> undrawn =
      DependencyInjector::Resolve<CarFactory>()->Car()->Create<CarDragRace>();
  ASSERT_TRUE(undrawn);
  EXPECT_FALSE(undrawn->Geometry->BodyLocator()->GetComponent<RendererBatcher>());
  EXPECT_FALSE(undrawn->Geometry->BodyLocator()->Find("CarPaintBatch"));

  // Declared before `car`, so that the car's handle is released before the renderer stops. Locals
  // are destroyed in reverse order.
  DrawingRenderer drawing;
  Ptr<CarDragRace> car = DependencyInjector::Resolve<CarFactory>()->Car()->Create<CarDragRace>();
  ASSERT_TRUE(car);
  SceneObject* bodyLocator = car->Geometry->BodyLocator();
  ASSERT_TRUE(bodyLocator);
  EXPECT_TRUE(bodyLocator->GetComponent<RendererBatcher>());
  // The driver is skipped because it is never merged. The part batch sits on the body locator
  // itself and not on a child, so it is added separately below.
  int after = 0;
  for (const auto& child : bodyLocator->Children())
    if (child->Name() != "driver") after += count(child.get());
  if (MeshRenderer* own = bodyLocator->GetComponent<MeshRenderer>())
    after += own->mesh->SubMeshCount();
  EXPECT_LT(after, before);
  Resources::ClearCache();
}

// Races build their cars asynchronously: the body is batched once that customization is applied
// too, and the car refuses a further one.
TEST_F(BatcherTest, ARaceCarBuiltAsynchronouslyIsBatchedToo) {
  Resources::SetRoot(testing_support::AssetsDir());
  Resources::ClearCache();
  std::filesystem::path data = std::filesystem::path(::testing::TempDir()) / "batcher_data";
  platform::SetCurrentFolders({data, data / "cache"});
  CarContent::Install();
  DrawingRenderer drawing;
  // The callback hands over a plain pointer, and this Ref does not keep the car alive. `called` is
  // kept apart from it, so a callback with a null car can be told from one that never came.
  Ref<CarDragRace> built;
  bool called = false;
  DependencyInjector::Resolve<CarFactory>()->Car()->CreateAsync<CarDragRace>(
      {{Keep{New<Object>()}, [&built, &called](CarDragRace* c) {
          built = c;
          called = true;
        }}});
  // The build moves on as frames run. The limit of 600 turns a build that never ends into a failed
  // check instead of a hang.
  for (int i = 0; i < 600 && !called; ++i) runtime.Frame();
  ASSERT_TRUE(called);
  ASSERT_TRUE(built);
  SceneObject* bodyLocator = built->Geometry->BodyLocator();
  ASSERT_TRUE(bodyLocator);
  EXPECT_TRUE(bodyLocator->GetComponent<RendererBatcher>());
  EXPECT_TRUE(bodyLocator->Find("CarPaintBatch"));
  Resources::ClearCache();
}

// Above Low a race car draws its body with the cheaper model while it is small in the picture,
// with a gap between the two shares, and never in a scene that set no shares (a garage).
TEST_F(BatcherTest, ARaceCarSmallInThePictureDrawsItsCheaperBody) {
  Resources::SetRoot(testing_support::AssetsDir());
  Resources::ClearCache();
  std::filesystem::path data = std::filesystem::path(::testing::TempDir()) / "batcher_data";
  platform::SetCurrentFolders({data, data / "cache"});
  CarContent::Install();
  // Counts triangles rather than draws, because the cheaper body differs in its meshes while the
  // number of materials stays the same.
  auto triangles = [](SceneObject* root) {
    size_t n = 0;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
      if (!r->mesh) continue;
      for (int k = 0; k < r->mesh->SubMeshCount(); ++k) n += r->mesh->Triangles(k).size() / 3;
    }
    return n;
  };
  DrawingRenderer drawing;
  Ptr<CarDragRace> car = DependencyInjector::Resolve<CarFactory>()->Car()->Create<CarDragRace>();
  ASSERT_TRUE(car);
  SceneObject* body = car->Geometry->BodyLocator();
  auto* level = body->GetComponent<CarDetailLevel>();
  ASSERT_TRUE(level);
  MeshRenderer* paint = body->Find("CarPaintBatch")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(paint);
  const std::vector<Ptr<Material>> paintMaterials = paint->Materials();
  // Taken before the first choice, while the full body is still in place. Every later count is
  // measured against it.
  const size_t full = triangles(body);

  Ptr<SceneObject> eye = SceneObject::Create("Eye");
  Camera* camera = eye->AddComponent<Camera>().get();
  // Kept from the full body, so the camera distances below do not depend on which mesh is shown at
  // the moment.
  const Bounds bounds = paint->WorldBounds();
  // Places the camera in front of the body, where the body spans `share` of the picture.
  auto seenAt = [&](float share) {
    // The share is radius * scale / distance, solved here for the distance. With a radius of 2 and
    // a scale of 1.5, a share of 0.5 puts the camera 6 away and a share of 0.1 puts it 30 away.
    const float radius = glm::length(bounds.extents);
    const float scale = std::abs(camera->ProjectionMatrix()[1][1]);
    eye->SetLocalPosition(bounds.center - glm::vec3(0, 0, radius * scale / share));
    return level->Choose(camera);
  };

  CarDetailLevel::SetShares(GraphicsController::kCheaperCarBelowShare,
                            GraphicsController::kFullCarFromShare);
  struct Step {
    float share;
    bool cheap;
  } steps[] = {{1.2f, false}, {0.45f, false}, {0.40f, true},  {0.1f, true},
               {0.45f, true}, {0.47f, true},  {0.50f, false}, {0.44f, false}};
  // The steps run in order on one car, because the answer depends on the previous one: 0.45 keeps
  // the full body when coming from 1.2 but the cheaper one when coming from 0.1. Between them they
  // place the lower limit above 0.40 and no higher than 0.44, and the upper one above 0.47 and no
  // higher than 0.50.
  for (const Step& step : steps) {
    EXPECT_EQ(seenAt(step.share), step.cheap) << "at a share of " << step.share;
    EXPECT_NEAR(CarDetailLevel::ShareOf(*camera, bounds), step.share, 1e-3f);
  }
  // Called for its effect: Choose() also swaps the meshes that are counted next.
  seenAt(0.1f);
  EXPECT_LT(triangles(body), full * 3 / 4);
  // Only the meshes change. The paint batch keeps the very same materials, so the car's colours
  // need no second setup.
  EXPECT_EQ(paint->Materials(), paintMaterials);
  seenAt(1.2f);
  EXPECT_EQ(triangles(body), full);

  // The camera inside the body's sphere sees it large.
  seenAt(0.1f);
  // The distance is now zero, where the formula above has no answer. The car was small just
  // before, so the full body here is a real change and not a leftover.
  eye->SetLocalPosition(bounds.center);
  EXPECT_FALSE(level->Choose(camera));

  // A garage's controller leaves no shares: the car keeps its full body however far away.
  auto garage = SceneObject::Create("Garage");
  garage->AddComponent<CarShowroomGraphicsController>();
  // Smaller than any share that chose the cheaper body above, so only the cleared shares can
  // explain the answer.
  EXPECT_FALSE(seenAt(0.05f));
  EXPECT_EQ(triangles(body), full);

  // At Low the race car is the cheaper model already and has no switch.
  Options::SetQualityLevelIndex(0);
  // Built after the quality is lowered, because the model is picked when the car is made. The car
  // from before keeps its switch.
  Ptr<CarDragRace> low = DependencyInjector::Resolve<CarFactory>()->Car()->Create<CarDragRace>();
  ASSERT_TRUE(low);
  EXPECT_FALSE(low->Geometry->BodyLocator()->GetComponent<CarDetailLevel>());
  EXPECT_LT(triangles(low->Geometry->BodyLocator()), full * 3 / 4);
  Resources::ClearCache();
}

}  // namespace
