/*
 * Loads the ads settings record, holds the switches that turn ad formats off, and keeps the
 * impression counters on disk. Loading merges the single ad unit fields into their lists, so the
 * getters need to look only at the lists. The switches live in one shared state, and a format is
 * off when either its local switch or its remote key says so; a local change, or the remote
 * configuration becoming ready, runs the registered handlers through Refresh. The counters are
 * read on construction, changed in memory and written back only by Flush.
 */
#include "ads/ads_settings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/extensions/task_extensions.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/resources.h"
#include "platform/atomic_file.h"
#include "platform/data_folders.h"
#include "services/remote_config_manager.h"

REFLECT_ENUM(AdProvider, IronSource, ApplovinMax, XMediator);

REFLECT(AdsSettings, Object, FIELD(_autoInitialize), FIELD(_mobileProvider),
        FIELD(_adLoadRetrySeconds), FIELD(_useInterstitialAsRewardedFallback),
        FIELD(_dontShowInterstitialsIfPlayerMadeIap), FIELD(_dontShowBannersIfPlayerMadeIap),
        FIELD(_dontShowIntrinsicAdsIfPlayerMadeIap), FIELD(_interstitialCooldown),
        FIELD(_interstitialCooldownFromSessionStart), FIELD(_interstitialCooldownAfterRewarded),
        FIELD(_tryCreateBannerOnStartup), FIELD(_destroyBannerOnLowMemory),
        FIELD(_minimumMemoryForBanners), FIELD(_intrinsicAdProvidersPriorityList),
        FIELD(_metaSetAdvertiserTrackingEnabled), FIELD(_applovinAndroidInterstitialAdUnitList),
        FIELD(_applovinAndroidInterstitialAdUnit), FIELD(_applovinAndroidRewardedAdUnitList),
        FIELD(_applovinAndroidRewardedAdUnit), FIELD(_applovinAndroidBannerAdUnitList),
        FIELD(_applovinAndroidBannerAdUnit), FIELD(_applovinAndroidInterstitialParallelGroups),
        FIELD(_applovinAndroidRewardedParallelGroups),
        FIELD(_applovinAndroidInterstitialPriorityOrder),
        FIELD(_applovinAndroidRewardedPriorityOrder), FIELD(_applovinIosInterstitialAdUnitList),
        FIELD(_applovinIosInterstitialAdUnit), FIELD(_applovinIosRewardedAdUnitList),
        FIELD(_applovinIosRewardedAdUnit), FIELD(_applovinIosBannerAdUnitList),
        FIELD(_applovinIosBannerAdUnit), FIELD(_applovinIosInterstitialParallelGroups),
        FIELD(_applovinIosRewardedParallelGroups), FIELD(_applovinIosInterstitialPriorityOrder),
        FIELD(_applovinIosRewardedPriorityOrder), FIELD(_applovinEnableExtraParamPISW),
        FIELD(_applovinAdLoadTimeoutSeconds), FIELD(_applovinAdUnitNoFillCooldowns),
        FIELD(_applovinInterstitialLoadDelaySeconds), FIELD(_applovinRewardedLoadDelaySeconds));

namespace {

// Empty text counts as blank too, since all_of is true for an empty range. The unsigned char
// parameter matters: isspace has undefined behaviour for negative char values.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

std::optional<std::string> FirstOf(const std::vector<std::string>& list) {
  if (list.empty()) return std::nullopt;
  return list.front();
}

// Appends the single id behind the list's own entries, so it becomes the first choice only when
// the list was empty: list [A, B] with single C gives [A, B, C], and FirstOf still returns A.
// Clearing the single field is what keeps a second call from adding C again.
void Fold(std::string& single, std::vector<std::string>& list) {
  if (IsBlank(single)) return;
  list.push_back(single);
  single.clear();
}

std::function<Ptr<AdsSettings>()>& SettingsLoader() {
  static std::function<Ptr<AdsSettings>()> loader;
  return loader;
}

}  // namespace

// Drops blank ids and keeps the order of the rest; the result is empty when no id is usable.
std::vector<std::string> ParallelAdUnitGroup::ValidAdUnits() const {
  std::vector<std::string> valid;
  for (const auto& id : _adUnits)
    if (!IsBlank(id)) valid.push_back(id);
  return valid;
}

// Accepts two spellings of a group: a map with an _adUnits key, or the bare value of that key. A
// map without the key still parses successfully and leaves the group's units as they were.
bool ParallelAdUnitGroup::ParseData(const DataNode& node, ParallelAdUnitGroup& out,
                                    ParseContext& ctx) {
  if (node.IsMap()) {
    const DataNode* units = node.Find("_adUnits");
    return !units || FieldTraits<std::vector<std::string>>::Parse(*units, out._adUnits, ctx);
  }
  return FieldTraits<std::vector<std::string>>::Parse(node, out._adUnits, ctx);
}

