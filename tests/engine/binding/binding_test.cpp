/*
 * Checks how view-model data reaches bindings through paths such as "Cars.0.Name". The fixture
 * puts a DataContext holding a VMGarage on a root object, and each TextProbe is a component below
 * that root which finds its context, follows one property and records the text it sees. Tests then
 * change the view model and compare the recorded texts. Later tests replace contexts, items and
 * path prefixes to show that the probes below bind again without being told to.
 */
#include <gtest/gtest.h>

#include "engine/binding/binding_base.h"
#include "engine/binding/data_context.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace {

class VMCar : public BindingContext {
 public:
  Property<std::string> name{this, "Name", "Vyrex GT"};
  Property<int> price{this, "Price", 120};
};

class VMGarage : public BindingContext {
 public:
  Property<int> funds{this, "Funds", 500};
  Property<bool> locked{this, "Locked"};
  Collection<Ptr<VMCar>> cars{this, "Cars"};
  VariableContext selected{this, "Selected"};
  // A plain int rather than a Property, so it has no path; the test reads it directly to count
  // runs of the command.
  int bought = 0;
  Command buy{this, "Buy", [this] { ++bought; }};
};

// Records what it saw: the text of the value at its path, once per change.
class TextProbe : public BindingBase {
  REFLECTED;

 public:
  std::vector<std::string> seen;
  int binds = 0;

 protected:
  void Bind() override {
    ++binds;
    // The marker in the path picks how far up to look: "#1.Funds" gives 1, while a path without a
    // marker (-2) or with "##" (-1) ends up at 0, the nearest context.
    DataContext* c = FindContext(std::max(0, ContextDepth(path) == -2 ? 0 : ContextDepth(path)));
    property_ = c ? c->FindProperty(path, nullptr, this) : nullptr;
    // The probe is the owner of the handler, which is what lets Unbind take it off again by owner.
    if (property_) property_->changed += {this, &TextProbe::OnChange};
  }
  // The handler must come off before the pointer is cleared, since the pointer is the only way
  // back to the property.
  void Unbind() override {
    if (property_) property_->changed.RemoveOwner(this);
    property_ = nullptr;
  }
  void OnChange() override { seen.push_back(property_ ? property_->Get().AsString() : "<none>"); }

 private:
  PropertyBase* property_ = nullptr;
};

REFLECT(TextProbe, BindingBase);

class BindingTest : public ::testing::Test {
 protected:
  BindingTest() {
    root_ = SceneObject::Create("Screen");
    context_ = root_->AddComponent<DataContext>();
    vm_ = New<VMGarage>();
    context_->SetContext(vm_);
  }
  Ptr<TextProbe> Probe(const std::string& path, SceneObject* parent = nullptr) {
    auto o = SceneObject::Create("Probe", parent ? parent : root_.get());
    auto p = o->AddComponent<TextProbe>();
    // The path is set after the component has been added, so the probe has to be bound explicitly
    // to pick it up.
    p->path = path;
    p->UpdateBinding();
    return p;
  }
  // Declared first, so it is built before the scene objects and destroyed after them.
  Runtime runtime_;
  Ptr<SceneObject> root_;
  Ptr<DataContext> context_;
  Ptr<VMGarage> vm_;
};

TEST_F(BindingTest, PropertiesNotifyBindingsAndSetFromText) {
  auto probe = Probe("Funds");
  vm_->funds.Set(750);
  vm_->funds.Set(750);  // unchanged: no notification
  vm_->funds.SetSilently(10);
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"500", "750"}));
  EXPECT_TRUE(vm_->funds.SetFromText(" 42 "));
  // Text that does not parse is refused and leaves the earlier 42 in place.
  EXPECT_FALSE(vm_->funds.SetFromText("many"));
  EXPECT_EQ(vm_->funds(), 42);
  EXPECT_TRUE(vm_->locked.SetFromText("True"));
  EXPECT_TRUE(vm_->locked());
  // A property of another value type is not found by a typed lookup.
  EXPECT_EQ(context_->FindProperty<std::string>("Funds"), nullptr);
  EXPECT_EQ(context_->FindProperty<int>("Funds"), &vm_->funds);
  EXPECT_EQ(context_->FindProperty<int>("Nothing.Here"), nullptr);
  EXPECT_EQ(context_->FindProperty<int>(""), nullptr);
}

