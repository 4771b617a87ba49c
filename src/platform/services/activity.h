#pragma once
// The app's own activity: what the device says about the installed game, and the few calls the
// game makes into it (audio focus, low memory, unloading, links, release logs).
//
// On a phone this is the app's native activity, reached synchronously on the main thread. On
// the desktop, `DesktopActivity` answers for the installed program: it has no store, no
// advertising id and no other apps, and says so. Tests install their own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/installed.h"

namespace platform {

struct InstalledApp {
  bool enabled = false;
  int64_t versionCode = 0;
};

struct AdvertisingIdInfo {
  std::string id;
  bool limitAdTracking = true;
};

class Activity {
 public:
  virtual ~Activity() = default;

  virtual std::string PackageName() = 0;
  virtual std::string VersionName() = 0;
  virtual int32_t VersionCode() = 0;
  // Nothing when the device has no advertising identifier service.
  virtual std::optional<AdvertisingIdInfo> AdvertisingId() = 0;
  virtual bool IsTelevision() = 0;
  // A system feature such as "android.hardware.touchscreen".
  virtual bool HasSystemFeature(const std::string& feature) = 0;
  // The smaller screen side in density-independent pixels.
  virtual int32_t SmallestScreenWidthDp() = 0;
  // Nothing when no app of that package is installed.
  virtual std::optional<InstalledApp> FindApp(const std::string& packageName) = 0;
  // A text extra of the intent that started the game, nothing when absent.
  virtual std::optional<std::string> LaunchExtra(const std::string& name) = 0;
  // 0 when the store's game services are available, a non-zero reason otherwise.
  virtual int32_t GameServicesAvailability() = 0;

  // The system's own description of itself; a phone's names its interface level as "API-"
  // and the number ("Android OS 4.0.4 / API-15 (IMM76D/...)").
  virtual std::string OperatingSystem() = 0;
  // Hides, or shows again, the line of typed text that the on-screen keyboard shows above its
  // keys.
  virtual void SetKeyboardInputLineHidden(bool hidden) = 0;

  virtual void RequestAudioFocus() = 0;
  virtual void AbandonAudioFocus() = 0;
  virtual void OnLowMemory() = 0;
  virtual void SetUnloadAllowed(bool allowed) = 0;
  // Hands `url` to the system to open; false when nothing on the device can open it. The text
  // is passed as one argument to the opener, never through a shell.
  virtual bool OpenUrl(const std::string& url) = 0;
  // A release log line, kept where the platform keeps them.
  virtual void Log(const std::string& line) = 0;
};

template <>
std::unique_ptr<Activity> MakeDesktopService<Activity>();

// Whether `url` may be handed to the system: an absolute http, https or mailto address with no
// blanks or control characters. Other schemes (files, intents, scripts) are refused.
bool IsOutsideAddress(const std::string& url);

}  // namespace platform
