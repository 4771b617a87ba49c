// The free first car's purchase: what ends the choice and what lets the player approve again.
#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "firstrun/first_cars.h"
#include "net/answer_lost.h"
#include "player/config.h"
#include "upgrades/garage_fixture.h"
#include "wire/Config.h"
#include "wire/PurchaseCarRequest.h"
#include "wire/PurchaseCarResponse.h"

namespace {

class FirstCarsPurchaseTest : public testing_garage::GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    settings_->Config()->GetThriftData()->SetNewPlayerSelectableCars(
        New<List<int32_t>>(std::vector<int32_t>{stock_->Id()}));
    object_ = SceneObject::Create("FirstCars");
    cars_ = object_->AddComponent<FirstCars>().get();
    DependencyInjector::InjectObject(*cars_);
    cars_->Start();
    cars_->SelectCar(stock_);
    cars_->CarSelectionSuccess += {cars_, [this] { ++chosen_; }};
    cars_->FreeCarApproved += {cars_, [](Callback<> next) { next.Fire(); }};
  }
  void TearDown() override {
    object_ = nullptr;
    GarageTest::TearDown();
  }
  void Approve() { cars_->ApproveSelection(cars_->Info().FirstCars->Get(stock_->Id())); }

  Ptr<SceneObject> object_;
  FirstCars* cars_ = nullptr;
  int chosen_ = 0;
};

TEST_F(FirstCarsPurchaseTest, AFirstCarWhoseAnswerWasLostEndsTheChoiceOnceItWasApplied) {
  Approve();
  client_->Last<wire::PurchaseCarRequest>(wire::Operation::PURCHASE_CAR);
  // The sync after the loss brought the car: the choice ends as with an answer.
  client_->FailAnswerLost(AnswerLost::Outcome::Applied);
  EXPECT_EQ(chosen_, 1);
  EXPECT_FALSE(cars_->Purchasing());
  EXPECT_EQ(client_->errorHandlerCalls, 0);
}

TEST_F(FirstCarsPurchaseTest, ARefusedOrUntoldFirstCarLeavesTheChoiceOpenToApproveAgain) {
  Approve();
  client_->AnswerError(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_FALSE(cars_->Purchasing());
  Approve();
  client_->FailAnswerLost(AnswerLost::Outcome::Unknown);
  EXPECT_EQ(chosen_, 0);
  EXPECT_FALSE(cars_->Purchasing());
  EXPECT_EQ(client_->errorHandlerCalls, 2);  // the player is told each time
  EXPECT_EQ(client_->sent.size(), 2u);
}

}  // namespace