std::optional<std::string> AdsSettings::ApplovinAndroidInterstitialAdUnit() const {
  return FirstOf(_applovinAndroidInterstitialAdUnitList);
}
std::optional<std::string> AdsSettings::ApplovinAndroidRewardedAdUnit() const {
  return FirstOf(_applovinAndroidRewardedAdUnitList);
}
std::optional<std::string> AdsSettings::ApplovinAndroidBannerAdUnit() const {
  return FirstOf(_applovinAndroidBannerAdUnitList);
}
std::optional<std::string> AdsSettings::ApplovinIosInterstitialAdUnit() const {
  return FirstOf(_applovinIosInterstitialAdUnitList);
}
std::optional<std::string> AdsSettings::ApplovinIosRewardedAdUnit() const {
  return FirstOf(_applovinIosRewardedAdUnitList);
}
std::optional<std::string> AdsSettings::ApplovinIosBannerAdUnit() const {
  return FirstOf(_applovinIosBannerAdUnitList);
}

void AdsSettings::OnEnable() {
  Fold(_applovinAndroidInterstitialAdUnit, _applovinAndroidInterstitialAdUnitList);
  Fold(_applovinAndroidRewardedAdUnit, _applovinAndroidRewardedAdUnitList);
  Fold(_applovinAndroidBannerAdUnit, _applovinAndroidBannerAdUnitList);
  Fold(_applovinIosInterstitialAdUnit, _applovinIosInterstitialAdUnitList);
  Fold(_applovinIosRewardedAdUnit, _applovinIosRewardedAdUnitList);
  Fold(_applovinIosBannerAdUnit, _applovinIosBannerAdUnitList);
}

