#include "career/rating_ladder_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "cars/cars.h"
#include "lobby/lobby_screen.h"
#include "offline_lobby_fixture.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/alert.h"
#include "wire/EventType.h"
#include "wire/RatingLadder.h"
#include "wire/RatingLadderOpponent.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"

namespace {

using RatingLadderScreenTest = career_testing::OfflineLobbyTest;

}  // namespace

TEST_F(RatingLadderScreenTest, AnOpponentCarThisClientLacksAsksBeforeRacing) {
  auto settings = DependencyInjector::Resolve<Settings>();
  const auto& ladder = settings->Profile()->RatingLadder;
  ASSERT_TRUE(ladder && ladder->Opponents() && ladder->Opponents()->size() > 0);
  for (const auto& [distance, entry] : *ladder->Opponents()) {
    ASSERT_TRUE(entry && entry->OpponentGame() && entry->OpponentGame()->OpponentCar());
    auto car = settings->Cars()->Item(entry->OpponentGame()->OpponentCar()->CarId());
    ASSERT_TRUE(car);
    car->SetAssetName("a_car_of_a_later_version");
  }
  auto* screen = Ui().Open<EventRatingLadderScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  screen->TryStartRace();
  Frames(5);
  Alert* alert = Ui().GetAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_TRUE(alert->Shown());
  EXPECT_EQ(Ui().GetScreen<EventRatingLadderScreen>(), screen);  // no race was loaded
}

TEST_F(RatingLadderScreenTest, TheProfileKeepsTheOpenedBriefingTheDistanceAndTheEventPlayed) {
  auto cross = DependencyInjector::Resolve<Settings>()->Profile()->CrossSessionData;
  ASSERT_TRUE(cross);
  const auto ladder = static_cast<int32_t>(wire::EventType::RATING_LADDER);
  auto* screen = Ui().Open<EventRatingLadderScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  const auto& opened = cross->OpenedEventBriefings();
  EXPECT_NE(std::find(opened.begin(), opened.end(), ladder), opened.end());
  screen->ChangeDistance(wire::Distance::DISTANCE_1_8);
  EXPECT_EQ(cross->LastRatingLadderDistance(), static_cast<int32_t>(wire::Distance::DISTANCE_1_8));
  EXPECT_EQ(screen->LastDistance(), wire::Distance::DISTANCE_1_8);
  EXPECT_NE(cross->LastPlayedEventType(), ladder);
  screen->StartRace();
  EXPECT_EQ(cross->LastPlayedEventType(), ladder);
}
