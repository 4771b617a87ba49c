#pragma once

// A player's car for result screens: a catalogue holding one stock car of a class, and the
// player's car of it at a rank, as a race's statistics carry it.

#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/PlayerCar.h"

namespace race_testing {

inline Ptr<PlayerCar> StockPlayerCar(int32_t carId, wire::CarClass cls, int32_t rank) {
  auto stock = New<wire::Car>();
  stock->SetId(carId);
  stock->SetCls(cls);
  auto cars = New<Cars>();
  cars->AddCar(New<Cars::Car>(stock));
  auto record = New<wire::PlayerCar>();
  record->SetCarId(carId);
  auto car = New<PlayerCar>(record, cars);
  car->SetCarRank(rank);
  return car;
}

}  // namespace race_testing
