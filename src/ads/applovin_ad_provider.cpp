/*
 * Keeps interstitial (format 0) and rewarded (format 1) ads loaded and shows the best ready one.
 * Initialize builds groups of ad units from settings, installs the SDK handlers and starts the
 * SDK, whose report sets LoadParallel and LoadGroup going. A load report either ranks the ready
 * units or sends ReloadRoutine to the next one, and closing a shown ad starts its group again. The
 * loading marks and time-out numbers in the two Format records tie these steps together: LoadGroup
 * sets them, the reports clear them. Banners use one plain list outside this cycle.
 */
#include "ads/applovin_ad_provider.h"

#include <cmath>

#include "ads/ads_manager.h"
#include "core/device/system_tools.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "services/analytics/analytics_manager.h"
#include "services/remote_config_manager.h"
#include "wire/Platform.h"

REFLECT(AppLovinAdProvider, AAdProvider);

namespace {

namespace Keys = AdsConstants::RemoteConfigKeys;

RemoteConfigManager* RemoteConfig() {
  return DependencyInjector::Has<RemoteConfigManager>()
             ? DependencyInjector::Resolve<RemoteConfigManager>().get()
             : nullptr;
}

// The remote duration in seconds; a text that is no duration gives 0.
std::optional<double> RemoteSeconds(const char* key) {
  auto* remote = RemoteConfig();
  std::string text;
  // No value means the key is absent and the caller keeps its current setting. That differs from
  // 0: a delay of 0 loads the groups together and a time-out of 0 starts no time-out routine.
  if (!remote || !remote->TryGetString(key, text)) return std::nullopt;
  try {
    return ParseDurationSeconds(text);
  } catch (const std::exception&) {
    return 0.0;
  }
}

// Gives the first group that holds the unit. No value means the unit is in no group, which happens
// when remote configuration replaced the waterfall while the unit was loading or on screen.
std::optional<size_t> IndexOf(const ParallelAdUnitWaterfall& waterfall, const std::string& unit) {
  const auto& groups = waterfall.Waterfalls();
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i].Contains(unit)) return i;
  return std::nullopt;
}

platform::MediationBannerPosition ToMaxAdViewPosition(BannerPosition position) {
  switch (position) {
    case BannerPosition::Top:
      return platform::MediationBannerPosition::TopCenter;
    case BannerPosition::Bottom:
      return platform::MediationBannerPosition::BottomCenter;
    case BannerPosition::TopRight:
      return platform::MediationBannerPosition::TopRight;
    case BannerPosition::TopLeft:
      return platform::MediationBannerPosition::TopLeft;
    case BannerPosition::BottomRight:
      return platform::MediationBannerPosition::BottomRight;
    case BannerPosition::BottomLeft:
      return platform::MediationBannerPosition::BottomLeft;
  }
  throw std::out_of_range("bannerPosition");
}

platform::AdMediation& Sdk() {
  return platform::Installed<platform::AdMediation>::Get();
}

// The second argument must already be in upper case, since only the text is converted. The cast to
// unsigned char is needed because toupper is undefined for negative char values.
bool ContainsIgnoringCase(std::string text, const std::string& upper) {
  for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text.find(upper) != std::string::npos;
}

}  // namespace

const char* AppLovinAdProvider::FormatName(int format) const {
  return format == 0 ? AdsConstants::InterstitialName : AdsConstants::RewardedAdName;
}

bool AppLovinAdProvider::FormatDisabled(int format) const {
  return format == 0 ? AdsAvailability::InterstitialAdsDisabled()
                     : AdsAvailability::RewardedAdsDisabled();
}

AdUnitReadyPredicate AppLovinAdProvider::ReadyPredicate(int format) {
  return [format](const std::string& unit) { return Sdk().IsReady(format, unit); };
}

