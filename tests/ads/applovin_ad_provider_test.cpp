/*
 * Runs the mediation ad provider on a virtual clock against a scripted SDK and checks which units
 * it requests, shows and reloads. A test adjusts the settings, calls Start, then plays the SDK's
 * side by firing the stored handlers and marking units ready, while Wait moves time forward for
 * timeouts, cooldowns and retries. What the provider did is read back from the fake's lists, the
 * logged events and the provider's own events.
 */
#include "ads/applovin_ad_provider.h"

#include <gtest/gtest.h>

#include <set>

#include "ads/ads_test_support.h"
#include "core/device/low_memory_handler.h"
#include "core/device/system_tools.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "wire/Platform.h"

namespace {

class AndroidTools : public SystemTools {
 public:
  int32_t GetPlatform() override { return static_cast<int32_t>(wire::Platform::ANDROID); }
};

// The SDK as the test scripts it: loads and shows are recorded, readiness is a set.
class ScriptedMediation : public platform::AdMediation {
 public:
  // Set by SetHandlers once the provider initializes; the tests call these members to play each
  // SDK event.
  Handlers h;
  std::vector<std::string> loads;  // "i:unit" or "r:unit"
  std::set<std::string> ready;
  std::vector<std::string> shows;
  std::vector<std::string> bannerCalls;
  std::map<std::string, std::string> extras;
  float density = 1;

  float ScreenDensity() override { return density; }
  void SetHandlers(Handlers handlers) override { h = std::move(handlers); }
  void Initialize() override {}
  void SetUserId(const std::string&) override {}
  void SetExtraParameter(const std::string& n, const std::string& v) override { extras[n] = v; }
  void Load(int format, const std::string& unit) override {
    loads.push_back((format == 0 ? "i:" : "r:") + unit);
  }
  bool IsReady(int, const std::string& unit) override { return ready.count(unit) > 0; }
  void Show(int, const std::string& unit, const std::string& placement) override {
    shows.push_back(unit + "@" + placement);
  }
  void DestroyBanner(const std::string& u) override { bannerCalls.push_back("destroy " + u); }
  void SetBannerExtraParameter(const std::string& u, const std::string& n,
                               const std::string& v) override {
    bannerCalls.push_back(u + " " + n + "=" + v);
  }
  void CreateBanner(const std::string& u, platform::MediationBannerPosition,
                    bool adaptive) override {
    bannerCalls.push_back(std::string(adaptive ? "adaptive " : "fixed ") + u);
  }
  void ShowBanner(const std::string& u) override { bannerCalls.push_back("show " + u); }
  void HideBanner(const std::string& u) override { bannerCalls.push_back("hide " + u); }
  void SetBannerBackgroundColor(const std::string&, float, float, float, float) override {}
  std::string CountryCode() override { return "DE"; }

