#pragma once
// The remote-configuration service: values the game's operators set on a server, fetched and
// activated on request.
//
// Every request calls back, once. The desktop has no such service: it never starts, so the
// game reads its local defaults.

#include <functional>
#include <map>
#include <string>

#include "platform/services/installed.h"

namespace platform {

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  // Starts the service; `done(false)` when it cannot run here.
  virtual void Start(std::function<void(bool started)> done) = 0;
  // Fetches values older than `maxAgeSeconds` and activates them. `error` is empty on success.
  virtual void FetchAndActivate(int64_t maxAgeSeconds,
                                std::function<void(std::string error)> done) = 0;
  // The activated values that the server set, by key, as texts.
  virtual std::map<std::string, std::string> Values() = 0;
  // Attributes of this device the server may choose values by.
  virtual void SetCustomSignals(const std::map<std::string, std::string>& signals,
                                std::function<void(bool)> done) = 0;
};

template <>
std::unique_ptr<RemoteConfig> MakeDesktopService<RemoteConfig>();

}  // namespace platform