// A unit counts as loading from the request until a load report or a new remote waterfall; a
// time-out alone does not clear the mark.
bool AppLovinAdProvider::IsLoading(int format, const std::string& unit) const {
  const Format& f = format == 0 ? interstitial_ : rewarded_;
  return f.loadingAdUnits.count(unit) > 0;
}

bool AppLovinAdProvider::IsAvailable(int format) {
  Format& f = FormatOf(format);
  // A remembered unit answers at once, without asking the SDK. OnLoaded and the remote setup
  // choose it, and ShowFullScreen clears it.
  if (f.previousReadyAdUnit) return true;
  auto ready = ReadyPredicate(format);
  for (const auto& unit : f.waterfall.AllAdUnits())
    if (ready(unit)) return true;
  return false;
}

bool AppLovinAdProvider::IsInterstitialAdAvailable() {
  return IsAvailable(0);
}

bool AppLovinAdProvider::IsRewardedAdAvailable() {
  return IsAvailable(1);
}

// ---- Start ----

void AppLovinAdProvider::Initialize() {
  interstitial_.waterfall = {};
  rewarded_.waterfall = {};
  banner_ = {};
  auto settings = AdsSettings::Load();
  if (!settings) {
    Log::Error(
        "Error: AdsSettings does not exist! Go to Project Settings -> Halcyra -> Ads and set "
        "Android and iOS keys.");
    return;
  }
  auto platformId =
      static_cast<wire::Platform>(DependencyInjector::Resolve<SystemTools>()->GetPlatform());
  const AdsSettings& s = *settings;
  const bool android = platformId == wire::Platform::ANDROID;
  const bool ios = platformId == wire::Platform::IOS;
  if (android || ios) {
    AdUnitWaterfalls::ConfigureWaterfall(
        &interstitial_.waterfall,
        android ? &s._applovinAndroidInterstitialParallelGroups
                : &s._applovinIosInterstitialParallelGroups,
        android ? &s._applovinAndroidInterstitialAdUnitList : &s._applovinIosInterstitialAdUnitList,
        &interstitial_.revenue, &interstitial_.priority);
    AdUnitWaterfalls::ConfigureWaterfall(
        &rewarded_.waterfall,
        android ? &s._applovinAndroidRewardedParallelGroups : &s._applovinIosRewardedParallelGroups,
        android ? &s._applovinAndroidRewardedAdUnitList : &s._applovinIosRewardedAdUnitList,
        &rewarded_.revenue, &rewarded_.priority);
    AdUnitWaterfalls::ApplyPriorityOrder(&interstitial_.priority,
                                         android ? &s._applovinAndroidInterstitialPriorityOrder
                                                 : &s._applovinIosInterstitialPriorityOrder);
    AdUnitWaterfalls::TrimCaches(&interstitial_.waterfall, &interstitial_.revenue,
                                 &interstitial_.priority);
    AdUnitWaterfalls::ApplyPriorityOrder(
        &rewarded_.priority,
        android ? &s._applovinAndroidRewardedPriorityOrder : &s._applovinIosRewardedPriorityOrder);
    AdUnitWaterfalls::TrimCaches(&rewarded_.waterfall, &rewarded_.revenue, &rewarded_.priority);
    banner_.SetAdUnits(android ? s._applovinAndroidBannerAdUnitList
                               : s._applovinIosBannerAdUnitList);
  }
  adLoadTimeoutSeconds_ = s.ApplovinAdLoadTimeoutSeconds();
  interstitial_.parallelLoadDelay = s.ApplovinInterstitialLoadDelaySeconds();
  rewarded_.parallelLoadDelay = s.ApplovinRewardedLoadDelaySeconds();
  SetupNoFillCooldownMap(s.ApplovinAdUnitNoFillCooldowns());

  // Remote configuration may become ready before or after the SDK. ApplyRemoteGroups therefore
  // tests IsInitialized before loading, and otherwise leaves the first load to OnSdkInitialized.
  if (auto* remote = RemoteConfig())
    IInitializableExtensions::RunOnInitialized(*remote,
                                               {this, &AppLovinAdProvider::SetupWithRemoteConfig});

  // The SDK may call the handlers after this component is gone, so they hold a Ref and test what
  // get() gives instead of capturing this.
  Ref<AppLovinAdProvider> self(this);
  platform::AdMediation::Handlers h;
  h.sdkInitialized = [self] {
    if (auto* p = self.get()) p->OnSdkInitialized();
  };
  h.displayed = [self](int f, const std::string& u, const platform::MediationAd& a) {
    if (auto* p = self.get()) p->OnDisplayed(f, u, a);
  };
  h.hidden = [self](int f, const std::string& u, const platform::MediationAd& a) {
    if (auto* p = self.get()) p->OnHidden(f, u, a);
  };
  h.displayFailed = [self](int f, const std::string& u, const platform::MediationError& e,
                           const platform::MediationAd& a) {
    if (auto* p = self.get()) p->OnDisplayFailed(f, u, e, a);
  };
  h.loaded = [self](int f, const std::string& u, const platform::MediationAd& a) {
    if (auto* p = self.get()) p->OnLoaded(f, u, a);
  };
  h.loadFailed = [self](int f, const std::string& u, const platform::MediationError& e) {
    if (auto* p = self.get()) p->OnLoadFailed(f, u, e);
  };
  h.revenuePaid = [self](int, const std::string& u, const platform::MediationAd& a) {
    if (auto* p = self.get()) p->OnRevenuePaid(u, a);
  };
  h.rewardReceived = [self](const std::string&, const platform::MediationReward&,
                            const platform::MediationAd&) {
    if (auto* p = self.get()) p->GiveReward();
  };
  h.bannerLoaded = [self](const std::string& u, const platform::MediationAd& a) {
    if (auto* p = self.get()) p->OnBannerLoaded(u, a);
  };
  h.bannerLoadFailed = [self](const std::string& u, const platform::MediationError& e) {
    if (auto* p = self.get()) p->OnBannerLoadFailed(u, e);
  };
  h.bannerRevenuePaid = [self](const std::string& u, const platform::MediationAd& a) {
    if (auto* p = self.get()) p->OnRevenuePaid(u, a);
  };
  // The handlers go in before Initialize so that the sdkInitialized report, which starts the first
  // loads, finds its handler in place.
  Sdk().SetHandlers(std::move(h));
  Sdk().Initialize();

  bool pisw = false;
  if (auto* remote = RemoteConfig();
      remote && remote->TryGetBool(Keys::ApplovinEnableExtraParametersPisw, pisw) && pisw)
    Sdk().SetExtraParameter("pisw", "true");
}

