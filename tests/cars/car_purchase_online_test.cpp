// Buying cars against the test game server: the purchase goes out as PURCHASE_CAR with the car
// and its name, the bought car is made current and PLAYER_CAR_SELECT says so, and the funds,
// cars and current car the client keeps (what the garage shows) are those of the answers. A
// purchase the server refuses changes nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cars/car_purchase_manager.h"
#include "core/injector.h"
#include "net/test_device.h"
#include "net/test_server.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/CarCustomBuild.h"
#include "wire/PlayerCarSelectResponse.h"
#include "wire/PurchaseCarResponse.h"

using namespace net_testing;

namespace {

struct Dealer {
  TestServer server{{.records = true}};
  TempDir dir;
  Device device{server, dir.path};
  Ptr<Object> owner = New<Object>();

  Dealer() { Register(device); }
  Ptr<Profile> profile() { return device.settings()->Profile(); }

  // The dealer's request for a stock car; the answer, or the failure's arrival.
  Ptr<wire::PurchaseCarResponse> Buy(int32_t carId, const std::string& name, bool* failed) {
    Ptr<Cars::Car> car = device.settings()->Cars()->Item(carId);
    EXPECT_TRUE(car) << carId;
    if (!car) return nullptr;
    Ptr<wire::PurchaseCarResponse> answer;
    bool refused = false;
    DependencyInjector::Resolve<CarPurchaseManager>()->PurchaseCar(
        car, nullptr, name, wire::PriceCurrency::Soft,
        {{Keep{owner}, [&](Ptr<wire::PurchaseCarResponse> r) { answer = r; }}},
        {{Keep{owner}, [&](Failure) {
            refused = true;
            return true;
          }}});
    EXPECT_TRUE(device.Pump([&] { return answer || refused; }));
    if (failed) *failed = refused;
    return answer;
  }
  // What the dealer does with the answer: the car becomes current, and the server is told.
  bool Select(int64_t playerCarId) {
    Ptr<PlayerCar> bought = profile()->PlayerCars->GetCarById(playerCarId);
    if (!bought) return false;
    profile()->PlayerCars->SetCurrentCar(bought);
    bool answered = false;
    DependencyInjector::Resolve<CarPurchaseManager>()->SendCarSelection(
        {{Keep{owner}, [&](Ptr<wire::PlayerCarSelectResponse>) { answered = true; }}},
        {{Keep{owner}, [&](Failure) { answered = true; }}});
    return device.Pump([&] { return answered; });
  }
  nlohmann::json Requests() { return server.Control("stats")["requests"]; }
};

TEST(CarPurchaseOnlineTest, ABoughtCarIsSentNamedMadeCurrentAndKeptAsTheServerAnswered) {
  Dealer d;
  ASSERT_TRUE(d.profile() && d.profile()->PlayerCars);
  // The first car, then one more at the dealer's price.
  Ptr<wire::PurchaseCarResponse> first = d.Buy(1, "", nullptr);
  ASSERT_TRUE(first && !first->HasError());
  ASSERT_TRUE(d.Select(first->PlayerCarId()));
  const int32_t fundsBefore = d.profile()->Funds();

  Ptr<wire::PurchaseCarResponse> second = d.Buy(2, "Night Runner", nullptr);
  ASSERT_TRUE(second && !second->HasError());
  auto requests = d.Requests();
  const auto& purchase = requests.back();
  EXPECT_EQ(purchase["op"], 4);
  EXPECT_EQ(purchase["request"]["carId"], 2);
  EXPECT_EQ(purchase["request"]["name"], "Night Runner");
  ASSERT_TRUE(d.Select(second->PlayerCarId()));
  requests = d.Requests();
  EXPECT_EQ(requests.back()["op"], 144);
  EXPECT_EQ(requests.back()["request"]["playerCarId"], second->PlayerCarId());

  // The garage's figures: the answer's funds, both cars, the bought one current and named.
  ASSERT_TRUE(second->Profile());
  EXPECT_EQ(d.profile()->Funds(), second->Profile()->Funds());
  EXPECT_LT(d.profile()->Funds(), fundsBefore);
  EXPECT_EQ(d.profile()->PlayerCars->Count(), 2);
  Ptr<PlayerCar> current = d.profile()->PlayerCars->CurrentCar();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->Id(), second->PlayerCarId());
  EXPECT_EQ(current->CarId(), 2);
  EXPECT_EQ(current->VisualName(), "Night Runner");
  EXPECT_EQ(d.profile()->Thrift()->LastUsedPlayerCarId(), second->PlayerCarId());
}

TEST(CarPurchaseOnlineTest, APurchaseTheServerRefusesKeepsFundsAndCars) {
  Dealer d;
  ASSERT_TRUE(d.Buy(1, "", nullptr));
  // More cars until the funds run out; the server then refuses.
  bool failed = false;
  int32_t funds = 0;
  int cars = 0;
  for (int i = 0; i < 10 && !failed; ++i) {
    funds = d.profile()->Funds();
    cars = d.profile()->PlayerCars->Count();
    d.Buy(2, "", &failed);
  }
  ASSERT_TRUE(failed);
  EXPECT_EQ(d.profile()->Funds(), funds);
  EXPECT_EQ(d.profile()->PlayerCars->Count(), cars);
  EXPECT_GE(cars, 2);
}

}  // namespace
