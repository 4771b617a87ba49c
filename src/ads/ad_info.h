// What the ads framework knows of one ad, as every ad event carries it. The ad analytics events
// that report it are static operations of AdsManager (ads_manager.h).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/services/ad_mediation.h"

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

// The ad data the mediation SDK reports with its events.
using MediationAdData = platform::MediationAd;

namespace AdInfoExtensions {
AdInfo ToAdInfo(const MediationAdData& data, const std::string& adFormat, double loadDuration);
}
