// The time service of offline mode: its samples are the device's own UTC clock, so no time
// server is asked. Main thread only, like the service it replaces.
#pragma once

#include "core/time/time_manager.h"

class OfflineTimeManager : public TimeManager {
  REFLECTED;

 protected:
  NtpTime GetNetworkTime() override;
};
