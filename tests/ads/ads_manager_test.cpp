/*
 * Runs an AdsManager against a scripted provider, so each step of an ad happens when the test says
 * so. Make installs the settings loader and the provider factory, then creates the manager, which
 * picks up both. A show call only asks the provider for an ad; OpenShown and CloseShown then feed
 * the provider's events back to the manager, which updates cooldowns, counters, rewards and
 * analytics. Time comes from now_, so cooldowns are checked by setting a number, without waiting.
 * The checks read the manager's answers, the provider's records, the logged events and the
 * captured warnings.
 */
#include "ads/ads_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ads/ads_test_support.h"
#include "core/device/application_utils.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

REFLECT(ads_testing::ScriptedAdProvider, AAdProvider);

namespace {

using ads_testing::AdsTest;
using ads_testing::ScriptedAdProvider;

class AdsManagerTest : public AdsTest {
 protected:
  // The base comes first: it sets up the data folder, the clock and the injector that a manager in
  // the new scene relies on.
  void SetUp() override {
    AdsTest::SetUp();
    runtime_.NewScene("Ads");
  }
  void TearDown() override {
    // The manager saves its counters when destroyed: before the data folder goes.
    runtime_.NewScene("Empty");
    AdsTest::TearDown();
  }
  // A manager over the scripted provider, its provider already initialized unless asked not.
  AdsManager* Make(bool initialized = true) {
    auto settings = New<AdsSettings>();
    settings->_mobileProvider = AdProvider::ApplovinMax;
    settings_ = settings;
    // The loader hands out the same record that settings_ points to, so a test can change a field
    // after Make and the manager's next answer follows it.
    AdsSettings::SetLoader([this] { return settings_; });
    // This must be installed before the manager is added below: the factory runs while the manager
    // is being set up, and it is what fills provider_.
    AdsManager::SetMediationProviderFactory([this](SceneObject& object) -> Ptr<AAdProvider> {
      provider_ = object.AddComponent<ScriptedAdProvider>().get();
      return Ptr<AAdProvider>(provider_);
    });
    object_ = SceneObject::Create("AdsManager");
    auto* manager = object_->AddComponent<AdsManager>().get();
    // Valid only because the factory has already set provider_. Without this report the manager
    // refuses every show.
    if (initialized) provider_->ReportInitialized();
    return manager;
  }

