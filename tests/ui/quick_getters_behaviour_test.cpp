// The cached getters of widgets, screens and layouts that binders and list rows stand on.
#include "ui/quick_getters_behaviour.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_label.h"
#include "platform/data_folders.h"
#include "ui/layout/toolkit_layout.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/view_model_abstract.h"

namespace {

class Getters : public QuickGettersBehaviour {
  REFLECTED;

 public:
  using QuickGettersBehaviour::AllChildrenLayouts;
  using QuickGettersBehaviour::FirstChildrenLayouts;
  using QuickGettersBehaviour::Label;
  using QuickGettersBehaviour::ParentLayout;
  using QuickGettersBehaviour::SelfLayout;
  using QuickGettersBehaviour::ViewModel;
};
REFLECT(Getters, QuickGettersBehaviour);

class PlainScreen : public ScreenController {
  REFLECTED;
};
REFLECT(PlainScreen, ScreenController);

class ModelScreen : public DeprecatedViewModelAbstract {
  REFLECTED;
};
REFLECT(ModelScreen, DeprecatedViewModelAbstract);

class StillLayout : public ToolkitLayout {
  REFLECTED;

 public:
  void OnChildChange() override {}

 protected:
  void BeforeExecute(const std::vector<Ref<SceneObject>>&) override {}
  void ProcessChild(int, SceneObject*) override {}
  void AfterExecute(const std::vector<Ref<SceneObject>>&) override {}
};
REFLECT(StillLayout, ToolkitLayout);

// The objects stay inactive: the getters look at the hierarchy, not at the screens' lives. The
// screens still resolve the player's services, which read the data folders.
class QuickGettersTest : public ::testing::Test {
 protected:
  QuickGettersTest() {
    std::filesystem::create_directories(folder_ / "cache");
    platform::SetCurrentFolders({folder_, folder_ / "cache"});
  }
  ~QuickGettersTest() override {
    Destroy(root_.get());
    runtime_.Frame();
    DependencyInjector::ClearCache();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  SceneObject* Child(SceneObject* parent, const char* name) {
    return SceneObject::Create(name, parent).get();
  }
  void TearDown() override { GetComponentWrapper::CleanCache(); }
  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("strevo_getters_" + std::to_string(::getpid()));
  Runtime runtime_;
  Ptr<SceneObject> root_ = [] {
    auto root = SceneObject::Create("Root");
    root->SetActive(false);
    return root;
  }();
};

TEST_F(QuickGettersTest, TheViewModelIsTheNearestScreenOnlyWhenThatScreenIsAViewModel) {
  ModelScreen* model = root_->AddComponent<ModelScreen>().get();
  SceneObject* inner = Child(root_.get(), "Inner");
  auto* plain = inner->AddComponent<PlainScreen>().get();
  auto* underPlain = Child(inner, "Row")->AddComponent<Getters>().get();
  auto* underModel = Child(root_.get(), "Header")->AddComponent<Getters>().get();
  auto* onModel = root_->AddComponent<Getters>().get();
  // A plain screen between the row and the view model hides the view model.
  EXPECT_EQ(underPlain->ViewModel(), nullptr);
  EXPECT_EQ(underModel->ViewModel(), model);
  EXPECT_EQ(onModel->ViewModel(), model);  // its own object counts
  // The screen found is kept until it is destroyed; then the next one up is found.
  DestroyImmediate(plain);
  EXPECT_EQ(underPlain->ViewModel(), model);
}

TEST_F(QuickGettersTest, LayoutsAboveOnAndBelowTheObject) {
  auto* parentLayout = root_->AddComponent<StillLayout>().get();
  SceneObject* own = Child(root_.get(), "Own");
  auto* getters = own->AddComponent<Getters>().get();
  EXPECT_EQ(getters->SelfLayout(), nullptr);
  EXPECT_EQ(getters->FirstChildrenLayouts(), nullptr);
  // Not found before it is added: an empty lookup is not kept.
  auto* ownLayout = own->AddComponent<StillLayout>().get();
  EXPECT_EQ(getters->SelfLayout(), ownLayout);
  // The parent layout skips the object's own layout.
  EXPECT_EQ(getters->ParentLayout(), parentLayout);
  EXPECT_EQ(getters->FirstChildrenLayouts(), ownLayout);  // its own layout counts
  SceneObject* row = Child(own, "Row");
  auto* rowLayout = row->AddComponent<StillLayout>().get();
  auto* cellLayout = Child(row, "Cell")->AddComponent<StillLayout>().get();
  EXPECT_EQ(getters->AllChildrenLayouts(), (std::vector<ToolkitLayout*>{rowLayout, cellLayout}));
  auto* label = own->AddComponent<TkLabel>().get();
  EXPECT_EQ(getters->Label(), label);
  // Once its object is gone every getter answers null.
  DestroyImmediate(own);
  EXPECT_EQ(getters->Label(), nullptr);
  EXPECT_EQ(getters->SelfLayout(), nullptr);
  EXPECT_EQ(getters->FirstChildrenLayouts(), nullptr);
  EXPECT_TRUE(getters->AllChildrenLayouts().empty());
}

}  // namespace
