// The time service of offline mode: its samples are the device's own UTC clock, taken at once
// on the caller's thread, so no time server is asked and the game's time is the device clock
// (the virtual one in headless runs). Main thread only, like the service it replaces.
#pragma once

#include "core/time/time_manager.h"

class OfflineTimeManager : public TimeManager {
  REFLECTED;

 protected:
  NtpTime GetNetworkTime() override;
  bool AnswersAtOnce() const override { return true; }
};
