// The configuration of the ads framework: the designer's settings record "AdsSettings", the
// names and remote keys the framework uses, the process-wide switches that turn ad formats off
// (AdsAvailability) and the impression counters kept across runs ("AdsSaveData.json").
//
// Effective settings resolve at every read: the remote key, then the record, then a fixed
// default. The record may be missing; every reader handles that. Main thread only, except
// that AdsAvailability::Changed may be subscribed from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

enum class AdProvider : int32_t { IronSource = 0, ApplovinMax = 1, XMediator = 2 };

// One group of ad units that load side by side with the other groups.
struct ParallelAdUnitGroup {
  std::vector<std::string> _adUnits;

  const std::vector<std::string>& AdUnits() const { return _adUnits; }
  // The entries that are not blank, in order.
  std::vector<std::string> ValidAdUnits() const;
  // Data: a list of ids, or a map with `_adUnits`.
  static bool ParseData(const DataNode& node, ParallelAdUnitGroup& out, ParseContext& ctx);
};

class AdsSettings : public Object {
  REFLECTED;

 public:
  bool _autoInitialize = true;
  AdProvider _mobileProvider = AdProvider::IronSource;
  float _adLoadRetrySeconds = 30;
  bool _useInterstitialAsRewardedFallback = true;
  bool _dontShowInterstitialsIfPlayerMadeIap = true;
  bool _dontShowBannersIfPlayerMadeIap = true;
  bool _dontShowIntrinsicAdsIfPlayerMadeIap = true;
  double _interstitialCooldown = 0;
  double _interstitialCooldownFromSessionStart = 0;
  double _interstitialCooldownAfterRewarded = 0;
  bool _tryCreateBannerOnStartup = false;
  bool _destroyBannerOnLowMemory = true;
  int32_t _minimumMemoryForBanners = 0;
  std::vector<std::string> _intrinsicAdProvidersPriorityList{"GoogleMobileAds", "Anzu"};
  bool _metaSetAdvertiserTrackingEnabled = true;

  std::vector<std::string> _applovinAndroidInterstitialAdUnitList;
  std::string _applovinAndroidInterstitialAdUnit;
  std::vector<std::string> _applovinAndroidRewardedAdUnitList;
  std::string _applovinAndroidRewardedAdUnit;
  std::vector<std::string> _applovinAndroidBannerAdUnitList;
  std::string _applovinAndroidBannerAdUnit;
  std::vector<ParallelAdUnitGroup> _applovinAndroidInterstitialParallelGroups;
  std::vector<ParallelAdUnitGroup> _applovinAndroidRewardedParallelGroups;
  std::vector<std::string> _applovinAndroidInterstitialPriorityOrder;
  std::vector<std::string> _applovinAndroidRewardedPriorityOrder;

  std::vector<std::string> _applovinIosInterstitialAdUnitList;
  std::string _applovinIosInterstitialAdUnit;
  std::vector<std::string> _applovinIosRewardedAdUnitList;
  std::string _applovinIosRewardedAdUnit;
  std::vector<std::string> _applovinIosBannerAdUnitList;
  std::string _applovinIosBannerAdUnit;
  std::vector<ParallelAdUnitGroup> _applovinIosInterstitialParallelGroups;
  std::vector<ParallelAdUnitGroup> _applovinIosRewardedParallelGroups;
  std::vector<std::string> _applovinIosInterstitialPriorityOrder;
  std::vector<std::string> _applovinIosRewardedPriorityOrder;

  bool _applovinEnableExtraParamPISW = false;
  float _applovinAdLoadTimeoutSeconds = 0;
  std::vector<std::string> _applovinAdUnitNoFillCooldowns;
  float _applovinInterstitialLoadDelaySeconds = 0;
  float _applovinRewardedLoadDelaySeconds = 0;

