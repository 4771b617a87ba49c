/*
 * Decides when ads may be shown, passes shows on to one provider and turns the provider's events
 * into game events, rewards, impression counts and analytics. Awake picks the provider, Initialize
 * subscribes to it, and the shows stay refused until the provider reports that it is initialized.
 * Opening an ad pauses the game and closing it resumes it, records the time the cooldowns are
 * measured from and pays a pending reward. The banner is driven by a counter of show and pause
 * calls, checked against the permissions at each refresh. Most limits are read at the moment of
 * use, from the remote config first and the settings second.
 */
#include "ads/ads_manager.h"

#include "ads/applovin_ad_provider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/device/low_memory_handler.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/audio/audio_listener.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "platform/services/ad_mediation.h"
#include "platform/system_memory.h"
#include "services/remote_config_manager.h"

REFLECT(AdsManager, Component);

namespace {

namespace Keys = AdsConstants::RemoteConfigKeys;

// Kept in a function-local static, like the two sources below, so it is constructed on first use
// and can be set before any manager exists.
AdsManager::MediationProviderFactory& MediationFactory() {
  static AdsManager::MediationProviderFactory factory;
  return factory;
}

std::function<bool()>& PlayerMadeIapSource() {
  static std::function<bool()> source;
  return source;
}

std::function<double()>& Clock() {
  static std::function<double()> clock;
  return clock;
}

// Looked up again on each call, so a config manager registered later counts from the next read on.
// Null means that there are no remote values.
RemoteConfigManager* Remote() {
  return DependencyInjector::Has<RemoteConfigManager>()
             ? DependencyInjector::Resolve<RemoteConfigManager>().get()
             : nullptr;
}

bool RemoteBool(const char* key, bool& value) {
  auto* remote = Remote();
  return remote && remote->TryGetBool(key, value);
}

// The remote duration in seconds when the key is there; its text must be a duration.
std::optional<double> RemoteDuration(const char* key) {
  auto* remote = Remote();
  std::string text;
  // A missing key gives no value instead of 0, so that a remote duration of zero can still
  // override a longer one in the settings.
  if (!remote || !remote->TryGetString(key, text)) return std::nullopt;
  return ParseDurationSeconds(text);
}

// For log messages only: 29.9 is printed as 29, while the cooldown checks compare the full values.
int32_t WholeSeconds(double seconds) {
  return static_cast<int32_t>(std::trunc(seconds));
}

}  // namespace

namespace BannerSizeExtensions {

std::pair<float, float> SizeInPoints(BannerSize size, bool isTablet) {
  switch (size) {
    case BannerSize::Standard:
      return {320, 50};
    case BannerSize::Large:
      return {320, 90};
    case BannerSize::MediumRectangular:
      return {300, 250};
    case BannerSize::Smart:
      return isTablet ? std::pair<float, float>{728, 90} : std::pair<float, float>{320, 50};
  }
  // Reached only by a number cast to BannerSize that matches none of its values.
  throw std::out_of_range("bannerSize");
}

bool ForcesPhoneBanner(BannerSize size) {
  return size == BannerSize::Standard;
}

// The factor from points to pixels: at a density of 3, a 320 by 50 banner covers 960 by 150
// pixels.
float PointsToPixels() {
  return platform::Installed<platform::AdMediation>::Get().ScreenDensity();
}

}  // namespace BannerSizeExtensions

void AdsManager::SetMediationProviderFactory(MediationProviderFactory factory) {
  // Awake reads the factory once, so setting it later has no effect on a manager that is already
  // awake.
  MediationFactory() = std::move(factory);
}

void AdsManager::SetPlayerMadeIapSource(std::function<bool()> source) {
  PlayerMadeIapSource() = std::move(source);
}

void AdsManager::SetClock(std::function<double()> clock) {
  Clock() = std::move(clock);
}

double AdsManager::Now() {
  // The default is unscaled time because Pause sets the time scale to 0 while an ad is open, and
  // the cooldowns should not depend on that. An installed clock must count seconds from the
  // session start, as CanShowInterstitialAd compares it directly with the start cooldown.
  return Clock() ? Clock()() : Time::unscaledTime();
}

// ---- Effective settings ----