// Replaces the whole map, so a unit missing from the new entries no longer has a cooldown. The
// recorded no-fill times stay, and a new duration applies to them at once: a no-fill 40 seconds
// ago still blocks the unit if the new value is 60.
void AppLovinAdProvider::SetupNoFillCooldownMap(const std::vector<std::string>& entries) {
  auto parsed = AdUnitCooldownParser::Parse(entries);
  adUnitNoFillCooldownMap_.clear();
  adUnitNoFillCooldownMap_.insert(parsed.begin(), parsed.end());
}

void AppLovinAdProvider::OnSdkInitialized() {
  LoadParallel(0);
  LoadParallel(1);
  SetIsInitialized(true);
}

void AppLovinAdProvider::SetUserId(const std::string& userId) {
  Sdk().SetUserId(userId);
}

// ---- Loading ----

void AppLovinAdProvider::LoadParallel(int format) {
  if (FormatDisabled(format)) return;
  if (FormatOf(format).parallelLoadDelay > 0) {
    StartRoutine(DelayedLoad(format));
    return;
  }
  for (size_t i = 0; i < FormatOf(format).waterfall.Waterfalls().size(); ++i) LoadGroup(format, i);
}

Routine AppLovinAdProvider::DelayedLoad(int format) {
  // The first group starts at once and the others follow one delay apart: three groups with a
  // delay of 2 seconds start at 0, 2 and 4 seconds. The size is read again after the wait because
  // remote configuration can bring a waterfall with fewer groups meanwhile.
  for (size_t i = 0; i < FormatOf(format).waterfall.Waterfalls().size(); ++i) {
    if (i > 0) co_await Seconds{FormatOf(format).parallelLoadDelay};
    if (i < FormatOf(format).waterfall.Waterfalls().size()) LoadGroup(format, i);
  }
}

