#include "offline/offline_system_tools.h"

#include "core/device/low_memory_handler.h"

REFLECT(OfflineSystemTools, SystemTools);

bool OfflineSystemTools::OpenUrl(const std::string&) {
  return false;
}
