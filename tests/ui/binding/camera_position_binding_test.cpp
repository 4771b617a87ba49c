// A toolkit object's place on the screen bound to a view-model vector: read as a viewport
// point each frame (written only when it moved), and placed from the model's value.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/binding/data_context.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_fixture.h"
#include "ui/binding/binding_kinds.h"

namespace {

using ui::testing::UiFixture;

class VMMarker : public BindingContext {
 public:
  Property<glm::vec3> Where{this, "Where"};
};

class CameraPositionBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vm_ = New<VMMarker>();
    // A full-canvas toolkit parent (pivot in the middle) holding the marker.
    screen_ = SceneObject::Create("Screen", f_.root());
    screen_->AddComponent<DataContext>()->SetContext(vm_);
    screen_->AddComponent<TkWidget>()->SetDimensions(1920, 1080);
    marker_ = SceneObject::Create("Marker", screen_.get());
    widget_ = marker_->AddComponent<TkWidget>().get();
    widget_->SetDimensions(20, 20);
    binding_ = marker_->AddComponent<ToolkitLocalPositionFromCameraPositionBinding>().get();
    binding_->path = "Where";
  }
  void Frame() { f_.runtime().Frame(); }

  UiFixture f_;
  Ptr<VMMarker> vm_;
  Ptr<SceneObject> screen_, marker_;
  TkWidget* widget_ = nullptr;
  ToolkitLocalPositionFromCameraPositionBinding* binding_ = nullptr;
};

TEST_F(CameraPositionBindingTest, TheViewportPointIsReadAndTheModelPlacesTheObject) {
  binding_->InitialValue = BindingInitialValue::FromView;
  Frame();
  // In the middle of the screen: the middle of the viewport.
  EXPECT_NEAR(vm_->Where().x, 0.5f, 1e-4);
  EXPECT_NEAR(vm_->Where().y, 0.5f, 1e-4);
  // Moved right and up by a quarter of the canvas.
  widget_->SetLocalPosition({480, 270, 0});
  Frame();
  EXPECT_NEAR(vm_->Where().x, 0.75f, 1e-4);
  EXPECT_NEAR(vm_->Where().y, 0.75f, 1e-4);
  // The model places it: the viewport's bottom left is the canvas's.
  vm_->Where.Set({0, 0, 0});
  EXPECT_NEAR(widget_->LocalPosition().x, -960, 1e-3);
  EXPECT_NEAR(widget_->LocalPosition().y, -540, 1e-3);
}

TEST_F(CameraPositionBindingTest, ScalesDivideWhenReadingAndAZeroScaleCountsAsOne) {
  binding_->mul = {2, 0, 1};
  binding_->InitialValue = BindingInitialValue::FromView;
  Frame();
  EXPECT_NEAR(vm_->Where().x, 0.25f, 1e-4);
  EXPECT_NEAR(vm_->Where().y, 0.5f, 1e-4);
  // Nothing moved: the value is not written again.
  int writes = 0;
  vm_->Where.changed += {vm_.get(), [&] { ++writes; }};
  Frame();
  Frame();
  EXPECT_EQ(writes, 0);
}

TEST_F(CameraPositionBindingTest, ByDefaultTheModelsValuePlacesTheObjectFirst) {
  vm_->Where.SetSilently({0.25f, 0.75f, 0});
  Frame();
  EXPECT_NEAR(widget_->LocalPosition().x, -480, 1e-3);
  EXPECT_NEAR(widget_->LocalPosition().y, 270, 1e-3);
  EXPECT_NEAR(vm_->Where().x, 0.25f, 1e-4);
}

TEST_F(CameraPositionBindingTest, OneWayFromTheModelDoesNotReadTheView) {
  binding_->Direction = BindingDirection::ModelToView;
  vm_->Where.Set({0.25f, 0.5f, 0});
  Frame();
  widget_->SetLocalPosition({100, 100, 0});
  Frame();
  EXPECT_FLOAT_EQ(vm_->Where().x, 0.25f);
}

}  // namespace
