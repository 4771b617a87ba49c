// The universal list: bounds and resting places, clicks and selection, drags, spring and
// momentum, pooled objects that are reused, and lists emptied under a running frame loop.
#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_fixture.h"
#include "ui/animation/toolkit_tweens.h"
#include "ui/layout/universal_list.h"

namespace {

using ui::testing::UiFixture;

class UniversalListTest : public ::testing::Test {
 protected:
  // A list in a window of `window` x 100 units over cells of 100 x 100.
  UniversalList* MakeList(float window, ListDirection dir = ListDirection::Horizontal,
                          bool pooling = false) {
    prefab_ = SceneObject::Create("Cell", f_.root());
    prefab_->AddComponent<TkWidget>()->SetDimensions(100, 100);
    prefab_->AddComponent<TkCollider>();
    prefab_->SetActive(false);
    auto o = SceneObject::Create("List", f_.root());
    auto* panel = o->AddComponent<TkPanel>().get();
    panel->clipping = TkClipping::soft_clip;
    panel->clip_softness = {0, 0};
    panel->SetBaseClipRegion(dir == ListDirection::Horizontal ? glm::vec4(0, 0, window, 100)
                                                              : glm::vec4(0, 0, 100, window));
    UniversalList* l = o->AddComponent<UniversalList>().get();
    l->prefabWidth = l->prefabHeight = 100;
    l->prefab = prefab_.get();
    l->direction = dir;
    l->usePooling = pooling;
    l->canSelect = true;
    l->Awake();  // settings are in place now; the component's own Awake ran before them
    list_object_ = o;
    return l;
  }
  void Fill(UniversalList* l, int n) {
    for (int i = 0; i < n; ++i) l->AddElement(true);
    l->ForceAlign();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) f_.runtime().Frame();
  }
  int Objects() {
    int n = 0;
    for (const auto& c : list_object_->Children()) {
      if (c->GetComponent<UListItemBehaviour>()) ++n;
    }
    return n;
  }

  UiFixture f_;
  Ptr<SceneObject> prefab_;
  Ptr<SceneObject> list_object_;
};

TEST_F(UniversalListTest, LongHorizontalListRestsAtItsStartAndClampsAtItsEnd) {
  UniversalList* l = MakeList(600);
  Fill(l, 20);
  EXPECT_FALSE(l->ContentFitInPanel());
  EXPECT_FLOAT_EQ(l->GameObject()->LocalPosition().x, -250);
  EXPECT_EQ(l->Panel()->ClipOffset(), glm::vec2(250, 0));
  EXPECT_EQ(l->PanelMinMax(), glm::vec2(-1650, -250));
  l->MoveList(-5000, 0);
  Frames(1);  // without spring the frame clamps at once
  EXPECT_FLOAT_EQ(l->GameObject()->LocalPosition().x, -1650);
  // Objects are named when attached, and keep their names when earlier items go.
  EXPECT_NE(l->GameObject()->Find("Element-0007"), nullptr);
  l->RemoveElement(0);
  EXPECT_NE(l->GameObject()->Find("Element-0019"), nullptr);
}

TEST_F(UniversalListTest, FittingContentIsCentred) {
  UniversalList* l = MakeList(600);
  l->twoRowsOrColumns = true;
  Fill(l, 5);
  EXPECT_TRUE(l->ContentFitInPanel());
  EXPECT_FLOAT_EQ(l->GameObject()->LocalPosition().x, -100);
  // Drags and scrolls do nothing while everything fits.
  l->OnItemDragged({-300, 0});
  l->ScrollToItem(4);
  Frames(2);
  EXPECT_FLOAT_EQ(l->GameObject()->LocalPosition().x, -100);
  EXPECT_EQ(l->Item(1)->Position, glm::vec2(0, -50));
}

TEST_F(UniversalListTest, ClicksSelectOnceAndRespectSelectability) {
  UniversalList* l = MakeList(600);
  Fill(l, 3);
  l->Item(2)->Selectable = false;
  int clicks = 0, changes = 0;
  l->OnItemClick += {l, [&clicks](UListItem*) { ++clicks; }};
  l->OnSelectionChange += {l, [&changes] { ++changes; }};
  l->SelectByIndex(0);
  l->SelectByIndex(0);
  l->OnItemClicked(l->Item(2));
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(l->SelectedIndex(), 0);
  EXPECT_THROW(l->SelectByIndex(3), std::out_of_range);
  l->SelectionLocked = true;
  l->SelectByIndex(1);
  EXPECT_EQ(l->SelectedIndex(), 0);
  l->SelectionLocked = false;

  // Removing the selected item keeps it selected but without a place.
  l->RemoveElement(0);
  EXPECT_NE(l->SelectedItem(), nullptr);
  EXPECT_EQ(l->SelectedIndex(), -1);
  l->Clear();
  EXPECT_EQ(l->Count(), 0);
  EXPECT_EQ(l->SelectedIndex(), -1);
  EXPECT_EQ(changes, 1);
}

