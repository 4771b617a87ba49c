#pragma once
// The mobile analytics and crash-reporting SDK and its cloud document store.
//
// The desktop has neither: its dependency check answers "disabled" at once, events and crash
// notes go nowhere, and no document is ever delivered.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "platform/services/installed.h"

namespace platform {

// The SDK's dependency status: available, or why not.
enum class SdkDependencyStatus : int32_t {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdateRequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};

class MobileAnalytics {
 public:
  using Parameter = std::variant<int64_t, double, std::string>;
  virtual ~MobileAnalytics() = default;
  // Checks (and where it can, repairs) the SDK's dependencies; calls back once.
  virtual void CheckAndFixDependencies(std::function<void(SdkDependencyStatus)> done) = 0;
  virtual void LogEvent(const std::string& name,
                        const std::map<std::string, Parameter>& parameters) = 0;
  // The user id and properties later events carry; an empty value removes a property.
  virtual void SetUserId(const std::string& id) {}
  virtual void SetUserProperty(const std::string& name, const std::string& value) {}
  // The SDK's instance id of this installation, later; empty when it has none.
  virtual void GetAnalyticsInstanceId(std::function<void(std::string)> done) { done({}); }
  virtual void CrashBreadcrumb(const std::string& text) = 0;
  virtual void RecordNonFatal(const std::string& message) = 0;
};

// One document of a collection of the cloud store.
class CloudDocuments {
 public:
  // What a listener hears: whether the document exists, and its members.
  struct Snapshot {
    bool exists = false;
    std::string id;
    nlohmann::json data;  // an object
  };
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void Stop() = 0;
  };
  virtual ~CloudDocuments() = default;
  // Snapshots of the document now and after each change, on the main thread.
  virtual std::unique_ptr<Listener> Listen(const std::string& collection,
                                           const std::string& documentId,
                                           std::function<void(const Snapshot&)> onSnapshot) = 0;
  // Sets the named members; `done` runs once on the main thread and says whether the store
  // took them.
  virtual void Update(const std::string& collection, const std::string& documentId,
                      const nlohmann::json& members, std::function<void(bool updated)> done) = 0;
};

// The store's game-services statistics: events recorded for the signed-in player and uploaded
// on request. The desktop has no such store: nobody is ever signed in.
class GameStats {
 public:
  virtual ~GameStats() = default;
  virtual bool IsAuthenticated() = 0;
  // `properties` is an object of booleans, integers, numbers and texts, in order.
  virtual void RecordEvent(const std::string& name, const nlohmann::ordered_json& properties) = 0;
  virtual void RequestEventsUpload() = 0;
};

// The device's and the store's ids for analytics: the app-set id and the game services'
// player id arrive later, the device id at once. The desktop knows none of them.
class DeviceIds {
 public:
  virtual ~DeviceIds() = default;
  virtual void GetAppSetId(std::function<void(std::string)> done) = 0;
  virtual void GetGamesPlayerId(std::function<void(std::string)> done) = 0;
  virtual std::string DeviceId() = 0;
};

template <>
std::unique_ptr<MobileAnalytics> MakeDesktopService<MobileAnalytics>();
template <>
std::unique_ptr<DeviceIds> MakeDesktopService<DeviceIds>();
template <>
std::unique_ptr<GameStats> MakeDesktopService<GameStats>();
template <>
std::unique_ptr<CloudDocuments> MakeDesktopService<CloudDocuments>();

const char* SdkDependencyStatusName(SdkDependencyStatus status);

}  // namespace platform
