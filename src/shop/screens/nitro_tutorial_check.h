// Whether the nitro upgrade tutorial runs at a given stage, so that the shop opens on its
// explanation. An abstract service: the creation table names the tutorials' answer, and a test
// puts its own in with DependencyInjector::ReplaceComponent. Main thread only.
#pragma once

#include <cstdint>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class NitroTutorialCheck : public Object {
  REFLECTED;

 public:
  virtual bool NitroTutorialAtStage(int32_t stage) = 0;
};
