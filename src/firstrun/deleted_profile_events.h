// Forgets the game events loaded for a deleted profile before the next one logs in. An
// abstract service: the creation table names the events' answer, and a test puts its own in
// with DependencyInjector::ReplaceComponent. Main thread only.
#pragma once

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class DeletedProfileEvents : public Object {
  REFLECTED;

 public:
  virtual void ForgetEvents() = 0;
};
