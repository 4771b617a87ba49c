// A driver at the keys of a drag race: it holds the throttle, launches, shifts and fires nitro
// by the keys the HUD shows, looking at the player's car as a player looks at the needle. Mixed
// into a screen test fixture (`Base` gives `Frame`, `Tap` and `Key`), offline or online.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "car_scene/racing_car.h"
#include "engine/vehicle/vehicle.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/drag_race.h"

namespace race::testing {

template <class Base>
class DrivingByKeys : public Base {
 protected:
  // How a key driver races: where it holds the revs before the light, how often it looks at the
  // needle then, where it shifts and in which gear it fires nitro.
  struct Driving {
    bool launchAtPoint = false;    // the launch point itself, else the window's lower edge
    int lookEveryFrames = 6;       // how often the needle is looked at before the light
    bool shiftInTheGreen = false;  // at the HUD's green window, else near the limiter
    int nitroGear = 3;
  };

  // Brings the revs into the launch window with W, holds it from the start on, shifts near the
  // limiter and fires nitro once in third gear until `done` holds or a minute has passed.
  void DriveByKeys(DragRace* race, const std::function<bool()>& done) {
    DriveByKeys(race, done, Driving{});
  }

  // A player who aims at the middle of every green window the HUD shows: the revs held at the
  // launch point, looked at every frame, each shift at the window's point, and nitro on
  // reaching second gear, where the game's own drivers fire it over a quarter mile.
  void DriveInTheGreen(DragRace* race, const std::function<bool()>& done) {
    DriveByKeys(race, done, Driving{true, 1, true, 2});
  }

  void DriveByKeys(DragRace* race, const std::function<bool()>& done, const Driving& driving) {
    this->Frame({Base::Key(SDL_SCANCODE_W, SDLK_w, true)});
    bool nitroFired = false, held = true;
    for (int frame = 0; frame < 60 * 60 && !done(); ++frame) {
      RacingCar* car = race->PlayerRaceCar();
      DragPlayerController* c = race->PlayerController.get();
      // Before the green light W is held while the needle is below the aim and let go above it.
      if (car && c && !c->RaceStarted && frame % driving.lookEveryFrames == 0) {
        float aim = c->OptimalLaunchRpm();
        if (!driving.launchAtPoint) aim -= c->OptimalLaunchWidthInRpm / 2;
        bool down = car->Physics().EngineRpm() < aim;
        if (down != held) {
          held = down;
          this->Frame({Base::Key(SDL_SCANCODE_W, SDLK_w, down)});
          continue;
        }
      }
      if (car && c && c->RaceStarted && !held) {
        held = true;
        this->Frame({Base::Key(SDL_SCANCODE_W, SDLK_w, true)});
        continue;
      }
      if (car && c && c->RaceStarted && !c->IsEnded()) {
        if (car->Physics().Gear() >= driving.nitroGear && !nitroFired) {
          nitroFired = true;
          this->Tap(SDL_SCANCODE_N, SDLK_n);
          continue;
        }
        if (car->Physics().EngineRpm() >= ShiftRpm(*c, *car, driving)) {
          this->Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
          continue;
        }
      }
      this->Frame();
    }
    this->Frame({Base::Key(SDL_SCANCODE_W, SDLK_w, false)});
  }

  // Where the driver shifts out of the car's gear: the point the HUD's window stands on for
  // that gear, or near the limiter where it has none.
  static float ShiftRpm(const DragPlayerController& c, RacingCar& car, const Driving& driving) {
    const std::vector<float>& points = c.LaunchAndShiftPoints();
    const auto gear = static_cast<size_t>(std::max(car.Physics().Gear(), 1));
    if (driving.shiftInTheGreen && gear < points.size() && points[gear] > 0) return points[gear];
    return 0.92f * car.Physics().RevLimiter();
  }
};

}  // namespace race::testing
