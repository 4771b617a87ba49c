#pragma once
// The game's own analytics: one attribute set per game event, made of the common attributes of
// the moment and the event's own, handed to the analytics manager; error reports posted to the
// analytics proxy with a spam limit; at most one event of a name per server second.
//
// Main thread only. Without a deployment that names the analytics proxy nothing is posted.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <future>
#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class Settings;
class AnalyticsManager;

// The attributes of one event, in order. Zero numbers, false and absent texts are left out.
class EventAttributes {
 public:
  EventAttributes& Add(const std::string& name, int64_t value);
  EventAttributes& Add(const std::string& name, int32_t value) {
    return Add(name, static_cast<int64_t>(value));
  }
  EventAttributes& Add(const std::string& name, bool value);
  EventAttributes& Add(const std::string& name, double value);
  EventAttributes& Add(const std::string& name, std::optional<std::string> value);
  EventAttributes& Add(const std::string& name, const char* value) {
    return Add(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  EventAttributes& Add(const std::string& name, EventAttributes nested);
  // A value of any kind, kept as it is (0 and false included).
  EventAttributes& AddValue(const std::string& name, nlohmann::ordered_json value);
  const nlohmann::ordered_json& Json() const { return json_; }

 private:
  nlohmann::ordered_json json_ = nlohmann::ordered_json::object();
};

class DataScienceAnalytics : public Object {
  REFLECTED;

 public:
  static constexpr double ERRORLOG_LIFETIME = 1.0;
  static constexpr int ERRORLOG_COUNTER_CONSIDERED_SPAM = 5;
  static constexpr double PriceInDollarsConvertValue = 1000.0;

  // A recently reported error, for the spam limit.
  struct ErrorLog {
    std::string message;
    std::string stackTrace;
    double lastReceivedTime = 0;
    int repeatCounter = 1;
    bool IsRepeating() const { return repeatCounter > 1; }
    bool IsSpamming() const { return repeatCounter > ERRORLOG_COUNTER_CONSIDERED_SPAM - 1; }
  };

  Inject<Settings> settings{this};
  Inject<AnalyticsManager> analyticsManager{this};

  // "_dev" off the live servers.
  static std::string HostTag();
  static std::string TopicName();
  static std::string ErrorTopicPath();

  // Off in offline mode and when the server configuration turns it off.
  virtual bool IsAnalyticsAvaliable();

  EventAttributes CreateAttributesWithCommonData();
  void Track(const std::string& name, const EventAttributes& attributes);

  bool IsTimestampSpam(const std::string& name) const;
  void SaveEventTimestamp(const std::string& name, int64_t timestamp);
  bool IsEventTrackingAvailable(const std::string& name);

  // The first ten bytes as lower-case hexadecimal digits.
  std::string ConvertSessionIdToHexString(const std::string& bytes);
  // "Type: name, value; ..." with the session id masked.
  static std::string TrackableEventLine(const std::string& name, const EventAttributes& attributes);

  void LogError(const std::string& message, const std::string& stackTrace);
  nlohmann::ordered_json BuildErrorRecord(const ErrorLog& log);

  // Starts the upload of the buffered events when analytics is available (FlushEvents) or
  // always (Flush), without waiting for it; a failure is reported through LogError.
  void FlushEvents();
  void Flush();

 protected:
  // Installs the event-tracking library with the device's attributes, the buffer file and,
  // where the deployment names the proxy, the upload; flushes once and at every lobby sync
  // and suspension.
  void PostConstruct();
  // The attributes every buffered event carries.
  EventAttributes ContextAttributes();
  // Real seconds since start, unaffected by the time scale.
  virtual double RealTime() const;
  // Posts one error record to the proxy; not awaited.
  virtual void PostRequest(const nlohmann::ordered_json& record);

 private:
  std::optional<std::string> SessionIdHex();
  // A failed flush is reported without starting another one.
  void ReportError(const std::string& message, const std::string& stackTrace, bool flush);
  Routine AwaitFlush(std::shared_future<void> flush);
  bool uploadInstalled_ = false;
  std::vector<ErrorLog> receivedErrorsCache_;
  std::map<std::string, int64_t> lastEventsTimestamp_;
  std::string cachedSessionId_;
  std::string cachedSessionIdHex_;
  bool hasCachedSessionId_ = false;
};
