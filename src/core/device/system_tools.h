// What the device is (platform, package, version, advertising id, television, tablet, touch
// screen, gamepad, mouse, screen aspect), which other apps are installed, and the opening of web
// and store links. A service; the creation table makes it an AndroidSystemTools, which asks
// the activity of the platform bridge.
//
// Links: only http, https and mailto addresses and the game's own store page are opened, each
// handed to the system as one argument. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/serialization.h"

class AndroidLowMemoryHandler;
class Scene;
namespace wire {
class Record;
}

// The platform values of the login record.
namespace PlatformValue {
inline constexpr int32_t IOS = 1;
inline constexpr int32_t ANDROID = 2;
inline constexpr int32_t STANDALONE = 3;
inline constexpr int32_t WINDOWS_PHONE = 5;
inline constexpr int32_t ANDROID_TV = 7;
}  // namespace PlatformValue

class SystemTools : public Object {
  REFLECTED;

 public:
  // The game's store page; the one address outside http, https and mailto that is opened.
  static constexpr const char* kStoreUrl = "market://details?id=com.kalvex.stv";
  static constexpr const char* kPackageId = "com.kalvex.stv";

  Inject<AndroidLowMemoryHandler> lowMemoryHandler{this};

  virtual int32_t GetPlatform();
  // Opens an outside address (see above); anything else is refused with a warning. Returns
  // whether the system took the link.
  virtual bool OpenUrl(const std::string& url);
  virtual std::string GetPackageName() { return kPackageId; }
  virtual std::string GetVersionName() { return "0.0.0"; }
  virtual int32_t GetVersionCode() { return 0; }
  virtual std::optional<std::string> GetAdvertisingId() { return std::nullopt; }
  virtual bool IsFBEnabled() { return true; }
  virtual bool IsAugmentedRealitySupported() { return false; }
  virtual bool IsFacebookAppAvailable() { return false; }
  virtual bool IsFacebookSharingEnabled() { return true; }
  virtual bool IsTwitterAppAvailable() { return false; }
  virtual bool IsTabletDevice() { return false; }
  virtual bool IsYoutubeAppAvailable() { return false; }
  virtual std::optional<std::string> GetUITestFilter() { return std::nullopt; }
  virtual void OpenAppInStore() {}
  virtual bool IsTouchscreenPresent() { return false; }
  virtual bool IsGamepadPresent();

  // Width / height strictly between 1.2666667 and 1.4.
  bool Is43ScreenAspect() const;
  static bool Is43Aspect(float width, float height);
  bool IsMousePresent() const;
  bool IsMouseOrTouchscreenPresent();
  // The app's temporary cache folder.
  std::string GetCacheDataPath() const;
  void CreateDirectory(const std::string& path) const;
  bool FileExists(const std::string& path) const;
  void DeleteFile(const std::string& path) const;

  // Wire records in files: the text form, or the compact protocol written atomically. Loading
  // a missing file or resource gives null; I/O and protocol failures throw.
  void SaveThriftToTxtFile(const std::string& path, const wire::Record& record) const;
  void SaveThriftToFile(const std::string& path, const wire::Record& record) const;
  template <class T>
  Ptr<T> LoadThriftFromFile(const std::string& path) const;
  template <class T>
  Ptr<T> LoadThriftFromResources(const std::string& resourcePath) const;
  static std::optional<std::string> ReadFileBytes(const std::string& path);
  static std::optional<std::string> ReadResourceBytes(const std::string& resourcePath);
};

// The expansion-file check of the store's downloader; the desktop has no downloader.
class GoogleExpansionFileDownloader : public Object {
  REFLECTED;

 public:
  Inject<SystemTools> systemTools{this};

  // The downloader's folder; empty without a downloader.
  std::string GetExpansionFilePath() const { return {}; }
  // "{folder}/main.{version code}.{package}.obb"
  std::string GetMainOBBPath(const std::string& folder);
  void FetchOBB();
  // Development builds never fetch; others fetch when the main file is missing.
  void Download();
  bool HasDownloader() const { return false; }
};

// The game-centre identity of the other phone platform; here it answers with an error.
namespace iOSFunctions {
struct VerificationParams {
  std::string PublicKeyUrl;
  std::string Signature;
  std::string Salt;
  int64_t Timestamp = 0;
};
void GenerateGameCenterId(Callback<VerificationParams> success, Callback<std::string> error);
}  // namespace iOSFunctions

// Entry points that do nothing on this platform.
namespace NativeBindings {
inline void OpenSettings() {}
}  // namespace NativeBindings

class AndroidSystemTools : public SystemTools {
  REFLECTED;

 public:
  AndroidSystemTools();

  int32_t GetPlatform() override;
  std::string GetPackageName() override { return packageName_; }
  std::string GetVersionName() override { return versionName_; }
  int32_t GetVersionCode() override { return versionNumber_; }
  std::optional<std::string> GetAdvertisingId() override { return advertisingId_; }
  bool IsFBEnabled() override { return !androidTV_; }
  bool IsFacebookAppAvailable() override;
  bool IsFacebookSharingEnabled() override { return IsTouchscreenPresent(); }
  bool IsTwitterAppAvailable() override;
  bool IsTabletDevice() override;
  bool IsYoutubeAppAvailable() override;
  std::optional<std::string> GetUITestFilter() override;
  void OpenAppInStore() override;
  bool IsTouchscreenPresent() override;
  bool IsGamepadPresent() override;

  // Installed and enabled; with `checkVersion`, also newer than version code 3002849.
  bool CheckAppIsAvailable(const std::string& packageName, bool checkVersion);

  // Run after every scene load: on a system of interface level 15 or below the on-screen
  // keyboard hides its line of typed text; from 16 up, or when the system names no level,
  // nothing changes.
  void CheckAndDisableKeyboardInput(Scene* scene);
  // The level in a system description ("... API-15 ..."): the characters after the first
  // "API-", within six from its start; nothing when it has none or they are no number.
  static std::optional<int> ApiLevel(const std::string& description);

 private:
  std::string packageName_;
  std::string versionName_;
  std::optional<std::string> advertisingId_;
  int32_t versionNumber_ = 0;
  bool androidTV_ = false;
  std::optional<bool> hasTouchscreen_;
  std::optional<bool> isTabletDevice_;
};

template <class T>
Ptr<T> SystemTools::LoadThriftFromFile(const std::string& path) const {
  auto bytes = ReadFileBytes(path);
  if (!bytes) return nullptr;
  return Serialization::ReadCompactThrift<T>(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
}

template <class T>
Ptr<T> SystemTools::LoadThriftFromResources(const std::string& resourcePath) const {
  auto bytes = ReadResourceBytes(resourcePath);
  if (!bytes) return nullptr;
  return Serialization::ReadCompactThrift<T>(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
}

// Asks the activity for audio focus when music is on, or gives it back, once at creation.
class AndroidAudioFocus : public Component {
  REFLECTED;

 public:
  static constexpr const char* MusicEnabledAudioFocusMethod = "RequestAudioFocus";
  static constexpr const char* MusicDisabledAudioFocusMethod = "AbandonAudioFocus";
  void Awake() override;
};
