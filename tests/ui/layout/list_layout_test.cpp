// Virtualized lists fed by a bound collection: only the visible elements exist, recycled
// elements show their new item (and no longer hear the old one), collection changes refresh
// the list, locks and focus, grid positions, the spring and the scroll bar.
#include <gtest/gtest.h>

#include "engine/binding/data_context.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_fixture.h"
#include "ui/binding/toolkit_binding_extended.h"
#include "ui/binding/toolkit_navigation.h"
#include "ui/layout/collection_to_list_layout_binding.h"
#include "ui/layout/toolkit_layout_list.h"

namespace {

using ui::testing::UiFixture;

class VMCar : public BindingContext {
 public:
  explicit VMCar(int price) { Price.SetSilently(price); }
  Property<int> Price{this, "Price"};
};

class VMCars : public BindingContext {
 public:
  Collection<Ptr<VMCar>> Cars{this, "Cars"};
};

// Shows the price of the element's car.
class PriceProbe : public ToolkitBindingExtended {
  REFLECTED;

 public:
  int shown = -1;
  int changes = 0;

 protected:
  void Bind() override { held_ = FindProperty<int>(Path(), Handler{this, &PriceProbe::OnChange}); }
  void Unbind() override { UnbindProperty(held_); }
  void OnChange() override {
    ++changes;
    shown = held_.get() ? (*held_.get())() : -1;
  }

 private:
  MemberRef<Property<int>> held_;
};
REFLECT(PriceProbe, ToolkitBindingExtended);

class ListLayoutTest : public ::testing::Test {
 protected:
  // A vertical list in a window 100 wide and `window` high over cells of 100 x 100.
  template <class List = ToolkitLayoutListDraggable>
  List* MakeList(int count, float window = 300, bool navigation = false) {
    vm_ = New<VMCars>();
    for (int i = 0; i < count; ++i) vm_->Cars.Add(New<VMCar>(i * 10));
    screen_ = SceneObject::Create("Screen", f_.root());
    screen_->AddComponent<DataContext>()->SetContext(vm_);
    auto o = SceneObject::Create("Cars", screen_.get());
    o->SetActive(false);
    auto cell = SceneObject::Create("Car", o.get());
    cell->AddComponent<TkWidget>()->SetDimensions(100, 100);
    cell->AddComponent<TkCollider>();
    cell->AddComponent<ToolkitLayoutListsElement>();
    if (navigation) cell->AddComponent<ToolkitNavigationClickable>();
    auto label = SceneObject::Create("Price", cell.get());
    label->AddComponent<PriceProbe>()->path = "Price";
    auto* panel = o->AddComponent<TkPanel>().get();
    panel->clipping = TkClipping::soft_clip;
    panel->clip_softness = {0, 0};
    panel->SetBaseClipRegion({0, -window / 2 + 50, 100, window});
    List* list = o->AddComponent<List>().get();
    list->ListOrientation = ListOrientationValue::Vertical;
    list->connectNavigationItems = navigation;
    binding_ = o->AddComponent<CollectionToListLayoutBinding>().get();
    binding_->path = "Cars";
    list_object_ = o;
    o->SetActive(true);
    f_.runtime().Frame();
    return list;
  }
  int Shown(ToolkitLayoutListsElement* e) {
    return e->GameObject()->Find("Price")->GetComponent<PriceProbe>()->shown;
  }
  std::vector<int> Indexes(ToolkitLayoutListAbstract* l) {
    std::vector<int> out;
    for (auto* e : l->Elements()) out.push_back(e->Index());
    std::sort(out.begin(), out.end());
    return out;
  }

