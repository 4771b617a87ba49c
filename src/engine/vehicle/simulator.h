#pragma once

// Advances every registered car by one fixed step, in the order the cars were registered.
// Cars do not touch each other here (the rigid-body layer handles collisions), so a car's
// motion never depends on the cars beside it.

#include <vector>

namespace vehicle {

class Vehicle;

class VehicleSimulator {
 public:
  VehicleSimulator() = default;
  ~VehicleSimulator();
  VehicleSimulator(const VehicleSimulator&) = delete;
  VehicleSimulator& operator=(const VehicleSimulator&) = delete;

  // A car belongs to at most one simulator; registering it again moves it. The car
  // unregisters itself when it is destroyed.
  void Register(Vehicle& car);
  void Unregister(Vehicle& car);
  int Count() const { return static_cast<int>(cars_.size()); }

  // Drift mode switches the cars' steering assistance to holding a slide: assisted steering
  // then turns the front wheels towards the direction of travel.
  void SetDriftMode(bool on) { driftMode_ = on; }
  bool DriftMode() const { return driftMode_; }

  // One fixed step of every active car.
  void Step();

 private:
  std::vector<Vehicle*> cars_;  // not owned
  bool driftMode_ = false;
};

}  // namespace vehicle
