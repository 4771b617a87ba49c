#pragma once

// What the drift tracker and crash tracker read of the player's car. The race's drift car
// provides it (`CarDriftRaceTracked`); tests give a car of their own.

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class CarDriftRace;

class DriftTrackedCar {
 public:
  virtual ~DriftTrackedCar() = default;
  virtual glm::vec3 Position() const = 0;  // m, world
  virtual glm::quat Rotation() const = 0;  // world
  // The wheel's last road ray met nothing, or its tyre does not touch the road.
  virtual bool WheelAboveRoad(int wheel) const = 0;
  // 0 (nothing hard near) .. 1 (a hard obstacle at the car's bounds).
  virtual float CalculateProximityToHardObstacles() = 0;
  virtual bool IsEngineWorks() const = 0;
  virtual float Handbrake() const = 0;                // 0 .. 1
  virtual double Accelerate() const = 0;              // throttle 0 .. 1
  virtual int Gear() const = 0;                       // -1 reverse, 0 neutral
  virtual glm::vec3 BodyVelocity() const = 0;         // m/s
  virtual glm::vec3 BodyAngularVelocity() const = 0;  // rad/s
};

// The race's drift car as the trackers read it. Holds the car weakly: a destroyed car reads as
// standing still with its engine off.
std::unique_ptr<DriftTrackedCar> MakeTrackedCar(CarDriftRace& car);