  // Declared before the pointers below, so it is destroyed after them.
  Runtime runtime_;
  Ptr<SceneObject> object_;
  Ptr<AdsSettings> settings_;
  // Not owned: the component belongs to the manager's scene object. Each Make points it at the
  // newest provider.
  ScriptedAdProvider* provider_ = nullptr;
};

// Make is not used, so neither a settings loader nor a provider factory is installed and the
// manager falls back to its own stand-by provider.
TEST_F(AdsManagerTest, WithoutSettingsTheStandByProviderNeverOffersAnAd) {
  auto object = SceneObject::Create("AdsManager");
  auto* manager = object->AddComponent<AdsManager>().get();
  EXPECT_EQ(manager->Provider()->Name(), "Dummy");
  EXPECT_FALSE(manager->IsInitialized());
  EXPECT_FALSE(manager->AnyAdAvailable());
  // The reward callback fails the test if it is ever run, so a refused show must also leave the
  // reward alone.
  EXPECT_FALSE(manager->ShowRewardedAd([] { FAIL(); }, "shop"));
  EXPECT_FALSE(manager->ShowInterstitialAd("race"));
  EXPECT_TRUE(logger_->events.empty()) << "refused silently while not initialized";
  // The defaults of every effective setting.
  EXPECT_TRUE(manager->UseInterstitialAsRewardedFallback());
  EXPECT_TRUE(manager->DontShowInterstitialAdsIfPlayerMadeIap());
  EXPECT_TRUE(manager->DontShowBannerAdsIfPlayerMadeIap());
  EXPECT_TRUE(manager->DontShowIntrinsicAdsIfPlayerMadeIap());
  EXPECT_TRUE(manager->DestroyBannerOnLowMemory());
  EXPECT_EQ(manager->MinimumMemoryForBanners(), 0);
  EXPECT_EQ(manager->InterstitialCooldown(), 0);
  EXPECT_EQ(AdsManager::AdLoadRetrySeconds(), 30);
  // No list is configured, and the getter reports that as an absent value.
  EXPECT_FALSE(manager->IntrinsicAdProvidersPriorityList());
  EXPECT_FALSE(manager->IntrinsicAdProvidersList());
}

TEST_F(AdsManagerTest, RemoteValuesWinOverTheSettingsRecord) {
  auto* manager = Make();
  // Both fields are given values that differ from the remote ones below, so a pass proves which
  // source was read.
  settings_->_useInterstitialAsRewardedFallback = true;
  settings_->_interstitialCooldown = 5;
  EXPECT_EQ(manager->InterstitialCooldown(), 5);
  // A remote false counts as a value and beats the record's true. The cooldown is duration text,
  // so "2m" becomes 120 seconds, and the provider list is split at semicolons with the blanks
  // trimmed.
  SetRemote({{"use_interstitial_as_rewarded_fallback", false},
             {"interstitial_cooldown", "2m"},
             {"intrinsic_ad_providers_list", "Anzu; GoogleMobileAds"}});
  EXPECT_FALSE(manager->UseInterstitialAsRewardedFallback());
  EXPECT_EQ(manager->InterstitialCooldown(), 120);
  EXPECT_EQ(manager->IntrinsicAdProvidersList(),
            (std::vector<std::string>{"Anzu", "GoogleMobileAds"}));
  // The same two names come back in another order: the plain list keeps the configured order, the
  // priority list does not.
  EXPECT_EQ(manager->IntrinsicAdProvidersPriorityList(),
            (std::vector<std::string>{"GoogleMobileAds", "Anzu"}));
}

TEST_F(AdsManagerTest, InterstitialCooldownsRefuseWithTheirWarnings) {
  auto* manager = Make();
  provider_->interstitialReady = true;
  EXPECT_EQ(provider_->initializeCalls, 1);

  settings_->_interstitialCooldownFromSessionStart = 120;
  // The clock value itself is taken as the time since the session started: 30.7 is below 120, and
  // the warning shows it cut down to whole seconds, 30.
  now_ = 30.7;
  EXPECT_FALSE(manager->CanShowInterstitialAd());
  EXPECT_TRUE(
      Warned("since session started. Interstitial ad will not be displayed. Minimum "
             "time is 120s. Current time is 30s"));
  // Zero switches this rule off. Left at 120 it would also refuse the show at time 100 below.
  settings_->_interstitialCooldownFromSessionStart = 0;

  settings_->_interstitialCooldown = 60;
  now_ = 100;
  // The 60 second cooldown does not stop the first interstitial, since there is no earlier one to
  // measure from.
  ASSERT_TRUE(manager->ShowInterstitialAd("race"));
  provider_->OpenShown();
  provider_->CloseShown();
  // The ad closed at 100, so 50 of the 60 seconds have passed. At 160 exactly 60 have passed and
  // the ad is allowed, so the limit itself is enough.
  now_ = 150;
  EXPECT_FALSE(manager->CanShowInterstitialAd());
  EXPECT_TRUE(
      Warned("since the last interstitial ad. Interstitial ad will not be displayed. "
             "Minimum time is 60s. Current time is 50s"));
  now_ = 160;
  EXPECT_TRUE(manager->CanShowInterstitialAd());

  // A failed show counts for the cooldown like a close.
  ASSERT_TRUE(manager->ShowInterstitialAd("race"));
  // The failure comes at 160 without an open event, and it still restarts the cooldown: no time
  // has passed since, so the next check refuses.
  provider_->CloseShown(true);
  EXPECT_FALSE(manager->CanShowInterstitialAd());
  settings_->_interstitialCooldown = 0;

  // After a rewarded ad: interstitials wait, rewarded ads do not.
  settings_->_interstitialCooldownAfterRewarded = 30;
  provider_->rewardedReady = true;
  // The rewarded ad closes at 200. At 229 only 29 of the 30 seconds have passed, at 230 all of
  // them.
  now_ = 200;
  ASSERT_TRUE(manager->ShowRewardedAd([] {}, "shop"));
  provider_->OpenShown();
  provider_->CloseShown();
  now_ = 229;
  EXPECT_FALSE(manager->CanShowInterstitialAd());
  EXPECT_TRUE(manager->CanShowRewardedAd());
  now_ = 230;
  EXPECT_TRUE(manager->CanShowInterstitialAd());
}

TEST_F(AdsManagerTest, PurchaseRuleAndFiltersStopInterstitialsOnly) {
  auto* manager = Make();
  provider_->interstitialReady = true;
  provider_->rewardedReady = true;
  // The purchase source installed by the base fixture reads this flag on each call, so flipping it
  // takes effect at once.
  playerMadeIap_ = true;
  EXPECT_FALSE(manager->CanShowInterstitialAd());
  EXPECT_TRUE(Warned("Player has made an IAP. Interstitial ad will not be displayed."));
  EXPECT_TRUE(manager->CanShowRewardedAd());
  playerMadeIap_ = false;

  struct Veto : IAdFilter {
    bool CanShowAd() override { return false; }
  };
  auto veto = std::make_shared<Veto>();
  manager->RegisterInterstitialAdFilter(veto);
  // Registered twice on purpose: the single unregister below must be enough to lift the veto.
  manager->RegisterInterstitialAdFilter(veto);
  EXPECT_FALSE(manager->CanShowInterstitialAd());
  EXPECT_TRUE(Warned("Interstitial ad will not be displayed because of an ad filter."));
  // The filter reaches banners as well: with the veto registered, this request does not make the
  // banner visible.
  manager->ShowBanner(BannerPosition::TopRight, BannerSize::Standard);
  EXPECT_FALSE(provider_->bannerVisible);
  manager->UnregisterInterstitialAdFilter(veto);
  EXPECT_TRUE(manager->CanShowInterstitialAd());
}

TEST_F(AdsManagerTest, MissingAdsAreReportedAsUnavailable) {
  auto* manager = Make();
  // With the fallback off, the rewarded check concerns rewarded ads alone, and the two checks give
  // exactly one event each, in call order.
  settings_->_useInterstitialAsRewardedFallback = false;
  EXPECT_FALSE(manager->CanShowRewardedAd());
  EXPECT_FALSE(manager->CanShowInterstitialAd());
  ASSERT_EQ(logger_->events.size(), 2u);
  EXPECT_EQ(logger_->events[0].name, "ad_unavailable");
  EXPECT_EQ(logger_->events[0].attributes["adFormat"], "rewarded");
  EXPECT_EQ(logger_->events[0].attributes["provider"], "Scripted");
  EXPECT_EQ(logger_->events[1].attributes["adFormat"], "interstitial");
}

TEST_F(AdsManagerTest, FallbackInterstitialEarnsTheRewardOnceAndCountsAsRewarded) {
  auto* manager = Make();
  provider_->interstitialReady = true;  // no rewarded ad
  int rewarded = 0, opened = 0, closed = 0;
  manager->OnRewardedAdOpenedEvent += {Keep{logger_}, [&opened] { ++opened; }};
  manager->OnRewardedAdClosedEvent += {Keep{logger_}, [&closed] { ++closed; }};
  ASSERT_TRUE(manager->ShowRewardedAd([&rewarded] { ++rewarded; }, "shop"));
  // The interstitial shown in place of a rewarded ad goes out under its own placement name, not
  // the caller's "shop".
  EXPECT_EQ(provider_->shownPlacements, (std::vector<std::string>{"Fallback"}));
  provider_->OpenShown();
  EXPECT_TRUE(manager->IsRewardedAdBeingDisplayed());
  // The provider raises interstitial events here, since that is what it showed. The manager turns
  // them into rewarded ones for its listeners, and the close alone earns the reward without any
  // grant.
  provider_->CloseShown();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(rewarded, 1);
  // The impression goes to the kind of ad the player asked for, not the kind that was shown.
  EXPECT_EQ(manager->SaveData().RewardedImpressions(), 1);
  EXPECT_EQ(manager->SaveData().InterstitialImpressions(), 0);
  EXPECT_EQ(logger_->properties["rewarded_impressions"], "1");
  provider_->GiveReward();  // a late grant after the action ran gives nothing more
  EXPECT_EQ(rewarded, 1);
}

TEST_F(AdsManagerTest, RewardDuringTheAdWaitsForTheCloseAndAfterItRunsAtOnce) {
  auto* manager = Make();
  provider_->rewardedReady = true;
  std::vector<std::string> order;
  manager->OnRewardedAdClosedEvent += {Keep{logger_}, [&order] { order.push_back("closed"); }};
  ASSERT_TRUE(manager->ShowRewardedAd([&order] { order.push_back("reward"); }, "garage"));
  EXPECT_EQ(provider_->shownPlacements, (std::vector<std::string>{"garage"}));
  provider_->OpenShown();
  // A grant while the ad is open is held back. The close event then reaches listeners first and
  // the reward action runs after it.
  provider_->GiveReward();
  EXPECT_TRUE(order.empty());
  provider_->CloseShown();
  EXPECT_EQ(order, (std::vector<std::string>{"closed", "reward"}));

  order.clear();
  ASSERT_TRUE(manager->ShowRewardedAd([&order] { order.push_back("reward"); }, "garage"));
  provider_->OpenShown();
  provider_->CloseShown();
  // Closing without a grant pays nothing yet, but the action stays pending, so the late grant
  // below still runs it.
  EXPECT_EQ(order, (std::vector<std::string>{"closed"}));
  provider_->GiveReward();
  EXPECT_EQ(order, (std::vector<std::string>{"closed", "reward"}));

  // A failed show gives nothing.
  order.clear();
  ASSERT_TRUE(manager->ShowRewardedAd([&order] { order.push_back("reward"); }, "garage"));
  provider_->OpenShown();
  provider_->CloseShown(true);
  EXPECT_TRUE(order.empty());
  auto names = logger_->Names();
  // The failed show is counted in both: analytics gets an ad_closed for it, although the
  // listeners' closed event did not fire.
  EXPECT_EQ(std::count(names.begin(), names.end(), "ad_opened"), 3);
  EXPECT_EQ(std::count(names.begin(), names.end(), "ad_closed"), 3);
}

TEST_F(AdsManagerTest, BannerStaysWhileAnyRequestIsOutstanding) {
  auto* manager = Make();
  // Requests are counted: two shows need two pauses. After the first pause one is still
  // outstanding and the banner stays.
  manager->ShowBanner(BannerPosition::TopRight, BannerSize::Standard);
  manager->ShowBanner(BannerPosition::TopRight, BannerSize::Standard);
  EXPECT_TRUE(provider_->bannerVisible);
  EXPECT_TRUE(manager->IsBannerAdBeingDisplayed());
  EXPECT_EQ(manager->GetBannerScreenRectOffset(), (BannerInsets{0, 320, 50, 0}));
  manager->PauseBanner();
  EXPECT_TRUE(provider_->bannerVisible);
  manager->PauseBanner();
  EXPECT_FALSE(provider_->bannerVisible);
  // The offset exists only while a banner is displayed.
  EXPECT_FALSE(manager->GetBannerScreenRectOffset());
  // Every decision without a loaded banner asks for one; the provider reports none loaded.
  int created = provider_->bannersCreated;
  manager->ShowBanner(BannerPosition::Bottom, BannerSize::Large);
  EXPECT_EQ(provider_->bannersCreated, created + 1);
  EXPECT_EQ(provider_->createdSize, BannerSize::Large);

  // Disabling hides the banner but keeps the request, so enabling it again brings the banner back
  // without a new ShowBanner.
  AdsAvailability::SetDisableBannerAds(true);
  EXPECT_FALSE(provider_->bannerVisible);
  AdsAvailability::SetDisableBannerAds(false);
  EXPECT_TRUE(provider_->bannerVisible);

  manager->OnLowMemory();
  EXPECT_EQ(provider_->bannersDestroyed, 1);
}

TEST_F(AdsManagerTest, NothingIsOfferedUntilTheProviderIsInitialized) {
  auto* manager = Make(false);
  provider_->interstitialReady = provider_->rewardedReady = true;
  // The manager holds on to an id given too early and passes it to the provider once that reports
  // itself initialized.
  manager->SetUserId("-7");
  EXPECT_TRUE(provider_->userId.empty());
  EXPECT_FALSE(manager->InterstitialAdAvailable());
  EXPECT_FALSE(manager->ShowRewardedAd([] {}, "shop"));
  provider_->ReportInitialized();
  EXPECT_TRUE(manager->IsInitialized());
  EXPECT_EQ(provider_->userId, "-7");
  EXPECT_TRUE(manager->AnyAdAvailable());
  AdsAvailability::SetDisableInterstitialAds(true);
  EXPECT_FALSE(manager->InterstitialAdAvailable());
  // The rewarded ad is ready in its own right, so losing interstitials, and with them the
  // fallback, changes nothing here.
  EXPECT_TRUE(manager->RewardedAdOrFallbackAvailable());
}

TEST_F(AdsManagerTest, ImpressionsSurviveARestart) {
  {
    auto* manager = Make();
    provider_->interstitialReady = true;
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(manager->ShowInterstitialAd("race"));
      provider_->OpenShown();
      provider_->CloseShown();
    }
    // Pausing writes the counters. The manager is still alive when the file is read below, so the
    // text cannot come from the save on destruction.
    manager->OnApplicationPause(true);
  }
  std::ifstream in(folder_ / "AdsSaveData.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, R"({"InterstitialImpressions":2,"RewardedImpressions":0})");
  // The first manager must be gone before the next one is made, as it would be after a restart.
  DestroyImmediate(object_.get());

  auto* again = Make();
  provider_->interstitialReady = true;
  ASSERT_TRUE(again->ShowInterstitialAd("race"));
  provider_->OpenShown();
  // Two impressions from the file plus this one. The count goes up when the ad opens, so no close
  // is needed.
  EXPECT_EQ(logger_->properties["interstitial_impressions"], "3");
}

}  // namespace
