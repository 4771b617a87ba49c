// The one entry point of the ads framework: it owns the ad provider, decides whether an
// interstitial or a rewarded ad may be shown now (cooldowns, the purchase rule, filters, the
// availability switches), shows a rewarded ad with an interstitial as fallback and gives its
// reward at most once, keeps the banner up while any screen asks for it, counts impressions
// across runs and reports the ad analytics events.
//
// A component on its own persistent object (AMonoSingletonInitializable). Initialized only
// once its provider is: with the stand-by provider that never happens, so nothing is offered.
// Times are real seconds since the application started. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_info.h"
#include "ads/ad_provider.h"
#include "ads/ads_settings.h"
#include "core/singleton.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

// Vetoes interstitials and banners while it answers false.
class IAdFilter {
 public:
  virtual ~IAdFilter() = default;
  virtual bool CanShowAd() = 0;
};

struct BannerInsets {
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const BannerInsets&) const = default;
};

namespace BannerSizeExtensions {
// Points; std::out_of_range naming "bannerSize" for an unknown size.
std::pair<float, float> SizeInPoints(BannerSize size, bool isTablet = false);
bool ForcesPhoneBanner(BannerSize size);
// Screen pixels per point, as the ad SDK reports the screen's density.
float PointsToPixels();
}  // namespace BannerSizeExtensions

class AdsManager : public AMonoSingletonInitializable<AdsManager> {
  REFLECTED;

 public:
  Event<> OnAdOpenedEvent;
  Event<> OnAdClosedEvent;
  Event<> OnAdShowFailedEvent;
  Event<> OnInterstitialAdLoadedEvent;
  Event<> OnInterstitialAdOpenedEvent;
  Event<> OnInterstitialAdClosedEvent;
  Event<> OnInterstitialAdShowFailedEvent;
  Event<> OnRewardedAdLoadedEvent;
  Event<> OnRewardedAdOpenedEvent;
  Event<> OnRewardedAdClosedEvent;
  Event<> OnRewardedAdShowFailedEvent;
  Event<> OnBannerAdShowedEvent;
  Event<> OnBannerAdHiddenEvent;
  Event<> OnBannerAdDestroyedEvent;

  bool IsInterstitialAdBeingDisplayed() const { return interstitialDisplayed_; }
  bool IsRewardedAdBeingDisplayed() const { return rewardedDisplayed_; }
  bool IsBannerAdBeingDisplayed() const { return bannerDisplayed_; }
  bool IsAdBeingDisplayed() const { return interstitialDisplayed_ || rewardedDisplayed_; }

  // ---- Effective settings: remote key, then the settings record, then the default ----
  bool UseInterstitialAsRewardedFallback() const;
  bool DontShowInterstitialAdsIfPlayerMadeIap() const;
  bool DontShowBannerAdsIfPlayerMadeIap() const;
  bool DontShowIntrinsicAdsIfPlayerMadeIap() const;
  bool DestroyBannerOnLowMemory() const;
  int32_t MinimumMemoryForBanners() const;
  // Throw std::invalid_argument for a remote text that is not a duration.
  double InterstitialCooldown() const;
  double InterstitialCooldownFromSessionStart() const;
  double InterstitialCooldownAfterRewarded() const;
  static float AdLoadRetrySeconds();
  std::optional<std::vector<std::string>> IntrinsicAdProvidersPriorityList() const;
  // None: every in-scene provider is allowed.
  std::optional<std::vector<std::string>> IntrinsicAdProvidersList() const;
  bool AutoInitialize() const;

  // ---- Queries ----
  bool InterstitialAdAvailable();
  bool RewardedAdAvailable();
  bool RewardedAdOrFallbackAvailable();
  bool AnyAdAvailable() { return InterstitialAdAvailable() || RewardedAdOrFallbackAvailable(); }
  // The game pauses under a full-screen ad only where the platform needs it (not here).
  bool ShouldPause() const { return shouldPause_; }
  bool PlayerMadeIap() const;
  bool HideIntrinsicAdsDueToIap() const {
    return DontShowIntrinsicAdsIfPlayerMadeIap() && PlayerMadeIap();
  }
  bool IsIntrinsicAdsEnabled() const { return AdsAvailability::IntrinsicAdsEnabled(); }
  bool AreAdsPermittedByFilters() const;
  bool IsBannerPermitted() const;

