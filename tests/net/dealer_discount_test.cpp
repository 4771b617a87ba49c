// A limited-time personal car discount from the test game server, as a real server sends it:
// the dealer prices the car at the discount while it runs and the server charges that price.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cars/car_condition_manager.h"
#include "cars/car_purchase_manager.h"
#include "cars/dealer/cars_filter.h"
#include "online_screens_fixture.h"
#include "player/catalogue/cars.h"
#include "shop/funds/price_manager.h"
#include "wire/CarCustomBuild.h"
#include "wire/MLCarsDiscounts.h"
#include "wire/Price.h"
#include "wire/PriceCurrency.h"
#include "wire/PurchaseCarResponse.h"

namespace {

using DealerDiscountTest = net::testing::OnlineScreensTest;

TEST_F(DealerDiscountTest, ARunningPersonalDiscountIsShownAndChargedByTheServer) {
  // The dealer's list price of the test server is 500; 40% off leaves 300.
  ASSERT_TRUE(server_->Control("ml_discount 2 40 3600")["ok"].get<bool>());
  EXPECT_FALSE(server_->Control("ml_discount 2 100")["ok"].get<bool>());
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  auto purchases = DependencyInjector::Resolve<CarPurchaseManager>();
  auto buy = [&](int32_t carId) {
    auto owner = New<Object>();
    int outcome = 0;
    purchases->PurchaseCar(Saves()->Cars()->Item(carId), nullptr, "", wire::PriceCurrency::Soft,
                           {{Keep{owner}, [&](Ptr<wire::PurchaseCarResponse>) { outcome = 1; }}},
                           Client::FailureHandler{{Keep{owner}, [&](Failure) {
                                                     outcome = -1;
                                                     return true;
                                                   }}});
    Await([&] { return outcome != 0; });
    return outcome;
  };
  ASSERT_EQ(buy(1), 1) << "the first car is free";

  // The lobby asked for the personal discounts when it started.
  auto conditions = DependencyInjector::Resolve<CarConditionManager>();
  Ptr<Cars::Car> car = Saves()->Cars()->Item(2);
  ASSERT_TRUE(car && car->MLCar());
  ASSERT_TRUE(Await([&] { return conditions->IsMLCarAvailable(*car); }));
  EXPECT_FALSE(conditions->IsMLCarAvailable(*Saves()->Cars()->Item(3)));
  auto prices = DependencyInjector::Resolve<PriceManager>();
  EXPECT_EQ(prices->GetCurrentPrice(car, nullptr, wire::PriceCurrency::Soft)->Amount(), 300);
  EXPECT_EQ(prices->GetCurrentPrice(Saves()->Cars()->Item(3), nullptr, wire::PriceCurrency::Soft)
                ->Amount(),
            500);

  const int funds = Player()["funds"].get<int>();
  ASSERT_EQ(buy(2), 1);
  EXPECT_EQ(Player()["funds"].get<int>(), funds - 300);

  // Once the discount is over the server asks the list price again: the old one is refused.
  server_->Control("ml_discount off");
  const int before = Player()["funds"].get<int>();
  Saves()->Config()->MLCars->SetExpiredAt(0);
  EXPECT_EQ(prices->GetCurrentPrice(car, nullptr, wire::PriceCurrency::Soft)->Amount(), 500);
  ASSERT_EQ(buy(2), 1);
  EXPECT_EQ(Player()["funds"].get<int>(), before - 500);
}

// The server lists the cars its dealer no longer sells in the configuration: the dealer keeps
// them behind its "Show cars out of stock" tile until the list names them no more.
TEST_F(DealerDiscountTest, TheCarsTheServerListsOutOfStockWaitBehindTheDealersLastTile) {
  ASSERT_TRUE(server_->Control("out_of_stock 2")["ok"].get<bool>());
  EXPECT_FALSE(server_->Control("out_of_stock")["ok"].get<bool>());
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  auto filter = DependencyInjector::Resolve<CarsFilter>();
  auto ids = [](const std::vector<Ptr<FilteredCar>>& bucket) {
    std::vector<int32_t> out;
    for (const auto& car : bucket) out.push_back(car->Id());
    std::sort(out.begin(), out.end());
    return out;
  };
  filter->Reset();
  Ptr<FilteredCars> cars = filter->GetFilteredCars();
  // The car the second achievement level unlocks is for no sale yet and waits there too.
  EXPECT_EQ(ids(cars->OutOfStockCars), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(ids(cars->InStockCars), (std::vector<int32_t>{1, 3}));

  ASSERT_TRUE(server_->Control("out_of_stock off")["ok"].get<bool>());
  ASSERT_TRUE(SyncNow());
  filter->Reset();
  cars = filter->GetFilteredCars();
  EXPECT_EQ(ids(cars->OutOfStockCars), std::vector<int32_t>{4});
  EXPECT_EQ(ids(cars->InStockCars), (std::vector<int32_t>{1, 2, 3}));
}

}  // namespace
