#pragma once
// Hands each game event to every analytics logger. A logger that throws is reported and the
// others still receive the event. Every event is also counted for the remotely configured
// event combos ("AnalyticsEventComboRules"); a combo finished by it is logged as an event of
// its own, once per installation. The remote keys are read once a run, by the remote set-up
// (InitializeWithRemoteConfigAsync).

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/a_initializable.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/task.h"
#include "services/analytics/event_combo_tracker.h"

// One paid ad impression.
struct AdImpressionData {
  std::string AdPlatform;
  std::string AdNetwork;
  std::string AdType;
  std::string ImpressionId;
  std::string Country;
  std::string AbGroup;
  std::string SegmentName;
  std::string Placement;
  std::string AdUnitName;
  std::string AdUnitId;
  std::string Precision;
  std::string Currency = "USD";
  std::optional<double> Revenue;
  std::optional<double> LifetimeRevenue;
  std::optional<int32_t> ConversionValue;
};

// The store's record of a completed purchase, as the loggers read it.
struct StoreProduct {
  std::string Id;
  bool IsSubscription = false;
  std::string Title;
  std::string PriceText;
  std::string IsoCurrencyCode;
  std::string TransactionId;
};

// One destination of game events. Everything but LogEvent is optional.
class IAnalyticsLogger : public Object {
 public:
  virtual void LogEvent(const std::string& name, const nlohmann::json& attributes) = 0;
  virtual void LogInAppPurchase(const StoreProduct& product, const nlohmann::json& parameters,
                                bool restore) {}
  // `balance` maps currency names to amounts.
  virtual void LogSpendVirtualCurrency(const std::string& currency, double amount,
                                       const std::string& itemGroup, const std::string& itemName,
                                       const nlohmann::json& balance,
                                       const nlohmann::json& parameters) {}
  virtual void SetUserId(const std::string& id) {}
  // A property of the player that later events carry; loggers without them ignore it.
  virtual void SetUserProperty(const std::string& name, const std::string& value) {}
  virtual void LogAdImpression(const AdImpressionData& impression) {}
  virtual void LogAdImpression(const AdImpressionData& impression,
                               const nlohmann::json& parameters) {
    LogAdImpression(impression);
  }
  // A statistics event of the store's game services; loggers without them ignore it.
  virtual void LogGameStatsEvent(const std::string& name, const nlohmann::ordered_json& props) {}
};

class PlayGamesStatsLogger;
class RemoteConfigManager;
class SingularAnalyticsLogger;

// How the install-attribution logger works (the remote key "AnalyticsSettingsSingular"); a
// member missing from the remote record keeps its default.
struct SingularSettings {
  bool IgnoreSubscriptionIapEvents = false;
  bool SetAttributionDataAsFirebaseCustomSignal = true;
  bool FetchRemoteConfigAfterSettingAttributionSignals = true;
};
void from_json(const nlohmann::json& json, SingularSettings& settings);

// The designers' settings of analytics ("AnalyticsSettings" in the assets, optional).
class AnalyticsSettings : public Object {
  REFLECTED;

 public:
  static constexpr const char* ResourceName = "AnalyticsSettings";
  // The manager's remote set-up starts by itself after the first scene; false leaves it to
  // whoever calls InitializeWithRemoteConfigAsync.
  bool InitializeOnLoad = true;
  // The count file is read on a worker instead of while the manager is made. Until it is in,
  // the manager is not initialized and counting an event fails (see AnalyticsManager).
  bool InitializeAsynchronously = false;
  bool IgnoreSubscriptionIapEvents = false;
  bool SetAttributionDataAsFirebaseCustomSignal = true;
  bool FetchRemoteConfigAfterSettingAttributionSignals = true;
  SingularSettings Singular() const;

  // The asset, or null when there is none or it does not read (logged).
  static Ptr<AnalyticsSettings> Load();
  // Tests give their own settings; an empty function reads the asset again.
  static void SetLoader(std::function<Ptr<AnalyticsSettings>()> loader);
};

// Initialized once the combo counts are loaded: at once, or, with the settings'
// InitializeAsynchronously, on the first frame after a worker has read the file. Until then
// every call that counts (an event, a purchase, a spending, an impression, and the combo
// accessors) throws std::logic_error "AnalyticsManager is not initialized." after the loggers
// got it, so no count is changed, and no count file saved, before the file was read.
class AnalyticsManager : public InitializableBase<Object> {
  REFLECTED;

