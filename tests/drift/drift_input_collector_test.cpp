// The drift input of one race from the HUD's touch controls: the arrows and pedals act at once
// with automatic steering and ramp at the configuration's rates without it, the pedal slider
// and automatic acceleration share the pedals (the slider's knob showing which it does), and a
// disabled collector gives nothing.
// (Steering here is the controls' own: positive to the left.)
#include <gtest/gtest.h>

#include "drift/controls/drift_control_manager.h"
#include "drift/controls/touch_controls.h"
#include "drift/race/drift_input_collector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "shop/service_fixture.h"
#include "wire/DriftControlsConfig.h"

namespace {

using K = wire::DriftHudControl;

class DriftInputCollectorTest : public shop_testing::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    root_ = SceneObject::Create("Race");
    collector_ = root_->AddComponent<DriftInputCollector>().get();
  }
  void TearDown() override {
    root_ = nullptr;
    ServiceTest::TearDown();
  }
  wire::DriftControlsConfig& Config() {
    return *DependencyInjector::Resolve<DriftControlManager>()->DriftControlsConfig();
  }
  AppearingTouchControl& Button(K kind) {
    Ptr<SceneObject> o = SceneObject::Create(wire::EnumName(kind).data(), root_.get());
    AppearingTouchControl& b = *o->AddComponent<AppearingTouchControl>();
    collector_->SetupGenericControl(kind, b);
    return b;
  }
  static UiPointer Finger(int id) {
    UiPointer p;
    p.id = id;
    return p;
  }
  Ptr<SceneObject> root_;
  DriftInputCollector* collector_ = nullptr;
};

TEST_F(DriftInputCollectorTest, WithAutomaticSteeringArrowsAndPedalActAtOnce) {
  ASSERT_TRUE(collector_->AutoSteering());
  AppearingTouchControl& left = Button(K::LEFT_ARROW);
  AppearingTouchControl& right = Button(K::RIGHT_ARROW);
  AppearingTouchControl& gas = Button(K::ACCELERATION_PEDAL);
  left.PointerDown(Finger(1));
  EXPECT_EQ(collector_->Steering(), 1);
  right.PointerDown(Finger(2));
  EXPECT_EQ(collector_->Steering(), 0);
  left.PointerUp(Finger(1));
  EXPECT_EQ(collector_->Steering(), -1);
  // Two fingers on one arrow are two presses; the sum is clamped.
  left.PointerDown(Finger(3));
  left.PointerDown(Finger(4));
  EXPECT_EQ(collector_->Steering(), 1);
  left.PointerUp(Finger(3));
  EXPECT_EQ(collector_->Steering(), 0);
  gas.PointerDown(Finger(5));
  EXPECT_EQ(collector_->Acceleration(), 1);
  gas.PointerUp(Finger(5));
  EXPECT_EQ(collector_->Acceleration(), 0);
  // Disabled: nothing, whatever is held.
  gas.PointerDown(Finger(5));
  collector_->enable = false;
  EXPECT_EQ(collector_->Steering(), 0);
  EXPECT_EQ(collector_->Acceleration(), 0);
  EXPECT_EQ(collector_->HandBrake(), 0);
}

// A race paused without stopping time disables the collector: the pedals and steering give
// nothing, while the car keeps the automatic steering and traction control it is set up with.
TEST_F(DriftInputCollectorTest, ADisabledCollectorKeepsTheSteeringAidsOfTheConfiguration) {
  Config().SetTractionControlLevel(40);
  AppearingTouchControl& gas = Button(K::ACCELERATION_PEDAL);
  gas.PointerDown(Finger(1));
  collector_->Update();
  ASSERT_EQ(collector_->Inputs().acceleration, 1);
  collector_->enable = false;
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    const DriftInputs in = collector_->Inputs();
    EXPECT_EQ(in.acceleration, 0);
    EXPECT_EQ(in.steering, 0);
    EXPECT_TRUE(in.autoSteering);
    EXPECT_EQ(in.tractionControlLevel, 40);
    collector_->Update();
  }
}

