#pragma once

// The drag car's own control in every race tick, before the simulator step: traction control
// over the driven wheels' spin, full throttle once a shift is over, the shift's throttle while
// it lasts, the stall watch when the clutch stays open in second gear or above, and the throttle
// cut when the front lifts. The race's drag car runs it for the player's car, and the standing
// start that gives a car's figures runs the same steps, so that what a car is said to run is
// what it runs.
//
// One control lives as long as its car; the front's height is taken in the first tick.

namespace vehicle {
class Vehicle;
}

namespace CarCalculator {

class DragTickControl {
 public:
  static constexpr double TC_TOLERANCE_LEVEL = 6.0;  // rad/s of driven-wheel spin

  struct Driving {
    bool manualAccel = false;       // the player's own pedal: full throttle is never forced
    bool noEngineShutdown = false;  // the stall watch never arms
    double shiftingAccelCoef = 0;   // the throttle held while a shift is in progress
  };

  // What the tick asked of the car's owner.
  struct Outcome {
    bool usingTc = false;     // traction control acted
    bool armedStall = false;  // the stall watch armed in this tick
    bool stopEngine = false;  // the stall is due: the owner stops the engine
  };

  // One tick at race tick `fixedTick` on a started car (its automatic clutch on).
  Outcome Tick(vehicle::Vehicle& car, int fixedTick, const Driving& driving);

  double WheelBaseY() const { return wheelBaseY_; }
  int ForceEngineShutdownTime() const { return forceEngineShutdownTime_; }

 private:
  double wheelBaseY_ = -1;
  int forceEngineShutdownTime_ = 0;
  double wsAmount_ = 0;
};

}  // namespace CarCalculator
