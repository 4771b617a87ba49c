// The factory paints' palette through clicks on its swatches: how many it makes and in which
// order, when it stays hidden, and which clicks select.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "car_scene/garage/garage_environment.h"
#include "customization/car_customization_data.h"
#include "customization/session/stock_paint_palette.h"
#include "engine/render/material.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "ui/ui_test_fixture.h"

namespace {

using V = wire::CustomizationVariant;

// Holds a palette in a canvas row and records its selections. The raw pointers refer to components
// of stage_ and row_, which must stay alive as long as they are used.
class StockPaletteTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    std::filesystem::create_directory_symlink(ui::testing::SourceDir() + "/assets/customization",
                                              root_ / "customization");
    Ui();
    stage_ = SceneObject::Create("Stage");
    environment_ = stage_->AddComponent<AbstractGarageEnvironment>().get();
    row_ = SceneObject::Create("Palette", Ui().Canvas()->GameObject());
    row_->AddComponent<UiRect>()->SetSize({1000, 140});
    row_->AddComponent<UiLayout>()->kind = LayoutKind::row;
    palette_ = row_->AddComponent<StockPalette>().get();
    // Selections are recorded whether a click or Create itself caused them, so picked_ also shows
    // the automatic first choice.
    palette_->ElementSelected +=
        {row_.get(), [this](const PaletteElement* e) { picked_.push_back(e->Variant); }};
  }

  // A paint material for each variant, coloured by its place in the alphabet.
  static std::map<V, Ptr<Material>> Paints(std::initializer_list<V> variants) {
    std::map<V, Ptr<Material>> paints;
    for (V v : variants) {
      auto m = New<Material>();
      // Red follows the variant's enum value while green and blue stay fixed, so the paints differ
      // from one another.
      m->SetColor("_Color", {static_cast<float>(v) / 10.f, 0.2f, 0.4f, 1});
      paints[v] = m;
    }
    return paints;
  }

  std::vector<V> Shown() const {
    std::vector<V> out;
    // Empty references are skipped, so the result lists only live swatches, in palette order.
    for (const Ref<PaletteElement>& e : palette_->Elements())
      if (e) out.push_back(e->Variant);
    return out;
  }

  Ptr<SceneObject> stage_, row_;
  AbstractGarageEnvironment* environment_ = nullptr;
  StockPalette* palette_ = nullptr;
  std::vector<V> picked_;
};

// Of nine offers, C drops out for lack of a material, which leaves eight; the limit of seven then
// cuts off A, the last. The offered order counts, not the map's sorted one, which would put A
// first.
TEST_F(StockPaletteTest, NineOfferedPaintsMakeTheFirstSevenWithMaterialsAndTheFirstIsChosen) {
  const std::vector<V> offered = {V::I, V::B, V::C, V::D, V::E, V::F, V::G, V::H, V::A};
  // The car has no material for C: it gets no swatch, and the eighth offer takes its place.
  palette_->Create(*environment_, offered,
                   Paints({V::A, V::B, V::D, V::E, V::F, V::G, V::H, V::I}));
  Frame();
  EXPECT_EQ(Shown(), (std::vector<V>{V::I, V::B, V::D, V::E, V::F, V::G, V::H}));
  EXPECT_TRUE(row_->ActiveSelf());
  // Nobody has clicked yet: creating the palette selects its first swatch and reports it once.
  EXPECT_EQ(picked_, std::vector<V>{V::I});
  // Asserted, not merely expected, because the next line dereferences the pointer.
  ASSERT_NE(palette_->LastSelected(), nullptr);
  EXPECT_TRUE(palette_->LastSelected()->_selectionState->ActiveSelf());
}

// Create reports A, the first click on the third swatch reports C, and the second click on it adds
// nothing, hence {A, C}.
TEST_F(StockPaletteTest, AClickChoosesASwatchOnceAndTheChosenOneAgainDoesNothing) {
  palette_->Create(*environment_, {V::A, V::B, V::C}, Paints({V::A, V::B, V::C}));
  Frame();
  ASSERT_EQ(palette_->Elements().size(), 3u);
  PaletteElement* first = palette_->Elements()[0].get();
  PaletteElement* third = palette_->Elements()[2].get();
  Click(third->GameObject());
  Frame();
  Click(third->GameObject());
  Frame();
  EXPECT_EQ(picked_, (std::vector<V>{V::A, V::C}));
  EXPECT_TRUE(third->_selectionState->ActiveSelf());
  EXPECT_FALSE(first->_selectionState->ActiveSelf());
  // Another palette for the same car starts again on its first swatch.
  palette_->Create(*environment_, {V::B, V::C}, Paints({V::B, V::C}));
  Frame();
  EXPECT_EQ(Shown(), (std::vector<V>{V::B, V::C}));
  EXPECT_EQ(picked_.back(), V::B);
}

// Two paints are offered but only B has a material. One usable swatch leaves no choice, so the row
// is deactivated and even the automatic first selection is left out; with two usable swatches, as
// in the test above, the palette appears.
TEST_F(StockPaletteTest, ACarWithOnePaintShowsNoPaletteAndPaintsNothing) {
  palette_->Create(*environment_, {V::A, V::B}, Paints({V::B}));
  Frame();
  EXPECT_FALSE(row_->ActiveSelf());
  EXPECT_TRUE(picked_.empty());
  EXPECT_EQ(palette_->LastSelected(), nullptr);
}

}  // namespace