  bool AutoInitialize() const { return _autoInitialize; }
  AdProvider MobileProvider() const { return _mobileProvider; }
  float AdLoadRetrySeconds() const { return _adLoadRetrySeconds; }
  bool UseInterstitialAsRewardedFallback() const { return _useInterstitialAsRewardedFallback; }
  bool DontShowInterstitialsIfPlayerMadeIap() const {
    return _dontShowInterstitialsIfPlayerMadeIap;
  }
  bool DontShowBannersIfPlayerMadeIap() const { return _dontShowBannersIfPlayerMadeIap; }
  bool DontShowIntrinsicAdsIfPlayerMadeIap() const { return _dontShowIntrinsicAdsIfPlayerMadeIap; }
  double InterstitialCooldown() const { return _interstitialCooldown; }
  double InterstitialCooldownFromSessionStart() const {
    return _interstitialCooldownFromSessionStart;
  }
  double InterstitialCooldownAfterRewarded() const { return _interstitialCooldownAfterRewarded; }
  bool TryCreateBannerOnStartup() const { return _tryCreateBannerOnStartup; }
  bool DestroyBannerOnLowMemory() const { return _destroyBannerOnLowMemory; }
  int32_t MinimumMemoryForBanners() const { return _minimumMemoryForBanners; }
  const std::vector<std::string>& IntrinsicAdProvidersPriorityList() const {
    return _intrinsicAdProvidersPriorityList;
  }
  // The first entry of the matching list, or none.
  std::optional<std::string> ApplovinAndroidInterstitialAdUnit() const;
  std::optional<std::string> ApplovinAndroidRewardedAdUnit() const;
  std::optional<std::string> ApplovinAndroidBannerAdUnit() const;
  std::optional<std::string> ApplovinIosInterstitialAdUnit() const;
  std::optional<std::string> ApplovinIosRewardedAdUnit() const;
  std::optional<std::string> ApplovinIosBannerAdUnit() const;
  const std::vector<std::string>& ApplovinAdUnitNoFillCooldowns() const {
    return _applovinAdUnitNoFillCooldowns;
  }
  float ApplovinAdLoadTimeoutSeconds() const { return _applovinAdLoadTimeoutSeconds; }
  float ApplovinInterstitialLoadDelaySeconds() const {
    return _applovinInterstitialLoadDelaySeconds;
  }
  float ApplovinRewardedLoadDelaySeconds() const { return _applovinRewardedLoadDelaySeconds; }

  // Moves each older single-id field that is not blank to the end of its list and empties it.
  void OnEnable();

  // The shipped record "AdsSettings", folded once; null when the game has none.
  static Ptr<AdsSettings> Load();
  // Replaces where Load finds the record (tests); an empty function restores the resources.
  static void SetLoader(std::function<Ptr<AdsSettings>()> loader);
};

namespace AdsConstants {
inline constexpr const char* InterstitialName = "interstitial";
inline constexpr const char* RewardedAdName = "rewarded";
inline constexpr const char* BannerName = "banner";
inline constexpr const char* IntrinsicName = "intrinsic";

namespace AdProviders {
inline constexpr const char* Dummy = "Dummy";
inline constexpr const char* AppLovinMax = "AppLovinMAX";
inline constexpr const char* Anzu = "Anzu";
inline constexpr const char* GoogleMobileAds = "GoogleMobileAds";
}  // namespace AdProviders

namespace DefaultValues {
inline constexpr float AdLoadRetrySeconds = 30;
}

namespace RemoteConfigKeys {
inline constexpr const char* UseInterstitialAsRewardedFallback =
    "use_interstitial_as_rewarded_fallback";
inline constexpr const char* DontShowInterstitialsIfPlayerMadeIap =
    "dont_show_interstitials_if_player_made_iap";
inline constexpr const char* DontShowBannersIfPlayerMadeIap =
    "dont_show_banners_if_player_made_iap";
inline constexpr const char* DontShowIntrinsicAdsIfPlayerMadeIap =
    "dont_show_intrinsic_ads_if_player_made_iap";
inline constexpr const char* DestroyBannerOnLowMemory = "destroy_banner_on_low_memory";
inline constexpr const char* MinimumMemoryForBanners = "minimum_memory_for_banners";
inline constexpr const char* InterstitialCooldown = "interstitial_cooldown";
inline constexpr const char* InterstitialCooldownFromSessionStart =
    "interstitial_cooldown_from_session_start";
inline constexpr const char* InterstitialCooldownAfterRewarded =
    "interstitial_cooldown_after_rewarded";
inline constexpr const char* AdLoadRetrySeconds = "ad_load_retry_seconds";
inline constexpr const char* IntrinsicAdProvidersPriorityList =
    "intrinsic_ad_providers_priority_list";
inline constexpr const char* IntrinsicAdProvidersList = "intrinsic_ad_providers_list";
inline constexpr const char* DisableInterstitialAds = "disable_interstitial_ads";
inline constexpr const char* DisableRewardedAds = "disable_rewarded_ads";
inline constexpr const char* DisableBannerAds = "disable_banner_ads";
inline constexpr const char* DisableIntrinsicAds = "disable_intrinsic_ads";
inline constexpr const char* ApplovinAdUnitCooldownsAfterNoFill =
    "applovin_ad_unit_cooldowns_after_no_fill";
inline constexpr const char* ApplovinParallelInterstitialLoadDelay =
    "applovin_parallel_interstitial_load_delay";
inline constexpr const char* ApplovinParallelRewardedLoadDelay =
    "applovin_parallel_rewarded_load_delay";
inline constexpr const char* AppLovinAdLoadTimeoutSeconds = "app_lovin_ad_load_timeout_seconds";
inline constexpr const char* ApplovinParallelInterstitialAdUnitList =
    "applovin_parallel_interstitial_ad_unit_list";
inline constexpr const char* ApplovinInterstitialAdUnitList = "applovin_interstitial_ad_unit_list";
inline constexpr const char* ApplovinInterstitialPriorityList =
    "applovin_interstitial_priority_list";
inline constexpr const char* ApplovinParallelRewardedAdUnitList =
    "applovin_parallel_rewarded_ad_unit_list";
inline constexpr const char* ApplovinRewardedAdUnitList = "applovin_rewarded_ad_unit_list";
inline constexpr const char* ApplovinRewardedPriorityList = "applovin_rewarded_priority_list";
inline constexpr const char* ApplovinBannerAdUnitList = "applovin_banner_ad_unit_list";
inline constexpr const char* ApplovinEnableExtraParametersPisw =
    "applovin_enable_extra_parameters_pisw";
}  // namespace RemoteConfigKeys
}  // namespace AdsConstants

