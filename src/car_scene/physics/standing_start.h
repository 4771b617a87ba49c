#pragma once

// The figures a car's own physics gives over a standing start: its time to 60 mph, to 100 km/h
// and over the quarter mile. The run is the drag race's own: the car settles as a race car
// settles, the revs are held at the launch point of the green window until the light, the
// race's tick control acts in every tick (`DragTickControl`: traction control, the throttle
// through a shift, the front-lift cut), each gear is left at the shift point the HUD's green
// window stands on, the nitro is fired as the game's own drivers fire it over a quarter mile
// (on reaching second gear) and burns for the car's nitro time, and the line is crossed where
// and when the race's finish checker sees it: the simulated car's position from where it
// stands, timed from the green light. The acceleration times are the race's statistics': the
// race clock at the first tick at which the speed has reached the mark. What a player then adds of
// his own is his reaction: a shift or the nitro pressed a tick late.
//
// A run steps the simulation about 800 times on a car of its own; it is made while a car's
// figures are set up (the offline catalogue, a dealer card, a player car's figures), never per
// frame of a race.

#include <array>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/vehicle/ray_tracer.h"
#include "engine/vehicle/vehicle_desc.h"

#include "player/catalogue/cars.h"

class PlayerCar;

namespace wire {
class CarDetails;
class RaceDetails;
}  // namespace wire

namespace CarCalculator {

// A car as the race builds it.
struct StandingStartCar {
  vehicle::VehicleDesc desc;  // the car's physics, its upgrades and tuning in it
  float stockRevLimiter = 0;  // rpm; the shift points are the stock car's (the race's)
  float nitroTorque = 0;      // N·m added to every torque sample while nitro burns; 0: none
  float nitroSeconds = 0;     // s of one nitro shot; 0: none
  std::optional<vehicle::SurfaceMaterial> surface;  // none: the standard road
  // Where the simulated wheels sit in the car's frame (front left, front right, rear left, rear
  // right; m): the race places them at its model's wheel locators. None: the description's own.
  std::optional<std::array<glm::vec3, 4>> wheels;
  // A recorded run to drive in place of the green windows, as a race's opponent replays one:
  // the accelerator pressed before the green light over the spans of race ticks its
  // preparation frames give (from, to: to excluded), an upshift at each of its gear frames'
  // race ticks, and no nitro. Null: the green windows' driver.
  const wire::RaceDetails* recordedRun = nullptr;
};

struct StandingStartTimes {
  float to60Mph = 0;      // s, a whole number of ticks; 0 when the car did not reach 60 mph
  float to100Kmh = 0;     // s, a whole number of ticks; 0 when the car did not reach 100 km/h
  float quarterMile = 0;  // s, in whole milliseconds as the race gives it; 0: no line
  float nitroBurn = 0;    // s the nitro burned before the line; 0 without nitro
};

// The figures of a car as the race builds it. A description the simulation refuses gives
// zeros.
StandingStartTimes RunStandingStart(const StandingStartCar& car);

// The figures of a car raced with these details (upgrades, tuning and nitro as the details
// hold them), with the stock car's rev limiter for its shift points (rpm; 0: the details' own),
// on the wheels of the named car's model (the details' own wheel positions where they give
// them; the race's stand-in car's for a car this client does not carry).
StandingStartTimes RunStandingStart(const wire::CarDetails& details, float stockRevLimiter,
                                    std::string_view assetName);

// Where the race puts the simulated wheels of a car with these details and model.
std::optional<std::array<glm::vec3, 4>> RaceWheelPositions(const wire::CarDetails& details,
                                                           std::string_view assetName);

// The figures of a catalogue car as it races stock, with its own nitro. A car without details
// gives zeros.
StandingStartTimes RunStandingStart(const Cars::Car& car);

// The figures of a player's car as the race builds it: its own details (its upgrades, its saved
// tuning, its nitro) or, while the garage has not changed it, its catalogue car's, with the
// catalogue car's rev limiter for the shift points. A car without details gives zeros.
StandingStartTimes RunStandingStart(const PlayerCar& car);

}  // namespace CarCalculator
