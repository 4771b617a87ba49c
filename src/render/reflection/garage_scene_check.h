// Whether the active scene is a garage-type one, where the planar reflections take more
// samples. An abstract service: the creation table names the garage scenes' answer, and a test
// puts its own in with DependencyInjector::ReplaceComponent. Main thread only.
#pragma once

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class GarageSceneCheck : public Object {
  REFLECTED;

 public:
  virtual bool InGarageScene() = 0;
};