bool AdsManager::UseInterstitialAsRewardedFallback() const {
  // The pattern of the getters below: the remote value wins, then the settings, then a fixed
  // default. Nothing is cached, so a changed remote value applies at the next call. The initial
  // value here is never returned unless the remote read succeeds.
  bool value = true;
  if (RemoteBool(Keys::UseInterstitialAsRewardedFallback, value)) return value;
  return settings_ ? settings_->UseInterstitialAsRewardedFallback() : true;
}

bool AdsManager::DontShowInterstitialAdsIfPlayerMadeIap() const {
  bool value = true;
  if (RemoteBool(Keys::DontShowInterstitialsIfPlayerMadeIap, value)) return value;
  return settings_ ? settings_->DontShowInterstitialsIfPlayerMadeIap() : true;
}

bool AdsManager::DontShowBannerAdsIfPlayerMadeIap() const {
  bool value = true;
  if (RemoteBool(Keys::DontShowBannersIfPlayerMadeIap, value)) return value;
  return settings_ ? settings_->DontShowBannersIfPlayerMadeIap() : true;
}

bool AdsManager::DontShowIntrinsicAdsIfPlayerMadeIap() const {
  bool value = true;
  if (RemoteBool(Keys::DontShowIntrinsicAdsIfPlayerMadeIap, value)) return value;
  return settings_ ? settings_->DontShowIntrinsicAdsIfPlayerMadeIap() : true;
}

bool AdsManager::DestroyBannerOnLowMemory() const {
  bool value = true;
  if (RemoteBool(Keys::DestroyBannerOnLowMemory, value)) return value;
  return settings_ ? settings_->DestroyBannerOnLowMemory() : true;
}

int32_t AdsManager::MinimumMemoryForBanners() const {
  int32_t value = 0;
  if (auto* remote = Remote(); remote && remote->TryGetInt(Keys::MinimumMemoryForBanners, value))
    return value;
  return settings_ ? settings_->MinimumMemoryForBanners() : 0;
}

double AdsManager::InterstitialCooldown() const {
  // The last default of 0 means no cooldown, since an elapsed time is not below 0.
  if (auto remote = RemoteDuration(Keys::InterstitialCooldown)) return *remote;
  return settings_ ? settings_->InterstitialCooldown() : 0;
}

double AdsManager::InterstitialCooldownFromSessionStart() const {
  if (auto remote = RemoteDuration(Keys::InterstitialCooldownFromSessionStart)) return *remote;
  return settings_ ? settings_->InterstitialCooldownFromSessionStart() : 0;
}

double AdsManager::InterstitialCooldownAfterRewarded() const {
  if (auto remote = RemoteDuration(Keys::InterstitialCooldownAfterRewarded)) return *remote;
  return settings_ ? settings_->InterstitialCooldownAfterRewarded() : 0;
}

float AdsManager::AdLoadRetrySeconds() {
  float value = 0;
  if (auto* remote = Remote(); remote && remote->TryGetFloat(Keys::AdLoadRetrySeconds, value))
    return value;
  // Loads the settings itself instead of using settings_, so the result does not depend on Awake
  // having run.
  if (auto settings = AdsSettings::Load()) return settings->AdLoadRetrySeconds();
  return AdsConstants::DefaultValues::AdLoadRetrySeconds;
}

std::optional<std::vector<std::string>> AdsManager::IntrinsicAdProvidersPriorityList() const {
  std::vector<std::string> list;
  if (auto* remote = Remote();
      remote && remote->TryGetStringList(Keys::IntrinsicAdProvidersPriorityList, list))
    return list;
  if (settings_) return settings_->IntrinsicAdProvidersPriorityList();
  return std::nullopt;
}

std::optional<std::vector<std::string>> AdsManager::IntrinsicAdProvidersList() const {
  std::vector<std::string> list;
  if (auto* remote = Remote();
      remote && remote->TryGetStringList(Keys::IntrinsicAdProvidersList, list))
    return list;
  // There is no fallback to the settings here: no value means that no remote list was given, which
  // callers can tell apart from an empty list.
  return std::nullopt;
}

bool AdsManager::AutoInitialize() const {
  return settings_ ? settings_->AutoInitialize() : true;
}

// ---- Queries ----

bool AdsManager::InterstitialAdAvailable() {
  // The null check covers calls made before Awake has chosen a provider, and the provider is asked
  // only once it is initialized.
  return !AdsAvailability::InterstitialAdsDisabled() && IsInitialized() && adProvider_ &&
         adProvider_->IsInterstitialAdAvailable();
}

