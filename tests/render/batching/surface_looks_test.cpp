// Drawing several looks of the car surface shader at once: a wheel's turning parts in one
// draw with the picture unchanged, the look table, and what is left to draw on its own.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cstdlib>
#include <string>
#include <vector>

#include "car_scene/car_scene_fixture.h"
#include "car_scene/looks/car_model.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "render/batching/surface_looks.h"

namespace {

// Merges pieces that use the car surface shader into one draw, with their looks in a table, and
// checks that the picture and the values survive. MergeParts works on a whole wheel, and
// MergeRenderer on the sub-meshes of a single renderer. Both change their objects in place, so
// pictures, counts and handles for comparison are taken first. The names listed here mark parts
// that do not turn with the wheel and must stay out of the merge, such as "brake_skiprot".
constexpr std::string_view kStill[] = {"skiprot", "support"};

// Depth first, starting with the root itself. The name must match in full, and null means that no
// object below the root has it.
SceneObject* FindNamed(SceneObject& root, std::string_view name) {
  if (root.Name() == name) return &root;
  for (const Ptr<SceneObject>& child : root.Children()) {
    if (SceneObject* found = child.get() ? FindNamed(*child, name) : nullptr) return found;
  }
  return nullptr;
}

// Counts only sub-meshes that hold triangles, because an empty one draws nothing. A renderer
// without a mesh ends its loop at once.
int Draws(SceneObject& root) {
  int draws = 0;
  for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
    for (int k = 0; r->mesh && k < r->mesh->SubMeshCount(); ++k)
      draws += r->mesh->Triangles(k).empty() ? 0 : 1;
  }
  return draws;
}

// Sets just the colour and the pattern. Everything else is left to the shader's defaults, so two
// results with equal arguments have equal looks.
Ptr<Material> Surface(glm::vec4 colour, float pattern = 0) {
  auto m = New<Material>(Shader::Find(SurfaceLooks::kShader));
  m->name = "Car_part";
  m->SetColor("_Color", colour);
  m->SetFloat("_Pattern", pattern);
  return m;
}

// One triangle a sub-mesh, each a little higher than the last.
Ptr<Mesh> Triangles(int subMeshes) {
  // Each sub-mesh has three vertices of its own, so the look written to one piece's vertices
  // cannot reach its neighbour.
  auto mesh = New<Mesh>();
  std::vector<glm::vec3> v;
  for (int i = 0; i < subMeshes; ++i) {
    float y = static_cast<float>(i);
    v.insert(v.end(), {{0, y, 0}, {1, y, 0}, {0, y + 1, 0}});
  }
  mesh->SetVertices(v);
  mesh->SetNormals(std::vector<glm::vec3>(v.size(), glm::vec3(0, 0, -1)));
  mesh->SetSubMeshCount(subMeshes);
  for (int i = 0; i < subMeshes; ++i) {
    std::uint32_t b = static_cast<std::uint32_t>(i * 3);
    std::vector<std::uint32_t> tri{b, b + 1, b + 2};
    mesh->SetTriangles(std::span<const std::uint32_t>(tri), i);
  }
  return mesh;
}

class SurfaceLooksTest : public CarSceneFixture {
 protected:
  void TearDown() override {
    // Stopped while the scene still exists, before the base fixture takes it down.
    Renderer::Stop();
    CarSceneFixture::TearDown();
  }

  // A generated car's front left wheel, on its own in the scene.
  SceneObject* Wheel() {
    // The model and the car are stored in the fixture because the wheel is returned as a plain
    // pointer and needs its car alive. The result is null if the model does not load or has no
    // such locator.
    model = Resources::Load<CarModel>("Cars/alfa_gt_v6/alfa_gt_v6");
    if (!model) return nullptr;
    car = model->Instantiate();
    return FindNamed(*car, "locator_wheel_fl");
  }

  Ptr<CarModel> model;
  Ptr<SceneObject> car;
};

