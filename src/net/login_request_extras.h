// What a login request carries for the features above the network (the modes' remote
// configuration). An abstract service: the creation table names the features' answer, and a
// test puts its own in with DependencyInjector::ReplaceComponent. Main thread only.
#pragma once

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class LoginRequestExtras : public Object {
  REFLECTED;

 public:
  // Sets the fields of theirs on a login about to be sent.
  virtual void Fill(wire::LoginRequest& request) = 0;
};
