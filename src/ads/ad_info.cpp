/*
 * Turns what is known of an ad into analytics events. ToAdInfo copies the mediation data into an
 * AdInfo, GetAnalyticsParams makes that into JSON, and the Log methods of AdsManager add their own
 * keys and pass the result through LogAnalyticsEvent to the analytics service. The impression
 * counters take another path: Set sends them to remote config as a custom signal and to analytics
 * as a user property.
 */
#include "ads/ad_info.h"

#include "ads/ads_manager.h"

#include <cmath>

#include "core/extensions/task_extensions.h"
#include "core/injector.h"
#include "core/log.h"
#include "services/analytics/analytics_manager.h"
#include "services/remote_config_manager.h"

namespace {

// Keeps a key in the event when its value is unknown: an empty optional becomes JSON null, so the
// key is not dropped. Both arms name the JSON type because the conditional needs a common one.
template <class T>
nlohmann::ordered_json OrNull(const std::optional<T>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

nlohmann::ordered_json AdInfo::GetAnalyticsParams() const {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  params["provider"] = OrNull(Provider);
  params["ad_format"] = OrNull(AdFormat);
  params["network_name"] = OrNull(NetworkName);
  params["creative_id"] = OrNull(CreativeID);
  params["ad_unit"] = OrNull(AdUnit);
  params["revenue"] = OrNull(Revenue);
  params["revenue_precision"] = OrNull(RevenuePrecision);
  params["placement"] = OrNull(Placement);
  // Unlike the keys above, an unknown or zero duration is left out entirely and not sent as null.
  if (LoadDuration && *LoadDuration > 0) params["load_duration"] = *LoadDuration;
  return params;
}

AdInfo AdInfoExtensions::ToAdInfo(const MediationAdData& data, const std::string& adFormat,
                                  double loadDuration) {
  AdInfo info("AppLovinMAX", adFormat);
  info.NetworkName = data.networkName;
  info.CreativeID = data.creativeIdentifier;
  info.AdUnit = data.adUnitIdentifier;
  info.Revenue = data.revenue;
  info.RevenuePrecision = data.revenuePrecision;
  info.Placement = data.placement;
  // Stored as given, even when 0; GetAnalyticsParams does the filtering.
  info.LoadDuration = loadDuration;
  return info;
}

void AdsManager::LogAnalyticsEvent(const std::string& eventName,
                                   const nlohmann::ordered_json& parameters) {
  // The conversion to plain json sorts the keys by name, so the insertion order of the parameters
  // ends here.
  DependencyInjector::Resolve<AnalyticsManager>()->LogEvent(eventName, nlohmann::json(parameters));
}

void AdsManager::LogAdRequestToAnalytics(const std::string& adProvider, const std::string& adFormat,
                                         const std::string& adUnit) {
  // Starts as JSON null and becomes an object with the first key assigned.
  nlohmann::ordered_json params;
  params["provider"] = adProvider;
  params["ad_format"] = adFormat;
  params["ad_unit"] = adUnit;
  LogAnalyticsEvent("ad_requested", params);
}

void AdsManager::LogAdLoadedToAnalytics(const AdInfo& adInfo, double loadDuration) {
  auto params = adInfo.GetAnalyticsParams();
  // The duration held by the ad wins and the argument only fills a gap: with 2.0 in the ad and 1.5
  // passed, 2.0 is sent; with none in the ad, 1.5 is.
  if (loadDuration > 0 && !params.contains("load_duration")) params["load_duration"] = loadDuration;
  LogAnalyticsEvent("ad_loaded", params);
}

void AdsManager::LogAdLoadFailedToAnalytics(const std::string& adProvider,
                                            const std::string& adFormat, const std::string& error,
                                            const std::string& adUnit) {
  nlohmann::ordered_json params;
  params["provider"] = adProvider;
  params["ad_format"] = adFormat;
  params["error"] = error;
  params["ad_unit"] = adUnit;
  LogAnalyticsEvent("ad_load_failed", params);
}

void AdsManager::LogAdLoadTimeoutToAnalytics(const std::string& adProvider,
                                             const std::string& adFormat, const std::string& adUnit,
                                             double timeoutDuration) {
  nlohmann::ordered_json params;
  params["provider"] = adProvider;
  params["ad_format"] = adFormat;
  params["ad_unit"] = adUnit;
  // Whole seconds, cut toward zero: 29.9 is reported as 29.
  params["timeout_seconds"] = static_cast<int32_t>(std::trunc(timeoutDuration));
  LogAnalyticsEvent("ad_load_timeout", params);
}

void AdsManager::LogAdOpenedToAnalytics(const AdInfo& adInfo) {
  LogAnalyticsEvent("ad_opened", adInfo.GetAnalyticsParams());
}

void AdsManager::LogAdClosedToAnalytics(const AdInfo& adInfo) {
  LogAnalyticsEvent("ad_closed", adInfo.GetAnalyticsParams());
}

void AdsManager::LogAdShowFailedToAnalytics(const AdInfo& adInfo, const std::string& error) {
  auto params = adInfo.GetAnalyticsParams();
  if (!error.empty()) params["error"] = error;
  LogAnalyticsEvent("ad_show_failed", params);
}

void AdsManager::LogAdUnavailableToAnalytics(const std::string& adProvider,
                                             const std::string& adFormat) {
  nlohmann::ordered_json params;
  params["provider"] = adProvider;
  params["adFormat"] = adFormat;  // this one event spells it so
  LogAnalyticsEvent("ad_unavailable", params);
}

void AdsManager::SetInterstitialImpressions(int32_t count) {
  Set("interstitial_impressions", count);
}

void AdsManager::SetRewardedImpressions(int32_t count) {
  Set("rewarded_impressions", count);
}

// The two destinations are independent: a standard exception while the signal is being started is
// logged, and the user property is still set. The signal's task is not awaited. For a count of 3
// the signal is an object such as {"rewarded_impressions": 3}, while the property gets the text
// "3".
void AdsManager::Set(const std::string& key, int32_t count) {
  try {
    TaskExtensions::Forget(
        DependencyInjector::Resolve<RemoteConfigManager>()->SetCustomSignalsAsync(
            nlohmann::ordered_json{{key, count}}));
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
  DependencyInjector::Resolve<AnalyticsManager>()->SetUserProperty(key, std::to_string(count));
}
