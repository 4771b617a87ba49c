/*
 * Builds garage cars through the factory and checks how paint, tint and body-kit choices reach
 * them. Each car draws with copies of its model's materials, and the applier on the car's scene
 * object recolours those copies while the model's own materials stay as the reference to compare
 * with. A test makes a car with GarageCar, fills a CarCustomizationData, hands it to the applier
 * and reads the result back through CopyOf, the colour getters or the geometry's parts. The
 * resource root and cache are global, so the fixture sets them up before the first car is built.
 */
#include "customization/car_customization_applier.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "car_scene/car_factory.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/looks/car_geometry.h"
#include "car_scene/physics/car_physics_template.h"
#include "content/cars/car_generator.h"
#include "core/extensions/base_types_extensions.h"
#include "core/injector.h"
#include "core/prefs_fixture.h"
#include "customization/car_paint_material_library.h"
#include "customization/customizable_part.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "support/source_dir.h"

using wire::CarPart;
using wire::PaintFinishType;

namespace {

using testing_support::AssetsDir;

class CarCustomizationApplierTest : public PrefsTest {
 protected:
  // The order matters: the root is set and the cache emptied before anything loads, so no resource
  // cached by an earlier test is reused, and the car content is installed before the factory that
  // builds from it is resolved.
  void SetUp() override {
    PrefsTest::SetUp();
    Resources::SetRoot(AssetsDir());
    Resources::ClearCache();
    CarContent::Install();
    factory = DependencyInjector::Resolve<CarFactory>();
  }
  void TearDown() override {
    Resources::ClearCache();
    PrefsTest::TearDown();
  }
  // Borrows the physics details of a stock template and builds the car on them. The tests here
  // pass no customization, so a car starts unstyled and what it wears comes from the later calls
  // on its applier.
  Ptr<CarGarage> GarageCar(const Ptr<wire::Customization>& customization = nullptr) {
    Ptr<CarPhysicsTemplate> stock = factory->LoadPhysics("", "alfa_gt_v6");
    return factory->Car()
        ->WithPhysicsDetails(stock->Details())
        ->WithCustomization(customization)
        ->Create<CarGarage>();
  }
  // The materials the car's renderers draw with.
  static std::vector<Material*> Drawn(const CarGeometry& geometry) {
    // The pointers are borrowed from the car's renderers and a material used by several of them
    // appears several times. Collect the list again after painting, because applying can replace
    // the copies.
    std::vector<Material*> out;
    for (const auto& cache : geometry.MeshRenderers()) {
      for (const Ptr<Material>& m : cache.meshRenderer->Materials()) out.push_back(m.get());
    }
    return out;
  }
  // Declared before the factory, so that it is constructed first and destroyed last.
  Runtime runtime;
  Ptr<CarFactory> factory;
};

}  // namespace

TEST_F(CarCustomizationApplierTest, EveryCarDrawsWithItsOwnCopies) {
  Ptr<CarGarage> a = GarageCar(), b = GarageCar();
  auto* applierA = a->GameObject()->GetComponent<CarCustomizationApplier>();
  auto* applierB = b->GameObject()->GetComponent<CarCustomizationApplier>();
  ASSERT_TRUE(applierA && applierB);
  // CopyOf is keyed by the model's material: pass what GetPartMaterial returns, and it gives this
  // car's own copy of it.
  Material* mainA = applierA->CopyOf(a->Geometry->GetPartMaterial(CarPart::MAIN));
  Material* mainB = applierB->CopyOf(b->Geometry->GetPartMaterial(CarPart::MAIN));
  ASSERT_TRUE(mainA && mainB);
  // Both cars come from the same asset; separate copies are what keeps paint on one from showing
  // on the other.
  EXPECT_NE(mainA, mainB);
  std::vector<Material*> drawn = Drawn(*a->Geometry);
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), mainA), drawn.end());
  // No renderer may still hold the model's material, or painting the copy would leave that piece
  // unpainted.
  for (Material* m : drawn) {
    EXPECT_NE(m, a->Geometry->GetPartMaterial(CarPart::MAIN));
  }
  // Without paint the copy shows the model's colour.
  EXPECT_EQ(mainA->GetColor("_Color"),
            a->Geometry->GetPartMaterial(CarPart::MAIN)->GetColor("_Color"));
}

