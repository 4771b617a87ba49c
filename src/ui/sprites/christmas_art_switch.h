// Whether a Christmas holiday runs, so that the sprites choose the special chest art. The
// holidays sit above the sprites: this abstract service is their answer, named by the creation
// table, and a test puts its own in with DependencyInjector::ReplaceComponent.
#pragma once

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class ChristmasArtSwitch : public Object {
  REFLECTED;

 public:
  virtual bool ChristmasRuns() = 0;
};
