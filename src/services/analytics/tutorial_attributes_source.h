// The tutorial switches' attributes that every analytics event carries, as the tutorials gave
// them to the player. An abstract service: the creation table names the tutorials' answer, and
// a test puts its own in with DependencyInjector::ReplaceComponent. Main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class TutorialAttributesSource : public Object {
  REFLECTED;

 public:
  // Key and value pairs, in the order the events carry them.
  virtual std::vector<std::pair<std::string, std::string>> TutorialAttributes() = 0;
};
