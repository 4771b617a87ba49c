/*
 * Checks the parts beneath the ads manager: duration parsing, the settings record, the switches
 * that disable ads, and the file of saved counters. The first two are plain value checks without a
 * fixture. The other two use AdsTest, because the switches are static state that must be reset and
 * the counters need a data folder. Most cases repeat a call or feed in blank, partial or broken
 * input, to pin down what happens then.
 */
#include "ads/ads_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ads/ads_test_support.h"

namespace {

using ads_testing::AdsTest;

TEST(AdsDurations, UnitFormsTimeSpansAndLoneDays) {
  // A number without a unit means days: 90 * 86400 = 7776000. "0:01:30" is 60 + 30 seconds, the
  // unit may be upper case with blanks around it, and blank text is 0.
  const std::pair<const char*, double> cases[] = {
      {"90s", 90},     {"2m", 120},     {"0:01:30", 90}, {"1.5h", 5400},
      {"90", 7776000}, {" 1D ", 86400}, {"", 0},         {"   ", 0},
  };
  for (auto [text, seconds] : cases) EXPECT_DOUBLE_EQ(ParseDurationSeconds(text), seconds) << text;
  // Text that is neither blank nor a duration throws and is not read as 0.
  EXPECT_THROW(ParseDurationSeconds("soon"), std::invalid_argument);
}

TEST(AdsSettings, OlderSingleIdsFoldIntoTheirListsOnce) {
  auto settings = New<AdsSettings>();
  settings->_applovinAndroidBannerAdUnitList = {"b1", "b2"};
  // The single id goes to the end of the list, behind the ids already there.
  settings->_applovinAndroidBannerAdUnit = "old";
  settings->_applovinIosRewardedAdUnit = "  ";
  settings->OnEnable();
  EXPECT_EQ(settings->_applovinAndroidBannerAdUnitList,
            (std::vector<std::string>{"b1", "b2", "old"}));
  EXPECT_TRUE(settings->_applovinAndroidBannerAdUnit.empty());
  EXPECT_TRUE(settings->_applovinIosRewardedAdUnitList.empty());  // blank is not folded
  // The first call emptied the single field, so a second one finds nothing to add and the list
  // stays at three.
  settings->OnEnable();
  EXPECT_EQ(settings->_applovinAndroidBannerAdUnitList.size(), 3u);
  // The single getter returns the first id of the list, and nothing when the list is empty.
  EXPECT_EQ(settings->ApplovinAndroidBannerAdUnit(), "b1");
  EXPECT_FALSE(settings->ApplovinIosBannerAdUnit());

  ParallelAdUnitGroup group{{"a", "", " ", "b"}};
  EXPECT_EQ(group.ValidAdUnits(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(AdsTest, AvailabilityFiresOnRealChangesAndAsksTheRemoteKeyEveryTime) {
  int changed = 0;
  AdsAvailability::AddChanged({Keep{logger_}, [&changed] { ++changed; }});
  AdsAvailability::SetDisableRewardedAds(true);
  // Setting the value it already has is not a change, so the count stays at 1.
  AdsAvailability::SetDisableRewardedAds(true);
  EXPECT_EQ(changed, 1);
  EXPECT_TRUE(AdsAvailability::RewardedAdsDisabled());
  AdsAvailability::SetDisableRewardedAds(false);
  EXPECT_EQ(changed, 2);
  EXPECT_TRUE(AdsAvailability::RewardedAdsEnabled());

  SetRemote({{"disable_rewarded_ads", true}});
  EXPECT_TRUE(AdsAvailability::RewardedAdsDisabled());
  // This getter reads only the local switch, which is still off. RewardedAdsDisabled also asks the
  // remote key, so the two may differ.
  EXPECT_FALSE(AdsAvailability::DisableRewardedAds());
  SetRemote({{"disable_rewarded_ads", false}});
  EXPECT_FALSE(AdsAvailability::RewardedAdsDisabled());
  EXPECT_EQ(changed, 2) << "a remote value alone fires nothing";
  EXPECT_TRUE(AdsAvailability::InterstitialAdsEnabled());

  // The hook tells listeners once the remote configuration is readable, and only once.
  AdsAvailability::RegisterRemoteConfigHook();
  AdsAvailability::RegisterRemoteConfigHook();
  EXPECT_EQ(changed, remote_->IsInitialized() ? 3 : 2);
}

TEST_F(AdsTest, SavedCountersReadByNameAndSurviveABadFile) {
  auto path = AdsSaveDataController::SaveFilePath();
  EXPECT_EQ(path, folder_ / "AdsSaveData.json");
  {
    AdsSaveDataController none;
    EXPECT_EQ(none.InterstitialImpressions(), 0);
    none.Flush();
    EXPECT_FALSE(std::filesystem::exists(path)) << "a flush with nothing changed writes nothing";
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // counters are read. The missing counter reads as 0.
  std::ofstream(path) << R"({"RewardedImpressions":4,"Other":true})";
  {
    AdsSaveDataController partial;
    EXPECT_EQ(partial.InterstitialImpressions(), 0);
    EXPECT_EQ(partial.RewardedImpressions(), 4);
    partial.IncrementInterstitialImpressions();
    partial.IncrementInterstitialImpressions();
    partial.Flush();
    EXPECT_FALSE(partial.IsDirty());
  }
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only the two known counters are written back; "Other" is lost with the rewrite.
  EXPECT_EQ(text, R"({"InterstitialImpressions":2,"RewardedImpressions":4})");

  std::ofstream(path) << "not json";
  std::vector<LogLevel> lines;
  const int observer =
      LogSink::AddObserver([&](LogLevel level, std::string_view) { lines.push_back(level); });
  AdsSaveDataController broken;
  // The observer refers to the local lines, so it must be removed before that goes out of scope.
  LogSink::RemoveObserver(observer);
  EXPECT_EQ(lines, std::vector<LogLevel>{LogLevel::Warning}) << "one warning, no alert";
  EXPECT_EQ(broken.InterstitialImpressions(), 0);
  EXPECT_EQ(broken.RewardedImpressions(), 0);
}

}  // namespace