 public:
  AnalyticsManager();
  ~AnalyticsManager() override;
  // After the first scene: makes the manager; starts its remote set-up unless the settings asset
  // turns InitializeOnLoad off; and, once the manager is initialized, sends the mobile SDK's
  // instance id as "firebase_id" (once a run).
  static void RuntimeInitialize();
  // The remote set-up: subscribes the A/B-test groups to the first activation (first call
  // only), then, once `remote` is initialized, reads the combo rules (applied once this manager
  // is initialized), the attribution settings and the game-statistics map. Before it runs,
  // events are logged and counted as always, but no combo can finish and none goes to the game
  // statistics. Throws std::invalid_argument naming "remoteConfigManager" without `remote`.
  void InitializeWithRemoteConfigAsync(const Ptr<RemoteConfigManager>& remote);
  void AddLogger(Ptr<IAnalyticsLogger> logger);
  void RemoveLogger(const Ptr<IAnalyticsLogger>& logger);
  // `attributes` is an object of scalars and nested objects.
  void LogEvent(const std::string& name, const nlohmann::json& attributes);
  void SetUserProperty(const std::string& name, const std::string& value);
  // Hands the impression to every logger, keeps a lifetime revenue it carries for the combos
  // and counts "ad_impression".
  void LogAdImpression(const AdImpressionData& impression);
  void LogAdImpression(const AdImpressionData& impression, const nlohmann::json& parameters);
  // Last additions to the parameters of purchase and impression reports, before any logger
  // sees them; a handler's exception is logged and the report goes on.
  Event<nlohmann::json&> FillInAppPurchaseEventParameters;
  Event<nlohmann::json&> FillAdImpressionEventParameters;
  // Counts "iap".
  void LogInAppPurchase(const StoreProduct& product, const nlohmann::json& parameters,
                        bool restore);
  // Counts "spend_virtual_currency".
  void LogSpendVirtualCurrency(const std::string& currency, double amount,
                               const std::string& itemGroup, const std::string& itemName,
                               const nlohmann::json& balance, const nlohmann::json& parameters);
  void SetUserId(const std::string& id);
  const std::string& UserId() const { return userId_; }
  // The store's game-statistics logger (made with the service); null turns it off.
  void SetGameStatsLogger(Ptr<PlayGamesStatsLogger> logger);
  const Ptr<PlayGamesStatsLogger>& GameStats() const { return gameStats_; }
  // Straight to the game-statistics logger: no other logger, no mapping, no combos.
  void LogGameStatsEvent(const std::string& name, const nlohmann::ordered_json& properties);
  // The player's progress as "progressUpdate" to the statistics logger, with `progress` under
  // "currentProgress" in `parameters` (a new map when null; the caller's map keeps the value).
  // Nothing without a statistics logger.
  void LogGameProgress(const nlohmann::ordered_json& progress,
                       nlohmann::ordered_json* parameters = nullptr);

  static constexpr const char* IapEventName = "iap";
  static constexpr const char* AdImpressionEventName = "ad_impression";
  static constexpr const char* VirtualCurrencySpentEventName = "spend_virtual_currency";
  static constexpr const char* ABTestAttributionEventName = "ABTestAttribution";
  static constexpr const char* FirebaseIdEventName = "firebase_id";
  static constexpr const char* FirebaseAnalyticsIdParameterName = "analytics_id";
  static constexpr const char* UserIdsEventName = "user_ids";
  static constexpr const char* GameProgressEventName = "progressUpdate";
  static constexpr const char* GameProgressPropertyName = "currentProgress";
  static constexpr const char* EventComboRulesKey = "AnalyticsEventComboRules";
  static constexpr const char* SingularAnalyticsSettingsKey = "AnalyticsSettingsSingular";
  static constexpr const char* GameStatsEventsKey = "AnalyticsGameStatsEvents";
  static constexpr const char* DefaultEventComboRulesFileName = "Halcyra.Analytics.eventCount.data";
  // The count file in the data folder; empty where no data folder was chosen.
  static std::string DefaultEventComboSaveFilePath();
  // The counts and rules; throws until the manager is initialized.
  EventComboTracker& ComboTracker();
  // The count of `name`, truncated; throws until the manager is initialized.
  int32_t GetEventCount(const std::string& name);
  // Counts `name` and logs every combo that it finishes.
  void TrackEventCombo(const std::string& name);
  // Replaces the combo rules: combo name → (event name → threshold). Throws until initialized.
  void SetComboRules(EventComboTracker::Combos rules);
  // Which logged events also go to the store's game statistics, and under which name there;
  // none sends none.
  void SetGameStatsEvents(std::optional<std::map<std::string, std::string>> events);
  // Reads the attribution logger's settings and the game-statistics map from `remote`; absent
  // keys leave what is there.
  void ApplyRemoteLoggerSettings(RemoteConfigManager& remote);
  // The workers that read the count file with InitializeAsynchronously: the shared pool, or
  // the one a test gives (null gives the shared pool back). It must outlive the read.
  static void SetComboLoadPool(platform::ThreadPool* pool);
  // Applies the attribution logger's settings: its subscription rule, and whether the
  // attribution goes to remote configuration as custom signals (and a fetch follows).
  void InitializeWithSettings(const SingularSettings& settings);
  // Hands the attribution (now, when it came already, and whenever it comes) to remote
  // configuration, or stops doing so.
  void SetAttributionAsRemoteConfigCustomSignal(bool enabled);
  // The install attribution as its logger received it ("sin_" keys): empty until it came.
  const std::map<std::string, std::string>& SingularAttribution() const;
  bool SingularAttributionReceived() const;
  // Runs `handler` with the attribution at once when it came already, and with every later
  // one; nothing without the attribution logger. Answers the number that removes it (0 for
  // none).
  int32_t AddSingularAttributionReceivedHandler(
      std::function<void(const std::map<std::string, std::string>&)> handler);
  void RemoveSingularAttributionReceivedHandler(int32_t id);
  // What SingularAttribution answers without an attribution logger.
  static const std::map<std::string, std::string>& EmptyStringDictionary();

