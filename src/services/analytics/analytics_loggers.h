#pragma once
// The destinations behind the analytics manager: an ordered set of loggers that acts as one,
// the mobile analytics SDK's logger (calls made before the SDK is ready wait for it), the
// store's game-statistics logger (events wait, at most 30, until the player is signed in) and a
// development logger that writes every call as text.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "services/analytics/analytics_manager.h"

namespace platform {
class GameStats;
}

// Each call goes to every logger in order; a logger that throws stops the call for the loggers
// after it and the error reaches the caller.
class AggregatedAnalyticsLogger : public IAnalyticsLogger {
 public:
  AggregatedAnalyticsLogger() = default;
  explicit AggregatedAnalyticsLogger(std::vector<Ptr<IAnalyticsLogger>> loggers);
  // Appends `logger` unless it is there already.
  void RegisterLogger(const Ptr<IAnalyticsLogger>& logger);
  bool UnregisterLogger(const Ptr<IAnalyticsLogger>& logger);
  auto begin() const { return loggers_.begin(); }
  auto end() const { return loggers_.end(); }

  void LogEvent(const std::string& name, const nlohmann::json& parameters) override;
  void LogInAppPurchase(const StoreProduct& product, const nlohmann::json& parameters,
                        bool restore) override;
  void LogSpendVirtualCurrency(const std::string& currency, double amount,
                               const std::string& itemGroup, const std::string& itemName,
                               const nlohmann::json& balance,
                               const nlohmann::json& parameters) override;
  void LogAdImpression(const AdImpressionData& impression) override;
  void LogAdImpression(const AdImpressionData& impression,
                       const nlohmann::json& parameters) override;
  void SetUserId(const std::string& id) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void LogGameStatsEvent(const std::string& name, const nlohmann::ordered_json& props) override;

 private:
  std::vector<Ptr<IAnalyticsLogger>> loggers_;
};

namespace IAnalyticsLoggerExtensions {
// Logs `name` with a map of (name, value) pairs: the first, then each further pair, named by the
// text of its first value (a repeated name keeps the later value). An odd number of further
// values fails with "Expected an even parameter count" before anything is logged.
void LogEvent(IAnalyticsLogger& logger, const std::string& name, const std::string& firstName,
              const nlohmann::json& firstValue, const std::vector<nlohmann::json>& further = {});
}  // namespace IAnalyticsLoggerExtensions

namespace DictionaryExtensions {
// Writes every entry of `source` into `target` (a map of either key order), replacing same
// keys; nothing for a source that is no map.
template <class Target>
void UnionWith(Target& target, const nlohmann::json& source) {
  if (!source.is_object()) return;
  if (!target.is_object()) target = Target::object();
  for (const auto& [key, value] : source.items()) target[key] = value;
}
}  // namespace DictionaryExtensions

// A service's logger whose spends are "spend_virtual_currency" events of its own and whose
// impressions without parameters have empty ones; it overrides the form with parameters.
class SdkAnalyticsLogger : public IAnalyticsLogger {
 public:
  void LogSpendVirtualCurrency(const std::string& currency, double amount,
                               const std::string& itemGroup, const std::string& itemName,
                               const nlohmann::json& balance,
                               const nlohmann::json& parameters) override;
  void LogAdImpression(const AdImpressionData& impression) override;
  using IAnalyticsLogger::LogAdImpression;
};

// The mobile analytics SDK. Until its initializer reports ready every call waits, in order,
// and is made with the parameters as they are at that moment.
class FirebaseAnalyticsLogger : public SdkAnalyticsLogger {
 public:
  using Parameters = std::map<std::string, std::variant<int64_t, double, std::string>>;
  void LogEvent(const std::string& name, const nlohmann::json& parameters) override;
  void LogInAppPurchase(const StoreProduct& product, const nlohmann::json& parameters,
                        bool restore) override;
  void LogAdImpression(const AdImpressionData& impression,
                       const nlohmann::json& parameters) override;
  using SdkAnalyticsLogger::LogAdImpression;
  void SetUserId(const std::string& id) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;

  // False for "firebase_id", which the SDK knows of itself.
  static bool ShouldLogEvent(const std::string& name);
  // Sets the SDK's user property now, or once the SDK is ready.
  static void SetFirebaseUserProperty(const std::string& name, const std::string& value);
  // Null → "null"; booleans and integers → integers; numbers → doubles; others → text.
  static std::variant<int64_t, double, std::string> ToFirebaseParameter(
      const nlohmann::json& value);
  static void FillFirebaseParameters(Parameters& out, const nlohmann::json& parameters);

 private:
  // Calls in order once the SDK is ready; none once it said it is not there.
  template <class F>
  void WhenReady(F call);
  template <class F>
  static void WhenSdkReady(F call);
};

// What the install-attribution service calls with the attribution it found (its keys, any
// values): each pair whose value has a text goes to `setUserProperty` as "sin_" + key, in order,
// then `onComplete` runs. A failure on the way is logged, and `onComplete` does not run then.
class SingularAttributionToFirebaseHandler {
 public:
  using PropertyHandler = std::function<void(const std::string& name, const std::string& value)>;
  static constexpr const char* Prefix = "sin_";
  // Throws std::invalid_argument naming "setUserProperty" without a property handler.
  explicit SingularAttributionToFirebaseHandler(PropertyHandler setUserProperty,
                                                std::function<void()> onComplete = {});
  void OnSingularDeviceAttributionCallback(const nlohmann::ordered_json& attribution);