  // ---- Operations ----
  void Initialize();
  void SetUserId(const std::string& userId);
  bool CanShowInterstitialAd();
  bool ShowInterstitialAd(const std::string& placement);
  bool CanShowRewardedAd();
  // The reward runs at most once: when the ad closes after the network granted it (or it was
  // an interstitial fallback), or at once when the grant comes after the close.
  bool ShowRewardedAd(std::function<void()> rewardAction, const std::string& placement,
                      bool forceFallback = false);
  void ShowBanner(BannerPosition position, BannerSize size);
  void ResumeBanner();
  void PauseBanner();
  void DestroyBanner();
  void SetBannerBackgroundColor(BannerColor color);
  void RefreshBannerVisibility();
  std::pair<float, float> GetBannerSizeInPixels() const;
  std::optional<BannerInsets> GetBannerScreenRectOffset() const;
  void RegisterInterstitialAdFilter(std::shared_ptr<IAdFilter> filter);
  void UnregisterInterstitialAdFilter(const std::shared_ptr<IAdFilter>& filter);
  void OnLowMemory();

  // ---- Ad analytics events; callable before the manager exists. A value that is absent is
  // sent as null ----
  static void LogAdRequestToAnalytics(const std::string& adProvider, const std::string& adFormat,
                                      const std::string& adUnit);
  static void LogAdLoadedToAnalytics(const AdInfo& adInfo, double loadDuration);
  static void LogAdLoadFailedToAnalytics(const std::string& adProvider, const std::string& adFormat,
                                         const std::string& error, const std::string& adUnit);
  static void LogAdLoadTimeoutToAnalytics(const std::string& adProvider,
                                          const std::string& adFormat, const std::string& adUnit,
                                          double timeoutDuration);
  static void LogAdOpenedToAnalytics(const AdInfo& adInfo);
  static void LogAdClosedToAnalytics(const AdInfo& adInfo);
  static void LogAdShowFailedToAnalytics(const AdInfo& adInfo, const std::string& error);
  static void LogAdUnavailableToAnalytics(const std::string& adProvider,
                                          const std::string& adFormat);
  static void LogAnalyticsEvent(const std::string& eventName,
                                const nlohmann::ordered_json& parameters);

  // Publishes an impression count to the remote configuration's custom signals and as an
  // analytics user property.
  static void SetInterstitialImpressions(int32_t count);
  static void SetRewardedImpressions(int32_t count);
  static void Set(const std::string& key, int32_t count);

  const Ptr<AAdProvider>& Provider() const { return adProvider_; }
  const AdsSaveDataController& SaveData() const { return *adsSaveData_; }
  int32_t BannerStack() const { return bannerStack_; }

  // Makes the provider for a settings record that asks for mediation (tests install scripted
  // ones); without a factory it is the mediation provider over the platform's ad SDK.
  using MediationProviderFactory = std::function<Ptr<AAdProvider>(SceneObject&)>;
  static void SetMediationProviderFactory(MediationProviderFactory factory);
  // Where the purchase state comes from; false without one.
  static void SetPlayerMadeIapSource(std::function<bool()> source);
  // Seconds since start; the runtime's real clock unless replaced (tests).
  static void SetClock(std::function<double()> clock);
  static double Now();

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void OnAdProviderInitialized();
  void Pause();
  void Unpause();
  void GiveReward();
  void Subscribe();
  void Unsubscribe();

  void HandleInterstitialLoaded(const AdInfo& info);
  void HandleInterstitialOpened(const AdInfo& info);
  void HandleInterstitialClosed(const AdInfo& info, bool showFailed);
  void HandleRewardedLoaded(const AdInfo& info);
  void HandleRewardedOpened(const AdInfo& info);
  void HandleRewardedClosed(const AdInfo& info, bool showFailed);
  void HandleReward();
  void HandleBannerLoaded();
  void HandleBannerShowed();
  void HandleBannerHidden();
  void HandleBannerDestroyed();

