/*
 * Derives both halves of a time sample from a single reading of the device ticks.
 */
#include "offline/offline_time_manager.h"

#include "core/time/device_clock.h"

REFLECT(OfflineTimeManager, TimeManager);

NtpTime OfflineTimeManager::GetNetworkTime() {
  NtpTime sample;
  sample.referenceTicks = NtpTime::DeviceTicks();
  // Ten thousand ticks make one millisecond.
  sample.networkTimeMs = sample.referenceTicks / 10000;
  return sample;
}