TEST_F(BindingTest, CollectionsKeepTheirSelectionAndIndexPaths) {
  int inserted = 0, removed = 0, selection = 0;
  vm_->cars.item_inserted += {vm_, [&](int, Value) { ++inserted; }};
  vm_->cars.item_removed += {vm_, [&](int) { ++removed; }};
  vm_->cars.selection_changed += {vm_, [&] { ++selection; }};
  for (int i = 0; i < 3; ++i) vm_->cars.Add(New<VMCar>());
  vm_->cars[2]->name.Set("Tarnok 44");
  EXPECT_TRUE(vm_->cars.SetSelectedIndex(2));
  EXPECT_FALSE(vm_->cars.SetSelectedIndex(3));
  // The selected car slides from index 2 to 1 here, the move takes it to 0, and removing it there
  // clears the selection to -1.
  vm_->cars.RemoveAt(0);
  EXPECT_EQ(vm_->cars.SelectedIndex(), 1);  // follows its item
  vm_->cars.Move(1, 0);
  EXPECT_EQ(vm_->cars.SelectedIndex(), 0);
  vm_->cars.RemoveAt(0);
  EXPECT_EQ(vm_->cars.SelectedIndex(), -1);
  EXPECT_EQ(inserted, 3);
  EXPECT_EQ(removed, 2);
  // Two changes match selecting the car and losing it; the index shifts in between keep the same
  // car selected.
  EXPECT_EQ(selection, 2);
  EXPECT_EQ(context_->FindCollection("Cars"), &vm_->cars);
  // The one car left is the second one added, which was never renamed.
  EXPECT_EQ(context_->FindProperty<std::string>("Cars.0.Name")->Get().AsString(), "Vyrex GT");
  EXPECT_EQ(context_->FindProperty<std::string>("Cars.9.Name"), nullptr);
}

TEST_F(BindingTest, ReplacingAVariableContextRebindsItsDependents) {
  auto first = New<VMCar>();
  auto second = New<VMCar>();
  second->name.Set("Tarnok 44");
  vm_->selected.Set(first);
  auto probe = Probe("Selected.Name");
  EXPECT_EQ(probe->seen.back(), "Vyrex GT");
  // No name changes here: the new text comes from binding again through the replaced context.
  vm_->selected.Set(second);
  EXPECT_EQ(probe->seen.back(), "Tarnok 44");
  second->name.Set("Kestrel");
  EXPECT_EQ(probe->seen.back(), "Kestrel");
  first->name.Set("ignored");  // no longer bound
  EXPECT_EQ(probe->seen.back(), "Kestrel");
  EXPECT_EQ(context_->FindSubContext<VMCar>("Selected"), second.get());
  EXPECT_EQ(context_->FindVariableContext("Selected"), &vm_->selected);
}

TEST_F(BindingTest, CommandsDepthMarkersAndMasterPaths) {
  context_->FindCommand("Buy")->Execute();
  EXPECT_EQ(vm_->bought, 1);
  EXPECT_EQ(context_->FindCommand("Funds"), nullptr);

  // An item context below the screen: "#1." reaches past it to the screen's context.
  auto item_object = SceneObject::Create("Item", root_.get());
  auto item = item_object->AddComponent<ItemDataContext>();
  auto car = New<VMCar>();
  item->SetItem(car, 0);
  auto own = Probe("Name", item_object.get());
  auto outer = Probe("#1.Funds", item_object.get());
  EXPECT_EQ(own->seen.back(), "Vyrex GT");
  EXPECT_EQ(outer->seen.back(), "500");
  // Setting another item re-binds the bindings below it.
  auto other = New<VMCar>();
  other->name.Set("Kestrel");
  item->SetItem(other, 1);
  EXPECT_EQ(own->seen.back(), "Kestrel");
  EXPECT_EQ(item->Index(), 1);

  // A master path puts its prefix before the paths below it.
  auto group = SceneObject::Create("Group", root_.get());
  group->AddComponent<MasterPath>()->path = "Selected";
  vm_->selected.Set(car);
  // The probe's "Name" is looked up as "Selected.Name", which leads to the car set just above.
  auto prefixed = Probe("Name", group.get());
  EXPECT_EQ(prefixed->seen.back(), "Vyrex GT");

  EXPECT_EQ(ContextDepth("#3.X"), 3);
  EXPECT_EQ(ContextDepth("##.X"), -1);
  EXPECT_EQ(ContextDepth("X"), -2);
  bool failed = false;
  // A malformed depth returns 0, which looks like a usable depth, so the flag is what tells the
  // two apart.
  EXPECT_EQ(ContextDepth("#x.Y", &failed), 0);
  EXPECT_TRUE(failed);
}

}  // namespace
