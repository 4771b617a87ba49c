// Centring an element of a canvas scroll rectangle, at once and by a glide.
#include "ui/widgets/scroll_helper.h"

#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_rect.h"

namespace {

class ScrollHelperTest : public ::testing::Test {
 protected:
  // Four tiles of 400 side by side fill the content of 1600, seen through a view of 400. The frame
  // and the rebuild come last, so the tests measure rectangles that are already laid out.
  ScrollHelperTest() {
    view_ = f_.Element("View", f_.root(), Anchor::top_left, {100, 100}, {400, 300});
    content_ = f_.Element("Content", view_.get(), Anchor::top_left, {0, 0}, {1600, 300});
    for (int i = 0; i < 4; ++i)
      tiles_.push_back(f_.Element("Tile", content_.get(), Anchor::top_left,
                                  {static_cast<float>(400 * i), 0}, {400, 300}));
    scroll_ = view_->AddComponent<UiScrollRect>().get();
    scroll_->horizontal = true;
    scroll_->vertical = false;
    scroll_->content = content_->GetComponent<UiRect>();
    f_.runtime().Frame();
    f_.canvas().Rebuild();
  }
  const UiRect& Tile(int i) { return *tiles_[static_cast<size_t>(i)]->GetComponent<UiRect>(); }

  ui::testing::UiFixture f_;
  Ptr<SceneObject> view_, content_;
  std::vector<Ptr<SceneObject>> tiles_;
  UiScrollRect* scroll_ = nullptr;
};

TEST_F(ScrollHelperTest, CentresWithinTheEnds) {
  // The content overhangs the view by 1200: tile 2 is centred at 800 / 1200.
  EXPECT_NEAR(ScrollHelper::GetHorizontalNormalizedPosition(*scroll_, Tile(2)), 800.0f / 1200,
              1e-4);
  ScrollHelper::ScrollToCenterForce(*scroll_, Tile(2));
  EXPECT_NEAR(scroll_->NormalizedPosition().x, 800.0f / 1200, 1e-4);
  f_.canvas().Rebuild();
  // The answer does not depend on the current scroll: with tile 2 in the middle, tile 0 still
  // gives (200 - 200) / 1200 = 0.
  EXPECT_NEAR(ScrollHelper::GetHorizontalNormalizedPosition(*scroll_, Tile(0)), 0, 1e-4);
  // A mark at the very end would need a place past the end: the position stops at 1.
  auto mark = f_.Element("Mark", content_.get(), Anchor::top_left, {1500, 0}, {100, 50});
  // The mark was added after the last layout, so it needs another one before it is measured.
  f_.canvas().Rebuild();
  const UiRect& end = *mark->GetComponent<UiRect>();
  // The mark's centre is at 1550, half a view less is 1350, and 1350 / 1200 = 1.125. The getter
  // hands this out unclamped; the limit of 1 comes in when the scroll is applied.
  EXPECT_NEAR(ScrollHelper::GetHorizontalNormalizedPosition(*scroll_, end), 1350.0f / 1200, 1e-4);
  ScrollHelper::ScrollToCenterForce(*scroll_, end);
  EXPECT_FLOAT_EQ(scroll_->NormalizedPosition().x, 1);
  // A first number of 3 is refused with an exception, while 2 is accepted and gives 0.
  EXPECT_THROW(ScrollHelper::NormalizeScrollDistance(*scroll_, 3, 1), std::out_of_range);
  EXPECT_FLOAT_EQ(ScrollHelper::NormalizeScrollDistance(*scroll_, 2, 5), 0);
}

TEST_F(ScrollHelperTest, GlideReachesTheTargetThenCallsBack) {
  int firstDone = 0, secondDone = 0;
  ScrollHelper::ScrollToCenterSmooth(*scroll_, Tile(3), *scroll_,
                                     {{view_.get(), [&firstDone] { ++firstDone; }}});
  // One frame puts the first glide under way before the second replaces it.
  f_.runtime().Frame();
  // A second glide stops the first, whose callback never comes.
  ScrollHelper::ScrollToCenterSmooth(*scroll_, Tile(1), *scroll_,
                                     {{view_.get(), [&secondDone] { ++secondDone; }}});
  for (int i = 0; i < 40; ++i) f_.runtime().Frame();
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondDone, 1);
  // Tile 1 rests at (600 - 200) / 1200, a third of the way, while tile 3 would rest at 1. A
  // position strictly between the ends therefore also shows that the first glide no longer pulls.
  EXPECT_GT(scroll_->NormalizedPosition().x, 0);
  EXPECT_LT(scroll_->NormalizedPosition().x, 1);
}

TEST(ScrollHelperVertical, CentresDownTheView) {
  ui::testing::UiFixture f;
  auto view = f.Element("View", f.root(), Anchor::top_left, {0, 0}, {300, 200});
  // The content is exactly as wide as the view, so the overhang is in the height alone: 1000 - 200
  // = 800.
  auto content = f.Element("Content", view.get(), Anchor::top_left, {0, 0}, {300, 1000});
  auto row = f.Element("Row", content.get(), Anchor::top_left, {0, 500}, {300, 100});
  auto* scroll = view->AddComponent<UiScrollRect>().get();
  scroll->content = content->GetComponent<UiRect>();
  f.canvas().Rebuild();
  UIExtensions::ScrollToCenter(*scroll, *row->GetComponent<UiRect>(), 1);
  // The row's centre (550) in the middle of the view: 450 of the 800 the content overhangs.
  EXPECT_NEAR(scroll->NormalizedPosition().y, 450.0f / 800, 1e-4);
}

}  // namespace
