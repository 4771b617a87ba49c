// Shared pieces of the ads tests: a data folder of its own, a clean injector with remote values
// the test sets, the analytics events that reached the analytics manager, and a scripted ad
// provider whose readiness and events the test drives; for the video offer managers, a
// signed-in player on the virtual clock whose config has the offers active.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/ad_provider.h"
#include "ads/ads_manager.h"
#include "ads/ads_settings.h"
#include "core/injector.h"
#include "core/settings/player_prefs.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/runtime.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "platform/services/in_scene_ads.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "services/analytics/analytics_manager.h"
#include "services/platform_services_ready.h"
#include "services/remote_config_manager.h"
#include "shop/recording_client.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"

namespace ads_testing {

struct RecordedEvent {
  std::string name;
  nlohmann::json attributes;
};

// Keeps events in the order they arrived, repeats included, while a user property keeps only its
// latest value. That is why tests can read a running counter from properties as text.
class RecordingLogger : public IAnalyticsLogger {
 public:
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    events.push_back({name, attributes});
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    properties[name] = value;
  }
  // Drops the attributes, for tests that only count events or compare their order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
  }
  std::vector<RecordedEvent> events;
  std::map<std::string, std::string> properties;
};

// Also keeps ad impressions, apart from the events, so that a test can check their full data.
class RecordingImpressions : public RecordingLogger {
 public:
  std::vector<AdImpressionData> impressions;
  void LogAdImpression(const AdImpressionData& i) override { impressions.push_back(i); }
};

// An in-scene ad SDK whose placements the test fills or empties.
class ScriptedInSceneAds : public platform::InSceneAds {
 public:
  // The record of one opened placement. It belongs to the SDK object, so a test can still read it
  // after the placement itself is destroyed.
  struct Opened {
    std::string channel;
    PlacementListener listener;
    bool rendering = false;
    int interactions = 0;
  };
  // A thin handle that writes what it is told into its record. The SDK object must outlive it,
  // because it holds a reference.
  class ScriptedPlacement : public Placement {
   public:
    ScriptedPlacement(ScriptedInSceneAds& sdk, size_t index) : sdk_(sdk), index_(index) {}
    bool ChannelAllowsInteraction() override { return sdk_.interactive; }
    void SetRendering(bool on) override { sdk_.placements[index_].rendering = on; }
    void Interact() override { ++sdk_.placements[index_].interactions; }

   private:
    ScriptedInSceneAds& sdk_;
    // An index and not a pointer: opening another placement may move the vector's elements, which
    // would leave a pointer dangling.
    size_t index_;
  };

  int starts = 0;
  std::vector<std::string> cameras;
  std::function<void(const Arguments*)> hook;
  std::string scheme;
  std::vector<platform::InSceneAdsSettings> initializations;
  std::vector<Opened> placements;
  // Shared by all placements and read at the time of the call, so a change also affects those
  // already open.
  bool interactive = false;

  void Start() override { ++starts; }
  void Initialize(const platform::InSceneAdsSettings& s) override { initializations.push_back(s); }
  bool IsInitialized() override { return false; }
  void SetManualCamera(const std::string& name) override { cameras.push_back(name); }
  // Only the last name counts: setting a camera makes this true, and setting an empty name
  // afterwards makes it false again.
  bool HasActiveCamera() override { return !cameras.empty() && !cameras.back().empty(); }
  // Keeps a single hook; a later registration replaces the earlier one.
  void RegisterUriSchemeHook(const std::string& s,
                             std::function<void(const Arguments*)> h) override {
    scheme = s;
    hook = std::move(h);
  }
  std::unique_ptr<Placement> OpenPlacement(const std::string& channel,
                                           PlacementListener listener) override {
    // Rendering starts off and interactions at zero. The record is added first, so its index is
    // the new size minus one.
    placements.push_back({channel, std::move(listener)});
    return std::make_unique<ScriptedPlacement>(*this, placements.size() - 1);
  }
  // Plays the SDK's part by calling the listener of the placement opened as number i, counted from
  // 0. An index out of range throws.
  void Play(size_t i) { placements.at(i).listener.playbackStarted(); }
  void Empty(size_t i) { placements.at(i).listener.channelEmpty(); }
};