bool AdsManager::RewardedAdAvailable() {
  return !AdsAvailability::RewardedAdsDisabled() && IsInitialized() && adProvider_ &&
         adProvider_->IsRewardedAdAvailable();
}

bool AdsManager::RewardedAdOrFallbackAvailable() {
  // The rewarded switch also rules out the fallback: while rewarded ads are disabled, a ready
  // interstitial does not stand in for one.
  if (AdsAvailability::RewardedAdsDisabled()) return false;
  return RewardedAdAvailable() ||
         (UseInterstitialAsRewardedFallback() && InterstitialAdAvailable());
}

bool AdsManager::PlayerMadeIap() const {
  // Without an installed source the player counts as not having paid. The source is asked each
  // time, so a purchase made during the session takes effect at the next check.
  return PlayerMadeIapSource() && PlayerMadeIapSource()();
}

bool AdsManager::AreAdsPermittedByFilters() const {
  // A single refusing filter is enough, and an empty list permits ads. IsBannerPermitted uses this
  // too, so a filter registered for interstitials also hides the banner.
  for (const auto& filter : interstitialAdFilters_)
    if (!filter->CanShowAd()) return false;
  return true;
}

bool AdsManager::IsBannerPermitted() const {
  return isBannerPermittedByMemory_ && !AdsAvailability::BannerAdsDisabled() &&
         AreAdsPermittedByFilters() && !(DontShowBannerAdsIfPlayerMadeIap() && PlayerMadeIap());
}

// ---- Life ----

void AdsManager::Awake() {
  adsSaveData_ = std::make_unique<AdsSaveDataController>();
  // Loaded before anything else reads it: the provider choice, AutoInitialize and the memory
  // minimum below all depend on settings_.
  settings_ = AdsSettings::Load();
  if (settings_ && settings_->MobileProvider() == AdProvider::ApplovinMax) {
    adProvider_ = MediationFactory()
                      ? MediationFactory()(*GameObject())
                      : Ptr<AAdProvider>(GameObject()->AddComponent<AppLovinAdProvider>());
  }
  // Also covers a factory that returned null. From here on adProvider_ is set, which the show and
  // banner methods rely on when they use it unchecked.
  if (!adProvider_) adProvider_ = GameObject()->AddComponent<DummyAdProvider>();
  if (AutoInitialize()) Initialize();
  int32_t minimum = MinimumMemoryForBanners();
  int64_t memory = platform::TotalSystemMemoryMb();
  // A minimum below 1 sets no limit, and a memory reading below 1 does not forbid banners. With a
  // minimum of 2048, a device reporting 1900 gets none. This is worked out only here, so a minimum
  // changed remotely later is not picked up.
  isBannerPermittedByMemory_ = minimum < 1 || memory < 1 || memory >= minimum;
  if (DependencyInjector::Has<LowMemoryHandler>())
    DependencyInjector::Resolve<LowMemoryHandler>()->LowMemoryWarning +=
        {this, &AdsManager::OnLowMemory};
  // A change of the availability switches shows or hides the banner at once, without waiting for
  // the next show or pause call.
  AdsAvailability::AddChanged({this, &AdsManager::RefreshBannerVisibility});
}

void AdsManager::Initialize() {
  // Makes repeated calls harmless, whether from Awake or from game code; a second pass would
  // subscribe each handler twice and count every ad double.
  if (triedToInitialize_) return;
  triedToInitialize_ = true;
  // Subscribing comes before the provider starts, so that an event raised during its
  // initialization is not lost.
  Subscribe();
  adProvider_->Initialize();
  IInitializableExtensions::RunOnInitialized(*adProvider_,
                                             {this, &AdsManager::OnAdProviderInitialized});
}