  platform::MediationAd Ad(const std::string& unit, const char* format, double revenue = 0) {
    platform::MediationAd ad;
    ad.adUnitIdentifier = unit;
    ad.format = format;
    ad.revenue = revenue;
    return ad;
  }
};

class AppLovinProviderTest : public ads_testing::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    runtime_.SetVirtualClock(true, 1'800'000'000'000);
    runtime_.NewScene("Ads");
    // The provider must see Android here, since only the Android unit lists are filled in below.
    DependencyInjector::ReplaceComponent<SystemTools>(New<AndroidTools>());
    auto sdk = std::make_unique<ScriptedMediation>();
    sdk_ = sdk.get();
    previous_ = platform::Installed<platform::AdMediation>::Install(std::move(sdk));
    settings_ = New<AdsSettings>();
    settings_->_mobileProvider = AdProvider::ApplovinMax;
    settings_->_applovinAndroidInterstitialAdUnitList = {"A", "B", "C"};
    settings_->_applovinAndroidRewardedAdUnitList = {"R1"};
    settings_->_applovinAndroidBannerAdUnitList = {"banner1", "banner2"};
    // The loader hands out settings_ itself, so a test can still change lists and timeouts before
    // it calls Start.
    AdsSettings::SetLoader([this] { return settings_; });
  }
  void TearDown() override {
    runtime_.NewScene("Empty");
    AdsTest::TearDown();
    platform::Installed<platform::AdMediation>::Install(std::move(previous_));
  }
  // The fake's Initialize does nothing, so the SDK's start is reported by hand. That has to follow
  // the provider's Initialize, because until the handlers are registered sdkInitialized is empty
  // and calling it would throw.
  AppLovinAdProvider* Start() {
    object_ = SceneObject::Create("Ads");
    provider_ = object_->AddComponent<AppLovinAdProvider>().get();
    provider_->Initialize();
    sdk_->h.sdkInitialized();
    return provider_;
  }
  // Moves now_ and the runtime together in steps of a sixtieth of a second, so timed work runs
  // frame by frame. Wait(10.1) runs 606 frames and Wait(0.05) runs 3.
  void Wait(double seconds) {
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
      now_ += 1.0 / 60;
      runtime_.Frame();
    }
  }
  size_t Count(const std::string& name) {
    size_t n = 0;
    for (const auto& e : logger_->events) n += e.name == name;
    return n;
  }

  Runtime runtime_;
  ScriptedMediation* sdk_ = nullptr;
  std::unique_ptr<platform::AdMediation> previous_;
  Ptr<AdsSettings> settings_;
  Ptr<SceneObject> object_;
  AppLovinAdProvider* provider_ = nullptr;
};

TEST_F(AppLovinProviderTest, TheSdkStartLoadsTheFirstUnitOfEveryGroup) {
  // The groups take the place of the plain list A, B, C. Each group asks for its first unit only,
  // so P2 waits behind P1, and with the rewarded R1 that makes three requests.
  settings_->_applovinAndroidInterstitialParallelGroups = {{{"P1", "P2"}}, {{"P3"}}};
  auto* provider = Start();
  EXPECT_TRUE(provider->IsInitialized());
  EXPECT_EQ(sdk_->loads, (std::vector<std::string>{"i:P1", "i:P3", "r:R1"}));
  EXPECT_EQ(Count("ad_requested"), 3u);
  EXPECT_FALSE(provider->IsInterstitialAdAvailable());
  sdk_->ready.insert("P3");
  EXPECT_TRUE(provider->IsInterstitialAdAvailable());
}

TEST_F(AppLovinProviderTest, ATimedOutUnitStaysLoadingWhileTheGroupMovesOn) {
  settings_->_applovinAdLoadTimeoutSeconds = 10;
  Start();
  std::optional<double> duration;
  provider_->OnInterstitialAdLoadedEvent +=
      {Keep{logger_}, [&duration](const AdInfo& info) { duration = info.LoadDuration; }};
  ASSERT_EQ(sdk_->loads[0], "i:A");
  double requestedA = now_;
  // This passes the 10 second limit by a tenth. B is requested only after A's timeout, so its own
  // limit is not reached and the count stays at two.
  Wait(10.1);
  EXPECT_EQ(Count("ad_load_timeout"), 2u) << "A and R1";
  EXPECT_NE(std::find(sdk_->loads.begin(), sdk_->loads.end(), "i:B"), sdk_->loads.end());
  EXPECT_TRUE(provider_->IsLoading(0, "A"));
  // A's late load arrives 10.1 + 5 = 15.1 seconds after its request. Counted from B's request it
  // would be about 5.1, which the duration check below tells apart.
  now_ += 5;
  sdk_->ready.insert("A");
  sdk_->h.loaded(0, "A", sdk_->Ad("A", "INTER"));
  EXPECT_FALSE(provider_->IsLoading(0, "A"));
  ASSERT_TRUE(duration);
  EXPECT_NEAR(*duration, now_ - requestedA, 1e-6) << "measured from A's own request";
}

