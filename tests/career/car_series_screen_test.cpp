#include "career/car_series_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "career/car_series_lists.h"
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
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_car_series.png");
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

TEST_F(CarSeriesScreenTest, ARaceListGroupsItsRacesByFiveAndNamesTheDueRace) {
  auto* screen = Ui().Open<CarSeriesScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  ASSERT_TRUE(screen->StageList && screen->RaceList);
  CarSeriesStageTile* open = nullptr;
  for (const auto& ref : screen->StageTiles())
    if (ref && !ref->Locked() && !ref->Completed() && !open) open = ref.get();
  ASSERT_NE(open, nullptr);
  screen->OpenCarSeriesStage(open->Series());
  ASSERT_TRUE(Until([&] { return !screen->RaceTiles().empty() && Ui().IsInputEnabled(); }));
  const size_t races = screen->RaceTiles().size();
  SceneObject* content = screen->RaceTiles()[0]->GameObject()->Parent();
  size_t separators = 0;
  for (const auto& child : content->Children())
    separators += child->Name().starts_with("RaceTileSeparator-");
  EXPECT_EQ(separators, (races - 1) / 5) << races << " races";
  CarSeriesRaceTile* due = screen->RaceList->GetAvailableRaceTile();
  ASSERT_NE(due, nullptr);
  EXPECT_TRUE(due->IsDue());
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_car_series_races.png");
}
