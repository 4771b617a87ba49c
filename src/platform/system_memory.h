// The device's memory as the system reports it.
#pragma once

#include <cstdint>

namespace platform {
// Total physical memory in MB; 0 when the system does not tell.
int64_t TotalSystemMemoryMb();
}  // namespace platform