TEST_F(AppLovinProviderTest, NoFillCoolsAUnitDownAndNetworkErrorsRetryItLater) {
  // Each entry joins a unit to its cooldown in seconds. B has none, so it is free again when the
  // group wraps.
  settings_->_applovinAdUnitNoFillCooldowns = {"A_120s", "C_120s"};
  Start();
  sdk_->loads.clear();
  sdk_->h.loadFailed(0, "A", {platform::MediationError::NoFill, "no fill"});
  Wait(0.05);
  EXPECT_EQ(sdk_->loads, (std::vector<std::string>{"i:B"})) << "no wait after a no-fill";
  // B fails for the network: the same unit again after the retry delay.
  sdk_->loads.clear();
  sdk_->h.loadFailed(0, "B", {platform::MediationError::NoNetwork, "offline"});
  Wait(29);
  EXPECT_TRUE(sdk_->loads.empty());
  // Nothing was requested after 29 seconds and B is after 30.1, so the retry delay lies between
  // the two.
  Wait(1.1);
  EXPECT_EQ(sdk_->loads, (std::vector<std::string>{"i:B"}));
  // B no-fills; C, the last unit, is never skipped for its cooldown; after C the group waits
  // the retry delay, then skips A.
  sdk_->loads.clear();
  sdk_->h.loadFailed(0, "B", {platform::MediationError::NoFill, "no fill"});
  Wait(0.05);
  EXPECT_EQ(sdk_->loads, (std::vector<std::string>{"i:C"}));
  sdk_->loads.clear();
  sdk_->h.loadFailed(0, "C", {platform::MediationError::NoFill, "no fill"});
  Wait(0.05);
  EXPECT_TRUE(sdk_->loads.empty()) << "the group wrapped: it waits the retry delay";
  // Since A's no-fill 0.05 + 30.1 + 0.05 + 0.05 + 30 = 60.25 seconds have passed, about half of
  // its 120, so the group passes over A and begins with B.
  Wait(30);
  EXPECT_EQ(sdk_->loads, (std::vector<std::string>{"i:B"})) << "A is still cooling down";
  EXPECT_TRUE(Warned("Ad unit A in cooldown from no-fill. Cooldown is 120s. Elapsed time is 60s."));
}

TEST_F(AppLovinProviderTest, ShowsTheBestLoadedUnitAndReloadsAfterTheClose) {
  // Two groups of one unit each let A and B be loaded at the same time; in a single group B would
  // wait for A to fail or time out.
  settings_->_applovinAndroidInterstitialParallelGroups = {{{"A"}}, {{"B"}}};
  auto* provider = Start();
  int opened = 0, closed = 0;
  provider->OnInterstitialAdOpenedEvent += {Keep{logger_}, [&opened](const AdInfo&) { ++opened; }};
  // A normal close adds 1 and a failed one 10, so one number tells them apart: 11 further down
  // means one of each.
  provider->OnInterstitialAdClosedEvent +=
      {Keep{logger_}, [&closed](const AdInfo&, bool failed) { closed += failed ? 10 : 1; }};
  sdk_->ready = {"A", "B"};
  sdk_->h.loaded(0, "A", sdk_->Ad("A", "INTER", 0.01));
  sdk_->h.loaded(0, "B", sdk_->Ad("B", "INTER", 0.05));
  provider->ShowInterstitialAd("race", false);
  EXPECT_EQ(sdk_->shows, (std::vector<std::string>{"B@race"})) << "the higher revenue";
  sdk_->h.displayed(0, "B", sdk_->Ad("B", "INTER"));
  // Cleared after the show, so the list holds just what follows the close: B is requested again,
  // and A, still loaded, is not.
  sdk_->loads.clear();
  sdk_->h.hidden(0, "B", sdk_->Ad("B", "INTER"));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(sdk_->loads, (std::vector<std::string>{"i:B"}));

  // A failed display reports itself and closes as failed.
  sdk_->h.displayFailed(0, "A", {5, "broken"}, sdk_->Ad("A", "INTER"));
  EXPECT_EQ(closed, 11);
  EXPECT_EQ(Count("ad_show_failed"), 1u);

  // Paid impressions reach the analytics manager with the country.
  sdk_->h.revenuePaid(0, "A", sdk_->Ad("A", "INTER", 0.2));
  EXPECT_EQ(
      DependencyInjector::Resolve<AnalyticsManager>()->ComboTracker().GetCount("ad_impression"), 1);
}

