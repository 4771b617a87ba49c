/*
 * Describes the machine from uname, files under /proc and /sys, the C++ runtime and SDL. The
 * functions keep no state and ask the system again on each call. Missing facts come back as an
 * empty text, 0 or -1 according to the function, so callers must allow for these values.
 */
#include "platform/device_info.h"

#include <SDL2/SDL.h>
#include <sys/utsname.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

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
    // rfind with position 0 tests only the start of the line. Where no such line has a value, as
    // on many ARM kernels, the machine name from DeviceModel stands in.
    if (line.rfind("model name", 0) != 0) continue;
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    auto start = line.find_first_not_of(" \t", colon + 1);
    if (start != std::string::npos) return line.substr(start);
  }
  return DeviceModel();
}

int32_t ProcessorCount() {
  // The standard library returns 0 when it cannot tell the count.
  return static_cast<int32_t>(std::thread::hardware_concurrency());
}

namespace {
// A number the kernel writes as "0x10de"; 0 when the file is missing or holds something else.
int32_t ReadHexFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string text;
  // Reading a word leaves out the trailing line break, so the whole text can be compared with the
  // characters used.
  if (!(in >> text)) return 0;
  try {
    size_t used = 0;
    // Base 16 accepts the "0x" prefix: "0x10de" uses all 6 characters and gives 4318. Text without
    // digits or too large for a long throws and ends as 0.
    long value = std::stol(text, &used, 16);
    return used == text.size() && value >= 0 && value <= 0xffff ? static_cast<int32_t>(value) : 0;
  } catch (const std::exception&) {
    return 0;
  }
}
}  // namespace

GraphicsDeviceIds GraphicsDevice() {
  std::error_code error;
  std::vector<std::filesystem::path> cards;
  // With the error code given, a missing folder yields an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/drm", error)) {
    std::string name = entry.path().filename().string();
    // "card0", not its connectors ("card0-HDMI-A-1") nor the render nodes.
    if (name.rfind("card", 0) == 0 && name.find('-') == std::string::npos)
      cards.push_back(entry.path());
  }
  // Folder order is unspecified; sorting makes the choice repeatable. It compares text, so
  // "card10" comes before "card2".
  std::sort(cards.begin(), cards.end());
  for (const auto& card : cards) {
    GraphicsDeviceIds ids{ReadHexFile(card / "device/device"), ReadHexFile(card / "device/vendor")};
    if (ids.device != 0 || ids.vendor != 0) return ids;
  }
  return {};
}

}  // namespace platform

namespace platform {

float BatteryLevel() {
  int percent = -1;
  SDL_PowerState state = SDL_GetPowerInfo(nullptr, &percent);
  // SDL can know the power state but not the charge, and then leaves percent at -1.
  if (state == SDL_POWERSTATE_UNKNOWN || state == SDL_POWERSTATE_NO_BATTERY || percent < 0)
    return -1.0f;
  return static_cast<float>(percent) / 100.0f;
}

}  // namespace platform
