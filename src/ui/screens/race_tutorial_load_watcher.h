// Told when the race tutorial's track starts loading and when it has loaded (the onboarding
// funnel counts both). An abstract service: the creation table names the analytics' answer,
// and a test puts its own in with DependencyInjector::ReplaceComponent. Main thread only.
#pragma once

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class RaceTutorialLoadWatcher : public Object {
  REFLECTED;

 public:
  virtual void Loading() = 0;
  virtual void Loaded() = 0;
};
