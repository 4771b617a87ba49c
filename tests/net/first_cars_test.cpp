// The first cars the test game server offers a new player, held against the career they start:
// a career stage races the cars of its own class, so each car on offer must be one the first
// stage lets race.
#include <gtest/gtest.h>

#include "cars/car_class_level_extensions.h"
#include "online_screens_fixture.h"
#include "wire/Car.h"
#include "wire/Career.h"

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
  }
}

}  // namespace