 protected:
  // Registers the loggers (mobile analytics, then install attribution), makes the
  // game-statistics one, and hooks the session signals and A/B-test groups to remote
  // configuration.
  void PostConstruct();
  void Dispose();

 private:
  // Makes the tracker and loads the count file, at once or on a worker.
  void InitializeComboTracker(bool asynchronously);
  [[nodiscard]] Routine FinishComboLoad(Ptr<Task<bool>> load);
  // The keys of the remote set-up, once `remote` is initialized.
  void ApplyRemoteSetup(RemoteConfigManager& remote);
  CancellationSource cancelOnDispose_;
  bool disposed_ = false;
  bool abTestAttributionSubscribed_ = false;
  Ref<RemoteConfigManager> abTestRemote_;
  // Logs the A/B-test groups of the first activation that has any, once a run.
  void HandleConfigActivatedForAbTests(const std::map<std::string, std::string>& values);
  bool abTestAttributionSent_ = false;
  void LogFinishedCombos();
  // Keeps the impression's lifetime revenue for the combos and counts "ad_impression".
  void CountImpression(const AdImpressionData& impression);
  // A logged event that the game-statistics map names goes to that logger under its name there.
  void TrackGameStat(const std::string& name, const nlohmann::json& parameters);
  std::optional<std::map<std::string, std::string>> gameStatsEventMap_;
  void ForwardAttributionToRemoteConfig(const std::map<std::string, std::string>& attribution);
  // Hands the signals to remote configuration, then fetches when the settings still ask for it
  // once they went.
  [[nodiscard]] Routine SetAttributionSignalsAndFetchAsync(nlohmann::ordered_json signalMap);
  Ptr<SingularAnalyticsLogger> attributionLogger_;
  bool attributionToRemoteConfigEnabled_ = false;
  int32_t attributionForwarding_ = 0;  // the forwarding handler while switched on
  bool fetchRemoteConfigAfterSettingAttributionSignals_ = true;
  template <class F>
  void ForEachLogger(F&& call);
  std::vector<Ptr<IAnalyticsLogger>> loggers_;
  Ptr<PlayGamesStatsLogger> gameStats_;
  std::string userId_;
  Ptr<EventComboTracker> comboTracker_;
};