TEST_F(CarCustomizationApplierTest, PartPaintWinsOverThePaintOfAll) {
  Ptr<CarGarage> car = GarageCar();
  auto* applier = car->GameObject()->GetComponent<CarCustomizationApplier>();
  CarCustomizationData data(nullptr, nullptr);
  glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  // MAIN has no entry of its own and so takes the red of ALL, while HOOD has one and must show its
  // blue.
  data.Paint(CarPart::ALL, PaintFinishType::MATTE, red);
  data.Paint(CarPart::HOOD, PaintFinishType::PEARL, blue);
  applier->ApplyAll(data);

  Material* main = applier->CopyOf(car->Geometry->GetPartMaterial(CarPart::MAIN));
  ASSERT_TRUE(main);
  EXPECT_EQ(main->GetColor("_Color"), red);
  EXPECT_EQ(main->GetFloat("_Pattern"), 0);  // the matte template's
  EXPECT_EQ(applier->GetMainPaintColor(), red);
  Material* hoodModel = car->Geometry->GetPartMaterial(CarPart::HOOD);
  // The hood checks run only when the model has a hood material and the applier a copy of it;
  // otherwise they are skipped and the test still passes.
  if (Material* hood = hoodModel ? applier->CopyOf(hoodModel) : nullptr) {
    // Pearl does not keep the picked colour in _Color, so the blue has to be worked back from the
    // stored values, with a tolerance for the float arithmetic.
    glm::vec4 back = CarPaintMaterialLibrary::GetOriginalColor(*hood);
    EXPECT_NEAR(back.b, 1, 1e-3f);
    EXPECT_NEAR(back.r, 0, 1e-3f);
    EXPECT_GT(hood->GetColor("_PearlColor").a, 0);
  }
  // The renderers draw the painted copy, and the model's material is untouched.
  std::vector<Material*> drawn = Drawn(*car->Geometry);
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), main), drawn.end());
  EXPECT_NE(car->Geometry->GetPartMaterial(CarPart::MAIN)->GetColor("_Color"), red);

  // A colour without a finish leaves the part as it was; applying again rebuilds the copies.
  CarCustomizationData plain(nullptr, nullptr);
  plain.Paint(CarPart::MAIN, std::nullopt, blue);
  applier->ApplyAll(plain);
  // The copy is asked for again because ApplyAll may have replaced it; the pointer in main must
  // not be used after that call.
  Material* again = applier->CopyOf(car->Geometry->GetPartMaterial(CarPart::MAIN));
  EXPECT_EQ(again->GetColor("_Color"),
            car->Geometry->GetPartMaterial(CarPart::MAIN)->GetColor("_Color"));
}

// The paint of a car is cleared on the same copies, as the
// styling's reset does: the part shows the model's own colour again, not the one it wore last.
TEST_F(CarCustomizationApplierTest, AClearedPaintShowsTheModelsOwnColourAgain) {
  Ptr<CarGarage> car = GarageCar();
  auto* applier = car->GameObject()->GetComponent<CarCustomizationApplier>();
  Material* model = car->Geometry->GetPartMaterial(CarPart::MAIN);
  ASSERT_TRUE(applier && model);
  CarCustomizationData data(nullptr, nullptr);
  data.Paint(CarPart::ALL, PaintFinishType::MATTE, {0, 0, 0, 1});
  applier->ApplyAll(data);
  // Proves that the black really went on, since otherwise the check after clearing would pass
  // without any reset.
  ASSERT_EQ(applier->GetMainPaintColor(), glm::vec4(0, 0, 0, 1));
  // With no entries left, the paint step alone has to put the model's colour back on the copies;
  // ApplyAll is not called again.
  data.Parts->clear();
  applier->ApplyPaintWithDecals(data);
  EXPECT_EQ(applier->CopyOf(model)->GetColor("_Color"), model->GetColor("_Color"));
  // The equal colours must come from a repainted copy, not from CopyOf handing back the model's
  // material itself.
  EXPECT_NE(applier->CopyOf(model), model);
}