  UiFixture f_;
  Ptr<VMCars> vm_;
  Ptr<SceneObject> screen_, list_object_;
  CollectionToListLayoutBinding* binding_ = nullptr;
};

TEST_F(ListLayoutTest, ShortListShowsEveryItemWithItsData) {
  auto* l = MakeList(3);
  EXPECT_TRUE(binding_->Ready());
  ASSERT_EQ(Indexes(l), (std::vector<int>{0, 1, 2}));
  for (auto* e : l->Elements()) EXPECT_EQ(Shown(e), e->Index() * 10);
  EXPECT_EQ(l->GetElement(1)->GameObject()->LocalPosition(), glm::vec3(0, -150, 0));
  EXPECT_NE(list_object_->Find("Element-0002"), nullptr);
  // A change of an item's value reaches its element.
  vm_->Cars[1]->Price.Set(77);
  EXPECT_EQ(Shown(l->GetElement(1)), 77);
}

TEST_F(ListLayoutTest, LongListRecyclesElementsAndTheirBindingsFollow) {
  auto* l = MakeList(10000);
  // The window of 1.5 views (450) around the list's first 300 units: indexes 0 to 3.
  EXPECT_EQ(Indexes(l), (std::vector<int>{0, 1, 2, 3}));
  ToolkitLayoutListsElement* first = l->GetElement(0);
  // Scroll down by 50 elements: the objects come back with other items.
  for (int i = 0; i < 50; ++i) l->MoveList(0, 100, true);
  const int objects = l->ElementsInUse() + l->PoolSize();
  EXPECT_LE(objects, 6);
  for (int i = 0; i < 500; ++i) l->MoveList(0, 10, true);
  EXPECT_EQ(l->ElementsInUse() + l->PoolSize(), objects);
  for (auto* e : l->Elements()) EXPECT_EQ(Shown(e), e->Index() * 10) << e->Index();
  // The element that showed item 0 no longer hears it.
  ASSERT_NE(first->Index(), 0);
  const int before = Shown(first);
  vm_->Cars[0]->Price.Set(12345);
  EXPECT_EQ(Shown(first), before);
  EXPECT_EQ(vm_->Cars[0]->Price.changed.HandlerCount(), 0u);
}

TEST_F(ListLayoutTest, ElementsLinkTheirPadNavigationInTheOrderTheyWereTaken) {
  auto* l = MakeList(3, 300, true);
  std::vector<ToolkitNavigationItem*> items;
  for (auto* e : l->Elements()) items.push_back(e->GetComponent<ToolkitNavigationItem>());
  ASSERT_EQ(items.size(), 3u);
  for (size_t i = 0; i < items.size(); ++i) {
    ASSERT_NE(items[i], nullptr);
    EXPECT_EQ(items[i]->up.get(), i > 0 ? items[i - 1] : nullptr) << i;
    EXPECT_EQ(items[i]->down.get(), i + 1 < items.size() ? items[i + 1] : nullptr) << i;
    EXPECT_EQ(items[i]->left.get(), nullptr);
  }
}

TEST_F(ListLayoutTest, CollectionChangesRefreshTheList) {
  auto* l = MakeList(2);
  vm_->Cars.Insert(0, New<VMCar>(999));
  EXPECT_EQ(Indexes(l), (std::vector<int>{0, 1, 2}));
  vm_->Cars.Reset({New<VMCar>(5)});
  EXPECT_EQ(Indexes(l), std::vector<int>{0});
  EXPECT_EQ(Shown(l->GetElement(0)), 5);
  vm_->Cars.Clear();
  EXPECT_EQ(l->ElementsInUse(), 0);
  for (int i = 0; i < 5; ++i) f_.runtime().Frame();  // an emptied list springs and coasts safely
  vm_->Cars.Add(New<VMCar>(1));
  EXPECT_EQ(l->ElementsInUse(), 1);
  // Unbinding sends every element back to the pool.
  Destroy(binding_);
  EXPECT_EQ(l->ElementsInUse(), 0);
  f_.runtime().Frame();
}

TEST_F(ListLayoutTest, ViewModelGoneFirstLeavesAnEmptyList) {
  auto* l = MakeList(3);
  screen_->GetComponent<DataContext>()->SetContext(nullptr);
  vm_ = nullptr;
  // The list's binding re-bound below the context and found nothing.
  EXPECT_EQ(binding_->Collection(), nullptr);
  EXPECT_EQ(l->ElementsInUse(), 0);
  f_.runtime().Frame();
}

TEST_F(ListLayoutTest, FocusedListWaitsForASelectionThenCentresIt) {
  auto* l = MakeList<ToolkitLayoutListDraggableFocused>(30);
  EXPECT_FALSE(binding_->Ready());
  int selections = 0;
  binding_->OnSelectionChange() += {binding_, [&selections] { ++selections; }};
  ToolkitLayoutListsElement* focused = nullptr;
  l->OnFocused += {l, [&focused](ToolkitLayoutListsElement* e) { focused = e; }};
  vm_->Cars.SetSelectedIndex(20);
  EXPECT_TRUE(binding_->Ready());
  EXPECT_EQ(selections, 1);
  for (int i = 0; i < 120 && !focused; ++i) f_.runtime().Frame();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->Index(), 20);
  EXPECT_NEAR(l->CurrentListOffset().y, -2050, 0.5);
  // A tap on an element selects its item.
  l->GetElement(21)->EmulatePress();
  EXPECT_EQ(vm_->Cars.SelectedIndex(), 21);
}

