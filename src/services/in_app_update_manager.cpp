/*
 * Checks once whether the remote configuration names a newer version than the installed one, and
 * shows an update screen if the store confirms it. Initialization waits for the remote
 * configuration, then the check reads the record, compares versions and queries the store,
 * stopping at the first step that fails. Starting the update is a separate path that queries the
 * store again and hands its answer to the caller.
 */
#include "services/in_app_update_manager.h"

#include <charconv>
#include <vector>

#include "core/device/system_tools.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "services/analytics/analytics_manager.h"
#include "services/in_app_update_screen.h"
#include "services/remote_config_manager.h"

REFLECT(InAppUpdateSettings, Object, FIELD(RunOnInitialize), FIELD(AppIcon),
        FIELD(UpdateScreenPrefab));

namespace {

void Track(const char* name) {
  DependencyInjector::Resolve<AnalyticsManager>()->LogEvent(name, nlohmann::json::object());
}

platform::AppUpdate& Store() {
  return platform::Installed<platform::AppUpdate>::Get();
}

// 2 to 4 numbers joined by points; nothing else.
std::optional<std::vector<int64_t>> ParseVersion(const std::string& text) {
  // Works piece by piece between the points. "1.4" gives {1, 4, 0, 0}, while "1..4", "1.4." and
  // "1.4b" give nothing: an empty piece or leftover characters reject the whole text, as do
  // negative and overflowing numbers.
  std::vector<int64_t> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find('.', start);
    std::string_view piece(text.data() + start,
                           (end == std::string::npos ? text.size() : end) - start);
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size() || value < 0)
      return std::nullopt;
    parts.push_back(value);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
  // Padding to four numbers makes "1.4" and "1.4.0" equal; unpadded, the longer vector would
  // compare as greater.
  parts.resize(4, 0);
  return parts;
}

}  // namespace

bool InAppUpdateManager::IsNewer(const std::string& latest, const std::string& current) {
  auto a = ParseVersion(latest);
  auto b = ParseVersion(current);
  // Vectors compare number by number from the left, so "1.10.0" is newer than "1.9.9". If either
  // text can't be parsed the answer is false, and no update is announced.
  return a && b && *a > *b;
}

void InAppUpdateManager::RuntimeInitialize() {
  InAppUpdateManager& manager = Instance();
  if (!manager.Settings)
    manager.Settings = Resources::Load<InAppUpdateSettings>("InAppUpdateSettings");
  // A missing asset also goes on to Initialize, which tries the load again and logs the error.
  if (!manager.Settings || manager.Settings->RunOnInitialize) manager.Initialize();
}

void InAppUpdateManager::Initialize() {
  if (!Settings) Settings = Resources::Load<InAppUpdateSettings>("InAppUpdateSettings");
  if (!Settings) {
    Log::Error("InAppUpdateSettings doesn't exist!");
    return;
  }
  auto remote = DependencyInjector::Resolve<RemoteConfigManager>();
  IInitializableExtensions::RunOnInitialized(*remote, {Keep{this}, [this] {
                                                         SetIsInitialized(true);
                                                         CheckForUpdate();
                                                       }});
}

void InAppUpdateManager::CheckForUpdate() {
  if (checked_) return;
  // Set before any step can fail, so a missing key or a failed store query isn't tried again by
  // this manager.
  checked_ = true;
  nlohmann::json json;
  if (!DependencyInjector::Resolve<RemoteConfigManager>()->TryGetJson(RemoteKey, json) ||
      !json.is_object())
    return;
  // A field that is absent or of the wrong type keeps its default. Without LatestVersion the
  // comparison uses "1.0.0", which isn't newer than an installed 1.4.0, so the check ends there.
  InAppUpdateRemoteSettings record;
  if (auto it = json.find("ForceUpgrade"); it != json.end() && it->is_boolean())
    record.ForceUpgrade = it->get<bool>();
  if (auto it = json.find("LatestVersion"); it != json.end() && it->is_string())
    record.LatestVersion = it->get<std::string>();
  if (record.LatestVersion.empty()) return;
  const std::string current = DependencyInjector::Resolve<SystemTools>()->GetVersionName();
  if (!IsNewer(record.LatestVersion, current)) return;
  // Counts what the remote record claims; the store's answer is tracked separately below.
  Track("inappupdate_update_available");
  Ptr<InAppUpdateManager> self(this);
  Store().GetUpdateInfo([self, record](platform::AppUpdate::Info info) {
    if (!info.succeeded || info.availability != platform::UpdateAvailability::UpdateAvailable) {
      Track("inappupdate_android_check_update_unavailable");
      return;
    }
    Track("inappupdate_android_check_update_available");
    // Stored before the screen is attempted, so it stays set even when ShowScreen can't show
    // anything.
    self->Announced = record;
    self->ShowScreen(record);
  });
}

void InAppUpdateManager::ShowScreen(const InAppUpdateRemoteSettings& record) {
  if (!Settings || Settings->UpdateScreenPrefab.empty() || !Runtime::Current()) return;
  Ptr<Template> screenTemplate = Resources::LoadTemplate(Settings->UpdateScreenPrefab);
  if (!screenTemplate) {
    Log::Error(Settings->UpdateScreenPrefab + " is not a template");
    return;
  }
  Ptr<SceneObject> object = screenTemplate->Instantiate();
  object->SetName(InAppUpdateScreenBase::ObjectName);
  auto* screen = object->GetComponent<InAppUpdateScreenBase>();
  // The object is already instantiated at this point, so it has to be destroyed or it would stay
  // behind without a screen to control it.
  if (!screen) {
    Log::Error(Settings->UpdateScreenPrefab + " has no update screen");
    Destroy(object.get());
    return;
  }
  screen->Initialize(record, *Settings);
  Screen = screen;
}

void InAppUpdateManager::StartUpdate(std::function<void(platform::AppUpdateError)> done) {
  Track("inappupdate_start_update");
  // Asks the store afresh, because the info from the earlier check isn't kept and
  // StartImmediateUpdate needs one.
  Store().GetUpdateInfo([done](platform::AppUpdate::Info info) {
    // Copied into both callbacks, so `done` survives until the store's last answer; an empty
    // `done` is skipped.
    auto finish = [done](platform::AppUpdateError error) {
      if (done) done(error);
    };
    if (!info.succeeded) {
      LogAndroidError(info.error);
      finish(info.error);
      return;
    }
    // The query worked but there is nothing to start, so the caller is told and nothing is logged.
    if (info.availability != platform::UpdateAvailability::UpdateAvailable) {
      finish(info.error);
      return;
    }
    Store().StartImmediateUpdate(info, [finish](platform::AppUpdateError error) {
      LogAndroidError(error);
      finish(error);
    });
  });
}

void InAppUpdateManager::LogAndroidError(platform::AppUpdateError error) {
  // No error is nothing to report; a store that is not on this platform is no fault either.
  if (static_cast<int32_t>(error) <= 1) return;
  std::string line =
      std::string("Android in-app update error: ") + platform::AppUpdateErrorName(error);
  // An unavailable store API is only a warning; the other codes that get this far are logged as
  // exceptions.
  if (error == platform::AppUpdateError::ErrorApiNotAvailable)
    Log::Warning(line);
  else
    Log::Exception(std::runtime_error(line));
}
