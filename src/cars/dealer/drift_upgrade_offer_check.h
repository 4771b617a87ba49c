// Whether the current car's drift suspension offer stands, by the drift events. An abstract
// service: the creation table names the drift events' answer, and a test puts its own in with
// DependencyInjector::ReplaceComponent. Main thread only.
#pragma once

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class DriftUpgradeOfferCheck : public Object {
  REFLECTED;

 public:
  virtual bool DriftUpgradeOfferStands() = 0;
};