void AdsManager::Subscribe() {
  // Each subscription made here needs its counterpart in Unsubscribe, or the provider would call
  // into a destroyed manager.
  auto& p = *adProvider_;
  p.OnInterstitialAdLoadedEvent += {this, &AdsManager::HandleInterstitialLoaded};
  p.OnInterstitialAdOpenedEvent += {this, &AdsManager::HandleInterstitialOpened};
  p.OnInterstitialAdClosedEvent += {this, &AdsManager::HandleInterstitialClosed};
  p.OnRewardedAdLoadedEvent += {this, &AdsManager::HandleRewardedLoaded};
  p.OnRewardedAdOpenedEvent += {this, &AdsManager::HandleRewardedOpened};
  p.OnRewardedAdClosedEvent += {this, &AdsManager::HandleRewardedClosed};
  p.OnRewardedAdRewardEvent += {this, &AdsManager::HandleReward};
  p.OnBannerAdLoadedEvent += {this, &AdsManager::HandleBannerLoaded};
  p.OnBannerAdShowedEvent += {this, &AdsManager::HandleBannerShowed};
  p.OnBannerAdHiddenEvent += {this, &AdsManager::HandleBannerHidden};
  p.OnBannerAdDestroyedEvent += {this, &AdsManager::HandleBannerDestroyed};
  subscribed_ = true;
}

void AdsManager::Unsubscribe() {
  if (!subscribed_ || !adProvider_) return;
  auto& p = *adProvider_;
  // The events are grouped by signature, because each loop can hold pointers to one event type
  // only.
  for (Event<const AdInfo&>* e : {&p.OnInterstitialAdLoadedEvent, &p.OnInterstitialAdOpenedEvent,
                                  &p.OnRewardedAdLoadedEvent, &p.OnRewardedAdOpenedEvent})
    e->RemoveOwner(this);
  p.OnInterstitialAdClosedEvent.RemoveOwner(this);
  p.OnRewardedAdClosedEvent.RemoveOwner(this);
  for (Event<>* e : {&p.OnRewardedAdRewardEvent, &p.OnBannerAdLoadedEvent, &p.OnBannerAdShowedEvent,
                     &p.OnBannerAdHiddenEvent, &p.OnBannerAdDestroyedEvent})
    e->RemoveOwner(this);
  // The initialization callback may still be pending when the manager goes away, so it is
  // withdrawn along with the events.
  IInitializableExtensions::UnregisterRunOnInitialized(
      p, {this, &AdsManager::OnAdProviderInitialized});
  subscribed_ = false;
}

void AdsManager::OnAdProviderInitialized() {
  // Must come first: RefreshBannerVisibility returns at once while the manager is not initialized.
  SetIsInitialized(true);
  // Creates the banner ahead of need. If nobody has asked for one yet, the refresh below hides it
  // again.
  if (!AdsAvailability::BannerAdsDisabled() && settings_ && settings_->TryCreateBannerOnStartup())
    adProvider_->CreateBanner(bannerPosition_, bannerSize_);
  // A ShowBanner made before initialization has only raised the counter and stored position and
  // size; this call brings it into effect.
  RefreshBannerVisibility();
}

void AdsManager::OnApplicationPause(bool paused) {
  // A mobile system may end an app in the background without further notice, so the counts are
  // flushed on pause and not only on quit.
  if (paused && adsSaveData_) adsSaveData_->Flush();
}

void AdsManager::OnApplicationQuit() {
  if (adsSaveData_) adsSaveData_->Flush();
}

void AdsManager::OnDestroy() {
  if (adsSaveData_) adsSaveData_->Flush();
  Unsubscribe();
  if (DependencyInjector::Has<LowMemoryHandler>())
    DependencyInjector::Resolve<LowMemoryHandler>()->LowMemoryWarning.RemoveOwner(this);
  AdsAvailability::RemoveChangedOwner(this);
}

void AdsManager::SetUserId(const std::string& userId) {
  if (IsInitialized()) {
    adProvider_->SetUserId(userId);
    return;
  }
  // The id is captured by copy, since the caller's string may be gone by the time the provider is
  // ready.
  OnInitialized += {this, [this, userId] { adProvider_->SetUserId(userId); }};
}

// ---- Interstitials and rewarded ads ----