TEST_F(SurfaceLooksTest, AWheelsTurningPartsDrawAtOnceAndLookTheSame) {
  OpenScene("Wheel");
  SceneObject* wheel = Wheel();
  ASSERT_TRUE(wheel);
  // With the wheel turned, a merge that mixed up world space and the wheel's own space would apply
  // the turn twice or lose it, and the pictures would differ.
  wheel->SetLocalRotation(glm::angleAxis(glm::radians(17.0f), glm::vec3(1, 0, 0)));
  SceneObject* brake = FindNamed(*wheel, "brake_skiprot");
  ASSERT_TRUE(brake);
  Ref<MeshRenderer> brakeRenderer = brake->GetComponent<MeshRenderer>();
  const int brakeDraws = Draws(*brake);
  const int before = Draws(*wheel);
  ASSERT_GT(before - brakeDraws, 2);  // tyre, rim, spokes, disc ...

  Ptr<SceneObject> eye = SceneObject::Create("Camera");
  Ptr<Camera> camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 30;
  camera->backgroundColor = {0.3f, 0.1f, 0.4f, 1};
  // From outside the car's left side, a little from the front.
  const glm::vec3 at = wheel->Position();
  const glm::vec3 from = at + glm::vec3(-1.9f, 0.35f, 0.6f);
  eye->SetPosition(from);
  eye->SetRotation(glm::quatLookAtLH(glm::normalize(at - from), glm::vec3(0, 1, 0)));
  // Both captures follow a frame, so the two pictures are made under the same conditions.
  runtime.Frame();
  Ptr<Texture2D> apart = Renderer::Capture(240, 180);
  if (!apart) GTEST_SKIP() << "no GL context";

  MeshRenderer* merged = SurfaceLooks::MergeParts(*wheel, kStill);
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->GameObject()->Name(), "LookBatch");
  EXPECT_EQ(merged->GameObject()->Parent(), wheel);
  EXPECT_EQ(merged->mesh->SubMeshCount(), 1);
  EXPECT_TRUE(merged->material->IsKeywordEnabled(SurfaceLooks::kKeyword));
  // One draw for everything that turns, plus the brake's own draws, which stay as they were.
  EXPECT_EQ(Draws(*wheel), 1 + brakeDraws);
  EXPECT_TRUE(brakeRenderer);              // the calliper holds still: its own draw
  EXPECT_TRUE(FindNamed(*wheel, "Tire"));  // the objects stay

  runtime.Frame();
  Ptr<Texture2D> together = Renderer::Capture(240, 180);
  ASSERT_TRUE(together);
  int wheelPixels = 0, differing = 0;
  // The camera looks at the wheel's centre, so a pixel near the corner shows the background.
  const Color32 background = apart->GetPixel(2, 2);
  for (int y = 0; y < 180; ++y) {
    for (int x = 0; x < 240; ++x) {
      Color32 a = apart->GetPixel(x, y), b = together->GetPixel(x, y);
      if (a.r != background.r || a.g != background.g || a.b != background.b) ++wheelPixels;
      // A difference of up to 2 steps in a channel counts as equal, which allows for rounding in
      // the shading.
      if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2)
        ++differing;
    }
  }
  // More than 4320 pixels must show the wheel, or the comparison would say little. The limit for
  // differences scales with that number: of 10000 wheel pixels, fewer than 50 may differ.
  EXPECT_GT(wheelPixels, 240 * 180 / 10);
  // Only the odd edge pixel may move by the rounding of the new placement.
  EXPECT_LT(differing, wheelPixels / 200) << differing << " of " << wheelPixels;
}

