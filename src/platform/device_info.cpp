#include "platform/device_info.h"

#include <SDL2/SDL.h>
#include <sys/utsname.h>

#include <fstream>
#include <thread>

namespace platform {

std::string OperatingSystem() {
  struct utsname system{};
  if (::uname(&system) != 0) return {};
  return std::string(system.sysname) + " " + system.release;
}

std::string DeviceModel() {
  struct utsname system{};
  if (::uname(&system) != 0) return {};
  return system.machine;
}

std::string ProcessorType() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) != 0) continue;
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    auto start = line.find_first_not_of(" \t", colon + 1);
    if (start != std::string::npos) return line.substr(start);
  }
  return DeviceModel();
}

int32_t ProcessorCount() {
  return static_cast<int32_t>(std::thread::hardware_concurrency());
}

}  // namespace platform

namespace platform {

float BatteryLevel() {
  int percent = -1;
  SDL_PowerState state = SDL_GetPowerInfo(nullptr, &percent);
  if (state == SDL_POWERSTATE_UNKNOWN || state == SDL_POWERSTATE_NO_BATTERY || percent < 0)
    return -1.0f;
  return static_cast<float>(percent) / 100.0f;
}

}  // namespace platform
