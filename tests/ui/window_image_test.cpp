// The dimming overlay with windows: its pieces, its hit test, and a tutorial's highlight over a
// button that a real click reaches through the window.
#include "ui/canvas/window_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "platform/data_folders.h"
#include "ui/screens/screen_controller.h"
#include "ui/ui_test_fixture.h"

namespace {

// Tests how a dimming overlay is cut around windows, first as plain rectangle arithmetic and then
// on a real screen. The screen tests hand controls to the highlighter, which spawns a frame for
// each, and the overlay leaves holes there. What counts as a hole is checked three ways: by clicks
// that get through, by Hit answering false, and by the colours of rendered pixels. Changes to
// windows or controls need a few frames before the overlay's shape and the frames' rectangles are
// read.
bool Has(const std::vector<ui::Rect>& rects, ui::Rect r) {
  return std::any_of(rects.begin(), rects.end(), [&](const ui::Rect& o) {
    return o.x0 == r.x0 && o.y0 == r.y0 && o.x1 == r.x1 && o.y1 == r.y1;
  });
}

TEST(WindowImageCut, AWindowLeavesFourPiecesATouchingOneNoneACoveringOneNothing) {
  const ui::Rect image{0, 0, 100, 100};
  std::vector<ui::Rect> out;
  WindowImage::Cut(image, {20, 20, 50, 50}, out);
  // The four pieces cover the image less the window without overlap: 5000 + 2000 + 600 + 1500 =
  // 9100, which is 100 * 100 - 30 * 30. Has finds them in whatever order Cut gives them.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_TRUE(Has(out, {0, 50, 100, 100}));  // (0, 50, 100, 50)
  EXPECT_TRUE(Has(out, {0, 0, 100, 20}));    // (0, 0, 100, 20)
  EXPECT_TRUE(Has(out, {0, 20, 20, 50}));    // (0, 20, 20, 30)
  EXPECT_TRUE(Has(out, {50, 20, 100, 50}));  // (50, 20, 50, 30)
  out.clear();
  WindowImage::Cut(image, {100, 0, 150, 100}, out);  // only touches the edge
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(Has(out, image));
  out.clear();
  WindowImage::Cut(image, {-10, -10, 110, 110}, out);
  EXPECT_TRUE(out.empty());
}

class OverlayScreen : public ScreenController {
  REFLECTED;
};
REFLECT(OverlayScreen, ScreenController);

class WindowImageTest : public ui::testing::UiScreensTest {
 protected:
  // The injector's cache is emptied before the base fixture sets up, so nothing cached by an
  // earlier test is resolved here. Dim stretches over the whole screen and stands last in the
  // file, after the controls it has to cover.
  void SetUp() override {
    DependencyInjector::ClearCache();
    UiScreensTest::SetUp();
    Write(
        "test/Screen-Overlay.yaml",
        "components:\n"
        "  UiRect: {anchor: stretch}\n"
        "  OverlayScreen: {}\n"
        "children:\n"
        "  - name: Button-Go\n"
        "    use: ui/kit/button\n"
        "    style: button_go\n"
        "    components: {UiRect: {anchor: center, pos: [-300, 0]}}\n"
        "  - name: Button-Other\n"
        "    use: ui/kit/button\n"
        "    components: {UiRect: {anchor: center, pos: [300, 0]}}\n"
        "  - name: Round\n"
        "    components:\n"
        "      UiRect: {anchor: center, pos: [0, 200], size: [100, 100]}\n"
        "      UiPlate: {fill: ink, radius: 50}\n"
        "  - name: Card\n"
        "    components:\n"
        "      UiRect: {anchor: center, pos: [0, -200], size: [200, 80]}\n"
        "      UiPlate: {fill: ink, lean: 12}\n"
        "  - name: Dim\n"
        "    components:\n"
        "      UiRect: {anchor: stretch}\n"
        "      WindowImage: {color: \"ink@0.7\"}\n"
        "      WindowImageHighlighter: {highlightTemplate: Highlight}\n"
        "    children:\n"
        "      - name: Highlight\n"
        "        components:\n"
        "          UiRect: {size: [10, 10]}\n"
        "          UiPlate: {fill: \"white@0\", border: 4, border_color: volt, raycast: false}\n");
    screen_ = Ui().Open<OverlayScreen>();
    ASSERT_TRUE(Until([&] { return screen_->Shown(); }));
  }
  OverlayScreen* screen_ = nullptr;
};

TEST_F(WindowImageTest, OnlyTheHighlightedControlTakesTheClick) {
  SceneObject* go = screen_->GameObject()->Find("Button-Go");
  SceneObject* other = screen_->GameObject()->Find("Button-Other");
  int goClicks = 0, otherClicks = 0;
  go->GetComponent<UiButton>()->clicked += {screen_, [&goClicks] { ++goClicks; }};
  other->GetComponent<UiButton>()->clicked += {screen_, [&otherClicks] { ++otherClicks; }};
  auto* highlighter = screen_->GameObject()->Find("Dim")->GetComponent<WindowImageHighlighter>();
  auto spawned = highlighter->SetWindows({go->GetComponent<UiRect>()});
  ASSERT_EQ(spawned.size(), 1u);
  ASSERT_TRUE(spawned[0]);
  // The frame is a child of the button itself, so it moves along when the button does.
  EXPECT_EQ(spawned[0]->GameObject()->Parent(), go);
  Frames(3);
  auto* image = screen_->GameObject()->Find("Dim")->GetComponent<WindowImage>();
  EXPECT_EQ(image->Shape().size(), 4u);
  Click(go);
  Click(other);
  EXPECT_EQ(goClicks, 1);
  EXPECT_EQ(otherClicks, 0);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_window_image.png");

  // Windows follow their controls: moving the button moves the hole.
  auto* dim = screen_->GameObject()->Find("Dim")->GetComponent<UiRect>();
  // Hit takes a point in the overlay's own space, so a canvas point goes through the inverse of
  // the overlay's transform first.
  auto localOf = [&](glm::vec2 canvas) { return dim->ToCanvas().Inverse().Apply(canvas); };
  const glm::vec2 before = go->GetComponent<UiRect>()->WorldRect().Center();
  // False means that the overlay does not take the point, so a click there reaches what lies
  // below.
  EXPECT_FALSE(image->Hit(*dim, localOf(before)));
  go->GetComponent<UiRect>()->SetPos({-200, 0});
  Frames(3);
  Ui().Canvas()->Rebuild();
  const glm::vec2 after = go->GetComponent<UiRect>()->WorldRect().Center();
  EXPECT_FALSE(image->Hit(*dim, localOf(after)));
  // The button's centre moved 100 to the right, so a point 120 left of the old centre is 220 from
  // the new one and is dimmed again.
  EXPECT_TRUE(image->Hit(*dim, localOf(before - glm::vec2(120, 0))));
  highlighter->DestroyHighlighters();
  EXPECT_TRUE(highlighter->SpawnedWindows().empty());
}

TEST_F(WindowImageTest, AHighlightTakesTheShapeOfWhatItFrames) {
  auto* highlighter = screen_->GameObject()->Find("Dim")->GetComponent<WindowImageHighlighter>();
  UiRect* round = screen_->GameObject()->Find("Round")->GetComponent<UiRect>();
  UiRect* card = screen_->GameObject()->Find("Card")->GetComponent<UiRect>();
  UiRect* plain = screen_->GameObject()->Find("Button-Other")->GetComponent<UiRect>();
  auto spawned = highlighter->SetWindows({round, card, plain});
  ASSERT_EQ(spawned.size(), 3u);
  Frames(3);
  auto plateOf = [](const Ref<UiRect>& r) { return r->GameObject()->GetComponent<UiPlate>(); };
  // A ring just outside the round control: border 4 and 3 more.
  const ui::Rect ring = spawned[0]->WorldRect();
  // The control is 100 wide and the frame stands 4 + 3 = 7 outside it on each side: 100 + 2 * 7 =
  // 114. The radius grows by the same 7, from 50 to 57.
  EXPECT_FLOAT_EQ(ring.Width(), 114);
  EXPECT_FLOAT_EQ(ring.Height(), 114);
  EXPECT_FLOAT_EQ(plateOf(spawned[0])->radius, 57);
  EXPECT_FLOAT_EQ(plateOf(spawned[0])->lean, 0);
  // A frame that leans with the card, its hole wide enough for the card's overhang.
  const float overhang = std::tan(12 * 3.14159265f / 180) * 94 / 2;
  EXPECT_FLOAT_EQ(plateOf(spawned[1])->lean, 12);
  // The card's 200 by 80 grows by 14 to 214 by 94. A lean of 12 degrees over half of 94 gives an
  // overhang of about 10, so the frame is about 234 wide.
  EXPECT_NEAR(spawned[1]->WorldRect().Width(), 214 + 2 * overhang, 0.01);
  EXPECT_NEAR(plateOf(spawned[1])->inset.x, overhang, 0.01);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_window_image_shapes.png");

  // The dimming keeps to those shapes: a round control's box corners and a leaning card's
  // corners beyond its slanted sides stay dim, what lies inside the shape is not dimmed.
  const ui::Image img = Render();
  const float scale = Ui().Canvas()->Scale();
  auto at = [&](glm::vec2 p) {
    return img.At(static_cast<int>(p.x * scale), static_cast<int>(p.y * scale));
  };
  const ui::Rect lean = spawned[1]->WorldRect();
  const ui::Rect plainBox = spawned[2]->WorldRect();
  const uint32_t dimmed = at({plainBox.x0 - 20, plainBox.y0 - 20});
  const uint32_t open = at(plainBox.Center());
  // The two reference colours must differ, or the comparisons below would prove nothing.
  ASSERT_NE(dimmed, open);
  struct Case {
    const char* where;
    glm::vec2 point;
    uint32_t want;
  } cases[] = {
      {"round box's top left corner", {ring.x0 + 6, ring.y0 + 6}, dimmed},
      {"round box's bottom right corner", {ring.x1 - 6, ring.y1 - 6}, dimmed},
      {"leaning hole's top left", {lean.x0 + 4, lean.y0 + 10}, dimmed},
      {"leaning hole's bottom right", {lean.x1 - 4, lean.y1 - 10}, dimmed},
  };
  // A point 6 in from a corner of the 114 wide ring is 51 from the centre both ways, about 72 in a
  // straight line and so beyond the radius of 57. The leaning frame's points are 4 in from the
  // side, less than its overhang of about 10.
  for (const Case& c : cases) EXPECT_EQ(at(c.point), c.want) << c.where;
  // The round hole's middle shows the control undimmed, as the plain hole shows its button.
  EXPECT_NE(at(ring.Center()), at({ring.Center().x + 100, ring.Center().y}));
}

}  // namespace
