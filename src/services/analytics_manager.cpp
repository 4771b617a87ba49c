#include "services/analytics_manager.h"

#include <algorithm>

#include "core/injector.h"
#include "core/log.h"

void AnalyticsManager::AddLogger(Ptr<IAnalyticsLogger> logger) {
  if (logger) loggers_.push_back(std::move(logger));
}

void AnalyticsManager::RemoveLogger(const Ptr<IAnalyticsLogger>& logger) {
  std::erase(loggers_, logger);
}

void AnalyticsManager::LogEvent(const std::string& name, const nlohmann::json& attributes) {
  auto loggers = loggers_;  // a logger may add or remove loggers
  for (auto& logger : loggers) {
    try {
      logger->LogEvent(name, attributes);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

void AnalyticsManager::SetUserProperty(const std::string& name, const std::string& value) {
  auto loggers = loggers_;
  for (auto& logger : loggers) {
    try {
      logger->SetUserProperty(name, value);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

REFLECT(AnalyticsManager, Object);
SERVICE(AnalyticsManager)