bool AppLovinAdProvider::IsInNoFillCooldown(const AdUnitWaterfall& waterfall,
                                            const std::string& adUnit) {
  // The last unit is exempt, so a group whose other units are cooling down still has one to
  // request.
  if (waterfall.IsLast(adUnit)) return false;
  auto last = adUnitLastNoFillTime_.find(adUnit);
  auto cooldown = adUnitNoFillCooldownMap_.find(adUnit);
  if (last == adUnitLastNoFillTime_.end() || cooldown == adUnitNoFillCooldownMap_.end())
    return false;
  // With a no-fill at 100 and a cooldown of 60, a request at 130 is refused because 60 > 30, while
  // at 160 the test 60 > 60 fails and the unit may load.
  double elapsed = AdsManager::Now() - last->second;
  if (cooldown->second > elapsed) {
    Log::Warning(
        ::Format("Ad unit {0} in cooldown from no-fill. Cooldown is {1}s. Elapsed time is {2}s.",
                 adUnit, static_cast<int64_t>(cooldown->second), static_cast<int64_t>(elapsed)));
    return true;
  }
  return false;
}

// Asks the SDK for at most one unit: the current one, or the next that is neither loading nor
// cooling down. A missing group, a group with no current unit and a disabled format end it without
// a request.
void AppLovinAdProvider::LoadGroup(int format, size_t groupIndex) {
  Format& f = FormatOf(format);
  // Every unit of the group is visited at most once.
  for (int32_t visits = 0;; ++visits) {
    AdUnitWaterfall* group = f.waterfall.Group(groupIndex);
    if (!group || FormatDisabled(format) || visits > group->Count()) return;
    auto candidate = group->Current();
    if (!candidate) return;
    const std::string start = *candidate;
    while (f.loadingAdUnits.count(*candidate)) {
      group->MoveNext();
      candidate = group->Current();
      if (!candidate || *candidate == start) return;  // every unit is loading
    }
    if (IsInNoFillCooldown(*group, *candidate)) {
      group->MoveNext();
      continue;
    }
    CancelTimeout(f, *candidate);
    f.loadingAdUnits[*candidate] = AdsManager::Now();
    Sdk().Load(format, *candidate);
    AdsManager::LogAdRequestToAnalytics(Name(), FormatName(format), *candidate);
    if (adLoadTimeoutSeconds_ > 0) {
      // Time-out routines are not stopped but made stale by number. If unit A runs with number 5,
      // loads and is requested again as 6, the first routine wakes, finds 6 instead of 5 and ends.
      int64_t number = ++nextTimeoutNumber_;
      f.loadTimeouts[*candidate] = number;
      StartRoutine(LoadTimeout(format, *candidate, number, adLoadTimeoutSeconds_));
    }
    return;
  }
}

