// The welcome screen's way into the game for a signed-in player who left before taking the first
// car, against the test game server: the game offers the first car, not a lobby where every
// screen that needs a car would fail.
#include <gtest/gtest.h>

#include "../net/online_screens_fixture.h"
#include "firstrun/first_car_screen.h"
#include "firstrun/welcome_screen.h"
#include "lobby/lobby_screen.h"
#include "player/player_cars.h"
#include "ui/screens/scene_name.h"

namespace {

class WelcomeWithoutCarTest : public net::testing::OnlineScreensTest {};

TEST_F(WelcomeWithoutCarTest, StartingTheGameWithoutACarOffersTheFirstCar) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Saves()->Profile()->PlayerCars->Count(), 0);
  Ui().LoadScene<WelcomeScreen>(SceneName::Garage);
  WelcomeScreen* welcome = nullptr;
  ASSERT_TRUE(Await([&] {
    welcome = Ui().GetScreen<WelcomeScreen>();
    return welcome && welcome->Shown() && Ui().IsInputEnabled() && !Ui().IsLoadingShown();
  }));
  Press(welcome->startGameButton.get());
  FirstCarScreen* choice = nullptr;
  const bool offered = Await([&] {
    choice = Ui().GetScreen<FirstCarScreen>();
    return (choice && choice->Shown()) || Ui().GetScreen<LobbyScreen>();
  });
  EXPECT_TRUE(offered && choice) << "the player without a car was sent to "
                                 << Ui().CurrentSceneName();
  EXPECT_FALSE(Ui().DoesScreenExist<LobbyScreen>());
}

}  // namespace