// Returns null when there is no record or it fails to load, so callers must check. An exception
// from Resources is logged and swallowed here, while one thrown by an installed loader reaches the
// caller.
Ptr<AdsSettings> AdsSettings::Load() {
  Ptr<AdsSettings> settings;
  if (SettingsLoader()) {
    settings = SettingsLoader()();
  } else {
    try {
      settings = Resources::Load<AdsSettings>("AdsSettings");
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
  if (settings) settings->OnEnable();  // folding twice changes nothing
  return settings;
}

// An empty function brings back loading through Resources, because Load tests the loader before
// calling it.
void AdsSettings::SetLoader(std::function<Ptr<AdsSettings>()> loader) {
  SettingsLoader() = std::move(loader);
}

// Converting to a floating-point duration keeps fractions of a second: "2m" gives 120.0, and a
// span of 1500 ms gives 1.5.
double ParseDurationSeconds(const std::string& text) {
  auto ticks = SerializableTimeSpan::Parse(text);
  return std::chrono::duration<double>(ticks).count();
}

// ---- Availability ----

namespace {

// In these four switches true means the format is off, so the initial state turns nothing off.
struct AvailabilityState {
  bool interstitial = false;
  bool rewarded = false;
  bool banner = false;
  bool intrinsic = false;
  bool hookRegistered = false;
  std::mutex mutex;  // guards `changed`
  Event<> changed;
};

AvailabilityState& Availability() {
  static AvailabilityState state;
  return state;
}

// The value is stored before Refresh, so handlers that query the switches see the new state.
// Setting the same value again notifies nobody.
void SetSwitch(bool& target, bool value) {
  if (target == value) return;
  target = value;
  AdsAvailability::Refresh();
}

}  // namespace

bool AdsAvailability::DisableInterstitialAds() {
  return Availability().interstitial;
}
void AdsAvailability::SetDisableInterstitialAds(bool value) {
  SetSwitch(Availability().interstitial, value);
}
bool AdsAvailability::DisableRewardedAds() {
  return Availability().rewarded;
}
void AdsAvailability::SetDisableRewardedAds(bool value) {
  SetSwitch(Availability().rewarded, value);
}
bool AdsAvailability::DisableBannerAds() {
  return Availability().banner;
}
void AdsAvailability::SetDisableBannerAds(bool value) {
  SetSwitch(Availability().banner, value);
}
bool AdsAvailability::DisableIntrinsicAds() {
  return Availability().intrinsic;
}
void AdsAvailability::SetDisableIntrinsicAds(bool value) {
  SetSwitch(Availability().intrinsic, value);
}

// The local switch is asked first, and the remote key only if it is off. The remote key can
// therefore turn a format off but cannot lift a local block; the other three formats work the same
// way.
bool AdsAvailability::InterstitialAdsDisabled() {
  return DisableInterstitialAds() ||
         IsDisabledRemotely(AdsConstants::RemoteConfigKeys::DisableInterstitialAds);
}
bool AdsAvailability::RewardedAdsDisabled() {
  return DisableRewardedAds() ||
         IsDisabledRemotely(AdsConstants::RemoteConfigKeys::DisableRewardedAds);
}
bool AdsAvailability::BannerAdsDisabled() {
  return DisableBannerAds() || IsDisabledRemotely(AdsConstants::RemoteConfigKeys::DisableBannerAds);
}
bool AdsAvailability::IntrinsicAdsDisabled() {
  return DisableIntrinsicAds() ||
         IsDisabledRemotely(AdsConstants::RemoteConfigKeys::DisableIntrinsicAds);
}

// A service that is not registered, or a key that yields no value, counts as not disabled. The Has
// test comes first so that this can be asked before the remote configuration service is set up.
bool AdsAvailability::IsDisabledRemotely(const char* key) {
  if (!DependencyInjector::Has<RemoteConfigManager>()) return false;
  bool value = false;
  return DependencyInjector::Resolve<RemoteConfigManager>()->TryGetBool(key, value) && value;
}

void AdsAvailability::Refresh() {
  // The handlers are copied under the lock and fired after it is released. The mutex is not
  // recursive, so a handler that adds or removes a subscription would deadlock if it ran with the
  // lock held.
  Event<> handlers;
  {
    std::lock_guard lock(Availability().mutex);
    handlers = Availability().changed;
  }
  if (handlers) handlers.Fire();
}

void AdsAvailability::AddChanged(Callback<>::Handler handler) {
  std::lock_guard lock(Availability().mutex);
  Availability().changed += std::move(handler);
}

void AdsAvailability::RemoveChanged(const Callback<>::Handler& handler) {
  std::lock_guard lock(Availability().mutex);
  Availability().changed -= handler;
}

void AdsAvailability::RemoveChangedOwner(const Object* owner) {
  std::lock_guard lock(Availability().mutex);
  Availability().changed.RemoveOwner(owner);
}

void AdsAvailability::ResetStatics() {
  auto& state = Availability();
  // Writes the switches directly instead of through SetSwitch, so a reset does not notify the
  // handlers, which are cleared just below.
  state.interstitial = state.rewarded = state.banner = state.intrinsic = false;
  state.hookRegistered = false;
  std::lock_guard lock(state.mutex);
  state.changed.Clear();
}

void AdsAvailability::RegisterRemoteConfigHook() {
  auto& state = Availability();
  // The flag allows one registration until ResetStatics clears it, so repeated calls do not stack
  // up Refresh callbacks. The hook is needed because remote keys can change the answers without
  // any local switch moving.
  if (state.hookRegistered) return;
  state.hookRegistered = true;
  auto remote = DependencyInjector::Resolve<RemoteConfigManager>();
  IInitializableExtensions::RunOnInitialized(*remote, &AdsAvailability::Refresh);
}

// ---- Saved counters ----

AdsSaveDataController::AdsSaveDataController() {
  Load();
}

std::filesystem::path AdsSaveDataController::SaveFilePath() {
  return platform::CurrentFolders().data / "AdsSaveData.json";
}

void AdsSaveDataController::Load() {
  try {
    auto path = SaveFilePath();
    // A missing file is the normal first run: the counters take their defaults and no warning is
    // logged.
    if (!std::filesystem::exists(path)) {
      data_ = AdsSaveData{};
      return;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto json = nlohmann::json::parse(text.str());
    // Values are read into a local first and assigned together at the end. JSON that is not an
    // object, or a missing key, leaves the defaults, but a value of the wrong type throws: with 5
    // interstitial impressions and a text for the rewarded ones, both counters start again.
    AdsSaveData loaded;
    if (json.is_object()) {
      if (auto it = json.find("InterstitialImpressions"); it != json.end())
        loaded.InterstitialImpressions = it->get<int32_t>();
      if (auto it = json.find("RewardedImpressions"); it != json.end())
        loaded.RewardedImpressions = it->get<int32_t>();
    }
    data_ = loaded;
  } catch (const std::exception& e) {
    // The counters start again; a warning, since the player could do nothing about a damaged
    // file that an alert would tell of.
    data_ = AdsSaveData{};
    Log::Warning(Format(
        "AdsSaveData.json cannot be read, so the impression counts start again: {0}", e.what()));
  }
}

// Changes memory only; the new count is lost if the process ends before a Flush.
void AdsSaveDataController::IncrementInterstitialImpressions() {
  ++data_.InterstitialImpressions;
  dirty_ = true;
}

void AdsSaveDataController::IncrementRewardedImpressions() {
  ++data_.RewardedImpressions;
  dirty_ = true;
}

void AdsSaveDataController::Flush() {
  if (!dirty_) return;
  try {
    nlohmann::ordered_json json;
    json["InterstitialImpressions"] = data_.InterstitialImpressions;
    json["RewardedImpressions"] = data_.RewardedImpressions;
    platform::WriteFileAtomically(SaveFilePath(), json.dump());
    // Cleared only after the write has succeeded, so after a failure, which is logged and not
    // thrown, the next Flush tries again.
    dirty_ = false;
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}