TEST_F(UniversalListTest, ReleaseAfterADragIsNoClick) {
  UniversalList* l = MakeList(300);
  Fill(l, 10);
  Frames(1);
  SceneObject* first = l->Item(0)->GameObject();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->ActiveSelf());
  int clicks = 0;
  l->OnItemClick += {l, [&clicks](UListItem*) { ++clicks; }};
  first->SendMessage("OnPress", {true});
  first->SendMessage("OnDrag", {glm::vec2(-40, 0)});
  EXPECT_TRUE(l->Dragging);
  first->SendMessage("OnPress", {false});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(l->Dragging);
  first->SendMessage("OnPress", {true});
  first->SendMessage("OnPress", {false});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UniversalListTest, SpringTweensBackAndMomentumRunsOut) {
  UniversalList* l = MakeList(300);
  l->enableSpring = true;
  l->enableMomentum = true;
  Fill(l, 10);
  const float start = l->GameObject()->LocalPosition().x;  // -100
  l->Dragging = true;
  l->OnItemDragged({200, 0});  // past the first item
  l->Dragging = false;
  EXPECT_TRUE(l->MomentumActive());
  Frames(30);
  EXPECT_NEAR(l->GameObject()->LocalPosition().x, start, 0.01);
  EXPECT_FALSE(l->MomentumActive());

  // Momentum alone (spring off) moves on and decays to its end.
  l->enableSpring = false;
  l->Dragging = true;
  l->OnItemDragged({-20, 0});
  l->Dragging = false;
  const float after_drag = l->GameObject()->LocalPosition().x;
  Frames(60);
  EXPECT_LT(l->GameObject()->LocalPosition().x, after_drag);
  EXPECT_FALSE(l->MomentumActive());
}

TEST_F(UniversalListTest, PooledObjectsExistNearTheViewAndAreReused) {
  UniversalList* l = MakeList(500, ListDirection::Horizontal, true);
  Fill(l, 100);
  Frames(2);
  // The window twice the view (-300 .. 700 around the first cell) holds cells 0 to 6 whole.
  EXPECT_EQ(Objects(), 7);
  int activated = 0;
  for (int i = 0; i < l->Count(); ++i) {
    l->Item(i)->OnGOActivated += {l, [&activated](UListItem*) { ++activated; }};
  }
  l->MoveList(-1000, 0);
  Frames(2);
  EXPECT_GT(activated, 0);
  // Items scrolled away keep their objects, switched off.
  ASSERT_NE(l->Item(0)->GameObject(), nullptr);
  EXPECT_FALSE(l->Item(0)->GameObject()->ActiveSelf());
  const int before_clear = Objects() + l->PoolCount();
  l->Clear();
  EXPECT_EQ(l->PoolCount(), before_clear);
  Fill(l, 100);
  Frames(2);
  // Refilling takes from the pool: no new objects.
  EXPECT_EQ(Objects() + l->PoolCount(), before_clear);
}

TEST_F(UniversalListTest, ListEmptiedByRemovalKeepsRunning) {
  UniversalList* l = MakeList(300, ListDirection::Vertical);
  l->enableSpring = true;
  Fill(l, 10);
  while (l->Count() > 0) l->RemoveElement(0);
  // The stored bounds still say the content does not fit; the frame must not read items.
  Frames(3);
  EXPECT_EQ(l->Count(), 0);
  l->ForceAlign();
  EXPECT_TRUE(l->ContentFitInPanel());
}

TEST_F(UniversalListTest, VisibilityAndCentreTests) {
  UniversalList* l = MakeList(250, ListDirection::Vertical);
  Fill(l, 10);
  // The window is 250 high around the first item's top: items 0 and 1 whole, 2 cut.
  EXPECT_TRUE(l->IsItemVisible(1, 1));
  EXPECT_FALSE(l->IsItemVisible(2, 1));
  EXPECT_TRUE(l->IsItemVisible(2, 2));
  EXPECT_FALSE(l->IsItemVisible(10, 1));
  EXPECT_TRUE(l->IsItemBeforeCenter(-1));
  EXPECT_TRUE(l->IsItemBeforeCenter(0));
  EXPECT_FALSE(l->IsItemBeforeCenter(5));
  l->ForceSetToItem(5);
  EXPECT_FLOAT_EQ(l->GameObject()->LocalPosition().y, 500);
}

TEST(ToolkitTweensTest, PanelOffsetPingPongAndCounter) {
  UiFixture f;
  auto o = SceneObject::Create("Panel", f.root());
  auto* panel = o->AddComponent<TkPanel>().get();
  auto* t = TweenPanelOffset::Begin(panel, 0.5f, {0, 300});
  f.runtime().Frame();
  f.runtime().Frame();
  // The same target does not restart the tween.
  const float factor = t->TweenFactor();
  EXPECT_EQ(TweenPanelOffset::Begin(panel, 0.5f, {0, 300}), t);
  EXPECT_EQ(t->TweenFactor(), factor);
  for (int i = 0; i < 40; ++i) f.runtime().Frame();
  EXPECT_EQ(panel->ClipOffset(), glm::vec2(0, 300));
  EXPECT_EQ(o->LocalPosition(), glm::vec3(0, -300, 0));
  EXPECT_FALSE(t->Enabled());
  // No duration: the end at once.
  TweenPanelOffset::Begin(panel, 0, {10, 0});
  EXPECT_EQ(panel->ClipOffset(), glm::vec2(10, 0));

  auto w = SceneObject::Create("Blink", f.root());
  auto* widget = w->AddComponent<TkWidget>().get();
  auto* blink = TweenAlphaPingPong::Begin(w.get(), 0.1f, 4);
  for (int i = 0; i < 60; ++i) f.runtime().Frame();
  EXPECT_FLOAT_EQ(widget->Alpha(), 0);
  EXPECT_EQ(blink->countPassed, 4);
  // A second run starts from the step reached: it flips first and ends at 1.
  TweenAlphaPingPong::Begin(w.get(), 0.1f, 4);
  for (int i = 0; i < 60; ++i) f.runtime().Frame();
  EXPECT_FLOAT_EQ(widget->Alpha(), 1);
}

}  // namespace
