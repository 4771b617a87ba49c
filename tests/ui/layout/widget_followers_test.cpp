// Widget followers: the real-pixel frame, pointing, copied positions and distance sizes.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_fixture.h"
#include "ui/layout/widget_followers.h"

namespace {

TEST(WidgetFollowersTest, RealPixelsAndFrames) {
  EXPECT_EQ(widget_followers::GetOneRealPxInToolkitPx(1080), 2);
  EXPECT_EQ(widget_followers::GetOneRealPxInToolkitPx(1280), 2);
  EXPECT_EQ(widget_followers::GetOneRealPxInToolkitPx(3840), 0);
  ui::testing::UiFixture f({1080, 720});
  auto parent = SceneObject::Create("Card", f.root());
  parent->AddComponent<TkWidget>()->SetDimensions(100, 40);
  auto frame = SceneObject::Create("Frame", parent.get());
  auto* w = frame->AddComponent<TkSprite>().get();
  frame->AddComponent<BorderOneSpriteSizeFixer>();
  // The fixer does its work during a frame. The card's 100 x 40 becomes 104 x 44, which is 2 more
  // on every side, the same 2 expected above for 1080.
  f.runtime().Frame();
  EXPECT_EQ(w->Width(), 104);
  EXPECT_EQ(w->Height(), 44);
  // Only the frame is drawn: its middle leaves the card visible.
  EXPECT_EQ(w->type, TkSpriteType::sliced);
  EXPECT_FALSE(w->fill_center);
}

TEST(WidgetFollowersTest, PointingCopyingAndDistances) {
  ui::testing::UiFixture f;
  auto a = SceneObject::Create("A", f.root());
  auto b = SceneObject::Create("B", f.root());
  b->SetLocalPosition({3, 4, 0});
  auto bar = SceneObject::Create("Bar", f.root());
  auto* w = bar->AddComponent<TkWidget>().get();
  auto* size = bar->AddComponent<SizeAsDistance>().get();
  size->pointOne = a.get();
  size->pointTwo = b.get();
  size->add = 10;
  size->Resize();
  // A and B are 5 apart (a 3-4-5 triangle), and add brings the width to 5 + 10 = 15.
  EXPECT_EQ(w->Width(), 15);
  // With one end missing the distance counts as 0, leaving just add as the width.
  size->pointTwo = nullptr;
  size->Resize();
  EXPECT_EQ(w->Width(), 10);

  auto arrow = SceneObject::Create("Arrow", f.root());
  auto* look = arrow->AddComponent<LookTo>().get();
  auto up = SceneObject::Create("Up", f.root());
  up->SetLocalPosition({0, 50, 0});
  look->target = up.get();
  // This has to come before the arrow is moved: from the origin the target at (0, 50) lies at
  // exactly 90 degrees, while from (3, 4) it would be about 93.7. An angle of 90 also means the
  // arrow's own x axis is what points at the target.
  look->Update();
  EXPECT_NEAR(glm::degrees(glm::angle(arrow->Rotation())), 90, 1e-3);
  auto* follow = arrow->AddComponent<PositionFrom>().get();
  follow->target = b.get();
  follow->Update();
  // Both objects hang under the same root, so equal places mean equal local positions.
  EXPECT_EQ(arrow->LocalPosition(), glm::vec3(3, 4, 0));
}

}  // namespace

#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_scroll_view.h"
#include "ui/layout/scroll_view_extras.h"

namespace {

TEST(ScrollViewExtrasTest, AutoScrollerRunsThroughTheContentOnce) {
  ui::testing::UiFixture f;
  auto view = SceneObject::Create("News", f.root());
  view->AddComponent<TkPanel>()->SetBaseClipRegion({0, 0, 300, 300});
  auto* sv = view->AddComponent<TkScrollView>().get();
  sv->restrict_within_panel = false;  // the credits run past the window
  sv->drag_effect = TkDragEffect::none;
  auto text = SceneObject::Create("Text", view.get());
  text->AddComponent<TkWidget>()->SetDimensions(300, 1000);
  auto* auto_scroll = view->AddComponent<UIScrollViewAutoScroller>().get();
  auto_scroll->speed = 50;
  // With no delay the finish is due as soon as the content has passed, so the frame counts below
  // depend on speed alone.
  auto_scroll->delayBeforeFinish = 0;
  int finished = 0;
  auto_scroll->OnScrollFinish += {auto_scroll, [&finished] { ++finished; }};
  // 1000 high from y 0 at 50 a frame: twenty frames run it through, and the end is reported
  // once, not before the content has passed.
  f.runtime().Frame();
  EXPECT_FLOAT_EQ(auto_scroll->ToY(), 1000);
  // This makes 17 frames with the one above, at most 17 * 50 = 850 of the 1000.
  for (int i = 1; i < 17; ++i) f.runtime().Frame();
  EXPECT_LT(view->LocalPosition().y, 1000);
  EXPECT_EQ(finished, 0);
  // Now 27 frames have run, more than the 20 needed, so the view must stop at 1000 and the finish
  // must not be reported again.
  for (int i = 0; i < 10; ++i) f.runtime().Frame();
  EXPECT_FLOAT_EQ(view->LocalPosition().y, 1000);
  EXPECT_EQ(finished, 1);
}

}  // namespace
