#include "platform/services/activity.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/data_folders.h"
#include "platform/device_info.h"
#include "platform/services/desktop_activity.h"

extern char** environ;

namespace platform {
namespace {

// The package id the game is published under; the desktop program answers with it too.
constexpr const char* kPackageName = "com.kalvex.stv";

}  // namespace

template <>
std::unique_ptr<Activity> MakeDesktopService<Activity>() {
  return std::make_unique<DesktopActivity>();
}

bool IsOutsideAddress(const std::string& url) {
  auto lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
  bool web = lower.starts_with("http://") || lower.starts_with("https://");
  bool mail = lower.starts_with("mailto:");
  if (!web && !mail) return false;
  size_t rest = web ? url.find("//") + 2 : 7;
  if (url.size() <= rest) return false;
  return std::none_of(url.begin(), url.end(),
                      [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

DesktopActivity::DesktopActivity(std::map<std::string, std::string> launchExtras)
    : launchExtras_(std::move(launchExtras)) {}

std::string DesktopActivity::PackageName() {
  return kPackageName;
}
std::string DesktopActivity::VersionName() {
  return STREVO_VERSION;
}

int32_t DesktopActivity::VersionCode() {
  // major * 10000 + minor * 100 + patch, from the build's version text.
  int major = 0, minor = 0, patch = 0;
  std::sscanf(STREVO_VERSION, "%d.%d.%d", &major, &minor, &patch);
  return major * 10000 + minor * 100 + patch;
}

std::optional<AdvertisingIdInfo> DesktopActivity::AdvertisingId() {
  return std::nullopt;
}
bool DesktopActivity::IsTelevision() {
  return false;
}
// A desktop has a mouse and a keyboard; a touch screen is not something the game can rely on.
bool DesktopActivity::HasSystemFeature(const std::string&) {
  return false;
}
int32_t DesktopActivity::SmallestScreenWidthDp() {
  return 0;
}
std::optional<InstalledApp> DesktopActivity::FindApp(const std::string&) {
  return std::nullopt;
}

std::optional<std::string> DesktopActivity::LaunchExtra(const std::string& name) {
  auto it = launchExtras_.find(name);
  if (it == launchExtras_.end()) return std::nullopt;
  return it->second;
}

int32_t DesktopActivity::GameServicesAvailability() {
  return kServiceMissing;
}
std::string DesktopActivity::OperatingSystem() {
  return platform::OperatingSystem();
}
// Text is typed on the desktop's own keyboard: there is no on-screen keyboard, so no line of it.
void DesktopActivity::SetKeyboardInputLineHidden(bool) {}
// The desktop's sound server mixes every program; there is no focus to take or give back.
void DesktopActivity::RequestAudioFocus() {}
void DesktopActivity::AbandonAudioFocus() {}
// A desktop program is never unloaded behind its back.
void DesktopActivity::OnLowMemory() {}
void DesktopActivity::SetUnloadAllowed(bool) {}

bool DesktopActivity::OpenUrl(const std::string& url) {
  if (!IsOutsideAddress(url)) return false;
  char opener[] = "xdg-open";
  std::string argument = url;
  char* argv[] = {opener, argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, opener, nullptr, nullptr, argv, environ) != 0) return false;
  // The opener returns once the browser has the link; reap it off the main thread.
  std::thread([child] {
    int status = 0;
    ::waitpid(child, &status, 0);
  }).detach();
  return true;
}

void DesktopActivity::Log(const std::string& line) {
  std::lock_guard lock(logMutex_);
  if (!logFile_) {
    if (logFailed_) return;
    std::error_code error;
    const auto path = CurrentFolders().cache / kReleaseLogName;
    std::filesystem::create_directories(path.parent_path(), error);
    // Each run starts the file again, so it never grows past one run's lines.
    logFile_ = std::fopen(path.c_str(), "w");
    if (!logFile_) {
      logFailed_ = true;
      return;
    }
  }
  std::fputs(line.c_str(), logFile_);
  std::fputc('\n', logFile_);
  std::fflush(logFile_);
}

DesktopActivity::~DesktopActivity() {
  if (logFile_) std::fclose(logFile_);
}

}  // namespace platform