// Moves a group on when the SDK has not answered in time. The unit is taken by value because the
// routine outlives the caller's string. The loading mark stays, so LoadGroup passes over this unit
// until the SDK reports on it or the remote setup clears the marks.
Routine AppLovinAdProvider::LoadTimeout(int format, std::string unit, int64_t number,
                                        double seconds) {
  co_await Seconds{seconds};
  Format& f = FormatOf(format);
  auto it = f.loadTimeouts.find(unit);
  if (it == f.loadTimeouts.end() || it->second != number) co_return;  // cancelled
  f.loadTimeouts.erase(it);
  AdsManager::LogAdLoadTimeoutToAnalytics(Name(), FormatName(format), unit, seconds);
  auto index = IndexOf(f.waterfall, unit);
  if (!index) co_return;
  if (f.waterfall.Group(*index)->MoveNext()) {
    LoadGroup(format, *index);
    co_return;
  }
  // MoveNext found no further unit, so the group pauses and starts again from its first. It is
  // fetched again after the pause because the waterfall can be replaced in between.
  co_await Seconds{AdsManager::AdLoadRetrySeconds()};
  if (AdUnitWaterfall* group = FormatOf(format).waterfall.Group(*index)) {
    group->MoveToFirst();
    LoadGroup(format, *index);
  }
}

Routine AppLovinAdProvider::ReloadRoutine(int format, std::string unit, int32_t errorCode,
                                          bool internetError) {
  // The no-fill time is stored before the early exit below, so the cooldown counts even if the
  // group has moved past the unit.
  if (errorCode == platform::MediationError::NoFill)
    adUnitLastNoFillTime_[unit] = AdsManager::Now();
  Format& f = FormatOf(format);
  auto index = IndexOf(f.waterfall, unit);
  bool found = index.has_value();
  // A time-out or a re-sort can move the group to another unit before this failure is handled;
  // that newer position is then left alone.
  if (found && f.waterfall.Group(*index)->Current() != unit) co_return;  // loading moved on
  if (!found && !f.waterfall.IsEmpty()) index = 0;
  // The order of the tests matters: on a connection error MoveNext is not called, so the same unit
  // is tried again after the pause. On another error the next unit is loaded without a pause,
  // unless MoveNext returns false. A unit in no group has its load sent to group 0; with an empty
  // waterfall LoadParallel runs after the pause.
  bool wait = internetError || !index || (found && !f.waterfall.Group(*index)->MoveNext());
  if (wait) co_await Seconds{AdsManager::AdLoadRetrySeconds()};
  if (index)
    LoadGroup(format, *index);
  else
    LoadParallel(format);
}

// Keeps a unit's latest revenue for ranking. Blank identifiers are ignored and a negative revenue
// is stored as 0. The rewarded test comes first, so a format text such as "rewarded_inter" goes to
// the rewarded cache; a text with neither word changes nothing.
void AppLovinAdProvider::UpdateAdUnitRevenue(const platform::MediationAd* ad) {
  if (!ad || ad->adUnitIdentifier.find_first_not_of(" \t\r\n") == std::string::npos) return;
  double revenue = std::max(0.0, ad->revenue);
  if (ContainsIgnoringCase(ad->format, "REWARDED"))
    rewarded_.revenue[ad->adUnitIdentifier] = revenue;
  else if (ContainsIgnoringCase(ad->format, "INTERSTITIAL") ||
           ContainsIgnoringCase(ad->format, "INTER"))
    interstitial_.revenue[ad->adUnitIdentifier] = revenue;
}

void AppLovinAdProvider::OnLoaded(int format, const std::string& unit,
                                  const platform::MediationAd& ad) {
  Format& f = FormatOf(format);
  CancelTimeout(f, unit);
  double duration = 0;
  if (auto it = f.loadingAdUnits.find(unit); it != f.loadingAdUnits.end()) {
    duration = AdsManager::Now() - it->second;
    f.loadingAdUnits.erase(it);
  }
  auto index = IndexOf(f.waterfall, unit);
  if (!index) {
    AdUnitWaterfalls::TrimCaches(&f.waterfall, &f.revenue, &f.priority);
    return;
  }
  UpdateAdUnitRevenue(&ad);
  AdUnitWaterfall* group = f.waterfall.Group(*index);
  auto before = group->Current();
  AdUnitWaterfalls::SortWaterfallByRevenue(group, ReadyPredicate(format), &f.revenue, &f.priority);
  // If the sort put another unit in the current place, the time-out of the former one is dropped;
  // otherwise it would later move the re-sorted group on.
  if (before && group->Current() != before) CancelTimeout(f, *before);
  f.previousReadyAdUnit = AdUnitWaterfalls::GetBestReadyAdUnit(&f.waterfall, ReadyPredicate(format),
                                                               &f.revenue, &f.priority);
  RaiseLoaded(format, AdInfoExtensions::ToAdInfo(ad, FormatName(format), duration));
}

