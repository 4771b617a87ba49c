// The generated cars' body kits: every car carries a front splitter, side skirts, a rear
// diffuser, a hood piece and a spoiler as customizable parts, shows the stock one of each when it
// is built, and swaps each for its alternatives on the car itself.
#include "content/cars/car_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "car_scene/car_factory.h"
#include "car_scene/car_scene_fixture.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/looks/car_geometry.h"
#include "content/cars/generated_car_part.h"
#include "core/injector.h"
#include "customization/customizable_part.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "player/catalogue/cars.h"
#include "wire/Car.h"

namespace {

using wire::CarPart;
using V = wire::CustomizationVariant;

class CarBodyKitTest : public CarSceneFixture {
 protected:
  void SetUp() override {
    CarSceneFixture::SetUp();
    OpenScene("BodyKit");
    errors_ = LogSink::AddObserver([this](LogLevel level, std::string_view text) {
      if (level >= LogLevel::Error) errors.emplace_back(text);
    });
  }
  void TearDown() override {
    LogSink::RemoveObserver(errors_);
    CarSceneFixture::TearDown();
  }

  Ptr<CarGarage> Build(const std::string& name) {
    auto record = New<wire::Car>();
    record->SetId(1);
    record->SetAssetName(name);
    return DependencyInjector::Resolve<CarFactory>()
        ->Car()
        ->For(New<Cars::Car>(record))
        ->Create<CarGarage>();
  }
  // The renderers of a part's shown variant.
  static std::vector<MeshRenderer*> Shown(SceneObject& node) {
    std::vector<MeshRenderer*> out;
    for (const Ptr<SceneObject>& child : node.Children()) {
      if (child.get() && child->ActiveSelf()) {
        if (auto* r = child->GetComponent<MeshRenderer>()) out.push_back(r);
      }
    }
    return out;
  }

  std::vector<std::string> errors;

