#pragma once
// The remote-configuration service: values the game's operators set on a server, fetched and
// activated on request.
//
// Every request calls back, once. The desktop has no such service: it never starts, so the
// game reads its local defaults.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/installed.h"

namespace platform {

class RemoteConfig {
 public:
  // How a fetch ended: no error on success; the service's own error code where it gave one.
  struct FetchResult {
    std::string error;
    std::optional<int32_t> errorCode;
    bool Succeeded() const { return error.empty() && !errorCode; }
  };

  virtual ~RemoteConfig() = default;
  // Starts the service; `done(false)` when it cannot run here.
  virtual void Start(std::function<void(bool started)> done) = 0;
  // Fetches values older than `maxAgeSeconds` and activates them.
  virtual void FetchAndActivate(int64_t maxAgeSeconds,
                                std::function<void(const FetchResult&)> done) = 0;
  // The two halves of FetchAndActivate, for a start-up that reports which one failed. A service
  // that cannot keep them apart fetches and activates at once, and then has nothing to activate.
  virtual void Fetch(int64_t maxAgeSeconds, std::function<void(const FetchResult&)> done) {
    FetchAndActivate(maxAgeSeconds, std::move(done));
  }
  // Makes the values fetched last the ones Values() returns.
  virtual void Activate(std::function<void(const FetchResult&)> done) { done({}); }
  // The activated values that the server set, by key, as texts.
  virtual std::map<std::string, std::string> Values() = 0;
  // Attributes of this device the server may choose values by, as the text of one JSON
  // object. Answers exactly once through `reply`, from any thread: `callbackId` in decimal,
  // followed by "|" and the error text when the signals were not set.
  virtual void SetCustomSignals(const std::string& json, int64_t callbackId,
                                std::function<void(std::string reply)> reply) = 0;
  // Real-time updates until StopListening: the keys changed on the server, or the name of the
  // error code when the update failed. Updated values are not activated by this.
  virtual void ListenForUpdates(
      std::function<void(std::vector<std::string> keys, std::string error)> update) = 0;
  virtual void StopListening() = 0;
};

template <>
std::unique_ptr<RemoteConfig> MakeDesktopService<RemoteConfig>();

}  // namespace platform
