// The offline player in the lobby: a career, a rating ladder and car series to open screens on.
#pragma once

#include <gtest/gtest.h>

#include "../race/race_scene_fixture.h"
#include "engine/runtime/resources.h"
#include "ui/screens/scene_initializer.h"

namespace career_testing {

class OfflineLobbyTest : public race::testing::RaceSceneTest {
 protected:
  void SetUp() override;
  void TearDown() override {
    RaceSceneTest::TearDown();
    SceneInitializer::AppStartInitialized = false;
    SceneInitializer::OfflineModeEntered = false;
  }
};

}  // namespace career_testing
