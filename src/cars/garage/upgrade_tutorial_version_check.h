// Whether the player's client is recent enough for the upgrade tutorial, by the tutorials'
// version rules. An abstract service: the creation table names the tutorials' answer, and a
// test puts its own in with DependencyInjector::ReplaceComponent. Main thread only.
#pragma once

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class Profile;

class UpgradeTutorialVersionCheck : public Object {
  REFLECTED;

 public:
  virtual bool UpgradeTutorialFitsVersion(const Profile& profile) = 0;
};
