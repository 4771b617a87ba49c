// The offline player in the lobby: a career, a rating ladder and car series to open screens on.
#pragma once

#include <gtest/gtest.h>

#include "../race/race_scene_fixture.h"
#include "engine/runtime/resources.h"
#include "lobby/lobby_screen.h"
#include "ui/screens/scene_initializer.h"

namespace career_testing {

class OfflineLobbyTest : public race::testing::RaceSceneTest {
 protected:
  void SetUp() override {
    DependencyInjector::ClearCache();
    RaceSceneTest::SetUp();
    // Atlas pictures from the game's assets, as the game reads them.
    resources_->Pictures().SetFileReader([](std::string_view name) {
      const std::string base = std::string("ui/") += name;
      if (auto bytes = Resources::LoadBytes(base + ".svg")) return bytes;
      return Resources::LoadBytes(base);
    });
    SceneInitializer::OfflineModeEntered = true;
    SceneInitializer::AppStartInitialized = true;
    Ui().LoadScene(SceneName::Lobby);
    ASSERT_TRUE(Until([&] {
      auto* lobby = Ui().GetScreen<LobbyScreen>();
      return lobby && lobby->Shown() && Ui().IsInputEnabled();
    }));
  }
  void TearDown() override {
    RaceSceneTest::TearDown();
    SceneInitializer::AppStartInitialized = false;
    SceneInitializer::OfflineModeEntered = false;
  }
};

}  // namespace career_testing