// Ready when the test says so; shows record what was asked and fire nothing by themselves.
class ScriptedAdProvider : public AAdProvider {
  REFLECTED;

 public:
  std::string Name() const override { return "Scripted"; }
  bool IsInterstitialAdAvailable() override { return interstitialReady; }
  bool IsRewardedAdAvailable() override { return rewardedReady; }
  // Only counts the call. The provider stays uninitialized until the test calls ReportInitialized,
  // which lets a test look at the time in between.
  void Initialize() override { ++initializeCalls; }
  void SetUserId(const std::string& id) override { userId = id; }
  // Records the request without reporting a loaded banner.
  void CreateBanner(BannerPosition, BannerSize size) override {
    ++bannersCreated;
    createdSize = size;
  }
  void DestroyBanner() override { ++bannersDestroyed; }
  // The flag changes before the base class is told, so whatever reacts to the event already sees
  // the new state. UnhideBanner keeps the same order.
  void HideBanner() override {
    bannerVisible = false;
    OnBannerAdHidden();
  }
  void UnhideBanner() override {
    bannerVisible = true;
    OnBannerAdShowed();
  }
  void SetBannerBackgroundColor(BannerColor) override {}

  void ReportInitialized() { SetIsInitialized(true); }
  // The ad the last show asked for opens, then closes (or fails to show).
  void OpenShown() {
    // The kind comes from the last show, so a show must come first; before any, it counts as an
    // interstitial. For a fallback this raises interstitial events, although the player asked for
    // a rewarded ad.
    AdInfo info(Name(), lastShowWasRewarded ? "rewarded" : "interstitial");
    if (lastShowWasRewarded)
      OnRewardedAdOpened(info);
    else
      OnInterstitialAdOpened(info);
  }
  // Can be called without OpenShown, for an ad that fails before it opens.
  void CloseShown(bool showFailed = false) {
    AdInfo info(Name(), lastShowWasRewarded ? "rewarded" : "interstitial");
    if (lastShowWasRewarded)
      OnRewardedAdClosed(info, showFailed);
    else
      OnInterstitialAdClosed(info, showFailed);
  }

  bool interstitialReady = false;
  bool rewardedReady = false;
  int initializeCalls = 0;
  std::string userId;
  int bannersCreated = 0;
  int bannersDestroyed = 0;
  std::optional<BannerSize> createdSize;
  bool bannerVisible = false;
  // Both kinds of ad share this list, in the order they were asked for.
  std::vector<std::string> shownPlacements;
  bool lastShowWasRewarded = false;

 protected:
  void ProviderShowInterstitialAd(const std::string& placement) override {
    shownPlacements.push_back(placement);
    lastShowWasRewarded = false;
  }
  void ProviderShowRewardedAd(const std::string& placement) override {
    shownPlacements.push_back(placement);
    lastShowWasRewarded = true;
  }
};

