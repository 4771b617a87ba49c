#include "career/car_series_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../race/race_scene_fixture.h"
#include "app/scene_initializer.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "lobby/lobby_screen.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"

namespace {

// The offline player in the lobby, with its car series.
class CarSeriesScreenTest : public race::testing::RaceSceneTest {
 protected:
  void SetUp() override {
    DependencyInjector::ClearCache();
    RaceSceneTest::SetUp();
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

}  // namespace

TEST_F(CarSeriesScreenTest, ASeriesIsMarkedNewUntilItsTileIsTapped) {
  auto cross = DependencyInjector::Resolve<Settings>()->Profile()->CrossSessionData;
  auto* screen = Ui().Open<CarSeriesScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  ASSERT_FALSE(screen->StageTiles().empty());
  CarSeriesStageTile* open = nullptr;
  for (const auto& ref : screen->StageTiles()) {
    CarSeriesStageTile* tile = ref.get();
    ASSERT_TRUE(tile && tile->notificationMarker);
    EXPECT_EQ(tile->notificationMarker->ActiveSelf(), !tile->Locked()) << tile->StageIndex();
    if (!tile->Locked() && !open) open = tile;
  }
  ASSERT_NE(open, nullptr);
  open->button->clicked.Fire();
  EXPECT_FALSE(open->notificationMarker->ActiveSelf());
  const auto& seen = cross->CarSeriesSeen();
  EXPECT_NE(std::find(seen.begin(), seen.end(), open->StageIndex()), seen.end());
}