TEST_F(SurfaceLooksTest, EqualLooksShareAnEntryAndUnsetValuesAreTheShadersDefaults) {
  Ptr<SceneObject> part = SceneObject::Create("Part");
  Ptr<MeshRenderer> r = part->AddComponent<MeshRenderer>();
  r->mesh = Triangles(4);
  auto red = Surface({1, 0, 0, 1}, 4);
  auto plain = New<Material>(Shader::Find(SurfaceLooks::kShader));  // nothing set
  auto lit = New<Material>(Shader::Find("Strevo/Lit"));
  // The copy of red comes last, after the other shader's piece, so the merge has to reach past
  // `lit` and recognise equal values in a different material.
  r->SetMaterials({red, plain, lit, Material::CopyOf(*red)});
  SurfaceLooks::MergeRenderer(*r);

  ASSERT_EQ(r->mesh->SubMeshCount(), 2);
  // Three of the four pieces merge: 3 * 3 = 9 indices.
  EXPECT_EQ(r->mesh->Triangles(0).size(), 9u);
  EXPECT_EQ(r->mesh->Triangles(1).size(), 3u);  // the other shader's, after
  ASSERT_EQ(r->Materials().size(), 2u);
  EXPECT_EQ(r->Materials()[1], lit);
  Material& looks = *r->Materials()[0];
  EXPECT_TRUE(looks.IsKeywordEnabled(SurfaceLooks::kKeyword));
  EXPECT_FALSE(red->IsKeywordEnabled(SurfaceLooks::kKeyword));  // the source is untouched
  const PropertyValue* table = looks.Properties().Find(ShaderPropertyId("_Looks"));
  ASSERT_TRUE(table);
  // Each look takes three vectors, so the second look starts at entry 3. The copy of red adds
  // none.
  ASSERT_EQ(table->array.size(), 6u);  // two looks
  EXPECT_EQ(table->array[0], glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(table->array[2], glm::vec4(4, 0, 0, 0));
  EXPECT_EQ(table->array[3], glm::vec4(1, 1, 1, 1));     // the shader's colour
  EXPECT_EQ(table->array[4], glm::vec4(0, 0.3f, 1, 0));  // and finish
  // Each vertex carries its look: red, plain, red.
  std::vector<float> tags;
  // The look's number is in the x of the second UV channel. Reading it through the indices gives
  // it in drawing order, whatever the order of the vertices.
  for (std::uint32_t i : r->mesh->Triangles(0)) tags.push_back(r->mesh->UVs(1)[i].x);
  EXPECT_EQ(tags, (std::vector<float>{0, 0, 0, 1, 1, 1, 0, 0, 0}));
}

TEST_F(SurfaceLooksTest, PiecesThatCannotShareAreLeftAsTheyWere) {
  struct Case {
    const char* what;
    std::vector<Ptr<Material>> materials;
  };
  std::vector<Ptr<Material>> many;
  // The loop includes kMaxLooks itself, which makes one look more than fits. The colours differ by
  // 0.1 each, so no two can share an entry.
  for (int i = 0; i <= SurfaceLooks::kMaxLooks; ++i)
    many.push_back(Surface({0.1f * static_cast<float>(i), 0, 0, 1}));
  auto late = Surface({0, 1, 0, 1});
  // The looks would fit in one table, but a single draw has a single queue, so merging would
  // change when this piece is drawn.
  late->SetRenderQueue(late->RenderQueue() + 1);
  auto lit = New<Material>(Shader::Find("Strevo/Lit"));
  const Case cases[] = {
      {"more looks than the table holds", many},
      {"another render queue", {Surface({1, 0, 0, 1}), late}},
      {"one piece of the shader", {Surface({1, 0, 0, 1}), lit}},
  };
  for (const Case& c : cases) {
    Ptr<SceneObject> part = SceneObject::Create("Part");
    Ptr<MeshRenderer> r = part->AddComponent<MeshRenderer>();
    Ptr<Mesh> mesh = Triangles(static_cast<int>(c.materials.size()));
    r->mesh = mesh;
    r->SetMaterials(c.materials);
    SurfaceLooks::MergeRenderer(*r);
    // Compares the mesh by identity: a piece that cannot be merged must keep its very mesh and not
    // get an equal copy.
    EXPECT_EQ(r->mesh, mesh) << c.what;
    EXPECT_EQ(r->Materials(), c.materials) << c.what;
  }
}

}  // namespace
