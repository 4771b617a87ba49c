/*
 * Buys a car through the purchase manager the injector supplies, then renames it and starts a test
 * drive, checking the profile after each step. The steps share one profile, so the later checks
 * build on the balance and the car left by the purchase. Nothing waits between a call and its
 * checks, so each success callback must run before its call returns.
 */
#include "offline/garage/offline_car_purchase_manager.h"

#include <gtest/gtest.h>

#include "offline/offline_world_fixture.h"

#include <filesystem>

#include "core/injector.h"
#include "offline/offline_mode_manager.h"
#include "platform/data_folders.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarDetails.h"
#include "wire/Customization.h"
#include "wire/CustomizationVariant.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/PurchaseCarResponse.h"

namespace {

class OfflinePurchaseTest : public offline_testing::OfflineWorldTest {
 protected:
  // The base set-up runs first because the lines after it use the injector and the inherited
  // settings_.
  void SetUp() override {
    OfflineWorldTest::SetUp();
    manager_ = DependencyInjector::Resolve<CarPurchaseManager>();
    profile_ = settings_->Profile();
  }
  Ptr<CarPurchaseManager> manager_;
  Ptr<Profile> profile_;
};

TEST_F(OfflinePurchaseTest, BuyingAddsTheCarAndChargesWithoutATest) {
  ASSERT_TRUE(dynamic_cast<OfflineCarPurchaseManager*>(manager_.get()));
  // The funds are set below the price on purpose: 500 - 1000 leaves -500, so a purchase that
  // checked the balance would fail here.
  profile_->Thrift()->SetFunds(500);
  auto stock = DependencyInjector::Resolve<Settings>()->Cars()->All().front();
  auto price = New<wire::Price>();
  price->SetAmount(1000);
  auto paint = New<wire::Customization>();
  // Zero means the callback has not run; the assertion after the purchase relies on it.
  int64_t boughtId = 0;
  manager_->PurchaseCar(
      *stock, "", "", "Night Owl", price, paint,
      {{Keep{manager_},
        [&](const Ptr<wire::PurchaseCarResponse>& r) { boughtId = r->PlayerCarId(); }}},
      nullptr);
  ASSERT_NE(boughtId, 0);
  EXPECT_EQ(profile_->Thrift()->Funds(), -500);
  EXPECT_EQ(profile_->PlayerCars->Count(), 2);
  auto car = profile_->PlayerCars->GetCarById(boughtId);
  ASSERT_TRUE(car);
  EXPECT_EQ(car->Thrift()->Name(), "Night Owl");
  // Compares pointers: the car must hold the very object passed in, not an equal copy.
  EXPECT_EQ(car->Thrift()->Customization().get(), paint.get());

  bool renamed = false;
  manager_->ChangePlayerCarName(car, "Day Owl", {{Keep{manager_}, [&] { renamed = true; }}});
  EXPECT_TRUE(renamed);
  EXPECT_EQ(car->Thrift()->Name(), "Day Owl");

  Ptr<wire::CarDetails> details;
  manager_->StartTestDrive(stock, nullptr, price,
                           {{Keep{manager_}, [&](const Ptr<wire::CarDetails>& d) { details = d; }}},
                           nullptr);
  EXPECT_EQ(details.get(), stock->Thrift()->Details().get());
  EXPECT_EQ(profile_->Thrift()->Funds(), -500);  // a test drive is free
}

}  // namespace
