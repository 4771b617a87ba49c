/*
 * Gives inert answers for analytics, cloud documents, game statistics and device ids, and names
 * the SDK's dependency states as text. Logging calls discard their data, while requests with a
 * `done` callback answer inside the call. The four classes share no state.
 */
#include "platform/services/mobile_analytics.h"

namespace platform {
namespace {

class NoMobileAnalytics : public MobileAnalytics {
 public:
  void CheckAndFixDependencies(std::function<void(SdkDependencyStatus)> done) override {
    // A definite unavailable state, so a caller that starts analytics after this check learns at
    // once that it should not.
    if (done) done(SdkDependencyStatus::UnavailableDisabled);
  }
  void LogEvent(const std::string&, const std::map<std::string, Parameter>&) override {}
  void CrashBreadcrumb(const std::string&) override {}
  void RecordNonFatal(const std::string&) override {}
};

class NoCloudDocuments : public CloudDocuments {
 public:
  // Exists so that `Listen` can return an object instead of null; callers may call `Stop` on it as
  // on a real one.
  class NoListener : public Listener {
   public:
    void Stop() override {}
  };
  // The snapshot callback is discarded and not even given an initial empty snapshot, so callers
  // must not wait for a first one.
  std::unique_ptr<Listener> Listen(const std::string&, const std::string&,
                                   std::function<void(const Snapshot&)>) override {
    return std::make_unique<NoListener>();
  }
  void Update(const std::string&, const std::string&, const nlohmann::json&,
              std::function<void(bool)> done) override {
    // There is no store to take them.
    if (done) done(false);
  }
};

// Since `IsAuthenticated` stays false and events are not queued, `RequestEventsUpload` has nothing
// to send.
class NoGameStats : public GameStats {
 public:
  bool IsAuthenticated() override { return false; }
  void RecordEvent(const std::string&, const nlohmann::ordered_json&) override {}
  void RequestEventsUpload() override {}
};

class NoDeviceIds : public DeviceIds {
 public:
  // An unknown id is an empty string, delivered before the call returns; callers must treat empty
  // as no id and not as a key shared by all players. `done` must hold a callable.
  void GetAppSetId(std::function<void(std::string)> done) override { done({}); }
  void GetGamesPlayerId(std::function<void(std::string)> done) override { done({}); }
  std::string DeviceId() override { return {}; }
};

}  // namespace

template <>
std::unique_ptr<DeviceIds> MakeDesktopService<DeviceIds>() {
  return std::make_unique<NoDeviceIds>();
}
template <>
std::unique_ptr<GameStats> MakeDesktopService<GameStats>() {
  return std::make_unique<NoGameStats>();
}
template <>
std::unique_ptr<MobileAnalytics> MakeDesktopService<MobileAnalytics>() {
  return std::make_unique<NoMobileAnalytics>();
}
template <>
std::unique_ptr<CloudDocuments> MakeDesktopService<CloudDocuments>() {
  return std::make_unique<NoCloudDocuments>();
}

// Returns string literals, which live as long as the program, so callers may keep the pointer and
// must not free it.
const char* SdkDependencyStatusName(SdkDependencyStatus status) {
  // Without a default case, compilers that check switches over enums can warn when a new state has
  // no name here.
  switch (status) {
    case SdkDependencyStatus::Available:
      return "Available";
    case SdkDependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case SdkDependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case SdkDependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case SdkDependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case SdkDependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case SdkDependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case SdkDependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Catches a number cast to the enum that matches no enumerator, so the result is never null.
  return "UnavailableOther";
}

}  // namespace platform
