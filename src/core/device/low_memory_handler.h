// Passes the system's low-memory warning on to the app's activity, and carries the unload
// switch: before the game sends the player to another app (a link, a sign-in, the share sheet,
// a full-screen ad) it tells the activity that the app must not be unloaded meanwhile.
//
// A service; the creation table makes it an AndroidLowMemoryHandler, which talks to the
// activity of the platform bridge. Main thread only.
#pragma once

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

namespace platform {
class Activity;
}

class LowMemoryHandler : public Object {
  REFLECTED;

 public:
  // Listens for the runtime's low-memory warning; called once at start.
  void Init();
  // Tells the activity whether the app may be unloaded while the player is away.
  virtual void OnKillingAppAvailable(bool available) {}
  // What a low-memory warning does beyond logging it.
  virtual void OnLowMemory() {}
  // The runtime's low-memory warning, once Init has run.
  void HandleLowMemoryWarning();
  // Fires after OnLowMemory at every warning.
  Event<> LowMemoryWarning;

 private:
  bool initialised_ = false;
};

class AndroidLowMemoryHandler : public LowMemoryHandler {
  REFLECTED;

 public:
  AndroidLowMemoryHandler();
  void OnKillingAppAvailable(bool available) override;
  void OnLowMemory() override;

 private:
  platform::Activity* qorActivity_;  // the bridge's activity; it outlives every service
};
