// The pad's second stick on the selected scroll rectangle or slider.
#include "ui/widgets/gamepad_controls.h"

#include <gtest/gtest.h>

#include "core/device/low_memory_handler.h"
#include "core/device/system_tools.h"
#include "core/input/gamepad_input.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_rect.h"
#include "ui/ui_test_fixture.h"

namespace {

// The answer can change in the middle of a test, since the fixture keeps its own pointer to the
// object it registers.
class PadTools : public SystemTools {
 public:
  bool pad = true;
  bool IsGamepadPresent() override { return pad; }
};

class GamepadControlsTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    DependencyInjector::ReplaceComponent<SystemTools>(tools_);
    Ui();
  }
  // Builds a control under the canvas and hands back raw pointers, the object's through the
  // reference. They outlive the local `o` because objects_ holds a reference until the fixture
  // goes.
  template <class T>
  T* Control(SceneObject*& object) {
    auto o = SceneObject::Create("Control", Ui().Canvas()->GameObject());
    o->AddComponent<UiRect>();
    objects_.push_back(o);
    object = o.get();
    return o->AddComponent<T>().get();
  }
  void Select(SceneObject* o) { UiEventSystem::Current()->SetSelected(o); }

  Ptr<PadTools> tools_ = New<PadTools>();
  std::vector<Ptr<SceneObject>> objects_;
};

TEST_F(GamepadControlsTest, SliderMovesWhileSelected) {
  SceneObject* o = nullptr;
  auto* slider = Control<UiSlider>(o);
  slider->min = 0;
  slider->max = 10;
  slider->whole_numbers = true;
  auto* pad = o->AddComponent<GamepadSlider>().get();
  ASSERT_TRUE(pad->Enabled());
  pad->Step({1, 0}, 0.016f);
  EXPECT_FLOAT_EQ(slider->Value(), 0);  // not selected
  Select(o);
  pad->Step({1, 0}, 0.016f);  // a tiny step still moves one whole unit
  EXPECT_FLOAT_EQ(slider->Value(), 1);
  // Half a push also moves a whole unit, 1 back to 0: with whole numbers the tilt doesn't shrink
  // the step below one.
  pad->Step({-0.5f, 0}, 0.016f);
  EXPECT_FLOAT_EQ(slider->Value(), 0);
  pad->Step({0, 1}, 0.016f);  // no sideways push: nothing
  EXPECT_FLOAT_EQ(slider->Value(), 0);
  EXPECT_EQ(pad->GetHelpIcon(), GamepadInput::GetSpriteName(GamepadInput::Button::RightStick));
  // No frame runs after the flag changes, so the lost pad has to show in these direct calls.
  tools_->pad = false;
  EXPECT_EQ(pad->GetHelpIcon(), "");
  EXPECT_FALSE(pad->Enabled());
}

TEST_F(GamepadControlsTest, ScrollGlidesBySignOfTheStick) {
  SceneObject* o = nullptr;
  auto* scroll = Control<UiScrollRect>(o);
  auto* pad = o->AddComponent<GamepadScroll>().get();
  pad->scrollVelocity = {0, 800};
  Select(o);
  // The stick gives only the direction: a push of -0.2 yields the full -800, not -160.
  pad->Step({0, -0.2f});
  EXPECT_EQ(scroll->Velocity(), glm::vec2(0, -800));
  // A centred stick sets the velocity to zero at once, leaving no glide.
  pad->Step({0, 0});
  EXPECT_EQ(scroll->Velocity(), glm::vec2(0));
}

}  // namespace
