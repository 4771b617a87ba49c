// The frame-rate meter counts frames over half a second of real time and takes no presses.
#include "app/fps_meter.h"

#include <gtest/gtest.h>

#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "ui/ui_test_fixture.h"

namespace {

class FpsMeterTest : public ui::testing::UiScreensTest {};

TEST_F(FpsMeterTest, ReadsTheFrameRateOfTheClockAndLetsPressesThrough) {
  Ptr<Template> t = Resources::LoadTemplate("ui/dev/FpsMeter");
  ASSERT_TRUE(t);
  Ptr<SceneObject> meter = t->Instantiate(Ui().Canvas()->GameObject());
  auto* fps = meter->GetComponent<FpsMeter>();
  ASSERT_NE(fps, nullptr);
  EXPECT_EQ(fps->FramesPerSecond(), 0);
  // Headless runs advance the clock 1/60 s a frame.
  Frames(90);
  EXPECT_NEAR(fps->FramesPerSecond(), 60, 1);
  EXPECT_EQ(fps->label->Text(), "60 FPS");
  EXPECT_FALSE(meter->GetComponent<UiPlate>()->raycast);
  EXPECT_FALSE(fps->label->raycast);
}

}  // namespace