void AppLovinAdProvider::OnLoadFailed(int format, const std::string& unit,
                                      const platform::MediationError& error) {
  Format& f = FormatOf(format);
  CancelTimeout(f, unit);
  // The mark has to go before the reload, otherwise LoadGroup would take the unit as still loading
  // and pass over it.
  f.loadingAdUnits.erase(unit);
  StartRoutine(ReloadRoutine(format, unit, error.code, error.IsInternetError()));
  AdsManager::LogAdLoadFailedToAnalytics(Name(), FormatName(format), error.message, unit);
}

// ---- Showing ----

void AppLovinAdProvider::ShowFullScreen(int format, const std::string& placement) {
  Format& f = FormatOf(format);
  auto unit = f.previousReadyAdUnit;
  if (!unit)
    unit = AdUnitWaterfalls::GetBestReadyAdUnit(&f.waterfall, ReadyPredicate(format), &f.revenue,
                                                &f.priority);
  if (!unit) return;
  Sdk().Show(format, *unit, placement);
  f.previousReadyAdUnit.reset();
}

void AppLovinAdProvider::ProviderShowInterstitialAd(const std::string& placement) {
  ShowFullScreen(0, placement);
}

void AppLovinAdProvider::ProviderShowRewardedAd(const std::string& placement) {
  ShowFullScreen(1, placement);
}

void AppLovinAdProvider::RaiseLoaded(int format, const AdInfo& info) {
  if (format == 0)
    OnInterstitialAdLoaded(info);
  else
    OnRewardedAdLoaded(info);
}

void AppLovinAdProvider::RaiseOpened(int format, const AdInfo& info) {
  if (format == 0)
    OnInterstitialAdOpened(info);
  else
    OnRewardedAdOpened(info);
}

void AppLovinAdProvider::RaiseClosed(int format, const AdInfo& info, bool showFailed) {
  if (format == 0)
    OnInterstitialAdClosed(info, showFailed);
  else
    OnRewardedAdClosed(info, showFailed);
}

void AppLovinAdProvider::OnDisplayed(int format, const std::string&,
                                     const platform::MediationAd& ad) {
  RaiseOpened(format, AdInfoExtensions::ToAdInfo(ad, FormatName(format), 0));
}

void AppLovinAdProvider::OnHidden(int format, const std::string& unit,
                                  const platform::MediationAd& ad) {
  RaiseClosed(format, AdInfoExtensions::ToAdInfo(ad, FormatName(format), 0), false);
  Format& f = FormatOf(format);
  // The group starts again from its first unit. If the shown unit is no longer in the waterfall,
  // the whole format starts again instead.
  if (auto index = IndexOf(f.waterfall, unit)) {
    f.waterfall.Group(*index)->MoveToFirst();
    LoadGroup(format, *index);
  } else {
    f.waterfall.MoveToFirst();
    LoadParallel(format);
  }
}

void AppLovinAdProvider::OnDisplayFailed(int format, const std::string& unit,
                                         const platform::MediationError& error,
                                         const platform::MediationAd& ad) {
  // A failed show takes the same retry path as a failed load. The close event carries true as its
  // last argument, so listeners get an end even for a show that never raised the opened event.
  StartRoutine(ReloadRoutine(format, unit, error.code, error.IsInternetError()));
  AdInfo info = AdInfoExtensions::ToAdInfo(ad, FormatName(format), 0);
  AdsManager::LogAdShowFailedToAnalytics(info, error.message);
  RaiseClosed(format, info, true);
}

