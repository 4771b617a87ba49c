#pragma once
// Tells the player that a newer build of the game exists and starts the store's update. The
// newest version and whether updating is forced come from the remote key
// "in_app_update_settings"; the store must confirm the update before anything is shown.

#include <optional>
#include <string>

#include "core/singleton.h"
#include "engine/runtime/reflection.h"
#include "platform/services/app_update.h"

class InAppUpdateScreenBase;

// The project's settings (asset "InAppUpdateSettings").
class InAppUpdateSettings : public Object {
  REFLECTED;

 public:
  bool RunOnInitialize = true;
  std::string AppIcon;             // a picture
  std::string UpdateScreenPrefab;  // the screen's template
};

// The remote record: {"LatestVersion": "1.4.0", "ForceUpgrade": false}.
struct InAppUpdateRemoteSettings {
  bool ForceUpgrade = false;
  std::string LatestVersion = "1.0.0";
};

class InAppUpdateManager : public ASingletonInitializable<InAppUpdateManager> {
 public:
  static constexpr const char* RemoteKey = "in_app_update_settings";

  // After the first scene: loads the settings and starts unless they turn it off.
  static void RuntimeInitialize();
  // The check runs once remote configuration is ready.
  void Initialize();
  // The store's blocking update; `done` gets the store's answer.
  void StartUpdate(std::function<void(platform::AppUpdateError)> done = {});
  static void LogAndroidError(platform::AppUpdateError error);

  // Whether `latest` is a newer dotted version (2 to 4 numbers) than `current`.
  static bool IsNewer(const std::string& latest, const std::string& current);
  // The settings asset in use; tests set their own.
  Ptr<InAppUpdateSettings> Settings;
  // The remote record of the last check that found an update.
  std::optional<InAppUpdateRemoteSettings> Announced;
  // The screen that announced it; null once closed.
  Ref<InAppUpdateScreenBase> Screen;

 private:
  void CheckForUpdate();
  void ShowScreen(const InAppUpdateRemoteSettings& record);
  bool checked_ = false;
};