TEST_F(ListLayoutTest, SpringPullsTheListBackAfterADrag) {
  auto* l = MakeList(20);
  ToolkitLayoutListsElement* e = l->GetElement(0);
  e->OnPress(true);
  ASSERT_EQ(e->LayoutListDraggable(), l);
  EXPECT_TRUE(l->ValidCheck());
  EXPECT_FALSE(l->IsListFitInPanel());
  e->OnDrag({0, -120});  // pulled down past the first element
  EXPECT_TRUE(l->Dragging);
  e->OnPress(false);
  EXPECT_FALSE(l->Dragging);
  for (int i = 0; i < 200; ++i) f_.runtime().Frame();
  // At rest the first element's top is at the window's top: the offset is half a window up.
  EXPECT_NEAR(l->CurrentListOffset().y, -150, 0.5);
  // A drag shorter than 0.1 does nothing.
  l->Drag({0, 0.05f});
  EXPECT_FALSE(l->Dragging);
}

TEST_F(ListLayoutTest, ResizedElementsRestackAndCanOverflowTheWindow) {
  // Two elements measured at the template's 100 fit the 300 window; grown to 200 they stack
  // 200 apart and no longer fit, so the list can be dragged.
  auto* l = MakeList<ToolkitLayoutListResizableDraggable>(2);
  ASSERT_EQ(l->ElementsInUse(), 2);
  EXPECT_TRUE(l->IsListFitInPanel());
  for (auto* e : l->Elements()) e->GameObject()->GetComponent<TkWidget>()->SetDimensions(100, 200);
  l->UpdateSizesFromExistedElements();
  f_.runtime().Frame();
  EXPECT_FLOAT_EQ(l->GetPositionByIndex(1).y, -310);
  EXPECT_FALSE(l->IsListFitInPanel());
}

TEST_F(ListLayoutTest, AlphaLockHoldsTheBindingBack) {
  vm_ = New<VMCars>();
  auto* l = MakeList(3);
  auto cover = SceneObject::Create("Cover", f_.root());
  auto* w = cover->AddComponent<TkWidget>().get();
  w->SetAlpha(0.5f);
  binding_->AlphaControlRect = w;
  f_.runtime().Frame();
  binding_->UpdateBinding();
  EXPECT_EQ(binding_->Count(), 0);
  w->SetAlpha(1);
  f_.runtime().Frame();
  f_.runtime().Frame();
  EXPECT_EQ(binding_->Count(), 3);
  EXPECT_EQ(l->ElementsInUse(), 3);
}

TEST(ListGeometryTest, GridPositionsAndScrollBar) {
  // Ten elements of 100 x 50 in three columns: index 9 is row 3, column 0.
  const glm::vec3 p = list_layout::GridPosition(9, 3, 100, 50, {0, 0}, true);
  EXPECT_FLOAT_EQ(p.x, 50 - 150);
  EXPECT_FLOAT_EQ(p.y, -(25 + 150));
  const glm::vec3 h = list_layout::GridPosition(3, 2, 100, 50, {10, 0}, false);
  EXPECT_FLOAT_EQ(h.x, 50 + 110);
  EXPECT_FLOAT_EQ(h.y, -25);

  UiFixture f;
  auto track = SceneObject::Create("Track", f.root());
  track->AddComponent<TkWidget>()->SetDimensions(400, 20);
  auto bar = SceneObject::Create("Bar", track.get());
  auto* bar_widget = bar->AddComponent<TkWidget>().get();
  auto* sb = track->AddComponent<ToolkitLayoutListScrollBar>().get();
  sb->barWidget = bar_widget;
  sb->OnListMoved(0.375f, 0.25f);
  EXPECT_EQ(bar_widget->Width(), 100);
  EXPECT_FLOAT_EQ(bar->LocalPosition().x, 0);
  sb->OnListMoved(-0.1f, 0.5f);
  EXPECT_EQ(bar_widget->Width(), 160);
  EXPECT_FLOAT_EQ(bar->LocalPosition().x, 80 - 200);
}

}  // namespace
