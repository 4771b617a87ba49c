#include "car_scene/physics/drag_tick_control.h"

#include <algorithm>
#include <cmath>

#include "engine/vehicle/vehicle.h"

namespace CarCalculator {

DragTickControl::Outcome DragTickControl::Tick(vehicle::Vehicle& car, int fixedTick,
                                               const Driving& driving) {
  Outcome outcome;
  car.SetTractionControl(false);
  car.SetAutomaticClutch(true);
  const bool fwd = car.Drive() == vehicle::DriveType::Front;
  const int a = fwd ? 1 : 3, b = fwd ? 0 : 2;
  const double spinA = std::abs(car.Wheel(a).angularVelocity - car.Wheel(a).freeAngularVelocity);
  const double spinB = std::abs(car.Wheel(b).angularVelocity - car.Wheel(b).freeAngularVelocity);
  wsAmount_ = std::max(spinA, spinB);
  if (wsAmount_ > TC_TOLERANCE_LEVEL) {
    car.SetTractionControl(true);
    outcome.usingTc = true;
  }
  // Full throttle comes back once a shift is over. From third gear on it comes back whether or
  // not traction control acts, which holds the wheels by the engine's torque itself: left
  // alone, the partial throttle of the shift would stay on for the whole gear whenever the
  // driven wheels spin past the tolerance, which at speed they do at any slip worth having. In
  // the low gears a spinning car keeps the shift's throttle, so that second gear taken at the
  // launch still bogs the engine down.
  if (!driving.manualAccel && (wsAmount_ <= TC_TOLERANCE_LEVEL || car.Gear() >= 3))
    car.SetThrottle(1);
  if (car.Shifting()) {
    car.SetAutomaticClutch(true);
    car.SetThrottle(static_cast<float>(driving.shiftingAccelCoef));
    forceEngineShutdownTime_ = 0;
  } else if (car.Gear() >= 2 && car.ClutchPedal() > 0.1f && !car.TractionControl() &&
             !driving.noEngineShutdown) {
    if (forceEngineShutdownTime_ == 0) {
      forceEngineShutdownTime_ = fixedTick + 40;
      outcome.armedStall = true;
    } else if (forceEngineShutdownTime_ < fixedTick) {
      forceEngineShutdownTime_ = 0;
      outcome.stopEngine = true;
    }
  }
  const double height = car.Wheel(0).traceStart.y;
  if (wheelBaseY_ < 0) {
    wheelBaseY_ = height;
    return outcome;
  }
  const double ratio = height != 0 ? wheelBaseY_ / height : 1;
  if (ratio < 0.6) car.SetThrottle(static_cast<float>(car.Throttle() * ratio / 0.8));
  return outcome;
}

}  // namespace CarCalculator
