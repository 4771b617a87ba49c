// A new player's free first car, taken from the test server and made the current car.
#pragma once

#include <gtest/gtest.h>

#include "cars/car_purchase_manager.h"
#include "core/injector.h"
#include "net/test_device.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/PriceCurrency.h"
#include "wire/PurchaseCarResponse.h"

namespace net_testing {

// Buys the catalogue's first car, free, as every new player takes it, and makes it current;
// null (with the test failed) when the server did not sell it.
inline Ptr<PlayerCar> TakeFirstCar(Device& device, const Ptr<Object>& owner) {
  auto profile = device.settings()->Profile();
  EXPECT_TRUE(profile && profile->PlayerCars);
  if (!profile || !profile->PlayerCars) return nullptr;
  Ptr<wire::PurchaseCarResponse> bought;
  DependencyInjector::Resolve<CarPurchaseManager>()->PurchaseCar(
      device.settings()->Cars()->Item(1), nullptr, "", wire::PriceCurrency::Soft,
      {{Keep{owner}, [&](Ptr<wire::PurchaseCarResponse> r) { bought = r; }}}, {});
  EXPECT_TRUE(device.Pump([&] { return bought != nullptr; }));
  if (!bought) return nullptr;
  Ptr<PlayerCar> car = profile->PlayerCars->GetCarById(bought->PlayerCarId());
  EXPECT_TRUE(car);
  if (car) profile->PlayerCars->SetCurrentCar(car);
  return car;
}

}  // namespace net_testing
