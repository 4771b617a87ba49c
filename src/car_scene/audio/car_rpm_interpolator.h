#pragma once

// Smooths a simulated car's engine rpm for the tachometer and the engine note: while the
// automatic clutch works, the shown rpm follows the engine at a rate that restarts at every
// gear change and then grows.

#include "engine/runtime/component.h"

class PhysicsCar;

class CarRpmInterpolator : public Component {
  REFLECTED;

 public:
  float _speed = 10;  // smoothing rate, 1/s

  float RPM = 0;
  float RedLineRpm = 0;
  // The engine rpm at or above the red line, else the smoothed one.
  float TahometerRPM() const;

  void Start() override;
  void Update() override;

 private:
  bool TryInit();
  Ref<PhysicsCar> car_;
  float currentSpeed_ = 10;
};