bool AdsManager::CanShowInterstitialAd() {
  if (AdsAvailability::InterstitialAdsDisabled() || !IsInitialized()) return false;
  if (!InterstitialAdAvailable()) {
    // Asking has a side effect: each refused check is reported to analytics.
    // InterstitialAdAvailable answers without reporting. Disabled or uninitialized ads were
    // already turned away above, unreported.
    LogAdUnavailableToAnalytics(adProvider_->Name(), AdsConstants::InterstitialName);
    return false;
  }
  if (DontShowInterstitialAdsIfPlayerMadeIap() && PlayerMadeIap()) {
    Log::Warning("Player has made an IAP. Interstitial ad will not be displayed.");
    return false;
  }
  if (!AreAdsPermittedByFilters()) {
    Log::Warning("Interstitial ad will not be displayed because of an ad filter.");
    return false;
  }
  double now = Now();
  double fromStart = InterstitialCooldownFromSessionStart();
  // With a start cooldown of 60 and the clock at 45 the result is -15 and the ad is refused; at
  // exactly 60 it is allowed.
  if (now - fromStart < 0) {
    Log::Warning(
        Format("Not enough time has passed since session started. Interstitial ad will not be "
               "displayed. Minimum time is {0}s. Current time is {1}s",
               WholeSeconds(fromStart), WholeSeconds(now)));
    return false;
  }
  // Empty until the first rewarded ad has closed, so this cooldown cannot block before that. An
  // interstitial shown as the fallback announces rewarded events and therefore starts this
  // cooldown, not the one below.
  if (lastRewardedClosedTime_) {
    double elapsed = now - *lastRewardedClosedTime_;
    double cooldown = InterstitialCooldownAfterRewarded();
    if (elapsed < cooldown) {
      Log::Warning(Format(
          "Not enough time has passed since the last rewarded ad. Interstitial ad will not be "
          "displayed. Minimum time is {0}s. Current time is {1}s",
          WholeSeconds(cooldown), WholeSeconds(elapsed)));
      return false;
    }
  }
  // The time is also set when a show fails, so a failed attempt starts the cooldown as well.
  if (lastInterstitialClosedTime_) {
    double elapsed = now - *lastInterstitialClosedTime_;
    double cooldown = InterstitialCooldown();
    if (elapsed < cooldown) {
      Log::Warning(Format(
          "Not enough time has passed since the last interstitial ad. Interstitial ad will not "
          "be displayed. Minimum time is {0}s. Current time is {1}s",
          WholeSeconds(cooldown), WholeSeconds(elapsed)));
      return false;
    }
  }
  return true;
}

bool AdsManager::ShowInterstitialAd(const std::string& placement) {
  bool allowed = CanShowInterstitialAd();
  if (allowed) adProvider_->ShowInterstitialAd(placement, false);
  // True means that the provider was asked to show the ad. Whether it appeared is known only from
  // the opened and closed events.
  return allowed;
}

bool AdsManager::CanShowRewardedAd() {
  if (AdsAvailability::RewardedAdsDisabled() || !IsInitialized()) return false;
  if (!RewardedAdOrFallbackAvailable()) {
    LogAdUnavailableToAnalytics(adProvider_->Name(), AdsConstants::RewardedAdName);
    return false;
  }
  return true;
}

bool AdsManager::ShowRewardedAd(std::function<void()> rewardAction, const std::string& placement,
                                bool forceFallback) {
  // A refused call drops rewardAction without running it and leaves the stored one untouched.
  if (!CanShowRewardedAd()) return false;
  // The action and the flags are set before the provider is called, because a provider may raise
  // its opened and closed events within that call.
  rewardAction_ = std::move(rewardAction);
  wasGiveRewardCallbackInvoked_ = false;
  if (!RewardedAdAvailable() || forceFallback) {
    // Tells HandleRewardedClosed to pay on closing without waiting for a reward event. The
    // caller's placement is not used for a fallback.
    usingFallback_ = true;
    adProvider_->ShowInterstitialAd("Fallback", true);
  } else {
    adProvider_->ShowRewardedAd(placement);
  }
  return true;
}

void AdsManager::GiveReward() {
  // The action is taken out and the member cleared before it runs. It therefore runs at most once,
  // and it may itself call ShowRewardedAd and store a new action without having that one wiped
  // afterwards.
  auto action = std::move(rewardAction_);
  rewardAction_ = nullptr;
  if (action) action();
}

void AdsManager::Pause() {
  if (!ShouldPause()) return;
  if (auto* runtime = Runtime::Current()) {
    // Saved before the scale is set to 0, so that Unpause can restore a game that was running at,
    // say, half speed.
    previousTimeScale_ = static_cast<float>(runtime->TimeScale());
    AudioListener::SetPause(true);
    runtime->SetTimeScale(0);
  }
}

void AdsManager::Unpause() {
  if (!ShouldPause()) return;
  if (auto* runtime = Runtime::Current()) {
    AudioListener::SetPause(false);
    // Falls back to normal speed when no earlier Pause has stored a scale.
    runtime->SetTimeScale(previousTimeScale_.value_or(1.0f));
  }
}