  bool triedToInitialize_ = false;
  bool usingFallback_ = false;
  std::optional<double> lastInterstitialClosedTime_;
  std::optional<double> lastRewardedClosedTime_;
  std::optional<float> previousTimeScale_;
  std::function<void()> rewardAction_;
  std::vector<std::shared_ptr<IAdFilter>> interstitialAdFilters_;
  std::unique_ptr<AdsSaveDataController> adsSaveData_;
  Ptr<AAdProvider> adProvider_;
  Ptr<AdsSettings> settings_;
  bool isBannerLoaded_ = false;
  int32_t bannerStack_ = 0;
  BannerPosition bannerPosition_ = BannerPosition::Top;
  BannerSize bannerSize_ = BannerSize::Standard;
  bool isBannerPermittedByMemory_ = true;
  bool wasGiveRewardCallbackInvoked_ = false;
  bool interstitialDisplayed_ = false;
  bool rewardedDisplayed_ = false;
  bool bannerDisplayed_ = false;
  bool shouldPause_ = false;
  bool subscribed_ = false;
};

// -------------------------------------------------------------------------------------------------
// How it fits together: Ads framework (`src/ads/`).
//
// - `AdsManager` (a persistent-object singleton) owns one `AAdProvider` component and decides what
//   may be shown: interstitial cooldowns (from the start, after an interstitial, after a rewarded
//   ad, in real seconds), the purchase rule, `IAdFilter`s and the `AdsAvailability` switches; a
//   rewarded ad falls back to an interstitial and gives its reward at most once; the banner is up
//   while `ShowBanner`/`ResumeBanner` outnumber `PauseBanner`. Impressions are counted in
//   "AdsSaveData.json" (an unreadable one starts them again with a warning) and published as custom
//   signals and analytics user properties.
// - Every effective setting resolves at each read: the remote key, the `AdsSettings` record
//   (`assets/AdsSettings.yaml`, optional), a fixed default. Durations are texts ("90s", "2m").
// - `ad_unit_waterfall.h` holds the waterfalls and the choices over them (best ready unit by
//   revenue and rank, re-ordering by revenue, no-fill cooldowns), pure and tested on their own.
//   `AppLovinAdProvider` drives the platform's ad SDK (`platform/services/ad_mediation.h`) with
//   them: parallel groups, load time-outs and retries as routines on the game clock, reloads after
//   a close, banners, and the remote keys read once. A settings record asking for mediation gets
//   it; without one the manager takes the `DummyAdProvider`. The desktop's SDK never starts, so
//   either way nothing is offered. Tests install a scripted SDK with `Installed<AdMediation>`, or a
//   scripted provider through `AdsManager::SetMediationProviderFactory`.
// - `HalcyraAdsManager` is what the injector makes for `VideoOffersManager` (the creation table):
//   an offer's type picks an interstitial or a rewarded video, and a rewarded one is confirmed by
//   the server (operation 118, a check every 2 s, at most 10 requests). Tests that need an offer
//   service whose provider is ready install the plain `VideoOffersManager`.
// - `ApplovinMaxManager` is the other `VideoOffersManager`, which the injector never makes: it
//   drives the ad SDK itself through two wrappers (`ApplovinRewardAd`, `ApplovinInterstitial`) that
//   split the SDK's handlers by format, fire plain events and reload their ad. Both run the claim
//   loop of their base (`VideoOffersManager::ClaimPrize`); an interstitial offer ends when the ad
//   is hidden.
// - Banner components (`banner_components.h`): `ShowBanner` and `PauseBanner` count requests while
//   enabled; `BannerSafeAreaLayoutGroup` sets its rectangle's margins to the banner's insets.
// - In-scene surfaces (`intrinsic_ad_controller.h`, `anzu_ad_controller.h`): an
//   `AIntrinsicAdController` keeps its object inactive until the ads manager is initialized, and
//   while in-scene ads are off, its provider is not allowed or the purchase rule applies; its
//   graphic or renderer is on only while an ad is loaded. `AnzuAdController` listens to its
//   `InSceneAdPlacement` (the SDK's placement, `platform/services/in_scene_ads.h`), whose desktop
//   channel is always empty, so no surface is ever seen here. `AggregateIntrinsicAdController`
//   shows the loaded surface of highest priority after each frame. No scene carries one yet.
// - The banner's insets are its size in points times the SDK's screen density
//   (`BannerSizeExtensions::PointsToPixels`, 1 on the desktop). `OfflineAnzuManager` is an empty
//   component for offline scenes.
// - `AdsRaceResult` counts a finished race for the race-result interstitial (the server's
//   `RACE_RESULT` video-offer entry, the device's `RacesForAdEnded`); `AdsInvoker` shows it through
//   `VideoOffersManager` when a result screen is left.
