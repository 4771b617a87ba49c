// The device's UTC clock as the game sees it: the engine's clock, which runs virtually in
// headless runs, or the system clock when no runtime exists.
#pragma once

#include <cstdint>

int64_t DeviceUtcMs();