TEST_F(AppLovinProviderTest, RemoteGroupsReplaceTheSettingsOnesOnce) {
  // Each value has another shape: nested arrays become groups, an empty string empties the
  // rewarded list although the settings name R1, a word in place of a number gives a timeout of 0,
  // and a boolean reaches the SDK as the text "true".
  SetRemote({{"applovin_parallel_interstitial_ad_unit_list",
              nlohmann::json::array({{"u1", "u2"}, {"u3"}})},
             {"applovin_rewarded_ad_unit_list", ""},
             {"app_lovin_ad_load_timeout_seconds", "soon"},
             {"applovin_enable_extra_parameters_pisw", true}});
  auto* provider = Start();
  provider->SetupWithRemoteConfig();
  EXPECT_EQ(provider->InterstitialWaterfall().AllAdUnits(),
            (std::vector<std::string>{"u1", "u2", "u3"}));
  EXPECT_TRUE(provider->RewardedWaterfall().IsEmpty()) << "an empty list leaves no units";
  EXPECT_EQ(provider->AdLoadTimeoutSeconds(), 0) << "an unreadable duration is 0";
  EXPECT_EQ(sdk_->extras["pisw"], "true");
}

TEST_F(AppLovinProviderTest, BannersAreMadeByTheirSizeAndShowOnlyOnceLoaded) {
  auto* provider = Start();
  int showed = 0, loaded = 0;
  provider->OnBannerAdShowedEvent += {Keep{logger_}, [&showed] { ++showed; }};
  provider->OnBannerAdLoadedEvent += {Keep{logger_}, [&loaded] { ++loaded; }};
  provider->CreateBanner(BannerPosition::Top, BannerSize::Standard);
  EXPECT_EQ(sdk_->bannerCalls,
            (std::vector<std::string>{"destroy banner1", "banner1 force_banner=true",
                                      "fixed banner1", "show banner1"}));
  // Hidden before the load is reported, so the load event comes without a showed event; that one
  // follows only when the loaded banner is unhidden.
  provider->HideBanner();
  sdk_->h.bannerLoaded("banner1", sdk_->Ad("banner1", "BANNER"));
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(showed, 0) << "loaded while hidden";
  provider->UnhideBanner();
  EXPECT_EQ(showed, 1);

  sdk_->h.bannerLoadFailed("banner1", {3, "bad"});
  // The failed load moves the provider on to banner2. Clearing after the failure leaves only the
  // calls of the next CreateBanner to compare.
  sdk_->bannerCalls.clear();
  provider->CreateBanner(BannerPosition::Bottom, BannerSize::Large);
  EXPECT_EQ(sdk_->bannerCalls,
            (std::vector<std::string>{"destroy banner2", "banner2 force_banner=false",
                                      "adaptive banner2", "show banner2"}));
}

// The banner's room on screen is its size in points times the SDK's screen density.
TEST_F(AppLovinProviderTest, TheBannersPixelsFollowTheScreenDensity) {
  EXPECT_EQ(BannerSizeExtensions::PointsToPixels(), 1.0f);
  sdk_->density = 2.625f;
  EXPECT_EQ(BannerSizeExtensions::PointsToPixels(), 2.625f);
  Start();
  ASSERT_NE(AdsManager::Instance(), nullptr);
  // 320 x 2.625 = 840 and 50 x 2.625 = 131.25. Both are exact in a float, so plain equality holds.
  EXPECT_EQ(AdsManager::Instance()->GetBannerSizeInPixels(),
            (std::pair<float, float>{840, 131.25f}))
      << "a standard banner of 320 x 50 points";
}

}  // namespace
