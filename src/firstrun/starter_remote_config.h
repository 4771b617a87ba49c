#pragma once

// What a new account starts with, as the remote configuration may set it per player: the
// funds, the gold and the starter car. Read once before the login; a registration asks the
// server for them only when they are set.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/reflection.h"

class RemoteConfigManager;
namespace wire {
class LoginRequest;
}

class StartFundsRemoteConfigManager : public Object {
  REFLECTED;

 public:
  static constexpr const char* StartFundsKey = "ab_start_funds";
  static constexpr const char* StartGoldKey = "ab_start_gold";
  static constexpr int32_t NotSet = -1;

  Inject<RemoteConfigManager> remoteConfig{this};

  std::optional<int32_t> StartFunds() const { return startFunds_; }
  std::optional<int32_t> StartGold() const { return startGold_; }

  void PrepareDefaults();
  // A remote value of 0 or more is taken; anything else leaves the amount unset.
  void ApplyRemote();
  void ApplyDefault();
  void FillRegistration(wire::LoginRequest& request) const;
  void OverrideFunds(int32_t amount);
  void OverrideGold(int32_t amount);
  // Each key's value as text, or "default".
  std::vector<std::pair<std::string, std::string>> AnalyticsAttributes() const;

 private:
  std::optional<int32_t> startFunds_, startGold_;
};

class StarterCarRemoteConfigManager : public Object {
  REFLECTED;

 public:
  static constexpr const char* StarterCarIdKey = "ab_starter_car_id";
  static constexpr int32_t NoStarterCar = 0;

  Inject<RemoteConfigManager> remoteConfig{this};

  std::optional<int32_t> StarterCarId() const { return starterCarId_; }

  void PrepareDefaults();
  // A remote id of 1 or more is taken; anything else leaves the car unset.
  void ApplyRemote();
  void ApplyDefault();
  void FillRegistration(wire::LoginRequest& request) const;
  void Override(int32_t carId);
  std::vector<std::pair<std::string, std::string>> AnalyticsAttributes() const;

 private:
  std::optional<int32_t> starterCarId_;
};
