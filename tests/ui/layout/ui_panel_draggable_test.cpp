// The draggable panel's bounds, restriction and momentum, and the tab bar's selection.
#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_fixture.h"
#include "ui/binding/tab_bar.h"
#include "ui/binding/ui_button_qor.h"
#include "ui/layout/ui_panel_draggable.h"

namespace {

using ui::testing::UiFixture;

TEST(UIPanelDraggableTest, DragsWithinTheChildrenAndCoasts) {
  UiFixture f;
  auto o = SceneObject::Create("Map", f.root());
  auto* p = o->AddComponent<UIPanelDraggable>().get();
  p->SetBaseClipRegion({0, 0, 400, 300});
  auto content = SceneObject::Create("Content", o.get());
  content->AddComponent<TkWidget>()->SetDimensions(1000, 300);
  // Without padding the limits are exact: half the content less half the window, 500 - 200 = 300
  // across and 150 - 150 = 0 down.
  p->draggingRestrictionBoundsPadding = {0, 0};
  p->Drag({-100, 0});
  // Children reach x -500..500; a 400 window may offset the clip by -300..300.
  EXPECT_EQ(p->boundsRectriction, glm::vec4(-300, 300, 0, 0));
  EXPECT_FLOAT_EQ(p->ClipOffset().x, 100);
  EXPECT_FLOAT_EQ(o->LocalPosition().x, -100);
  // Unrestricted, this would bring the clip offset to 100 + 1000 = 1100; the restriction stops it
  // at 300.
  p->Drag({-1000, 0});
  EXPECT_FLOAT_EQ(p->ClipOffset().x, 300);
  EXPECT_FLOAT_EQ(o->LocalPosition().x + p->ClipOffset().x, 0);  // the window stays
  p->ResetPosition();
  EXPECT_FLOAT_EQ(p->ClipOffset().x, 0);
  // Dragging left by 20 raises the clip offset, so coasting after the release must raise it
  // further; the offset is read before any frame runs, which leaves momentum as the only cause of
  // the growth.
  p->Drag({-20, 0});
  p->StopDragging();
  const float after = p->ClipOffset().x;
  for (int i = 0; i < 30; ++i) f.runtime().Frame();
  EXPECT_GT(p->ClipOffset().x, after);
  EXPECT_LT(glm::length(p->MomentumDelta()), 1.0f);
}

TEST(QorTabBarTest, DefaultTabAndClicks) {
  UiFixture f;
  auto bar = SceneObject::Create("Tabs", f.root());
  auto* tabs = bar->AddComponent<QorTabBar>().get();
  tabs->defaultIndex = 1;
  std::vector<QorTabBarButton*> buttons;
  std::vector<SceneObject*> contents;
  // Each page hangs under the root and not under its tab, so page and selector are switched
  // separately and both need checking.
  for (int i = 0; i < 3; ++i) {
    auto b = SceneObject::Create("Tab" + std::to_string(i), bar.get());
    b->AddComponent<TkSprite>();
    b->AddComponent<NoBindingButton>();
    auto* tb = b->AddComponent<QorTabBarButton>().get();
    tb->Selector = SceneObject::Create("Selector", b.get()).get();
    buttons.push_back(tb);
    contents.push_back(SceneObject::Create("Page" + std::to_string(i), f.root()).get());
    QorTabBarData d;
    d.TabButton = tb;
    d.Content = contents.back();
    tabs->TabsData.push_back(d);
  }
  // This takes index 3 with both pointers null, so every pass over the records has to skip what is
  // missing.
  tabs->TabsData.push_back(QorTabBarData{});  // a record without button or content
  f.runtime().Frame();
  EXPECT_EQ(tabs->SelectedIndex(), 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(contents[i]->ActiveSelf(), i == 1);
    EXPECT_EQ(buttons[i]->Selector->ActiveSelf(), i == 1);
  }
  // The press goes in through the button component beside the tab button, which covers the path
  // from click to selection.
  buttons[2]->GameObject()->GetComponent<NoBindingButton>()->SimulatePress();
  EXPECT_EQ(tabs->SelectedIndex(), 2);
  EXPECT_TRUE(contents[2]->ActiveSelf());
  EXPECT_FALSE(contents[1]->ActiveSelf());
  // Four records end at index 3, so 9 matches none: page 2 is switched off and no other takes its
  // place.
  tabs->SetSelectedIndex(9);
  for (auto* c : contents) EXPECT_FALSE(c->ActiveSelf());
}

}  // namespace
