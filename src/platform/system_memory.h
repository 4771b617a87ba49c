// The device's memory as the system reports it.
#pragma once

#include <cstdint>

namespace platform {
// Total physical memory in MB; 0 when the system does not tell.
int64_t TotalSystemMemoryMb();
// Memory the allocator holds for the process and has not handed out, in bytes; 0 when the
// allocator does not tell.
int64_t ReservedFreeMemoryBytes();
// Memory the allocator has handed out and not had back (the live heap, large blocks
// included), in bytes; 0 when the allocator does not tell.
int64_t HeapInUseBytes();
// The process's resident memory in bytes; 0 when the system does not tell.
int64_t ResidentMemoryBytes();
// Hands the memory that the allocator holds unused back to the system, as far as it can (the
// pages of its free blocks); what it keeps is used again for the next allocations. A scene's
// loading leaves tens of megabytes behind that would otherwise stay resident.
void ReleaseFreeMemory();
}  // namespace platform
