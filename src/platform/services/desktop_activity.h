#pragma once
// The desktop's answers for the app's activity.
//
// The launch extras are given at start (the `--test` filter becomes the extra "test"). Links
// open in the user's browser; release log lines go to standard error.

#include <map>

#include "platform/services/activity.h"

namespace platform {

class DesktopActivity : public Activity {
 public:
  explicit DesktopActivity(std::map<std::string, std::string> launchExtras = {});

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
  void RequestAudioFocus() override;
  void AbandonAudioFocus() override;
  void OnLowMemory() override;
  void SetUnloadAllowed(bool allowed) override;
  bool OpenUrl(const std::string& url) override;
  void Log(const std::string& line) override;

  // The reason `GameServicesAvailability` gives: the desktop has no store services.
  static constexpr int32_t kServiceMissing = 1;

 private:
  std::map<std::string, std::string> launchExtras_;
};

}  // namespace platform
