// What the ads framework knows of one ad, as every ad event carries it, and the fixed set of
// analytics events it reports about ads. The events go to the analytics manager; a value that
// is absent is sent as null.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

struct AdInfo {
  AdInfo() = default;
  AdInfo(std::string provider, std::string adFormat)
      : Provider(std::move(provider)), AdFormat(std::move(adFormat)) {}

  std::optional<std::string> Provider;
  std::optional<std::string> AdFormat;
  std::optional<std::string> NetworkName;
  std::optional<std::string> CreativeID;
  std::optional<std::string> AdUnit;
  std::optional<double> Revenue;
  std::optional<std::string> RevenuePrecision;
  std::optional<std::string> Placement;
  std::optional<double> LoadDuration;

  // Parameters in their fixed order; "load_duration" only when it is above 0.
  nlohmann::ordered_json GetAnalyticsParams() const;
};

// The ad data a mediation layer reports with its events.
struct MediationAdData {
  std::string networkName;
  std::string creativeIdentifier;
  std::string adUnitIdentifier;
  double revenue = 0;
  std::string revenuePrecision;
  std::string placement;
  std::string adFormat;  // the mediation layer's own name of the format
};

namespace AdInfoExtensions {
AdInfo ToAdInfo(const MediationAdData& data, const std::string& adFormat, double loadDuration);
}

// The ad events of the framework; callable before the ads manager exists.
namespace AdsAnalytics {
void LogAdRequestToAnalytics(const std::string& adProvider, const std::string& adFormat,
                             const std::string& adUnit);
void LogAdLoadedToAnalytics(const AdInfo& adInfo, double loadDuration);
void LogAdLoadFailedToAnalytics(const std::string& adProvider, const std::string& adFormat,
                                const std::string& error, const std::string& adUnit);
void LogAdLoadTimeoutToAnalytics(const std::string& adProvider, const std::string& adFormat,
                                 const std::string& adUnit, double timeoutDuration);
void LogAdOpenedToAnalytics(const AdInfo& adInfo);
void LogAdClosedToAnalytics(const AdInfo& adInfo);
void LogAdShowFailedToAnalytics(const AdInfo& adInfo, const std::string& error);
void LogAdUnavailableToAnalytics(const std::string& adProvider, const std::string& adFormat);
void LogAnalyticsEvent(const std::string& eventName, const nlohmann::ordered_json& parameters);

// Publishes an impression count to the remote configuration's custom signals and as an
// analytics user property.
void SetInterstitialImpressions(int32_t count);
void SetRewardedImpressions(int32_t count);
void Set(const std::string& key, int32_t count);
}  // namespace AdsAnalytics