// Seconds of a duration text ("90s", "2m", "1.5h", "1d", "0:01:30", a lone number of days).
// Blank is 0; std::invalid_argument for a text of no known form.
double ParseDurationSeconds(const std::string& text);

// Process-wide switches that turn ad formats off. Each query also asks the remote
// configuration's "disable_..." key anew.
class AdsAvailability {
 public:
  static bool DisableInterstitialAds();
  static void SetDisableInterstitialAds(bool value);
  static bool DisableRewardedAds();
  static void SetDisableRewardedAds(bool value);
  static bool DisableBannerAds();
  static void SetDisableBannerAds(bool value);
  static bool DisableIntrinsicAds();
  static void SetDisableIntrinsicAds(bool value);

  static bool InterstitialAdsDisabled();
  static bool RewardedAdsDisabled();
  static bool BannerAdsDisabled();
  static bool IntrinsicAdsDisabled();
  static bool InterstitialAdsEnabled() { return !InterstitialAdsDisabled(); }
  static bool RewardedAdsEnabled() { return !RewardedAdsDisabled(); }
  static bool BannerAdsEnabled() { return !BannerAdsDisabled(); }
  static bool IntrinsicAdsEnabled() { return !IntrinsicAdsDisabled(); }

  // True only when the remote configuration exists and reads `key` as true.
  static bool IsDisabledRemotely(const char* key);

  // Fires Changed.
  static void Refresh();
  static void AddChanged(Callback<>::Handler handler);
  static void RemoveChanged(const Callback<>::Handler& handler);
  // Removes every handler owned by `owner`.
  static void RemoveChangedOwner(const Object* owner);

  // At start: the switches off, no listeners, the hook not registered.
  static void ResetStatics();
  // Asks the remote configuration, once per process, to Refresh when it is initialized.
  static void RegisterRemoteConfigHook();
};

// The impression counts kept across runs.
struct AdsSaveData {
  int32_t InterstitialImpressions = 0;
  int32_t RewardedImpressions = 0;
};

class AdsSaveDataController {
 public:
  // Loads the saved file at once.
  AdsSaveDataController();

  static std::filesystem::path SaveFilePath();
  // The saved counts, or zeros when there is no file; an unreadable one is logged.
  void Load();
  int32_t InterstitialImpressions() const { return data_.InterstitialImpressions; }
  int32_t RewardedImpressions() const { return data_.RewardedImpressions; }
  void IncrementInterstitialImpressions();
  void IncrementRewardedImpressions();
  // Writes the counts when they changed; a failure is logged and tried again next time.
  void Flush();
  bool IsDirty() const { return dirty_; }

 private:
  AdsSaveData data_;
  bool dirty_ = false;
};
