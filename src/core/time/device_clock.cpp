/*
 * Returns Unix milliseconds, choosing between the engine and system clocks anew on each call.
 */
#include "core/time/device_clock.h"

#include <chrono>

#include "engine/runtime/runtime.h"

int64_t DeviceUtcMs() {
  if (Runtime::Current()) return Time::NowUnixMs();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
