#include "career/car_series_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "offline_lobby_fixture.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"

namespace {

using CarSeriesScreenTest = career_testing::OfflineLobbyTest;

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
