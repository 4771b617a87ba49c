/*
 * Keeps the car list and the cars' back pointers in agreement, so either side may be destroyed
 * first.
 */
#include "engine/vehicle/simulator.h"

#include "engine/vehicle/vehicle.h"

#include <algorithm>

namespace vehicle {

VehicleSimulator::~VehicleSimulator() {
  for (Vehicle* car : cars_) car->simulator_ = nullptr;
}

void VehicleSimulator::Register(Vehicle& car) {
  if (car.simulator_ == this) return;
  if (car.simulator_) car.simulator_->Unregister(car);
  cars_.push_back(&car);
  car.simulator_ = this;
}

void VehicleSimulator::Unregister(Vehicle& car) {
  auto it = std::find(cars_.begin(), cars_.end(), &car);
  // Erasing in place keeps the stepping order of the rest.
  if (it != cars_.end()) cars_.erase(it);
  if (car.simulator_ == this) car.simulator_ = nullptr;
}

void VehicleSimulator::Step() {
  // Registering or unregistering during a car's step would invalidate this loop.
  for (Vehicle* car : cars_) car->StepInternal(driftMode_);
}

}  // namespace vehicle
