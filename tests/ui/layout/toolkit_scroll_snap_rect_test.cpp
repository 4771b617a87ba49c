// The paged scroll's view operations over a toolkit scroll view.
#include "ui/layout/toolkit_scroll_snap_rect.h"

#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_scroll_view.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_rect.h"

namespace {

// Opens the view operations to the test.
class OpenSnap : public ToolkitScollSnapRect {
  REFLECTED;

 public:
  using ToolkitScollSnapRect::content;
  using ToolkitScollSnapRect::horizontal;
  using ToolkitScollSnapRect::ScrollIsNotSet;
  using ToolkitScollSnapRect::SetScrollPosition;
  using ToolkitScollSnapRect::SetScrollRectVelocityZero;
};
REFLECT(OpenSnap, ToolkitScollSnapRect);

TEST(ToolkitScollSnapRectTest, MovesThePanelThroughItsScrollView) {
  ui::testing::UiFixture f;
  auto o = SceneObject::Create("Pages", f.root());
  // Components added to an active object wake at once, so the object stays off until the view's
  // movement is set and the snap component can find its neighbours.
  o->SetActive(false);
  auto* panel = o->AddComponent<TkPanel>().get();
  auto* view = o->AddComponent<TkScrollView>().get();
  view->movement = TkMovement::horizontal;
  auto* snap = o->AddComponent<OpenSnap>().get();
  o->SetActive(true);
  EXPECT_FALSE(snap->ScrollIsNotSet());
  EXPECT_TRUE(snap->horizontal());
  EXPECT_EQ(snap->content(), o->GetComponent<UiRect>());

  o->SetLocalPosition({30, 0, 0});
  // The panel goes from 30 to -250, a move of -280, so the clip offset must grow from 0 to 280;
  // their sum stays 30.
  snap->SetScrollPosition({-250, 0});
  EXPECT_FLOAT_EQ(o->LocalPosition().x, -250);
  EXPECT_FLOAT_EQ(panel->ClipOffset().x, 280);  // the window stays where it was

  // A full drag and release comes first, so that the zero momentum is checked on a view that has
  // been moved.
  view->OnPress(true);
  view->OnDrag({-40, 0});
  view->OnPress(false);
  snap->SetScrollRectVelocityZero();
  EXPECT_EQ(view->CurrentMomentum(), glm::vec3(0));

  // With no scroll view on the object, the snap component must report that instead of failing.
  auto bare = SceneObject::Create("Bare", f.root());
  EXPECT_TRUE(bare->AddComponent<OpenSnap>()->ScrollIsNotSet());
}

}  // namespace
