/*
 * Checks how an ad's description becomes analytics parameters and what the ad events report. An
 * AdInfo is filled by its constructor or from mediation data through AdInfoExtensions::ToAdInfo,
 * and GetAnalyticsParams turns it into JSON. The event test calls the AdsManager log functions and
 * reads back what the fixture's logger_ recorded, finding each event by its place in the call
 * order.
 */
#include "ads/ad_info.h"

#include <gtest/gtest.h>

#include "ads/ads_test_support.h"

namespace {

using ads_testing::AdsTest;

TEST(AdInfo, AbsentFieldsAreNullAndTheLoadTimeOnlyWhenMeasured) {
  auto params = AdInfo("Dummy", "interstitial").GetAnalyticsParams();
  // The keys are compared as a sequence, so their order matters too. A field without a value keeps
  // its key and holds null.
  std::vector<std::string> names;
  for (auto it = params.begin(); it != params.end(); ++it) names.push_back(it.key());
  EXPECT_EQ(names,
            (std::vector<std::string>{"provider", "ad_format", "network_name", "creative_id",
                                      "ad_unit", "revenue", "revenue_precision", "placement"}));
  EXPECT_EQ(params["provider"], "Dummy");
  EXPECT_TRUE(params["network_name"].is_null());
  EXPECT_TRUE(params["revenue"].is_null());

  MediationAdData data{"net", "creative", "unit-1", 0.002, "exact", "shop", "REWARDED"};
  // A load time of 0 counts as not measured, so its key is left out rather than set to null.
  EXPECT_FALSE(AdInfoExtensions::ToAdInfo(data, "rewarded", 0)
                   .GetAnalyticsParams()
                   .contains("load_duration"));
  auto measured = AdInfoExtensions::ToAdInfo(data, "rewarded", 1.25).GetAnalyticsParams();
  EXPECT_EQ(measured["load_duration"], 1.25);
  EXPECT_EQ(measured["provider"], "AppLovinMAX");
  EXPECT_EQ(measured["ad_unit"], "unit-1");
}

TEST_F(AdsTest, AdEventsCarryTheirParameters) {
  AdInfo info("AppLovinMAX", "rewarded");
  info.LoadDuration = 2.0;
  AdsManager::LogAdLoadedToAnalytics(info, 5.0);
  AdsManager::LogAdShowFailedToAnalytics(info, "");
  AdsManager::LogAdShowFailedToAnalytics(info, "code 7");
  // The timeout is reported in whole seconds, cut and not rounded: 10.9 gives 10, not 11.
  AdsManager::LogAdLoadTimeoutToAnalytics("AppLovinMAX", "interstitial", "u", 10.9);
  AdsManager::LogAdRequestToAnalytics("AppLovinMAX", "interstitial", "u");
  ASSERT_EQ(logger_->events.size(), 5u);
  EXPECT_EQ(logger_->events[0].name, "ad_loaded");
  EXPECT_EQ(logger_->events[0].attributes["load_duration"], 2.0) << "the ad's own time wins";
  EXPECT_FALSE(logger_->events[1].attributes.contains("error"));
  EXPECT_EQ(logger_->events[2].attributes["error"], "code 7");
  EXPECT_EQ(logger_->events[3].name, "ad_load_timeout");
  EXPECT_TRUE(logger_->events[3].attributes["timeout_seconds"].is_number_integer());
  EXPECT_EQ(logger_->events[3].attributes["timeout_seconds"], 10);
  EXPECT_EQ(logger_->events[4].name, "ad_requested");
  EXPECT_EQ(logger_->events[4].attributes["ad_unit"], "u");
}

}  // namespace
