// A signed-in player who left before taking the first car, against the test game server: the
// ways into the game that do not pass the login (the welcome screen, a lobby every player is sent
// to) offer the first car, not screens that need a car and fail without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../net/online_screens_fixture.h"
#include "automation/ui_test.h"
#include "customization/screens/customization_main_screen.h"
#include "firstrun/first_car_screen.h"
#include "firstrun/welcome_screen.h"
#include "lobby/lobby_screen.h"
#include "player/player_cars.h"
#include "ui/screens/scene_name.h"

namespace {

class PlayerWithoutCarTest : public net::testing::OnlineScreensTest {};

TEST_F(PlayerWithoutCarTest, StartingTheGameWithoutACarOffersTheFirstCar) {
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

// A lobby that a player without a car still reaches (a lost sync sends every player there): the
// styling tile opens no styling screen on a car that is not there, with its technical error, but
// the first-car choice.
TEST_F(PlayerWithoutCarTest, TheStylingTileWithoutACarOffersTheFirstCar) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  ASSERT_EQ(Saves()->Profile()->PlayerCars->Count(), 0);
  for (const char* path : {"NavigationButtons/Button-2", "Tile-Customization"}) {
    SceneObject* button = nullptr;
    ASSERT_TRUE(Await([&] {
      button = UITest::FindUIElement(path);
      return button && button->ActiveInHierarchy() && Ui().IsInputEnabled() && !Client()->Active();
    })) << path;
    Press(button);
  }
  FirstCarScreen* choice = nullptr;
  Await([&] {
    choice = Ui().GetScreen<FirstCarScreen>();
    return (choice && choice->Shown()) || ShownAlert();
  });
  EXPECT_EQ(ShownAlert(), nullptr) << ShownAlert()->message->Text();
  EXPECT_NE(choice, nullptr) << "in " << Ui().CurrentSceneName();
  EXPECT_FALSE(Ui().DoesScreenExist<VMCustomizationMain>());
}

// The lobby's other ways to screens that need a car, for a player without one: each press ends
// in a scene where he can get one (the dealer, the garage's empty podium with its way to the first
// car), never on an alert.
struct WayWithoutCar {
  std::vector<const char*> presses;
  const char* scene;
};

class PlayerWithoutCarWaysTest : public net::testing::OnlineScreensTest,
                                 public ::testing::WithParamInterface<WayWithoutCar> {};

TEST_P(PlayerWithoutCarWaysTest, AWayThatNeedsACarLeadsWhereHeCanGetOne) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  ASSERT_EQ(Saves()->Profile()->PlayerCars->Count(), 0);
  for (const char* path : GetParam().presses) {
    SceneObject* button = nullptr;
    ASSERT_TRUE(Await([&] {
      button = UITest::FindUIElement(path);
      return button && button->ActiveInHierarchy() && Ui().IsInputEnabled() && !Client()->Active();
    })) << path
        << " in " << Ui().CurrentSceneName();
    Press(button);
  }
  const std::string scene = GetParam().scene;
  Await(
      [&] { return ShownAlert() || (Ui().CurrentSceneName() == scene && !Ui().IsLoadingShown()); });
  EXPECT_EQ(ShownAlert(), nullptr) << ShownAlert()->message->Text();
  EXPECT_EQ(Ui().CurrentSceneName(), scene);
}

INSTANTIATE_TEST_SUITE_P(
    Lobby, PlayerWithoutCarWaysTest,
    ::testing::Values(WayWithoutCar{{"NavigationButtons/Button-2", "Tile-CarsDealer"}, "Shop"},
                      WayWithoutCar{{"NavigationButtons/Button-2", "Tile-MyCars"}, "Garage"},
                      // No car suits the race: the dealer lists the cars that do.
                      WayWithoutCar{
                          {"NavigationButtons/Button-3", "EventTile-CAREER",
                           "Element-Career-StageTile-0", "Element-Career-RaceTile-0-0/RaceContent"},
                          "Shop"}));

}  // namespace
