// The base of every page of the profile screen. The page fills its injected fields and calls
// `OnAwaked` once when it is created, and `OnEnabled` each time the screen shows it; both do
// nothing here. Main thread only.
#pragma once

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class ProfileTab : public Component {
  REFLECTED;

 public:
  void Awake() override;
  void OnEnable() override;
  // Reads the page again, as when it is shown (its screen comes back from a popup).
  void Reshow() { OnEnabled(); }

 protected:
  virtual void OnAwaked() {}
  virtual void OnEnabled() {}
};