void AdsManager::HandleInterstitialLoaded(const AdInfo& info) {
  OnInterstitialAdLoadedEvent.Fire();
  LogAdLoadedToAnalytics(info, 0);
}

void AdsManager::HandleInterstitialOpened(const AdInfo& info) {
  // The game is paused before listeners hear of the ad, and resumed before they hear of its
  // closing.
  Pause();
  interstitialDisplayed_ = true;
  OnInterstitialAdOpenedEvent.Fire();
  OnAdOpenedEvent.Fire();
  LogAdOpenedToAnalytics(info);
  // Impressions count on opening, so an ad that opens and then fails is included. The new total is
  // passed on right after the increment.
  adsSaveData_->IncrementInterstitialImpressions();
  SetInterstitialImpressions(adsSaveData_->InterstitialImpressions());
}

void AdsManager::HandleInterstitialClosed(const AdInfo& info, bool showFailed) {
  Unpause();
  interstitialDisplayed_ = false;
  // A failed show raises the failed events instead of the closed ones, never both, so a listener
  // that waits for the end of an ad needs both kinds.
  if (showFailed) {
    OnInterstitialAdShowFailedEvent.Fire();
    OnAdShowFailedEvent.Fire();
  } else {
    OnInterstitialAdClosedEvent.Fire();
    OnAdClosedEvent.Fire();
  }
  lastInterstitialClosedTime_ = Now();
  usingFallback_ = false;
  LogAdClosedToAnalytics(info);
}

void AdsManager::HandleRewardedLoaded(const AdInfo& info) {
  OnRewardedAdLoadedEvent.Fire();
  LogAdLoadedToAnalytics(info, 0);
}

void AdsManager::HandleRewardedOpened(const AdInfo& info) {
  Pause();
  // Clears a mark left by an earlier ad, so that closing this one pays only for a reward earned
  // during it.
  wasGiveRewardCallbackInvoked_ = false;
  rewardedDisplayed_ = true;
  OnRewardedAdOpenedEvent.Fire();
  OnAdOpenedEvent.Fire();
  LogAdOpenedToAnalytics(info);
  adsSaveData_->IncrementRewardedImpressions();
  SetRewardedImpressions(adsSaveData_->RewardedImpressions());
}

void AdsManager::HandleRewardedClosed(const AdInfo& info, bool showFailed) {
  // Set before the events and the reward run, so a listener that asks for an interstitial right
  // away already meets the cooldown after rewarded ads.
  lastRewardedClosedTime_ = Now();
  Unpause();
  rewardedDisplayed_ = false;
  if (showFailed) {
    OnRewardedAdShowFailedEvent.Fire();
    OnAdShowFailedEvent.Fire();
  } else {
    OnRewardedAdClosedEvent.Fire();
    OnAdClosedEvent.Fire();
    // Payment waits until here so that the action runs with the game resumed and the closed events
    // delivered. A rewarded ad closed early has no mark and pays nothing at this point.
    if (wasGiveRewardCallbackInvoked_ || usingFallback_) GiveReward();
  }
  usingFallback_ = false;
  LogAdClosedToAnalytics(info);
}

void AdsManager::HandleReward() {
  wasGiveRewardCallbackInvoked_ = true;
  // The reward event can come before or after the closing. While the ad is open it only leaves the
  // mark that HandleRewardedClosed reads; once the ad is closed, nothing else would pay, so the
  // action runs now. GiveReward empties the action, so the two paths cannot pay twice.
  if (!rewardedDisplayed_) GiveReward();
}

// ---- Banner ----

void AdsManager::HandleBannerLoaded() {
  isBannerLoaded_ = true;
}

void AdsManager::HandleBannerShowed() {
  // Follows what the provider reports, not what was requested, so GetBannerScreenRectOffset
  // reserves no space for a banner that has not appeared.
  bannerDisplayed_ = true;
  OnBannerAdShowedEvent.Fire();
}

void AdsManager::HandleBannerHidden() {
  bannerDisplayed_ = false;
  OnBannerAdHiddenEvent.Fire();
}

void AdsManager::HandleBannerDestroyed() {
  bannerDisplayed_ = false;
  OnBannerAdDestroyedEvent.Fire();
}