TEST_F(DriftInputCollectorTest, WithoutAutomaticSteeringTheArrowsAndPedalRamp) {
  Config().SetAutoSteering(false);
  AppearingTouchControl& left = Button(K::LEFT_ARROW);
  AppearingTouchControl& right = Button(K::RIGHT_ARROW);
  AppearingTouchControl& gas = Button(K::ACCELERATION_PEDAL);
  left.PointerDown(Finger(1));
  EXPECT_EQ(collector_->Steering(), 0);
  collector_->OnUpdate(0.1f);
  EXPECT_FLOAT_EQ(collector_->Steering(), 0.5f);
  left.PointerUp(Finger(1));
  collector_->OnUpdate(0.05f);
  collector_->OnUpdate(0.05f);
  EXPECT_EQ(collector_->Steering(), 0);
  // The newest arrow sets the direction; any release sets straight ahead.
  right.PointerDown(Finger(2));
  left.PointerDown(Finger(1));
  EXPECT_EQ(collector_->Direction(), DriftInputCollector::Directions::Left);
  left.PointerUp(Finger(1));
  EXPECT_EQ(collector_->Direction(), DriftInputCollector::Directions::Forward);
  // The throttle rises at the up rate and falls at the down rate, never below 0.
  Config().SetAccelDownMultiplyer(2);
  gas.PointerDown(Finger(3));
  collector_->OnUpdate(0.1f);
  EXPECT_FLOAT_EQ(collector_->Acceleration(), 0.5f);
  gas.PointerUp(Finger(3));
  collector_->OnUpdate(0.1f);
  EXPECT_FLOAT_EQ(collector_->Acceleration(), 0.3f);
  collector_->OnUpdate(1);
  EXPECT_EQ(collector_->Acceleration(), 0);
  // Disabled, the ramps stop where they are.
  left.PointerDown(Finger(1));
  collector_->OnUpdate(0.1f);
  collector_->enable = false;
  collector_->OnUpdate(0.1f);
  collector_->enable = true;
  EXPECT_FLOAT_EQ(collector_->Steering(), 0.5f);
}

TEST_F(DriftInputCollectorTest, ThePedalSliderAndAutomaticAccelerationShareThePedals) {
  Ptr<SceneObject> o = SceneObject::Create("Slider", root_.get());
  AccelerationBrakeControl& slider = *o->AddComponent<AccelerationBrakeControl>();
  collector_->SetupAccelerationSlider(slider);
  struct Case {
    float value, acceleration, brake;
  };
  for (const Case& c : {Case{0.25f, 0, 0.5f}, Case{0.75f, 0.5f, 0}, Case{0.5f, 0, 0}}) {
    slider.SetValue(c.value);
    EXPECT_FLOAT_EQ(collector_->Acceleration(), c.acceleration) << c.value;
    EXPECT_FLOAT_EQ(collector_->Brake(), c.brake) << c.value;
  }
  collector_->Reset();
  collector_->SetupAutoAcceleration();
  AppearingTouchControl& brake = Button(K::BRAKE_PEDAL);
  EXPECT_EQ(collector_->Acceleration(), 1);
  brake.PointerDown(Finger(1));
  EXPECT_EQ(collector_->Acceleration(), 0);
  EXPECT_EQ(collector_->Brake(), 1);
  brake.PointerUp(Finger(1));
  EXPECT_EQ(collector_->Acceleration(), 1);
  // A control taken away mid-press lets go.
  AppearingTouchControl& handbrake = Button(K::HANDBRAKE);
  handbrake.PointerDown(Finger(2));
  EXPECT_EQ(collector_->HandBrake(), 1);
  handbrake.GameObject()->SetActive(false);
  EXPECT_EQ(collector_->HandBrake(), 0);
}

TEST_F(DriftInputCollectorTest, ThePedalSlidersKnobShowsTheBrakeWhileItBrakes) {
  Ptr<SceneObject> o = SceneObject::Create("Slider", root_.get());
  AccelerationBrakeControl& slider = *o->AddComponent<AccelerationBrakeControl>();
  Ptr<SceneObject> icon = SceneObject::Create("Icon", o.get());
  slider.icon = icon->AddComponent<UiPicture>().get();
  for (const auto& [value, picture] : {std::pair{0.5f, "sprites/HUDDrift/AccelerationSlider"},
                                       std::pair{0.2f, "sprites/HUDDrift/BrakeSlider"},
                                       std::pair{0.9f, "sprites/HUDDrift/AccelerationSlider"}}) {
    slider.SetValue(value);
    slider.Update();
    EXPECT_EQ(slider.icon->Picture(), picture) << value;
  }
}

}  // namespace