 private:
  PropertyHandler setUserProperty_;
  std::function<void()> onComplete_;
};

// The install-attribution service. Events wait, in order, until the service is initialized
// (all of them once it started, the newest 100 before it is started, none once it said it
// cannot run here, so nothing piles up);
// purchases and ad revenue are not held. The attribution it delivers becomes mobile-analytics
// user properties named "sin_" + key, and is kept for remote configuration.
class SingularAnalyticsLogger : public SdkAnalyticsLogger {
 public:
  using AttributionHandler = std::function<void(const std::map<std::string, std::string>&)>;
  static constexpr const char* Prefix = "sin_";
  // Events kept while the service has not been started at all.
  static constexpr size_t MaxQueuedBeforeStart = 100;

  SingularAnalyticsLogger();
  // Starts the service once a run; a logger made afterwards learns how that went.
  static void StartSdk();
  // Forgets how the start went (tests).
  static void ResetSdkStateForTests();

  bool IgnoreSubscriptionIapEvents = false;
  const std::map<std::string, std::string>& Attribution() const { return attribution_; }
  bool AttributionReceived() const { return attributionReceived_; }
  // Runs `handler` with every attribution from now on, and at once when one came already; a
  // handler that throws is logged. Answers the number that removes it again (0 for no handler).
  int32_t AddAttributionReceivedHandler(AttributionHandler handler);
  void RemoveAttributionReceivedHandler(int32_t id);
  // What the service calls with its attribution (its keys, any values).
  void OnDeviceAttribution(const nlohmann::ordered_json& attribution);
  size_t QueuedCount() const { return queue_.size(); }
  // Ends a waiting dispatch (the manager's disposal); queued events stay queued.
  void Cancel();

  void LogEvent(const std::string& name, const nlohmann::json& parameters) override;
  void LogInAppPurchase(const StoreProduct& product, const nlohmann::json& parameters,
                        bool restore) override;
  void LogAdImpression(const AdImpressionData& impression,
                       const nlohmann::json& parameters) override;
  using SdkAnalyticsLogger::LogAdImpression;
  void SetUserId(const std::string& id) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;

 private:
  void Poll(float);
  void OnAttributionReceived();
  SingularAttributionToFirebaseHandler attributionHandler_;
  std::deque<std::pair<std::string, nlohmann::json>> queue_;
  bool polling_ = false;
  bool cancelled_ = false;
  std::map<std::string, std::string> attribution_;
  bool attributionReceived_ = false;
  std::vector<std::pair<int32_t, AttributionHandler>> attributionHandlers_;
  int32_t lastHandlerId_ = 0;
};

// The store's game-statistics events: recorded at once while the player is signed in and
// nothing waits, else queued (the newest 30) and sent in order, with one upload request, at the
// first frame after the sign-in.
class PlayGamesStatsLogger : public IAnalyticsLogger {
 public:
  static constexpr size_t MaxQueueSize = 30;
  void LogEvent(const std::string& name, const nlohmann::json& parameters) override;
  void LogGameStatsEvent(const std::string& name, const nlohmann::ordered_json& props) override;
  // Ends a waiting dispatch; queued events stay queued.
  void Cancel();
  size_t QueuedCount() const { return queue_.size(); }

 private:
  void EnqueueEvent(const std::string& name, nlohmann::ordered_json props);
  void Poll(float);
  bool polling_ = false;
  bool cancelled_ = false;
  std::deque<std::pair<std::string, nlohmann::ordered_json>> queue_;
};

// Every call as text in the log, in development builds; other builds drop it.
class DebugAnalyticsLogger : public IAnalyticsLogger {
 public:
  void LogEvent(const std::string& name, const nlohmann::json& parameters) override;
  void LogInAppPurchase(const StoreProduct& product, const nlohmann::json& parameters,
                        bool restore) override;
  void LogSpendVirtualCurrency(const std::string& currency, double amount,
                               const std::string& itemGroup, const std::string& itemName,
                               const nlohmann::json& balance,
                               const nlohmann::json& parameters) override;
  void LogAdImpression(const AdImpressionData& impression) override;
  void LogAdImpression(const AdImpressionData& impression,
                       const nlohmann::json& parameters) override;

  // The texts written, without the "[DebugAnalyticsLogger] " mark.
  static std::string EventText(const std::string& name, const nlohmann::json& parameters);
  static std::string InAppPurchaseText(const StoreProduct& product,
                                       const nlohmann::json& parameters);
  static std::string SpendText(const std::string& currency, double amount,
                               const std::string& itemGroup, const std::string& itemName,
                               const nlohmann::json& balance, const nlohmann::json& parameters);
  static std::string AdImpressionText(const AdImpressionData& impression,
                                      const nlohmann::json& parameters);
  static void Log(const std::string& text);
};
