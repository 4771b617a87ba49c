// Lining a scrolled content and its tiles up with the view, inside the scroll bounds.
#include "ui/widgets/snap_extensions.h"

#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_rect.h"

namespace {

class SnapExtensionsTest : public ::testing::Test {
 protected:
  // The content of 1600 in a view of 400 can move from x = 0 at the start to x = -1200 at the end;
  // the expected positions below lie in this range.
  SnapExtensionsTest() {
    view_ = f_.Element("View", f_.root(), Anchor::top_left, {100, 100}, {400, 300});
    content_ = f_.Element("Content", view_.get(), Anchor::top_left, {0, 0}, {1600, 300});
    for (int i = 0; i < 4; ++i)
      tiles_.push_back(f_.Element("Tile", content_.get(), Anchor::top_left,
                                  {static_cast<float>(400 * i), 0}, {400, 300}));
    scroll_ = view_->AddComponent<UiScrollRect>().get();
    scroll_->horizontal = true;
    scroll_->vertical = false;
    scroll_->content = content_->GetComponent<UiRect>();
    f_.canvas().Rebuild();
  }
  UiRect& Content() { return *content_->GetComponent<UiRect>(); }
  const UiRect& Tile(int i) { return *tiles_[static_cast<size_t>(i)]->GetComponent<UiRect>(); }
  // Snapping works from laid-out rectangles, so a moved or resized content is laid out again
  // before the next step measures it.
  void Relayout() { f_.canvas().Rebuild(); }

  ui::testing::UiFixture f_;
  Ptr<SceneObject> view_, content_;
  std::vector<Ptr<SceneObject>> tiles_;
  UiScrollRect* scroll_ = nullptr;
};

TEST_F(SnapExtensionsTest, SensorsKeepTheScrollAxis) {
  // Without a vector the sensor is the scroll axis itself; with one, it keeps that axis and zeroes
  // the other, and the inverse does the opposite.
  EXPECT_EQ(SnapExtensions::AxisSensor(*scroll_), SnapExtensions::HorizontalSensor);
  EXPECT_EQ(SnapExtensions::AxisSensor(*scroll_, {3, 4}), glm::vec2(3, 0));
  EXPECT_EQ(SnapExtensions::InverseAxisSensor(*scroll_, {3, 4}), glm::vec2(0, 4));
  EXPECT_FLOAT_EQ(SnapExtensions::CoordinateSensor(*scroll_, {3, 4}), 3);
}

TEST_F(SnapExtensionsTest, TilesSnapInsideTheBounds) {
  // Tile 2 has its centre at 1000 and the view at 200, so the content moves to 200 - 1000 = -800.
  SnapExtensions::SnapTileCenter(*scroll_, Tile(2));
  EXPECT_FLOAT_EQ(Content().Pos().x, -800);
  Relayout();
  // Tile 3 starts at 1200, and bringing that edge to the view's start lands exactly on the end
  // bound.
  SnapExtensions::SnapTileMin(*scroll_, Tile(3));
  EXPECT_FLOAT_EQ(Content().Pos().x, -1200);
  Relayout();
  // Tile 0 ends at 400, as does the view, so the content returns to 0.
  SnapExtensions::SnapTileMax(*scroll_, Tile(0));
  EXPECT_FLOAT_EQ(Content().Pos().x, 0);
  Relayout();
  // Past an end: the end; the other axis as it came.
  const glm::vec2 clamped = SnapExtensions::ClampContentPositionInScrollBounds(
      *scroll_, *view_->GetComponent<UiRect>(), {-2000, 5});
  EXPECT_FLOAT_EQ(clamped.x, -1200);
  EXPECT_FLOAT_EQ(clamped.y, 5);
}

TEST_F(SnapExtensionsTest, ShortContentStaysAtTheStart) {
  // 300 in a view of 400 leaves no room to scroll, so -50 becomes 0 while y keeps its 7.
  Content().SetSize({300, 300});
  Relayout();
  const glm::vec2 clamped = SnapExtensions::ClampContentPositionInScrollBounds(
      *scroll_, *view_->GetComponent<UiRect>(), {-50, 7});
  EXPECT_EQ(clamped, glm::vec2(0, 7));
}

TEST_F(SnapExtensionsTest, ContentMeetsTheMaskAlongTheSensor) {
  Content().SetPos({-700, 20});
  Relayout();
  // The sensor {1, 0} limits the move to x; the 20 in y must survive.
  SnapExtensions::SnapRectMin(*view_->GetComponent<UiRect>(), Content(), {1, 0});
  EXPECT_EQ(Content().Pos(), glm::vec2(0, 20));
}

// A scaled view (a popup growing in) measures the move on the canvas in twice the content's
// units: the content still lands where it should, and stays inside the bounds.
TEST_F(SnapExtensionsTest, AScaledViewSnapsInTheContentsOwnUnits) {
  // The gap of 700 content units measures 1400 on the canvas. Applied unscaled it would put the
  // content at -700 + 1400 = 700 instead of 0.
  view_->GetComponent<UiRect>()->SetScale({2, 2});
  Content().SetPos({-700, 20});
  Relayout();
  SnapExtensions::SnapRectMin(*view_->GetComponent<UiRect>(), Content(), {1, 0});
  EXPECT_FLOAT_EQ(Content().Pos().x, 0);
  Relayout();
  SnapExtensions::SnapTileMin(*scroll_, Tile(3));
  EXPECT_FLOAT_EQ(Content().Pos().x, -1200);
  Relayout();
  const glm::vec2 clamped = SnapExtensions::ClampContentPositionInScrollBounds(
      *scroll_, *view_->GetComponent<UiRect>(), {-2000, 5});
  // The bound is 1600 - 400 in content units, not the doubled 2400.
  EXPECT_FLOAT_EQ(clamped.x, -1200);
}

}  // namespace