TEST_F(CarCustomizationApplierTest, TintKeepsTheWindowsAlpha) {
  Ptr<CarGarage> car = GarageCar();
  auto* applier = car->GameObject()->GetComponent<CarCustomizationApplier>();
  Material* window = car->Geometry->WindowMaterial();
  ASSERT_TRUE(window);
  CarCustomizationData data(nullptr, nullptr);
  data.Tint = New<wire::CustomizationColor>();
  // The tint asks for full opacity, but only its red, green and blue are used: the alpha stays the
  // window material's, so the glass keeps its transparency.
  data.Tint->SetColor(BaseTypesExtensions::ColorToInt({0, 1, 0, 1}));
  applier->ApplyAll(data);
  glm::vec4 tint = applier->GetTintColor();
  EXPECT_EQ(glm::vec3(tint), glm::vec3(0, 1, 0));
  EXPECT_EQ(tint.a, window->GetColor("_Color").a);
  // A null tint is applied too: it returns the window to the model's colour instead of leaving the
  // last tint on.
  data.Tint = nullptr;
  applier->ApplyAll(data);
  EXPECT_EQ(applier->GetTintColor(), window->GetColor("_Color"));
}

// Which variant each body-kit part shows, from the car's catalogue and the player's choices.
TEST_F(CarCustomizationApplierTest, EachPartShowsItsListedChoiceElseTheWholeCarVariant) {
  using V = wire::CustomizationVariant;
  using Lists = std::map<CarPart, std::vector<V>>;
  using Choices = std::map<CarPart, V>;
  // One row of the table: the variants the catalogue lists for each part, the player's choices,
  // and the variant expected on each part that is checked.
  struct Case {
    const char* what;
    Lists catalogue;
    Choices choices;
    std::map<CarPart, V> shown;
  };
  // In the last case HOOD lists S and A, so its choice A holds. SPOILER lists only S, so its
  // choice B is refused and it takes the whole car's A, although its own list lacks A as well.
  // FRONT_BUMPER has no list and no choice and also ends on A.
  const Case cases[] = {
      {"no catalogue and no choice: S everywhere",
       {},
       {},
       {{CarPart::HOOD, V::S}, {CarPart::SPOILER, V::S}, {CarPart::FRONT_BUMPER, V::S}}},
      {"a part's own list gives its first variant, the rest the whole car's first",
       {{CarPart::ALL, {V::B}}, {CarPart::SPOILER, {V::C, V::A}}},
       {},
       {{CarPart::HOOD, V::B}, {CarPart::SPOILER, V::C}, {CarPart::FRONT_BUMPER, V::B}}},
      {"a listed choice wins; an unlisted one and an unlisted part take the whole car's",
       {{CarPart::HOOD, {V::S, V::A}}, {CarPart::SPOILER, {V::S}}},
       {{CarPart::ALL, V::A}, {CarPart::HOOD, V::A}, {CarPart::SPOILER, V::B}},
       {{CarPart::HOOD, V::A}, {CarPart::SPOILER, V::A}, {CarPart::FRONT_BUMPER, V::A}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new car for each case, so that no variant is carried over from the case before.
    Ptr<CarGarage> car = GarageCar();
    auto* applier = car->GameObject()->GetComponent<CarCustomizationApplier>();
    auto catalogue = New<wire::Customizations>();
    // For the first case the parts map is left unset rather than set to an empty map.
    if (!c.catalogue.empty()) {
      auto lists = New<Map<CarPart, Ptr<List<V>>>>();
      for (const auto& [part, variants] : c.catalogue) {
        auto list = New<List<V>>();
        for (V v : variants) list->Add(v);
        lists->Set(part, list);
      }
      catalogue->SetCustomParts(lists);
    }
    CarCustomizationData data(nullptr, catalogue);
    for (const auto& [part, variant] : c.choices) {
      // Only the variant is set, without finish or colour, so these entries choose a shape and no
      // paint.
      auto info = New<CarCustomizationData::CarPartInfo>();
      info->SetCarPartVariant(variant);
      data.Parts->Set(part, info);
    }
    applier->ApplyAll(data);
    for (const auto& [part, variant] : c.shown) {
      CustomizablePart* shown = car->Geometry->GetPart(part);
      ASSERT_TRUE(shown) << wire::EnumName(part);
      EXPECT_EQ(shown->CurrentVariant(), variant) << wire::EnumName(part);
    }
  }
}
