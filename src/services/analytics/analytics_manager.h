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

class GameStatsLogger;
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
  void SetGameStatsLogger(Ptr<GameStatsLogger> logger);
  const Ptr<GameStatsLogger>& GameStats() const { return gameStats_; }
  // Straight to the loggers' game-statistics channel: no combos, no other reports.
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
  // one; nothing without the attribution logger.
  void AddSingularAttributionReceivedHandler(
      std::function<void(const std::map<std::string, std::string>&)> handler);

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
  Ptr<SingularAnalyticsLogger> attributionLogger_;
  bool attributionToRemoteConfigEnabled_ = false;
  bool attributionHandlerAdded_ = false;
  bool fetchRemoteConfigAfterSettingAttributionSignals_ = true;
  template <class F>
  void ForEachLogger(F&& call);
  std::vector<Ptr<IAnalyticsLogger>> loggers_;
  Ptr<GameStatsLogger> gameStats_;
  std::string userId_;
  Ptr<EventComboTracker> comboTracker_;
};
