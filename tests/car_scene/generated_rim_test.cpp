// Custom rims: every rim of the table has a generated model, and on a car it takes the stock
// rim's place and size (mirrored on the left), so that a car dressed with it still rolls true.
#include "content/cars/generated_rim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "car_scene/car_scene_fixture.h"
#include "car_scene/looks/car_geometry.h"
#include "car_scene/physics/wheel.h"
#include "cars/car_asset_manager.h"
#include "content/cars/car_generator.h"
#include "content/cars/car_table.h"
#include "core/injector.h"
#include "customization/car_customization_applier.h"
#include "customization/car_customization_data.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"

namespace {

class GeneratedRimTest : public CarSceneFixture {
 protected:
  void TearDown() override {
    // The renderer stops before the base teardown, so it shuts down while the fixture's scene
    // objects and runtime are still there.
    Renderer::Stop();
    CarSceneFixture::TearDown();
  }
};

}  // namespace

TEST_F(GeneratedRimTest, EveryRimOfTheTableHasAModel) {
  auto assets = DependencyInjector::Resolve<CarAssetManager>();
  // The names come from the table itself, so a rim added there is covered without touching this
  // test. Each name is loaded twice: as a template through the asset manager, and as the model
  // under RimModels/.
  for (const std::string& name : CarContent::RimNames()) {
    Ptr<Template> t = assets->LoadRimPrefab(name);
    ASSERT_TRUE(t) << name;
    Ptr<CarContent::RimModel> model = Resources::Load<CarContent::RimModel>("RimModels/" + name);
    ASSERT_TRUE(model) << name;
    ASSERT_TRUE(model->right && model->left) << name;
    // One material per submesh. A model with fewer would leave a submesh with nothing to draw it
    // with.
    EXPECT_EQ(static_cast<size_t>(model->right->SubMeshCount()), model->materials.size()) << name;
    // The lip at the nominal size, and a wheel's depth along its axle.
    EXPECT_NEAR(GeneratedRim::LipRadius(*model->right), model->radius, 0.01f) << name;
    // The axle runs along x, so depth is measured there, while the lip radius lies across it.
    EXPECT_LT(model->right->GetBounds().extents.x, 0.2f) << name;
  }
  // An unknown name has to give a null template, which callers can test for.
  EXPECT_FALSE(assets->LoadRimPrefab("no_such_rim"));
  // Two rims of the table look different.
  auto a = Resources::Load<CarContent::RimModel>("RimModels/alurad1");
  auto b = Resources::Load<CarContent::RimModel>("RimModels/alurad4");
  // Vertex counts stand in for looks. Two differently shaped rims with equal counts would fail
  // here, so pick another pair if the table's shapes change.
  EXPECT_NE(a->right->VertexCount(), b->right->VertexCount());
}

TEST_F(GeneratedRimTest, OnACarItTakesTheStockRimsPlaceAndSize) {
  auto factory = DependencyInjector::Resolve<CarFactory>();
  Ptr<CarDragRace> car = factory->Car()->Create<CarDragRace>();
  Ptr<Template> rims = DependencyInjector::Resolve<CarAssetManager>()->LoadRimPrefab("alurad4");
  ASSERT_TRUE(rims);
  for (int slot = 0; slot < 4; ++slot) {
    Wheel* wheel = car->Geometry->GetWheel(slot);
    ASSERT_TRUE(wheel && wheel->HasCustomizableRim()) << slot;
    SceneObject* stock = wheel->StockRimParent();
    // No frame runs between this call and the checks below, so the rim must already be placed and
    // scaled when Instantiate returns.
    Ptr<SceneObject> rim = rims->Instantiate(wheel->RimParent());
    auto* generated = rim->GetComponent<GeneratedRim>();
    ASSERT_TRUE(generated);
    // Slots 0 and 2 are the left wheels, which take the mirrored mesh; 1 and 3 are the right ones.
    EXPECT_EQ(generated->Left(), slot == 0 || slot == 2) << slot;
    EXPECT_NEAR(glm::distance(rim->Position(), stock->Position()), 0, 1e-4f) << slot;
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1;
    // hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(rim->Rotation(), stock->Rotation())), 1, 1e-4f) << slot;
    // World-space lip radius equals the stock rim's.
    auto* mine = rim->GetComponentInChildren<MeshRenderer>();
    auto* theirs = stock->GetComponentInChildren<MeshRenderer>();
    ASSERT_TRUE(mine && theirs);
    // Carries the wheel's centre and a point on the lip into world space and takes the distance,
    // so the scale of every parent counts. A mesh radius of 0.25 under a scale of 1.2 gives 0.3.
    auto lip = [](SceneObject& o, const Mesh& mesh) {
      const float r = GeneratedRim::LipRadius(mesh);
      return glm::distance(o.TransformPoint(glm::vec3(0, r, 0)), o.TransformPoint(glm::vec3(0)));
    };
    EXPECT_NEAR(lip(*mine->GameObject(), *mine->mesh), lip(*theirs->GameObject(), *theirs->mesh),
                1e-3f)
        << slot;
    // Every copy shares the model's materials, which a dresser replaces by identity.
    EXPECT_EQ(mine->Materials().front().get(),
              Resources::Load<CarContent::RimModel>("RimModels/alurad4")->materials.front().get());
  }
}

