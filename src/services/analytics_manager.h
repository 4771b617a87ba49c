#pragma once
// Hands each game event to every analytics logger. A logger that throws is reported and the
// others still receive the event.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

// One destination of game events.
class IAnalyticsLogger : public Object {
 public:
  virtual void LogEvent(const std::string& name, const nlohmann::json& attributes) = 0;
  // A property of the player that later events carry; loggers without them ignore it.
  virtual void SetUserProperty(const std::string& name, const std::string& value) {}
};

class AnalyticsManager : public Object {
  REFLECTED;

 public:
  void AddLogger(Ptr<IAnalyticsLogger> logger);
  void RemoveLogger(const Ptr<IAnalyticsLogger>& logger);
  // `attributes` is an object of scalars and nested objects.
  void LogEvent(const std::string& name, const nlohmann::json& attributes);
  void SetUserProperty(const std::string& name, const std::string& value);

 private:
  std::vector<Ptr<IAnalyticsLogger>> loggers_;
};
