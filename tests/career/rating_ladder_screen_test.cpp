#include "career/rating_ladder_screen.h"

#include <gtest/gtest.h>

#include "../race/race_scene_fixture.h"
#include "app/scene_initializer.h"
#include "cars/cars.h"
#include "lobby/lobby_screen.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/alert.h"
#include "wire/RatingLadder.h"
#include "wire/RatingLadderOpponent.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"

namespace {

class RatingLadderScreenTest : public race::testing::RaceSceneTest {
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
