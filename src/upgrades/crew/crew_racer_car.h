// The crew manager tells the player's cars which car is away at the crew racer's work.
#pragma once

#include "player/crew_racer_car_source.h"

class CrewManagerRacerCar : public CrewRacerCarSource {
  REFLECTED;

 public:
  std::optional<int64_t> CrewRacerActiveCarId() override;
};
