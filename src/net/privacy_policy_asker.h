// Who asks the player for the privacy policy when the login that a queued operation needs is
// refused for it (the client drops that operation). An abstract service: the creation table
// names the sign-in's answer, and a test puts its own in with
// DependencyInjector::ReplaceComponent. Main thread only.
#pragma once

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class PrivacyPolicyAsker : public Object {
  REFLECTED;

 public:
  virtual void AskForPolicy() = 0;
};
