/*
 * Keeps the optional starting amounts and the starter car id taken from the remote configuration,
 * and copies the ones that are set into a login request. Both managers work alike: PrepareDefaults
 * registers out-of-range defaults and clears the fields, ApplyRemote reads and range-checks them,
 * and FillRegistration writes them out. An empty optional leaves the request field untouched,
 * which is different from sending 0.
 */
#include "firstrun/starter_remote_config.h"

#include <nlohmann/json.hpp>

#include "core/log.h"
#include "engine/runtime/format.h"
#include "services/remote_config_manager.h"
#include "wire/LoginRequest.h"

REFLECT(StartFundsRemoteConfigManager, Object);
SERVICE(StartFundsRemoteConfigManager)
REFLECT(StarterCarRemoteConfigManager, Object);
SERVICE(StarterCarRemoteConfigManager)

namespace {

// Empty both when the lookup fails and when the value is below min, so a registered default needs
// no check of its own. With min 0, a value of -1 gives empty and 0 gives 0; with min 1, 0 gives
// empty.
std::optional<int32_t> ReadAtLeast(RemoteConfigManager& remote, const char* key, int32_t min) {
  int32_t value = 0;
  if (remote.TryGetInt(key, value) && value >= min) return value;
  return std::nullopt;
}

std::string Describe(const std::optional<int32_t>& value) {
  return value ? std::to_string(*value) : std::string("default");
}

}  // namespace

// --- StartFundsRemoteConfigManager ---

void StartFundsRemoteConfigManager::PrepareDefaults() {
  remoteConfig->AddDefaultValues({{StartFundsKey, NotSet}, {StartGoldKey, NotSet}});
  ApplyDefault();
}

void StartFundsRemoteConfigManager::ApplyRemote() {
  // Both fields are assigned even when nothing usable is found, so another call also drops earlier
  // values, including debug overrides.
  startFunds_ = ReadAtLeast(*remoteConfig, StartFundsKey, 0);
  startGold_ = ReadAtLeast(*remoteConfig, StartGoldKey, 0);
  Log::ReleaseInfo("Start funds from Remote Config: " + Describe(startFunds_) +
                   ", gold: " + Describe(startGold_));
}

void StartFundsRemoteConfigManager::ApplyDefault() {
  startFunds_.reset();
  startGold_.reset();
}

void StartFundsRemoteConfigManager::FillRegistration(wire::LoginRequest& request) const {
  // The test is for presence, not for a non-zero amount: a remote 0 is sent as 0.
  if (startFunds_) request.SetStartFunds(*startFunds_);
  if (startGold_) request.SetStartGold(*startGold_);
}

void StartFundsRemoteConfigManager::OverrideFunds(int32_t amount) {
  startFunds_ = amount;
  Log::ReleaseInfo(Format("Start funds overridden in debug build: {0}", amount));
}

void StartFundsRemoteConfigManager::OverrideGold(int32_t amount) {
  startGold_ = amount;
  Log::ReleaseInfo(Format("Start gold overridden in debug build: {0}", amount));
}

std::vector<std::pair<std::string, std::string>>
StartFundsRemoteConfigManager::AnalyticsAttributes() const {
  return {{StartFundsKey, Describe(startFunds_)}, {StartGoldKey, Describe(startGold_)}};
}

// --- StarterCarRemoteConfigManager ---

void StarterCarRemoteConfigManager::PrepareDefaults() {
  remoteConfig->AddDefaultValues({{StarterCarIdKey, NoStarterCar}});
  ApplyDefault();
}

void StarterCarRemoteConfigManager::ApplyRemote() {
  starterCarId_ = ReadAtLeast(*remoteConfig, StarterCarIdKey, 1);
  Log::ReleaseInfo("Starter car from Remote Config: " + Describe(starterCarId_));
}

void StarterCarRemoteConfigManager::ApplyDefault() {
  starterCarId_.reset();
}

void StarterCarRemoteConfigManager::FillRegistration(wire::LoginRequest& request) const {
  if (starterCarId_) request.SetStarterCarId(*starterCarId_);
}

void StarterCarRemoteConfigManager::Override(int32_t carId) {
  starterCarId_ = carId;
  Log::ReleaseInfo(Format("Starter car overridden in debug build: {0}", carId));
}

std::vector<std::pair<std::string, std::string>>
StarterCarRemoteConfigManager::AnalyticsAttributes() const {
  return {{StarterCarIdKey, Describe(starterCarId_)}};
}
