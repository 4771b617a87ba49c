// View binders: binding at the moments the designer chose, re-binding on request, and the
// layouts rebuilt after a binding asked for it.
#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "ui/binding/data_binder.h"
#include "ui/binding/toolkit_binding_extended.h"
#include "ui/layout/toolkit_layout.h"

namespace {

// Binds once per bind moment that finds it unbound, as the game's binders do.
class CountingBinder : public DataBinder {
  REFLECTED;

 public:
  int binds = 0;
  int unbinds = 0;
  using DataBinder::UpdateSubBindings;

 protected:
  void Bind() override {
    if (!CanBind()) return;
    ++binds;
    SetBinded(true);
  }
  void Unbind() override {
    ++unbinds;
    SetBinded(false);
  }
};
REFLECT(CountingBinder, DataBinder);

// Counts the times it was made to run.
class CountingLayout : public ToolkitLayout {
  REFLECTED;

 public:
  int runs = 0;
  void OnChildChange() override {}

 protected:
  void BeforeExecute(const std::vector<Ref<SceneObject>>&) override { ++runs; }
  void ProcessChild(int, SceneObject*) override {}
  void AfterExecute(const std::vector<Ref<SceneObject>>&) override {}
};
REFLECT(CountingLayout, ToolkitLayout);

class DataBinderTest : public ::testing::Test {
 protected:
  DataBinderTest() { runtime_.SetVirtualClock(true); }
  CountingBinder* Binder(int32_t bindOn, SceneObject* parent = nullptr) {
    auto o = SceneObject::Create("Binder", parent ? parent : root_.get());
    // Made inactive so the binder's moments start once its settings are in.
    o->SetActive(false);
    auto* b = o->AddComponent<CountingBinder>().get();
    b->BindOn = bindOn;
    o->SetActive(true);
    return b;
  }
  Runtime runtime_;
  Ptr<SceneObject> root_ = SceneObject::Create("Root");
};

TEST_F(DataBinderTest, BindsAtTheChosenMoment) {
  auto* onStart = Binder(DataBinder::BindingEvents::Start);
  auto* onEnable = Binder(DataBinder::BindingEvents::Enabled);
  auto* onDisable = Binder(DataBinder::BindingEvents::Disabled);
  auto* everyFrame = Binder(DataBinder::BindingEvents::Update);
  EXPECT_EQ(onStart->binds, 0);  // start comes with the first frame
  EXPECT_EQ(onEnable->binds, 1);
  EXPECT_EQ(onDisable->binds, 0);
  runtime_.Frame();
  EXPECT_EQ(onStart->binds, 1);
  EXPECT_EQ(everyFrame->binds, 1);
  runtime_.Frame();
  EXPECT_EQ(everyFrame->binds, 1);  // bound already: the binder itself binds once
  everyFrame->UpdateBinding();
  runtime_.Frame();
  EXPECT_EQ(everyFrame->binds, 2);

  // Enabled binds when enabled and unbinds when disabled; Disabled the other way round.
  onEnable->GameObject()->SetActive(false);
  onDisable->GameObject()->SetActive(false);
  EXPECT_FALSE(onEnable->Binded());
  EXPECT_EQ(onEnable->unbinds, 1);
  EXPECT_EQ(onDisable->binds, 0);  // an inactive binder cannot bind
  onDisable->GameObject()->SetActive(true);
  EXPECT_EQ(onDisable->unbinds, 2);  // every enable unbinds it, the first one included
  onEnable->GameObject()->SetActive(true);
  EXPECT_EQ(onEnable->binds, 2);
}

TEST_F(DataBinderTest, SubBindingsAndHelperRebindTheFirstBinderBelow) {
  auto* outer = Binder(DataBinder::BindingEvents::Enabled);
  auto* inner = Binder(DataBinder::BindingEvents::Enabled, outer->GameObject());
  auto* deeper = Binder(DataBinder::BindingEvents::Enabled, inner->GameObject());
  outer->UpdateSubBindings(nullptr);  // its own object excluded: the first below is `inner`
  EXPECT_EQ(outer->unbinds, 0);
  EXPECT_EQ(inner->unbinds, 1);
  EXPECT_EQ(deeper->unbinds, 0);
  DataBinderHelper::UpdateBinders(outer->GameObject(), false, false);  // all of them
  EXPECT_EQ(outer->unbinds, 1);
  EXPECT_EQ(inner->unbinds, 2);
  EXPECT_EQ(deeper->unbinds, 1);
}

TEST_F(DataBinderTest, RequestedLayoutsRunOnceAfterTheFrame) {
  auto parent = SceneObject::Create("List", root_.get());
  auto* parentLayout = parent->AddComponent<CountingLayout>().get();
  auto* binder = Binder(DataBinder::BindingEvents::Start, parent.get());
  auto* own = binder->GameObject()->AddComponent<CountingLayout>().get();
  auto child = SceneObject::Create("Row", binder->GameObject());
  auto* childLayout = child->AddComponent<CountingLayout>().get();
  binder->LayoutsUpdate =
      DataBinder::LayoutUpdateVariants::Parent | DataBinder::LayoutUpdateVariants::AllChildren;
  runtime_.Frame();
  EXPECT_EQ(parentLayout->runs, 0);  // nothing asked for
  binder->UpdateLayouts();
  binder->UpdateLayouts();
  runtime_.Frame();
  EXPECT_EQ(parentLayout->runs, 1);
  EXPECT_EQ(childLayout->runs, 1);
  EXPECT_EQ(own->runs, 0);  // Self not chosen
  runtime_.Frame();
  EXPECT_EQ(parentLayout->runs, 1);
}

}  // namespace