 private:
  int errors_ = 0;
};

TEST_F(CarBodyKitTest, ABuiltCarShowsTheStockPieceOfEveryKitPart) {
  Ptr<CarGarage> car = Build("alfa_gt_v6");
  ASSERT_TRUE(car);
  CarGeometry& geometry = *car->Geometry;
  std::set<CarPart> parts;
  for (const Ptr<CustomizablePart>& part : geometry.parts) {
    parts.insert(part->Part());
    EXPECT_EQ(part->CurrentVariant(), V::S);
    EXPECT_TRUE(part->ContainsVariant(V::A));
    EXPECT_TRUE(part->ContainsVariant(V::B));
    EXPECT_FALSE(part->ContainsVariant(V::Z));
  }
  EXPECT_EQ(parts, (std::set<CarPart>{CarPart::FRONT_BUMPER, CarPart::MAIN, CarPart::REAR_BUMPER,
                                      CarPart::HOOD, CarPart::SPOILER}));
  // The stock splitter and skirts draw with the body's own plastic and are the body's renderers.
  CustomizablePart* skirts = geometry.GetPart(CarPart::MAIN);
  ASSERT_TRUE(skirts && skirts->IsLoaded(V::S));
  int collected = 0;
  for (const auto& cache : geometry.MeshRenderers()) {
    SceneObject* o = cache.meshRenderer.get() ? cache.meshRenderer->GameObject() : nullptr;
    if (o && o->Name() == "skirts_s") ++collected;
  }
  EXPECT_EQ(collected, 1);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CarBodyKitTest, EachVariantSwapsItsPieceOnTheCar) {
  Ptr<CarGarage> car = Build("alfa_gt_v6");
  ASSERT_TRUE(car);
  CarGeometry& geometry = *car->Geometry;
  for (const CarContent::BodyKitPart& kit : CarContent::BodyKit()) {
    SCOPED_TRACE(kit.node);
    CustomizablePart* part = geometry.GetPart(kit.part);
    ASSERT_TRUE(part);
    SceneObject* node = nullptr;
    for (const Ptr<SceneObject>& child : geometry.BodyLocator()->Children())
      if (child->Name() == kit.node) node = child.get();
    ASSERT_TRUE(node);
    // Each drawn piece by its reach: vertex count, widest and lowest point in millimetres.
    std::set<std::tuple<size_t, int, int>> looks;
    int drawn = 0;
    for (V variant : kit.variants) {
      part->SetVariant(variant);
      EXPECT_EQ(part->CurrentVariant(), variant);
      int active = 0;
      for (const Ptr<SceneObject>& child : node->Children()) active += child->ActiveSelf() ? 1 : 0;
      EXPECT_EQ(active, 1);
      for (MeshRenderer* r : Shown(*node)) {
        ++drawn;
        float wide = 0, low = 10;
        for (const glm::vec3& v : r->mesh->Vertices()) {
          wide = std::max(wide, std::abs(v.x));
          low = std::min(low, v.y);
        }
        looks.insert({r->mesh->Vertices().size(), static_cast<int>(std::lround(wide * 1000)),
                      static_cast<int>(std::lround(low * 1000))});
      }
    }
    // Every piece that draws looks different from the others.
    EXPECT_EQ(looks.size(), static_cast<size_t>(drawn));
    EXPECT_GE(drawn, 2);
    part->SetVariant(V::S);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CarBodyKitTest, APaintedPieceWearsTheBodysPaint) {
  Ptr<CarGarage> car = Build("alfa_gt_v6");
  ASSERT_TRUE(car);
  CarGeometry& geometry = *car->Geometry;
  // The paint the body draws with (the car's own copy once it is dressed).
  Material* bodyPaint = nullptr;
  for (const auto& cache : geometry.MeshRenderers()) {
    MeshRenderer* r = cache.meshRenderer.get();
    if (!r || r->GameObject()->Name() != "main_s") continue;
    for (const Ptr<Material>& m : r->Materials())
      if (m && m->name == "CarPaint_main") bodyPaint = m.get();
  }
  ASSERT_TRUE(bodyPaint);
  CustomizablePart* skirts = geometry.GetPart(CarPart::MAIN);
  skirts->SetVariant(V::A);  // painted skirts
  bool shares = false;
  for (const auto& cache : geometry.MeshRenderers()) {
    MeshRenderer* r = cache.meshRenderer.get();
    if (!r || r->GameObject()->Name() != "skirts_a") continue;
    for (const Ptr<Material>& m : r->Materials()) shares |= m.get() == bodyPaint;
  }
  EXPECT_TRUE(shares);
  // A painted hood scoop makes the hood a paintable part while it shows, and only then.
  CustomizablePart* hood = geometry.GetPart(CarPart::HOOD);
  hood->SetVariant(V::A);
  EXPECT_TRUE(geometry.IsPaintablePart(CarPart::HOOD));
}

TEST_F(CarBodyKitTest, OnlyTheKitsPiecesAreMade) {
  EXPECT_TRUE(CarContent::BuildPiece("alfa_gt_v6", "fbumper_s"));
  EXPECT_TRUE(CarContent::BuildPiece("alfa_gt_v6", "spoiler_c"));
  EXPECT_FALSE(CarContent::BuildPiece("alfa_gt_v6", "spoiler_z"));
  EXPECT_FALSE(CarContent::BuildPiece("alfa_gt_v6", "doors_a"));
  EXPECT_FALSE(CarContent::BuildPiece("alfa_gt_v6", "hood"));
  EXPECT_FALSE(CarContent::BuildPiece("no_such_car", "hood_a"));
  EXPECT_FALSE(Resources::LoadTemplate("Cars/alfa_gt_v6/hood_q"));
  // A piece's template is the piece's object with one part that makes it.
  Ptr<Template> hood = Resources::LoadTemplate("Cars/alfa_gt_v6/hood_b");
  ASSERT_TRUE(hood);
  Ptr<SceneObject> made = hood->Instantiate();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->Name(), "hood_b");
  GeneratedCarPart* part = made->GetComponent<GeneratedCarPart>();
  ASSERT_TRUE(part);
  EXPECT_EQ(part->car, "alfa_gt_v6");
  EXPECT_EQ(part->piece, "hood_b");
  Destroy(made.get());
  EXPECT_FALSE(Resources::LoadTemplate("Cars/no_such_car/hood_a"));
  // A rear bumper without a diffuser adds nothing to draw.
  Ptr<CarContent::PieceModel> bare = CarContent::BuildPiece("alfa_gt_v6", "rbumper_s");
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->mesh);
}

}  // namespace
