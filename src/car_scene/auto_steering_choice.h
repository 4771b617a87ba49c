// Whether the player's drift controls steer the car by themselves, as the drift controls have
// stored it. An abstract service: the creation table names the drift controls' answer, and a
// test puts its own in with DependencyInjector::ReplaceComponent. Main thread only.
#pragma once

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class AutoSteeringChoice : public Object {
  REFLECTED;

 public:
  virtual bool AutoSteeringChosen() = 0;
};
