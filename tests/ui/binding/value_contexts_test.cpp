// Bounded value contexts: clamping, shares, texts and the conversions back, and the selected
// item context following a collection.
#include <gtest/gtest.h>

#include "engine/binding/data_context.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "ui/binding/data_binder.h"
#include "ui/binding/value_contexts.h"

namespace {

TEST(ViewDataIntValueTest, ClampsSharesAndRepresents) {
  // The arguments are value, minimum, maximum, then the factor and format used for the text.
  auto v = New<ViewDataIntValue>(0, 0, 10, 1.0f, "0");
  v->SetValue(15);
  EXPECT_EQ(v->Value(), 10);
  EXPECT_FLOAT_EQ(v->ValuePercent01(), 1);
  EXPECT_EQ(v->ValueRepresentation(), "10");
  v->SetValue(-3);
  EXPECT_EQ(v->Value(), 0);
  EXPECT_FLOAT_EQ(v->ValuePercent01(), 0);
  // Shares map onto 0 to 10 and halves go to the even neighbour: 0.25 gives 2.5 and so 2, 0.75
  // gives 7.5 and so 8. A share of 1.7 would give 17 and is held at the maximum.
  struct {
    float p;
    int value;
  } shares[] = {{0.25f, 2}, {0.75f, 8}, {1.7f, 10}};
  for (auto [p, value] : shares) {
    v->FromPercent01(p);
    EXPECT_EQ(v->Value(), value) << p;
  }
  // The exact share is kept beside the rounded value: it reads back as 0.25, though 2 out of 10
  // would be 0.2.
  v->SetValuePercent01(0.25f);
  EXPECT_EQ(v->Value(), 2);
  EXPECT_FLOAT_EQ(v->ValuePercent01(), 0.25f);
  // The lowest int is written as a subtraction because 2147483648 does not fit an int literal. The
  // bound is raised to minus 2 to the power 30.
  EXPECT_EQ(New<ViewDataIntValue>(0, -2147483647 - 1, 0)->Minimum, -1073741824);
  // The text shows value times factor, 8 * 0.5 = 4, and the way back divides: 3 / 0.5 = 6.
  auto half = New<ViewDataIntValue>(8, 0, 10, 0.5f, "0");
  EXPECT_EQ(half->ValueRepresentation(), "4");
  half->FromRepresentation(3);
  EXPECT_EQ(half->Value(), 6);
  // Equal bounds give a share of 0, not a division by zero.
  auto flat = New<ViewDataIntValue>(5, 5, 5);
  EXPECT_FLOAT_EQ(flat->ValuePercent01(), 0);
  // Equal although v got its 2 from a share of 0.25, so the kept share does not count.
  EXPECT_TRUE(v->Equals(New<ViewDataIntValue>(2, 0, 10).get()));
  auto f = New<ViewDataFloatValue>(2.5f, 0, 5);
  EXPECT_FLOAT_EQ(f->ValuePercent01(), 0.5f);
  EXPECT_FALSE(f->Equals(v.get()));
}

class VMList : public BindingContext {
 public:
  Collection<Ptr<ViewDataIntValue>> Items{this, "Items"};
};

TEST(CollectionSelectedItemTest, FollowsTheSelectionAfterItsFrames) {
  Runtime runtime;
  runtime.SetVirtualClock(true);
  auto screen = SceneObject::Create("Screen");
  auto vm = New<VMList>();
  vm->Items.Add(New<ViewDataIntValue>(1, 0, 10));
  vm->Items.Add(New<ViewDataIntValue>(2, 0, 10));
  screen->AddComponent<DataContext>()->SetContext(vm);
  auto selected = SceneObject::Create("Selected", screen.get());
  auto* widget = selected->AddComponent<TkWidget>().get();
  auto* item = selected->AddComponent<ToolkitItemDataContextWithGetter>().get();
  Object* reported = nullptr;
  item->OnContextUpdated += {item, [&reported](Object* o) { reported = o; }};
  auto* binding = selected->AddComponent<CollectionSelectedItemDataContext>().get();
  binding->framesToWait = 2;
  binding->path = "Items";
  binding->UpdateBinding();
  // Selected after the binding is made, so the change itself has to be followed.
  vm->Items.SetSelectedIndex(1);
  runtime.Frame();
  // The widget is hidden while the wait of two frames runs, and is shown again with the new item
  // in place.
  EXPECT_FLOAT_EQ(widget->Alpha(), 0);
  runtime.Frame();
  runtime.Frame();
  runtime.Frame();
  EXPECT_FLOAT_EQ(widget->Alpha(), 1);
  EXPECT_EQ(item->GetContext(), vm->Items[1].get());
  EXPECT_EQ(reported, vm->Items[1].get());
  // Emptying the list leaves the selection without an item, and the context becomes null after the
  // same kind of wait.
  vm->Items.Clear();
  for (int i = 0; i < 4; ++i) runtime.Frame();
  EXPECT_EQ(item->GetContext(), nullptr);
}

// A view binder that counts how often it bound.
class RowLabelBinder : public DataBinder {
  REFLECTED;

 public:
  int binds = 0;

 protected:
  void Bind() override {
    // Start and Update both fall in the first frame; this check refuses the second, so the count
    // stays at one.
    if (!CanBind()) return;
    ++binds;
    SetBinded(true);
  }
  void Unbind() override { SetBinded(false); }
};
REFLECT(RowLabelBinder, DataBinder);

// A list row handed another item: the view binders below it bind again to the new item, and
// the listeners hear of it after them.
TEST(ItemContextWithGetterTest, ANewItemRebindsTheViewBindersBelow) {
  Runtime runtime;
  runtime.SetVirtualClock(true);
  auto row = SceneObject::Create("Row");
  auto* item = row->AddComponent<ToolkitItemDataContextWithGetter>().get();
  auto label = SceneObject::Create("Label", row.get());
  auto* binder = label->AddComponent<RowLabelBinder>().get();
  // Start comes only once, so Update is what binds again after a new item has unbound it.
  binder->BindOn = DataBinder::BindingEvents::Start | DataBinder::BindingEvents::Update;
  runtime.Frame();
  ASSERT_EQ(binder->binds, 1);
  bool rebound_first = false;
  // Unbound at the moment of the call means the binder was released before the listeners were
  // told.
  item->OnContextUpdated += {item, [&](Object*) { rebound_first = !binder->Binded(); }};
  auto first = New<ViewDataIntValue>(1, 0, 10);
  // Setting the item only unbinds the binder; the new bind waits for the next frame.
  item->SetItem(first, 0);
  EXPECT_TRUE(rebound_first) << "the binder still held the old item when listeners were told";
  runtime.Frame();
  EXPECT_EQ(binder->binds, 2);
  EXPECT_EQ(item->GetContext(), first.get());
}

}  // namespace
