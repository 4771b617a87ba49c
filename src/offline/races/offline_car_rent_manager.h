// Rent cars in offline play. There is no server to pick them, so the offline world offers
// them itself at the career races listed in `offline/rentcars.yaml` (race numbers of a stage,
// counted from 1): the two strongest catalogue models other than the player's current car, each
// ranked a little above it, renting for free since no video runs here. Every other race is
// answered with no rent cars, and the race goes on with the player's car.
#pragma once

#include <vector>

#include "ads/car_rent/car_rent_manager.h"
#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "offline/races/offline_race_builders.h"

class OfflineCarRentManager : public CarRentManager {
  REFLECTED;

 public:
  static constexpr int RentCarsOffered = 2;

  Inject<OfflineRaceBuilders> raceBuilders{this};

  OfflineCarRentManager();
  ~OfflineCarRentManager() override;

  // The answer the offline world gives for the current career race.
  Ptr<wire::RentCarsResponse> CreateResponse(wire::EventType eventType);

 protected:
  void RequestRentCars(wire::EventType eventType) override;

 private:
  std::vector<int> RentRaces();
};
