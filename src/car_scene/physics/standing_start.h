#pragma once

// The figures a car's own physics gives over a standing start: its time to 60 mph, to 100 km/h
// and over the quarter mile, run on a level road as the drag race drives a car (the revs held at
// the launch point of the green window, the automatic clutch, the race's traction control
// after every tick, each gear left at the shift point the HUD's green window stands on, the
// throttle eased through a shift as the race eases it). The times run from where the car
// stands, as the race's clock does. Nitro is not fired.
//
// A run steps the simulation about 800 times on a car of its own; it is made while a car's
// figures are set up (the offline catalogue, a dealer card), never per frame of a race.

#include "engine/vehicle/vehicle_desc.h"

namespace CarCalculator {

struct StandingStartTimes {
  float to60Mph = 0;      // s; 0 when the car did not reach 60 mph
  float to100Kmh = 0;     // s; 0 when the car did not reach 100 km/h
  float quarterMile = 0;  // s; 0 when the car did not reach the line
};

// The figures of the described car with the given stock rev limiter for its shift points (the
// race's: the stock car's limiter, rpm). A description the simulation refuses gives zeros.
StandingStartTimes RunStandingStart(const vehicle::VehicleDesc& desc, float stockRevLimiter);

}  // namespace CarCalculator