// Dressing a car asynchronously answers once, after every step, and without custom rims the
// wheels keep their own.
TEST_F(GeneratedRimTest, DressingAsynchronouslyAnswersOnceAndKeepsTheStockRims) {
  auto factory = DependencyInjector::Resolve<CarFactory>();
  Ptr<CarDragRace> car = factory->Car()->Create<CarDragRace>();
  auto* applier = car->GameObject()->GetComponent<CarCustomizationApplier>();
  ASSERT_TRUE(applier);
  int answers = 0;
  // The answer is expected as soon as the call returns, without a frame. Counting answers, rather
  // than setting a flag, would show one sent after each step.
  applier->ApplyAllAsync(New<CarCustomizationData>(nullptr, nullptr),
                         {{car.get(), [&answers] { ++answers; }}});
  EXPECT_EQ(answers, 1);
  for (Wheel* wheel : car->Geometry->Wheels()) {
    EXPECT_TRUE(wheel->StockRimParent()->ActiveSelf());
    EXPECT_TRUE(wheel->RimParent()->Children().empty());
  }
  // The rims step answers when run alone too. The counter isn't reset, so 2 means exactly one more
  // answer.
  applier->ApplyRimsAsync(New<CarCustomizationData>(nullptr, nullptr),
                          {{car.get(), [&answers] { ++answers; }}});
  EXPECT_EQ(answers, 2);
}

// The default car with generated rims in place of its own, for looking at.
TEST_F(GeneratedRimTest, PictureOfACarOnCustomRims) {
  auto factory = DependencyInjector::Resolve<CarFactory>();
  Ptr<CarDragRace> car = factory->Car()->Create<CarDragRace>();
  Ptr<Template> rims = DependencyInjector::Resolve<CarAssetManager>()->LoadRimPrefab("diskstreet7");
  ASSERT_TRUE(rims);
  for (Wheel* wheel : car->Geometry->Wheels()) {
    // The rims are instantiated here without the applier, so the stock ones are hidden by hand;
    // otherwise both would be drawn in the same place.
    wheel->StockRimParent()->SetActive(false);
    rims->Instantiate(wheel->RimParent());
  }
  Ptr<SceneObject> eye = SceneObject::Create("Camera");
  Ptr<Camera> camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 24;
  camera->backgroundColor = {0.05f, 0.06f, 0.08f, 1};
  const glm::vec3 target = car->GameObject()->Position() + glm::vec3(0, 0.5f, 0);
  const glm::vec3 at = target + glm::vec3(-6.5f, 0.9f, 3.5f);
  eye->SetPosition(at);
  // Objects face along +z here, which is what the left-handed look-at gives; the right-handed one
  // would turn the camera's back to the car.
  eye->SetRotation(glm::quatLookAtLH(glm::normalize(target - at), glm::vec3(0, 1, 0)));
  runtime.Frame();
  Ptr<Texture2D> picture = Renderer::Capture(960, 540);
  // Without a drawing context the test counts as skipped, not failed, though the assertions above
  // have already run.
  if (!picture) GTEST_SKIP() << "no GL context";
  std::vector<uint8_t> png = picture->EncodeToPNG();
  std::string file = std::string(STREVO_BINARY_DIR) + "/car_custom_rims.png";
  // The picture isn't compared with anything. A file that can't be opened is passed over, and only
  // an empty encoding fails.
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(png.data(), 1, png.size(), out);
    std::fclose(out);
  }
  EXPECT_FALSE(png.empty());
}
