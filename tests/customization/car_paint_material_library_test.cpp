/*
 * Checks the paint templates and the materials made from them. A library loads its templates from
 * the folder given to its constructor, and createMaterial makes a material from the finish's
 * template, or returns null when there is none. Pearl stores two colours derived from the picked
 * one, the other finishes store it as it is, and GetOriginalColor must recover the picked colour
 * from either form.
 */
#include "customization/car_paint_material_library.h"

#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "render/post/render_maths.h"

using wire::PaintFinishType;

namespace {
// Compares channel by channel with a tolerance, since colours that went through hue, saturation
// and brightness do not come back bit for bit.
void ExpectColor(const glm::vec4& actual, const glm::vec4& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}
}  // namespace

TEST(CarPaintMaterialLibraryTest, EveryFinishHasATemplate) {
  CarPaintMaterialLibrary library("CarMaterials/");
  for (int f = 0; f <= 5; ++f) {
    const Ptr<Material>& t = library.Template(static_cast<PaintFinishType>(f));
    ASSERT_TRUE(t) << f;
    EXPECT_EQ(t->shader, "Strevo/CarPaint");
  }
  // No finish, and 6, the first value past the range looped over above, give null rather than a
  // default paint.
  EXPECT_FALSE(library.createMaterial(std::nullopt, {1, 0, 0, 1}));
  EXPECT_FALSE(library.createMaterial(static_cast<PaintFinishType>(6), {1, 0, 0, 1}));
}

TEST(CarPaintMaterialLibraryTest, MissingTemplatesGiveNoMaterial) {
  CarPaintMaterialLibrary library("NoSuchFolder/");
  // A missing folder does not make the constructor fail; the template is just null, and
  // createMaterial passes that on.
  EXPECT_FALSE(library.Gloss);
  EXPECT_FALSE(library.createMaterial(PaintFinishType::GLOSS, {1, 0, 0, 1}));
}

TEST(CarPaintMaterialLibraryTest, PearlStoresTwoShiftedColours) {
  CarPaintMaterialLibrary library("CarMaterials/");
  Ptr<Material> pearl = library.createMaterial(PaintFinishType::PEARL, {1, 0, 0, 1});
  ASSERT_TRUE(pearl);
  // The result must be a new material, because writing the colours into the template would change
  // later paints.
  EXPECT_NE(pearl.get(), library.Pearl.get());
  // Hue 0.04 is 0.24 of the way from red to yellow.
  ExpectColor(pearl->GetColor("_Color"), glm::vec4(1, 0.24f, 0, 1) / 3.0f);
  // Hue 0.9333: red with blue at 0.4.
  ExpectColor(pearl->GetColor("_PearlColor"), glm::vec4(1, 0, 0.4f, 1) * 3.0f);
  // Getting red back means undoing both the hue shift and the scaling, which also touched the
  // alpha.
  ExpectColor(CarPaintMaterialLibrary::GetOriginalColor(*pearl), {1, 0, 0, 1});

  // Neither fully saturated nor fully bright, so the way back has to preserve those two as well as
  // the hue.
  glm::vec4 teal{0.1f, 0.6f, 0.5f, 1};
  Ptr<Material> again = library.createMaterial(PaintFinishType::PEARL, teal);
  ExpectColor(CarPaintMaterialLibrary::GetOriginalColor(*again), teal, 1e-3f);
}

TEST(CarPaintMaterialLibraryTest, OtherFinishesKeepTheColour) {
  CarPaintMaterialLibrary library("CarMaterials/");
  for (auto f : {PaintFinishType::GLOSS, PaintFinishType::MATTE, PaintFinishType::METALLIC,
                 PaintFinishType::CARBON_GLOSS, PaintFinishType::NORMAL}) {
    Ptr<Material> m = library.createMaterial(f, {0.2f, 0.4f, 0.6f, 1});
    ASSERT_TRUE(m);
    ExpectColor(m->GetColor("_Color"), {0.2f, 0.4f, 0.6f, 1});
    ExpectColor(CarPaintMaterialLibrary::GetOriginalColor(*m), {0.2f, 0.4f, 0.6f, 1});
  }
}

TEST(CarPaintMaterialLibraryTest, ShiftWrapsTheHue) {
  struct Case {
    // Hue runs in a circle of length 1: 0.95 + 0.1 = 1.05 wraps to 0.05, and 0.02 - 0.1 = -0.08
    // wraps to 0.92. The third case stays inside the range.
    float hue, amount, expected;
  } cases[] = {{0.95f, 0.1f, 0.05f}, {0.02f, -0.1f, 0.92f}, {0.5f, 0.25f, 0.75f}};
  for (const Case& c : cases) {
    glm::vec4 shifted =
        CarPaintMaterialLibrary::Shift(HSBColor(c.hue, 0.8f, 0.9f, 0.5f).ToColor(), c.amount);
    HSBColor hsb(shifted);
    EXPECT_NEAR(hsb.h, c.expected, 1e-4f) << c.hue << " " << c.amount;
    EXPECT_NEAR(hsb.s, 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(shifted.a, 0.5f);
  }
}
