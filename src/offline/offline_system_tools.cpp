/*
 * Takes the version name and code from the installed platform activity at each call, and answers
 * every request to open a page with false.
 */
#include "offline/offline_system_tools.h"

#include "core/device/low_memory_handler.h"
#include "platform/services/activity.h"
#include "platform/services/installed.h"

REFLECT(OfflineSystemTools, SystemTools);

bool OfflineSystemTools::OpenUrl(const std::string&) {
  return false;
}

std::string OfflineSystemTools::GetVersionName() {
  return platform::Installed<platform::Activity>::Get().VersionName();
}

int32_t OfflineSystemTools::GetVersionCode() {
  return platform::Installed<platform::Activity>::Get().VersionCode();
}
