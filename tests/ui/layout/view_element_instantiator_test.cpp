// A view element instantiator puts one copy of its template under its object, named as the
// template, placed at the object's origin with its widgets' depths raised, and then goes
// away; a child of the same name already there means no copy at all.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/data_node.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "ui/layout/collection_to_list_layout_binding.h"

namespace {

// Gives each test a holder object and a provider that compiles a small Badge template from YAML
// text, so no asset file is needed. A test adds an instantiator through Add, runs a frame, then
// counts the holder's children with Copies.
class ViewElementInstantiatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_.SetVirtualClock(true);
    Resources::RegisterTemplateProvider("testviews/", [](std::string_view path) -> Ptr<Template> {
      // Any other path under the prefix yields no template, so only the exact name set in Add can
      // produce a copy.
      if (path != "testviews/Badge") return nullptr;
      return Template::Compile(ParseYaml("name: Badge\n"
                                         "position: [30, 40, 0]\n"
                                         "components: {TkWidget: {depth: 2}}\n"
                                         "children:\n"
                                         "  - name: Icon\n"
                                         "    active: false\n"
                                         "    components: {TkWidget: {depth: 5}}\n",
                                         "Badge.yaml"),
                               "testviews/Badge");
    });
    holder_ = SceneObject::Create("Holder");
  }
  void TearDown() override {
    Destroy(holder_.get());
    Resources::ClearCache();
  }

  ViewElementInstantiator* Add(InstantiateOn when, int depth_adjust = 0) {
    auto* v = holder_->AddComponent<ViewElementInstantiator>().get();
    // These fields are set after AddComponent has returned; a component that read them while being
    // added would see its defaults instead.
    v->instantiateOn = when;
    v->viewElementPrefabName = "testviews/Badge";
    v->widgetsDepthAdjust = depth_adjust;
    return v;
  }

  int Copies() const {
    int n = 0;
    for (const auto& c : holder_->Children()) n += c.get() && c->Name() == "Badge";
    return n;
  }

  Runtime runtime_;
  Ptr<SceneObject> holder_;
};

// The template sits at (30, 40, 0) with depths 2 and 5, so the origin shows its position was
// replaced, and 2 + 10 = 12 and 5 + 10 = 15 show the raise reaching the inactive Icon too.
TEST_F(ViewElementInstantiatorTest, OneCopyAtTheOriginWithDeepenedWidgets) {
  Add(InstantiateOn::ByExternalCall, 10)->DoInstantiate();
  runtime_.Frame();
  ASSERT_EQ(Copies(), 1);
  SceneObject* copy = holder_->Find("Badge");
  EXPECT_EQ(copy->LocalPosition(), glm::vec3(0));
  EXPECT_EQ(copy->GetComponent<TkWidget>()->Depth(), 12);
  EXPECT_EQ(copy->Find("Icon")->GetComponent<TkWidget>()->Depth(), 15);
  EXPECT_EQ(holder_->GetComponent<ViewElementInstantiator>(), nullptr);
}

TEST_F(ViewElementInstantiatorTest, AnExistingChildOfTheSameNameMeansNoCopy) {
  SceneObject::Create("Badge", holder_.get());
  Add(InstantiateOn::ByExternalCall)->DoInstantiate();
  runtime_.Frame();
  // The one Badge counted is the plain object created above; a copy beside it would make 2.
  EXPECT_EQ(Copies(), 1);
  EXPECT_EQ(holder_->GetComponent<ViewElementInstantiator>(), nullptr);
}

TEST_F(ViewElementInstantiatorTest, EnableActsOnlyAtTheFirstEnabling) {
  Add(InstantiateOn::Enable);
  runtime_.Frame();
  // The count is taken only after this second enabling, so a copy made by each would show as 2.
  holder_->SetActive(false);
  holder_->SetActive(true);
  runtime_.Frame();
  EXPECT_EQ(Copies(), 1);
}

}  // namespace