// -------------------------------------------------------------------------------------------------
// How it fits together: Analytics (`src/services/`).
//
// - `AnalyticsManager` fans every event out to its `IAnalyticsLogger`s and counts it in the
//   `EventComboTracker` (file "Halcyra.Analytics.eventCount.data" in the data folder, written from
//   a snapshot on a worker, a frame's changes together; an unreadable one starts the counts again
//   with a warning, never an error line, which would raise the technical-error alert); a combo of
//   the remote "AnalyticsEventComboRules" that an event finishes is logged once as an event of its
//   own.
// - Before remote configuration's first fetch, its pre-fetch hook counts the session in
//   "SessionSaveData.json" (the first run's time and the count; an unreadable file starts again
//   with a warning) and passes "days_since_install" and "session_count" as custom signals and user
//   properties (`analytics_session.h`). The first activation with "_abt_" keys is logged once a run
//   as "ABTestAttribution" with the groups. With the remote "AnalyticsSettingsSingular" asking for
//   it, the install attribution goes to remote configuration as custom signals, then a fetch.
// - `FirebaseInitializer` runs the mobile analytics SDK's dependency check at start
//   (`platform/services/mobile_analytics.h`; the desktop answers "disabled", with a warning);
//   `FirebaseAnalyticsManager` sends the milestone events and watches the player's cloud document.
// - `ConsentManagement::UpdateConsent` is the start-up's consent flow over the consent SDK
//   (`platform/services/consent_sdk.h`): its dismissal handler runs once, with the form's error or
//   none, and the remote-configuration wait starts from it.
// - `AnzuManager` starts the in-scene ad SDK after the first player sync and hands it the main
//   camera of every scene.
// - Loggers (`analytics_loggers.h`): `FirebaseAnalyticsLogger` is registered by the manager and
// holds
//   every call until the SDK's initializer is ready (it drops them once the SDK reported itself
//   unavailable, so nothing piles up on the desktop); `SingularAnalyticsLogger` is the
//   install-attribution service's (`platform/services/install_attribution.h`, started by the first
//   scene's login): its events wait for the service, none once it cannot run; the attribution it
//   returns becomes "sin_" user properties; `PlayGamesStatsLogger` takes `PlayGameStats` events to
//   the store's game statistics (`platform/services/mobile_analytics.h`), the newest 30 waiting for
//   the sign-in; `AggregatedAnalyticsLogger` and `DebugAnalyticsLogger` (texts, development builds)
//   are for composing others. `UserIds` collects the ids, `Analytics` reports purchase
//   transactions.
// - `DataScienceAnalytics` builds every game event (`analytics_catalogue.cpp`, one operation per
//   event); the video-ad events are built by `AdsAnalytics` and `AdsQuestsAnalytics`
//   (`ads_analytics.h`: the common attributes, then placement, time shown, outcome or revenue, and
//   the ad quest's stage), the service deciding whether they go out. Purchase events carry the
//   store's local price where `Analytics` holds a listing of the sku. `ButtonAnalytics` (a UI event
//   handler beside a button, toggle or slider) reports the control's scene path; only builds
//   configured with `STV_ANALYTICS_TRACK_UI_EVENTS` (a CMake option, off, read by that one file)
//   send, and tests switch `ButtonAnalytics::TrackUiEvents` on. `STV_INCLUDE_LOG` (on) writes each
//   tracked event as the log line "STV Track event id: ..." (session id masked); off, the events go
//   out without it.
// - The optional `AnalyticsSettings` asset (`assets/AnalyticsSettings.yaml`) sets the attribution
//   logger's defaults; whether the manager's remote set-up (`InitializeWithRemoteConfigAsync`: the
//   combo rules, attribution settings and game-statistics map, read once a run) starts by itself
//   after the first scene or waits for a caller; and whether the count file is read on a worker.
//   Then the manager is initialized a frame after the read, and until then counting an event throws
//   (after the loggers had it) and the remote combo rules wait. The manager itself is always made
//   after the first scene. The remote "AnalyticsGameStatsEvents" names the logged events that also
//   go to the game statistics, under their name there.
// - The onboarding funnel's per-feature steps are in `funnel_analytics.h` (career, car series,
//   upgrades, tutorial race, the real-time race, the race pass's rewards, the lobby at tracked
//   races, crates; race tables as data at the top of the .cpp); the tutorials' own steps are in
//   `tutorial/tutorial_analytics.h`.
// - Start-up after the first scene: `CrashlyticsInitializer` (breadcrumbs, one non-fatal report per
//   version), `CloudMessagingInitializer` and `InAppUpdateManager` (remote "in_app_update_settings"
//   against the running version, then the store, `platform/services/app_update.h`; a confirmed
//   update opens `InAppUpdateScreen`, `assets/ui/inappupdate/`, on a canvas of its own above the
//   UI, which stops time and sound until it is closed and has no way out for a forced update); each
//   waits for what it needs and does nothing where that is unavailable. `RemoteConfigManager` runs
//   the registered pre-fetch hooks (three seconds each, on real time) before the remote layer's
//   fetch (values up to 12 hours old are reused), is made after the first scene when the asset
//   "RemoteConfigSettings" asks for it, and passes custom signals as one JSON object
//   (`custom_signals.h`) to the service; the answer comes back, possibly from another thread, to
//   the persistent "CustomSignalsBridge" object, which completes the caller's task on the next
//   frame. Where the service never started the signals are not sent and the task answers false.
