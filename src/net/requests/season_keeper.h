// Where the season that an answer carries goes: the events above the network keep it. An
// abstract service: the creation table names the events' answer, and a test puts its own in
// with DependencyInjector::ReplaceComponent. Main thread only.
#pragma once

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class SeasonKeeper : public Object {
  REFLECTED;

 public:
  virtual void SeasonArrived(const Ptr<wire::Season>& season) = 0;
};
