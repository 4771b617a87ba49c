#pragma once
// The install-attribution service: where the player came from (campaign, network), the events
// and revenue that measure it, and the attribution data it returns to the game.
//
// The desktop has no such service: Start answers false, it never becomes initialized, and it
// delivers no attribution.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/services/installed.h"

namespace platform {

// One ad's revenue; empty texts are not set.
struct AttributionAdRevenue {
  std::string adPlatform;
  std::string currency;
  double revenue = 0;
  nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
  std::string impressionId, adType, placementName, networkName, adUnitName, adUnitId, precision;
};

class InstallAttribution {
 public:
  virtual ~InstallAttribution() = default;
  // Starts the service; `done(false)` when it cannot run here.
  virtual void Start(std::function<void(bool started)> done) = 0;
  virtual bool IsInitialized() = 0;
  // A custom event, with parameters or with none (null).
  virtual void LogEvent(const std::string& name, const nlohmann::json& parameters) = 0;
  virtual void LogPurchase(const std::string& productId, const std::string& priceText,
                           const std::string& currency, const nlohmann::json& parameters,
                           bool restored) = 0;
  virtual void LogAdRevenue(const AttributionAdRevenue& revenue) = 0;
  // An empty id removes the custom user id; an empty value removes the global property.
  virtual void SetCustomUserId(const std::string& id) = 0;
  virtual void SetGlobalProperty(const std::string& name, const std::string& value) = 0;
  // Called with each attribution the service delivers: keys and any values.
  virtual void SetDeviceAttributionCallback(
      std::function<void(const nlohmann::ordered_json& attribution)> callback) = 0;
};

template <>
std::unique_ptr<InstallAttribution> MakeDesktopService<InstallAttribution>();

}  // namespace platform
