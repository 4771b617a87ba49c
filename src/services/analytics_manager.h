#pragma once
// Hands each game event to every analytics logger. A logger that throws is reported and the
// others still receive the event. Every event is also counted for the remotely configured
// event combos ("AnalyticsEventComboRules"); a combo finished by it is logged as an event of
// its own, once per installation.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "services/event_combo_tracker.h"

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
  // The manager is made after the first scene, which starts its remote set-up.
  bool InitializeOnLoad = true;
  // Kept for the asset's format: the count file is always read as the manager is made.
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

class AnalyticsManager : public Object {
  REFLECTED;

 public:
  AnalyticsManager();
  ~AnalyticsManager() override;
  // After the first scene: makes the manager unless the settings asset defers it.
  static void RuntimeInitialize();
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
  static constexpr const char* EventComboRulesKey = "AnalyticsEventComboRules";
  static constexpr const char* SingularAnalyticsSettingsKey = "AnalyticsSettingsSingular";
  static constexpr const char* GameStatsEventsKey = "AnalyticsGameStatsEvents";
  static constexpr const char* DefaultEventComboRulesFileName = "Halcyra.Analytics.eventCount.data";
  // The count file in the data folder; empty where no data folder was chosen.
  static std::string DefaultEventComboSaveFilePath();
  // Made with the first event: the count file loaded, the rules from remote configuration.
  EventComboTracker& ComboTracker();
  // Counts `name` and logs every combo that it finishes.
  void TrackEventCombo(const std::string& name);
  // Replaces the combo rules: combo name → (event name → threshold).
  void SetComboRules(EventComboTracker::Combos rules);
  // Which logged events also go to the store's game statistics, and under which name there;
  // none sends none.
  void SetGameStatsEvents(std::optional<std::map<std::string, std::string>> events);
  // Reads the combo rules from remote configuration; absent rules leave the current ones.
  void ApplyComboRules();
  // Reads the attribution logger's settings and the game-statistics map from remote
  // configuration (once it is initialized); absent keys leave what is there.
  void ApplyRemoteLoggerSettings();
  // Applies the attribution logger's settings: its subscription rule, and whether the
  // attribution goes to remote configuration as custom signals (and a fetch follows).
  void InitializeWithSettings(const SingularSettings& settings);
  // Hands the attribution (now, when it came already, and whenever it comes) to remote
  // configuration, or stops doing so.
  void SetAttributionAsRemoteConfigCustomSignal(bool enabled);

 protected:
  // Registers the loggers (mobile analytics, then install attribution), makes the
  // game-statistics one, and hooks the session signals and A/B-test groups to remote
  // configuration.
  void PostConstruct();
  void Dispose();

 private:
  void OnConfigActivated(const std::map<std::string, std::string>& values);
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
