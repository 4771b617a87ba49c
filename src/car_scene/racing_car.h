#pragma once

// What a drag race asks of a car in its scene: the commands the race and its controllers give
// on ticks and the readings they take. The car scene's drag car and the real-time ghost car
// provide it; a race never owns the car.
//
// Lifetime: the car lives on a scene object (`Owner`); `RacingCarRef` reads null once that
// object is destroyed, so a race that outlives its cars does not touch them.

#include "engine/runtime/object.h"

namespace vehicle {
class Vehicle;
}

class RacingCar {
 public:
  virtual ~RacingCar() = default;

  // The object whose destruction ends the car.
  virtual Object& Owner() = 0;
  // The car's simulation: engine, gearbox and wheels.
  virtual vehicle::Vehicle& Physics() = 0;

  // Readings.
  virtual float TrackPosition() const = 0;  // m along the track from the start line
  virtual float FrontX() const = 0;         // world x of the car's front point, m
  virtual float BodyVelocityX() const = 0;  // m/s along the track
  virtual float Speed() const = 0;          // in the unit shown to the player
  virtual float TachometerRpm() const = 0;  // the smoothed rpm the gauge shows
  virtual void SetRedLineRpm(float rpm) = 0;
  virtual bool CarStarted() const = 0;  // the automatic clutch has been engaged
  virtual bool IsNitroActive() const = 0;
  virtual float NitroTime() const = 0;  // s of one nitro shot
  virtual bool IsUsingTc() const = 0;
  virtual bool IsOpponent() const = 0;
  virtual bool IsElectric() const = 0;
  virtual bool IsForwardGearType() const = 0;  // front-wheel driven
  virtual float GetSkidVolume(int wheel) const = 0;

  // Commands.
  // Places the car's front at the start line x (and the lane z) without moving its simulation.
  virtual void SetStartPosition(float x, float z) = 0;
  virtual void StartEngine() = 0;
  virtual void StartAcceleration() = 0;
  virtual void StopAcceleration() = 0;
  virtual void StopCar() = 0;
  virtual void StopEngine() = 0;
  virtual void PressAccelerator(bool down) = 0;
  virtual void GearUp() = 0;
  virtual void ApplyNitro(bool on) = 0;
  // The car's own control in a race tick, before the simulator steps.
  virtual void UpdateAccelarationAndTractionControl(int tick) = 0;
  virtual void Crash() = 0;
  virtual void KillLights() = 0;
  virtual void FadeSound() = 0;
};

// A car that reads null once its scene object is gone.
class RacingCarRef {
 public:
  RacingCarRef() = default;
  RacingCarRef(RacingCar* car) : owner_(car ? &car->Owner() : nullptr), car_(car) {}
  RacingCar* get() const { return owner_.get() ? car_ : nullptr; }
  RacingCar* operator->() const {
    RacingCar* c = get();
    if (!c) throw NullReferenceError("RacingCar");
    return c;
  }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const RacingCar* other) const { return get() == other; }

 private:
  Ref<Object> owner_;
  RacingCar* car_ = nullptr;
};