void AdsManager::RefreshBannerVisibility() {
  if (!IsInitialized()) return;
  // The counter balances shows and resumes against pauses: after two ShowBanner calls one
  // PauseBanner leaves 1 and the banner stays, and a second one hides it. It is not clamped, so a
  // pause before the first show gives -1 and that show only brings it to 0.
  if (bannerStack_ > 0 && IsBannerPermitted()) {
    if (!isBannerLoaded_) adProvider_->CreateBanner(bannerPosition_, bannerSize_);
    adProvider_->UnhideBanner();
  } else {
    adProvider_->HideBanner();
  }
}

void AdsManager::ShowBanner(BannerPosition position, BannerSize size) {
  // A banner loaded for another place or size is no longer usable, so clearing the flag makes the
  // refresh create a new one. A repeat with the same values keeps the loaded banner.
  if (position != bannerPosition_ || size != bannerSize_) isBannerLoaded_ = false;
  bannerPosition_ = position;
  bannerSize_ = size;
  ++bannerStack_;
  RefreshBannerVisibility();
}

void AdsManager::ResumeBanner() {
  ++bannerStack_;
  RefreshBannerVisibility();
}

void AdsManager::PauseBanner() {
  --bannerStack_;
  RefreshBannerVisibility();
}

void AdsManager::DestroyBanner() {
  adProvider_->DestroyBanner();
  // The counter is left alone: if a banner is still wanted, the next refresh finds the flag
  // cleared and creates another.
  isBannerLoaded_ = false;
}

void AdsManager::SetBannerBackgroundColor(BannerColor color) {
  if (!AdsAvailability::BannerAdsDisabled()) adProvider_->SetBannerBackgroundColor(color);
}

void AdsManager::OnLowMemory() {
  // Read at the time of the warning, so the remote value can switch this off during a session. As
  // in DestroyBanner, the counter stays and a later refresh may bring the banner back.
  if (!DestroyBannerOnLowMemory()) return;
  adProvider_->DestroyBanner();
  isBannerLoaded_ = false;
}

std::pair<float, float> AdsManager::GetBannerSizeInPixels() const {
  auto [width, height] = BannerSizeExtensions::SizeInPoints(bannerSize_);
  const float density = BannerSizeExtensions::PointsToPixels();
  return {width * density, height * density};
}

std::optional<BannerInsets> AdsManager::GetBannerScreenRectOffset() const {
  if (!bannerDisplayed_) return std::nullopt;
  auto [width, height] = GetBannerSizeInPixels();
  // Rounded up so that a partly covered pixel counts as covered: 50 points at a density of 2.625
  // are 131.25 pixels, reported as 132.
  auto w = static_cast<int32_t>(std::ceil(width));
  auto h = static_cast<int32_t>(std::ceil(height));
  // The four values are the left, right, top and bottom insets. A centred banner takes only
  // height, while a corner banner fills both its side and its edge: TopRight gives w on the right
  // and h at the top.
  switch (bannerPosition_) {
    case BannerPosition::Top:
      return BannerInsets{0, 0, h, 0};
    case BannerPosition::Bottom:
      return BannerInsets{0, 0, 0, h};
    case BannerPosition::TopRight:
      return BannerInsets{0, w, h, 0};
    case BannerPosition::TopLeft:
      return BannerInsets{w, 0, h, 0};
    case BannerPosition::BottomRight:
      return BannerInsets{0, w, 0, h};
    case BannerPosition::BottomLeft:
      return BannerInsets{w, 0, 0, h};
  }
  throw std::out_of_range("_bannerPosition");
}

void AdsManager::RegisterInterstitialAdFilter(std::shared_ptr<IAdFilter> filter) {
  // AreAdsPermittedByFilters calls each filter unchecked, so null must not get into the list.
  if (!filter) return;
  // Compared by pointer, so the same filter is held once and a single unregister removes it. The
  // list shares ownership until then.
  if (std::find(interstitialAdFilters_.begin(), interstitialAdFilters_.end(), filter) ==
      interstitialAdFilters_.end())
    interstitialAdFilters_.push_back(std::move(filter));
}

void AdsManager::UnregisterInterstitialAdFilter(const std::shared_ptr<IAdFilter>& filter) {
  // An unknown filter is ignored. Filters must not register or unregister from inside CanShowAd,
  // as that would change the list while it is being walked.
  std::erase(interstitialAdFilters_, filter);
}