void AppLovinAdProvider::OnRevenuePaid(const std::string&, const platform::MediationAd& ad) {
  UpdateAdUnitRevenue(&ad);
  AdImpressionData impression;
  impression.AdPlatform = Name();
  impression.AdNetwork = ad.networkName;
  impression.AdType = ad.format;
  impression.Country = Sdk().CountryCode();
  impression.Placement = ad.placement;
  impression.AdUnitId = ad.adUnitIdentifier;
  impression.Precision = ad.revenuePrecision;
  impression.Revenue = ad.revenue;
  DependencyInjector::Resolve<AnalyticsManager>()->LogAdImpression(impression);
}

void AppLovinAdProvider::OnAdAvailabilityChanged(bool interstitialAdsEnabled,
                                                 bool rewardedAdsEnabled) {
  for (int format : {0, 1}) {
    bool enabled = format == 0 ? interstitialAdsEnabled : rewardedAdsEnabled;
    Format& f = FormatOf(format);
    // Loads restart only for an enabled format with nothing ready and nothing loading. Moving to
    // the first unit during a load would make ReloadRoutine see a different current unit and give
    // up.
    if (enabled && !IsAvailable(format) && f.loadingAdUnits.empty()) {
      f.waterfall.MoveToFirst();
      LoadParallel(format);
    }
  }
}

// ---- Remote reconfiguration ----

void AppLovinAdProvider::ApplyRemoteGroups(int format, const char* parallelKey, const char* listKey,
                                           const char* priorityKey) {
  auto* remote = RemoteConfig();
  if (!remote) return;
  Format& f = FormatOf(format);
  std::optional<std::vector<std::vector<std::string>>> groups;
  std::vector<std::vector<std::string>> parallel;
  std::vector<std::string> single;
  // Parallel groups win over the plain list. A missing or empty parallel value falls back to the
  // list, which becomes one group: [a, b] turns into [[a, b]].
  if (remote->TryGetObject(parallelKey, parallel) && !parallel.empty())
    groups = parallel;
  else if (remote->TryGetStringList(listKey, single))
    groups = std::vector<std::vector<std::string>>{single};
  if (groups && !groups->empty() &&
      AdUnitWaterfalls::TrySetWaterfallFromRemoteConfig(&f.waterfall, &*groups, &f.revenue,
                                                        &f.priority)) {
    // Marks of the old waterfall have to go, because one left behind would make LoadGroup pass
    // over a unit that is in both. The remembered unit is then chosen anew, so that a removed unit
    // is not shown.
    CancelAllTimeouts(f);
    f.loadingAdUnits.clear();
    f.previousReadyAdUnit = AdUnitWaterfalls::GetBestReadyAdUnit(
        &f.waterfall, ReadyPredicate(format), &f.revenue, &f.priority);
    if (!f.previousReadyAdUnit && IsInitialized()) LoadParallel(format);
  }
  std::vector<std::string> order;
  // The priority list is read even when the groups did not change. It can alter which ready unit
  // ranks best, so the choice is made again.
  if (remote->TryGetStringList(priorityKey, order)) {
    AdUnitWaterfalls::ApplyPriorityOrder(&f.priority, &order);
    AdUnitWaterfalls::TrimCaches(&f.waterfall, &f.revenue, &f.priority);
    f.previousReadyAdUnit = AdUnitWaterfalls::GetBestReadyAdUnit(
        &f.waterfall, ReadyPredicate(format), &f.revenue, &f.priority);
  }
}

