// The developer's meter: the mean frame time of each second of the real clock in its colour,
// the server environment and version, the version code and the unused memory, the ping only
// while a real-time link stands; it takes no presses.
#include "app/fps_meter.h"

#include <gtest/gtest.h>

#include "core/device/system_tools.h"
#include "core/settings/options.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "ui/ui_test_fixture.h"

namespace {

class FpsMeterTest : public ui::testing::UiScreensTest {};

TEST_F(FpsMeterTest, ReadsTheFrameTimeOnceASecondAndShowsTheBuildAndTheMemory) {
  Options::SetHostTag("");
  Ptr<Template> t = Resources::LoadTemplate("ui/dev/FpsMeter");
  ASSERT_TRUE(t);
  Ptr<SceneObject> meter = t->Instantiate(Ui().Canvas()->GameObject());
  auto* fps = meter->GetComponent<FpsMeter>();
  ASSERT_NE(fps, nullptr);
  Frame();
  EXPECT_EQ(fps->FramesPerSecond(), 0);
  EXPECT_EQ(fps->memoryLabel->Text().rfind("FREE ", 0), 0u) << fps->memoryLabel->Text();
  EXPECT_EQ(fps->pingLabel->Text(), "");
  Ptr<SystemTools> tools = DependencyInjector::Resolve<SystemTools>();
  EXPECT_EQ(fps->hostLabel->Text(), Format("N/A {0}", tools->GetVersionName()));
  EXPECT_EQ(fps->versionCodeLabel->Text(), std::to_string(tools->GetVersionCode()));
  // Headless runs advance the clock 1/60 s a frame: about 16.7 ms (the frame of the start
  // counts with no time of its own), in green.
  Frames(70);
  EXPECT_NEAR(fps->FramesPerSecond(), 60, 1.5);
  const int ms = std::stoi(fps->frameTimeLabel->Text());
  EXPECT_TRUE(ms == 16 || ms == 17) << ms;
  EXPECT_EQ(fps->frameTimeLabel->Color(), UiColor(0x00FF00FF));
  EXPECT_EQ(fps->hostLabel->Color(), UiColor(0x00FF00FF));
  Options::SetHostTag("DEV");
  EXPECT_EQ(fps->hostLabel->Text(), Format("DEV {0}", tools->GetVersionName()));
  Options::SetHostTag("");
  EXPECT_FALSE(meter->GetComponent<UiPlate>()->raycast);
  EXPECT_FALSE(fps->frameTimeLabel->raycast);
}

TEST(FpsMeterColors, GreenFromThirtyRedBelowYellowAtTenOrFewer) {
  const struct {
    float rate;
    glm::vec4 color;
  } cases[] = {{60, {0, 1, 0, 1}},
               {30, {0, 1, 0, 1}},
               {29.9f, {1, 0, 0, 1}},
               {10.1f, {1, 0, 0, 1}},
               {10, {1, 0.92156863f, 0.015686275f, 1}},
               {0, {1, 0.92156863f, 0.015686275f, 1}}};
  for (const auto& c : cases) EXPECT_EQ(FpsMeter::ColorFor(c.rate), c.color) << c.rate;
}

}  // namespace
