// The player car away at the crew racer's work, as the crew tells it: the cars skip it when
// the current one is removed. An abstract service: the creation table names the crew's answer,
// and a test puts its own in with DependencyInjector::ReplaceComponent. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class CrewRacerCarSource : public Object {
  REFLECTED;

 public:
  // The car's id (0 for none), or nothing while the crew's service does not run.
  virtual std::optional<int64_t> CrewRacerActiveCarId() = 0;
};
