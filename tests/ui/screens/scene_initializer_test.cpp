// A scene root's start step: a scene started on its own takes the player's gyroscope choice and
// marks the start, and a scene loaded after the start leaves the gyroscope as the game set it.
#include "ui/screens/scene_initializer.h"

#include <gtest/gtest.h>

#include "core/settings/options.h"
#include "engine/input/input.h"
#include "ui/ui_test_fixture.h"

namespace {

class SceneInitializerTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Write("scenes/Lone.yaml",
          "children:\n  - name: SceneInitializer\n    components:\n      SceneInitializer: {}\n");
    // Offline mode is the offline manager's to test; here the root finds it entered.
    SceneInitializer::OfflineModeEntered = true;
    Options::SetIsGyroscopeEnabled(true);
  }
  void TearDown() override {
    Options::SetIsGyroscopeEnabled(false);
    SceneInitializer::AppStartInitialized = false;
    SceneInitializer::OfflineModeEntered = false;
    UiScreensTest::TearDown();
  }
};

TEST_F(SceneInitializerTest, ASceneStartedOnItsOwnTurnsTheGyroscopeAsThePlayerChose) {
  Ui();
  ASSERT_FALSE(input_->GyroscopeEnabled());
  runtime_.LoadScene("Lone");
  ASSERT_TRUE(Until([] { return SceneInitializer::AppStartInitialized; }));
  EXPECT_TRUE(input_->GyroscopeEnabled());
}

TEST_F(SceneInitializerTest, ASceneLoadedAfterTheStartLeavesTheGyroscopeAlone) {
  Ui();
  SceneInitializer::AppStartInitialized = true;
  runtime_.LoadScene("Lone");
  ASSERT_TRUE(Until([] { return SceneInitializer::Current() != nullptr; }));
  Frames(2);
  EXPECT_FALSE(input_->GyroscopeEnabled());
}

}  // namespace
