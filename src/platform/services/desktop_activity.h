#pragma once
// The desktop's answers for the app's activity.
//
// The launch extras are given at start (the `--test` filter becomes the extra "test"). Links
// open in the user's browser; release log lines go to
// a file in the cache folder, begun again on each run.

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/services/activity.h"

namespace platform {

class DesktopActivity : public Activity {
 public:
  explicit DesktopActivity(std::map<std::string, std::string> launchExtras = {});
  ~DesktopActivity() override;
  DesktopActivity(const DesktopActivity&) = delete;
  DesktopActivity& operator=(const DesktopActivity&) = delete;

  std::string PackageName() override;
  std::string VersionName() override;
  int32_t VersionCode() override;
  std::optional<AdvertisingIdInfo> AdvertisingId() override;
  bool IsTelevision() override;
  bool HasSystemFeature(const std::string& feature) override;
  int32_t SmallestScreenWidthDp() override;
  std::optional<InstalledApp> FindApp(const std::string& packageName) override;
  std::optional<std::string> LaunchExtra(const std::string& name) override;
  int32_t GameServicesAvailability() override;
  std::string OperatingSystem() override;
  void SetKeyboardInputLineHidden(bool hidden) override;
  void RequestAudioFocus() override;
  void AbandonAudioFocus() override;
  void OnLowMemory() override;
  void SetUnloadAllowed(bool allowed) override;
  bool OpenUrl(const std::string& url) override;
  void Log(const std::string& line) override;

  // The reason `GameServicesAvailability` gives: the desktop has no store services.
  static constexpr int32_t kServiceMissing = 1;
  // The file of the release log lines, in the cache folder.
  static constexpr const char* kReleaseLogName = "release.log";

 private:
  std::map<std::string, std::string> launchExtras_;
  std::mutex logMutex_;
  std::FILE* logFile_ = nullptr;
  bool logFailed_ = false;
};

}  // namespace platform