// Gives each test fresh static and injected state. The clock, the purchase source and the log
// observer all capture this fixture, so TearDown has to take them out again before it is
// destroyed.
class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the XXXXXX in place to make the folder name
    // unique.
    char pattern[] = "/tmp/strevo-ads-XXXXXX";
    folder_ = mkdtemp(pattern);
    std::filesystem::create_directories(folder_ / "cache");
    platform::SetCurrentFolders({folder_, folder_ / "cache"});
    // Must come before the Resolve calls below, so that the managers they return are not left over
    // from an earlier test.
    DependencyInjector::ClearCache();
    AdsAvailability::ResetStatics();
    testing_support::MakePlatformServicesReady();
    logger_ = New<RecordingLogger>();
    DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(logger_);
    remote_ = DependencyInjector::Resolve<RemoteConfigManager>();
    // Starts with no remote values at all, so settings and defaults decide until a test calls
    // SetRemote.
    remote_->SetDefaultValues(nlohmann::json::object());
    AdsManager::SetClock([this] { return now_; });
    AdsManager::SetPlayerMadeIapSource([this] { return playerMadeIap_; });
    logObserver_ = LogSink::AddObserver([this](LogLevel level, std::string_view text) {
      // Other levels are dropped, so Warned cannot match an ordinary log line.
      if (level == LogLevel::Warning) warnings_.emplace_back(text);
    });
  }
  void TearDown() override {
    LogSink::RemoveObserver(logObserver_);
    // Empty functions remove the ones that point into this fixture.
    AdsManager::SetClock({});
    AdsManager::SetPlayerMadeIapSource({});
    AdsManager::SetMediationProviderFactory({});
    AdsSettings::SetLoader({});
    AdsAvailability::ResetStatics();
    DependencyInjector::ClearCache();
    // Preferences written meanwhile reach this folder before it goes.
    PlayerPrefs::Save();
    PlayerPrefs::Use(nullptr);
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::filesystem::remove_all(folder_, ignored);
  }
  // Adds to the values set earlier. A key given again takes the new value, and the others stay.
  void SetRemote(const nlohmann::json& values) { remote_->AddDefaultValues(values); }
  // Looks for part of a message among all warnings since SetUp. The list is not cleared in
  // between, so a match may come from an earlier step of the same test.
  bool Warned(const std::string& text) const {
    for (const auto& w : warnings_)
      if (w.find(text) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path folder_;
  Ptr<RecordingLogger> logger_;
  Ptr<RemoteConfigManager> remote_;
  // Seconds, as the manager's clock. It moves only when a test assigns it.
  double now_ = 1000;
  bool playerMadeIap_ = false;
  int logObserver_ = 0;
  std::vector<std::string> warnings_;
};

// A video offer manager's test on the virtual clock, in a scene of its own.
class VideoOffersTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    runtime_.SetVirtualClock(true, 1'800'000'000'000);
    runtime_.NewScene("Ads");
  }
  void TearDown() override {
    // Loading work gets up to five seconds to finish before the objects it may use are dropped
    // from the injector.
    Settings::Loader().Drain(std::chrono::seconds(5));
    DependencyInjector::ClearCache();
    runtime_.NewScene("Empty");
    // A manager can outlive the scene change. It saves its counters when destroyed, so it has to
    // go before the base removes the folder. The check comes first so that Instance is only asked
    // for one that exists.
    if (AdsManager::InstanceExists()) DestroyImmediate(AdsManager::Instance()->GameObject());
    AdsTest::TearDown();
  }
  // Requests go to a recording client; player 3 is signed in, and the config has the free gold
  // offer and the race result's (shown as an interstitial) active.
  void SignInWithOffers() {
    // Installed before the settings are resolved and the player signs in, so requests from then on
    // reach the recording client.
    client_ = shop_testing::RecordingClient::Install();
    settings_ = DependencyInjector::Resolve<Settings>();
    settings_->SetProfile(New<Profile>(settings_.get(), 3, "hash"));
    auto types = New<Map<wire::VideoOfferType, Ptr<wire::VideoOfferTypeConfig>>>();
    for (auto type : {wire::VideoOfferType::FREE_GOLD, wire::VideoOfferType::RACE_RESULT}) {
      auto entry = New<wire::VideoOfferTypeConfig>();
      entry->SetActive(true);
      // True for the race result only; the free gold offer keeps false and so is not an
      // interstitial.
      entry->SetInterstitial(type == wire::VideoOfferType::RACE_RESULT);
      types->Set(type, entry);
    }
    auto config = New<wire::VideoOfferConfig>();
    config->SetTypeConfigs(types);
    settings_->Config()->SetVideoOfferConfig(config);
  }
  // Advances the runtime by n frames, for work that needs frames to pass; zero or less does
  // nothing.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime_.Frame();
  }

  Runtime runtime_;
  Ptr<shop_testing::RecordingClient> client_;
  Ptr<Settings> settings_;
};

}  // namespace ads_testing
