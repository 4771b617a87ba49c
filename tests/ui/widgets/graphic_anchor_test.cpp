/*
 * Checks that a graphic living in one branch of the UI tree takes the place, size and colour of an
 * anchor in another. Each test builds both branches with the UI fixture, links them through the
 * anchor's graphic field, then runs frames and compares world rectangles or active states.
 * Rectangles are read only after a canvas rebuild, since the layout has to catch up with what a
 * frame moved.
 */
#include "ui/widgets/graphic_anchor.h"

#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"

namespace {

class GraphicAnchorTest : public ::testing::Test {
 protected:
  // Layout and frame take turns so that the anchor's rectangle and the graphic's can settle on
  // each other; the last rebuild brings in whatever the final frame changed.
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      f_.canvas().Rebuild();
      f_.runtime().Frame();
    }
    f_.canvas().Rebuild();
  }
  ui::testing::UiFixture f_;
};

TEST_F(GraphicAnchorTest, TheGraphicFollowsItsAnchor) {
  auto holder = f_.Element("Holder", f_.root(), Anchor::top_left, {300, 200}, {400, 300});
  auto anchorObject = f_.Element("Anchor", holder.get(), Anchor::top_left, {100, 50}, {80, 40});
  // The two branches differ in corner, offset and size, so copying the anchor's local position
  // would put the picture in the wrong place.
  auto layer = f_.Element("Layer", f_.root(), Anchor::bottom_right, {-20, -20}, {500, 500});
  auto picture = f_.Element("Picture", layer.get(), Anchor::center, {0, 0}, {10, 10});
  auto* plate = picture->AddComponent<UiPlate>().get();
  plate->SetColor(UiColor{0x112233FF});
  // Off while its fields are filled in, so that switching it on enables the component with graphic
  // and colour already set.
  anchorObject->SetActive(false);
  auto* anchor = anchorObject->AddComponent<GraphicAnchor>().get();
  anchor->graphic = plate;
  anchor->color = UiColor{0xFF0000FF};
  anchorObject->SetActive(true);
  EXPECT_EQ(plate->Color(), UiColor{0xFF0000FF});  // enabling applies the colour
  Settle();
  const ui::Rect a = anchorObject->GetComponent<UiRect>()->WorldRect();
  const ui::Rect g = picture->GetComponent<UiRect>()->WorldRect();
  EXPECT_NEAR(g.x0, a.x0, 0.01f);
  EXPECT_NEAR(g.y0, a.y0, 0.01f);
  EXPECT_NEAR(g.Width(), 80, 0.01f);
  EXPECT_NEAR(g.Height(), 40, 0.01f);

  // A new graphic keeps its own colour, which the anchor takes.
  auto other = f_.Element("Other", layer.get(), Anchor::center, {0, 0}, {10, 10});
  auto* second = other->AddComponent<UiPlate>().get();
  second->SetColor(UiColor{0x00FF00FF});
  // Swapped while the anchor is active, the colour flows the other way: the anchor's red gives way
  // to the new graphic's green within one frame.
  anchor->graphic = second;
  f_.runtime().Frame();
  EXPECT_EQ(second->Color(), UiColor{0x00FF00FF});
  EXPECT_EQ(anchor->color, UiColor{0x00FF00FF});

  anchorObject->SetActive(false);
  EXPECT_FALSE(other->ActiveSelf());
}

// An anchor inside a scaled panel (a pop-in at half size): the graphic takes the same size on
// screen, and keeps it frame after frame.
TEST_F(GraphicAnchorTest, AGraphicMatchesAnAnchorInAScaledPanelInEveryFrame) {
  auto holder = f_.Element("Holder", f_.root(), Anchor::top_left, {300, 200}, {400, 300});
  // The anchor's 80 by 40 becomes 40 by 20 on screen, while the picture's own layer is unscaled,
  // so copying the local size would make it twice too big.
  holder->GetComponent<UiRect>()->SetScale({0.5f, 0.5f});
  auto anchorObject = f_.Element("Anchor", holder.get(), Anchor::top_left, {100, 50}, {80, 40});
  auto layer = f_.Element("Layer", f_.root(), Anchor::bottom_right, {-20, -20}, {500, 500});
  auto picture = f_.Element("Picture", layer.get(), Anchor::center, {0, 0}, {10, 10});
  auto* anchor = anchorObject->AddComponent<GraphicAnchor>().get();
  anchor->graphic = picture->AddComponent<UiPlate>().get();
  Settle();
  // The second pass looks again after one more frame, to catch a scale that is applied anew to its
  // own result.
  for (int frame = 0; frame < 2; ++frame) {
    const ui::Rect a = anchorObject->GetComponent<UiRect>()->WorldRect();
    const ui::Rect g = picture->GetComponent<UiRect>()->WorldRect();
    EXPECT_NEAR(a.Width(), 40, 0.01f);
    EXPECT_NEAR(g.Width(), a.Width(), 0.01f) << "frame " << frame;
    EXPECT_NEAR(g.Height(), a.Height(), 0.01f) << "frame " << frame;
    EXPECT_NEAR(g.x0, a.x0, 0.01f) << "frame " << frame;
    f_.runtime().Frame();
    f_.canvas().Rebuild();
  }
}

TEST_F(GraphicAnchorTest, TheRootShowsOnlyTheGraphicsOfActiveAnchors) {
  auto root = f_.Element("Root", f_.root(), Anchor::center, {0, 0}, {400, 300});
  auto hidden = f_.Element("Hidden", root.get(), Anchor::center, {0, 0}, {40, 40});
  auto layer = f_.Element("Layer", f_.root(), Anchor::center, {0, 0}, {400, 300});
  auto picture = f_.Element("Picture", layer.get(), Anchor::center, {0, 0}, {10, 10});
  auto* anchor = hidden->AddComponent<GraphicAnchor>().get();
  anchor->graphic = picture->AddComponent<UiPlate>().get();
  hidden->SetActive(false);
  // Switched on by hand while its anchor is off. The picture isn't under Root, so the root
  // component can reach it only through the inactive anchor's graphic field.
  picture->SetActive(true);
  root->AddComponent<GraphicAnchorsRoot>();
  f_.runtime().Frame();
  EXPECT_FALSE(picture->ActiveSelf());
}

}  // namespace