void AppLovinAdProvider::SetupWithRemoteConfig() {
  auto* remote = RemoteConfig();
  if (!remote) return;
  std::vector<std::string> cooldowns;
  if (remote->TryGetStringList(Keys::ApplovinAdUnitCooldownsAfterNoFill, cooldowns) &&
      !cooldowns.empty())
    SetupNoFillCooldownMap(cooldowns);
  // Delays and the time-out are set before the groups, because ApplyRemoteGroups may start loads
  // that use them.
  if (auto v = RemoteSeconds(Keys::ApplovinParallelInterstitialLoadDelay))
    interstitial_.parallelLoadDelay = *v;
  if (auto v = RemoteSeconds(Keys::ApplovinParallelRewardedLoadDelay))
    rewarded_.parallelLoadDelay = *v;
  if (auto v = RemoteSeconds(Keys::AppLovinAdLoadTimeoutSeconds))
    adLoadTimeoutSeconds_ = static_cast<float>(*v);
  ApplyRemoteGroups(0, Keys::ApplovinParallelInterstitialAdUnitList,
                    Keys::ApplovinInterstitialAdUnitList, Keys::ApplovinInterstitialPriorityList);
  ApplyRemoteGroups(1, Keys::ApplovinParallelRewardedAdUnitList, Keys::ApplovinRewardedAdUnitList,
                    Keys::ApplovinRewardedPriorityList);
  std::vector<std::string> banners;
  if (remote->TryGetStringList(Keys::ApplovinBannerAdUnitList, banners) && !banners.empty())
    banner_.SetAdUnits(banners);
}

// ---- Banners ----

void AppLovinAdProvider::CreateBanner(BannerPosition position, BannerSize size) {
  auto unit = banner_.Current();
  if (!unit) return;
  Sdk().DestroyBanner(*unit);
  Sdk().SetBannerExtraParameter(*unit, "force_banner",
                                size == BannerSize::Standard ? "true" : "false");
  Sdk().CreateBanner(*unit, ToMaxAdViewPosition(position), size != BannerSize::Standard);
  Sdk().ShowBanner(*unit);
  // The name is kept apart from banner_ because OnBannerLoadFailed can move that list on, and
  // hiding or destroying must still reach the unit that was created.
  currentBannerAdUnit_ = unit;
}

void AppLovinAdProvider::DestroyBanner() {
  if (!currentBannerAdUnit_) return;
  Sdk().DestroyBanner(*currentBannerAdUnit_);
  isBannerLoaded_ = false;
  OnBannerAdDestroyed();
  currentBannerAdUnit_.reset();
}

void AppLovinAdProvider::HideBanner() {
  // Set before the early return so that the choice also holds for a banner created later;
  // OnBannerLoaded reads it to decide on the showed event.
  isShowingBanner_ = false;
  if (!currentBannerAdUnit_) return;
  Sdk().HideBanner(*currentBannerAdUnit_);
  OnBannerAdHidden();
}

void AppLovinAdProvider::UnhideBanner() {
  isShowingBanner_ = true;
  if (!currentBannerAdUnit_) return;
  Sdk().ShowBanner(*currentBannerAdUnit_);
  if (isBannerLoaded_) OnBannerAdShowed();
}

void AppLovinAdProvider::SetBannerBackgroundColor(BannerColor color) {
  if (currentBannerAdUnit_)
    Sdk().SetBannerBackgroundColor(*currentBannerAdUnit_, color.r, color.g, color.b, color.a);
}

void AppLovinAdProvider::OnBannerLoaded(const std::string&, const platform::MediationAd& ad) {
  isBannerLoaded_ = true;
  OnBannerAdLoaded();
  if (isShowingBanner_) OnBannerAdShowed();
  AdsManager::LogAdLoadedToAnalytics(AdInfoExtensions::ToAdInfo(ad, AdsConstants::BannerName, 0),
                                     0);
}

void AppLovinAdProvider::OnBannerLoadFailed(const std::string& unit,
                                            const platform::MediationError& error) {
  isBannerLoaded_ = false;
  AdsManager::LogAdLoadFailedToAnalytics(Name(), AdsConstants::BannerName, error.message, unit);
  // Takes effect at the next CreateBanner, which reads the current unit. On a connection error the
  // same unit is kept, since that failure says nothing about the unit.
  if (!error.IsInternetError()) banner_.MoveNext();
}
