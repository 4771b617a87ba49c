// The stand-in opponent of a tuning run with no earlier run to race, built by the offline
// world. An abstract service: the creation table names the offline world's answer, and a test
// puts its own in with DependencyInjector::ReplaceComponent. Main thread only.
#pragma once

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class StandInOpponentSource : public Object {
  REFLECTED;

 public:
  // A new opponent's game, or null when there is none.
  virtual Ptr<wire::OpponentGame> StandInOpponent() = 0;
};
