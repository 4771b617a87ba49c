#include "platform/system_memory.h"

#include <unistd.h>

namespace platform {

int64_t TotalSystemMemoryMb() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<int64_t>(pages) * pageSize / (1024 * 1024);
}

}  // namespace platform
