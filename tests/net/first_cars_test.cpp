// The first cars the test game server offers a new player, held against the career they start:
// a career stage races the cars of its own class, so each car on offer must be one the first
// stage lets race, and each has the power rating the first-car panel shows.
#include <gtest/gtest.h>

#include "cars/car_class_level_extensions.h"
#include "online_screens_fixture.h"
#include "player/player_cars.h"
#include "race/hud/race_hints_helper.h"
#include "wire/Car.h"
#include "wire/Career.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerStageInfo.h"
#include "wire/OpponentComplexity.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"

namespace {

class FirstCarsTest : public net::testing::OnlineScreensTest {};

TEST_F(FirstCarsTest, EveryFirstCarOnOfferRacesTheFirstCareerStage) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  const Ptr<wire::Career>& career = Saves()->Profile()->Career;
  ASSERT_TRUE(career) << "the lobby sync brought no career";
  // The career screen asks the cars of stage N to be of class level N.
  const auto stageClass = static_cast<wire::CarClassLevel>(career->CurrentStageNr());
  const auto& offered = Saves()->Config()->GetThriftData()->NewPlayerSelectableCars();
  ASSERT_TRUE(offered && offered->Count() > 0) << "no first cars on offer";
  for (int32_t id : *offered) {
    Ptr<Cars::Car> car = Saves()->Cars()->Item(id);
    ASSERT_TRUE(car) << "first car " << id << " is not in the catalogue";
    EXPECT_EQ(CarClassLevelExtensions::GetCarClassLevel(car->Tier(), car->Class()), stageClass)
        << car->Thrift()->Model() << " is offered as a first car but cannot race the first stage";
    // The first-car panel shows a car's power rating only when it has one.
    EXPECT_GT(car->PowerRating(), 0) << car->Thrift()->Model() << " has no power rating";
  }
}

// After a lost race of the first stage the game calls the rival's car much stronger when its
// rank is UpgradeTipRankGap or more above the player's: a rival the server calls easy must not
// be ranked so far above the first car, in the stock form both race in.
TEST_F(FirstCarsTest, NoEasyRivalOfTheFirstStageIsRankedMuchStrongerThanTheFirstCar) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(TakeFirstCar());
  Ptr<PlayerCar> car = Saves()->Profile()->PlayerCars->CurrentCar();
  ASSERT_TRUE(car);
  const Ptr<wire::Career>& career = Saves()->Profile()->Career;
  ASSERT_TRUE(career && career->CurrentStage() && career->CurrentStage()->Races());
  int number = 0;
  for (const auto& race : *career->CurrentStage()->Races()) {
    ++number;
    ASSERT_TRUE(race->Opponent() && race->Opponent()->OpponentCar());
    if (race->Opponent()->OpponentComplexity() != wire::OpponentComplexity::EASY) continue;
    EXPECT_LT(race->Opponent()->OpponentCar()->PotentialRank() - car->CarRank(),
              RaceHintsHelper::UpgradeTipRankGap)
        << "race 1-" << number << ": an easy rival ranks "
        << race->Opponent()->OpponentCar()->PotentialRank() << " against the first car's "
        << car->CarRank();
  }
}

}  // namespace
