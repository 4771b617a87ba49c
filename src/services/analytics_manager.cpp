/*
 * Fans each event out to the registered loggers, then counts its name in a combo tracker that is
 * made on first use. A combo finished by that count goes back through LogEvent as an event of its
 * own. Combo rules come from remote configuration and are read again at each activation. User
 * properties and game statistics reach the loggers without being counted.
 */
#include "services/analytics_manager.h"

#include <algorithm>

#include "core/injector.h"
#include "core/log.h"
#include "platform/data_folders.h"
#include "services/remote_config_manager.h"

// Null is ignored, but the same logger added twice receives each event twice; RemoveLogger then
// takes out both entries.
void AnalyticsManager::AddLogger(Ptr<IAnalyticsLogger> logger) {
  if (logger) loggers_.push_back(std::move(logger));
}

void AnalyticsManager::RemoveLogger(const Ptr<IAnalyticsLogger>& logger) {
  std::erase(loggers_, logger);
}

void AnalyticsManager::LogEvent(const std::string& name, const nlohmann::json& attributes) {
  // Walking a copy keeps the iteration valid; a logger removed meanwhile still gets this event,
  // and one added waits for the next.
  auto loggers = loggers_;  // a logger may add or remove loggers
  for (auto& logger : loggers) {
    try {
      logger->LogEvent(name, attributes);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
  TrackEventCombo(name);
}

void AnalyticsManager::LogAdImpression(const AdImpressionData& impression) {
  auto loggers = loggers_;
  for (auto& logger : loggers) {
    try {
      logger->LogAdImpression(impression);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
  // The revenue is stored before the impression is counted, so that combos checked by this same
  // impression see the new value.
  if (impression.LifetimeRevenue)
    ComboTracker().SetPropertyValue(EventComboTracker::TrackedProperty::LifetimeRevenue,
                                    *impression.LifetimeRevenue);
  TrackEventCombo("ad_impression");
}

void AnalyticsManager::LogGameStatsEvent(const std::string& name,
                                         const nlohmann::ordered_json& properties) {
  auto loggers = loggers_;
  for (auto& logger : loggers) {
    try {
      logger->LogGameStatsEvent(name, properties);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

std::string AnalyticsManager::DefaultEventComboSaveFilePath() {
  try {
    return (platform::CurrentFolders().data / DefaultEventComboRulesFileName).string();
  } catch (const std::logic_error&) {
    return {};  // no data folder chosen (a tool or a test): nothing is saved
  }
}

// The tracker is stored before the remote hooks are set, because ApplyComboRules calls back into
// this method; a hook that ran at once would otherwise find none and make a second. The hooks are
// set only on creation.
EventComboTracker& AnalyticsManager::ComboTracker() {
  if (!comboTracker_) {
    comboTracker_ = New<EventComboTracker>(DefaultEventComboSaveFilePath(), true);
    if (DependencyInjector::Has<RemoteConfigManager>()) {
      auto remote = DependencyInjector::Resolve<RemoteConfigManager>();
      IInitializableExtensions::RunOnInitialized(*remote,
                                                 {this, &AnalyticsManager::ApplyComboRules});
      remote->AddOnConfigActivated({this, &AnalyticsManager::OnConfigActivated});
    }
  }
  return *comboTracker_;
}

// The activated values are not used; the rules are read again by their key.
void AnalyticsManager::OnConfigActivated(const std::map<std::string, std::string>&) {
  ApplyComboRules();
}

void AnalyticsManager::ApplyComboRules() {
  if (!DependencyInjector::Has<RemoteConfigManager>()) return;
  EventComboTracker::Combos rules;
  // Rules are read into a local object first, so a failed read leaves the current ones untouched,
  // while a successful one replaces them all.
  if (DependencyInjector::Resolve<RemoteConfigManager>()->TryGetObject(EventComboRulesKey, rules))
    ComboTracker().KnownCombos = std::move(rules);
}

// Counting comes before the check, so the event that reaches a threshold finishes the combo in the
// same call. The finished combo's name is then counted too, through LogEvent, and can therefore
// take part in other combos.
void AnalyticsManager::TrackEventCombo(const std::string& name) {
  EventComboTracker& tracker = ComboTracker();
  tracker.IncrementCount(name);
  tracker.ForEachFinishedCombo(
      [this](const std::string& combo) { LogEvent(combo, nlohmann::json::object()); });
}

void AnalyticsManager::Dispose() {
  // The member is used directly, since ComboTracker() would make a tracker just to drain it.
  if (comboTracker_) comboTracker_->Drain(std::chrono::seconds(2));
  // The handler is removed with the same object and method pair it was added with, so that remote
  // configuration stops calling this manager.
  if (DependencyInjector::Has<RemoteConfigManager>())
    DependencyInjector::Resolve<RemoteConfigManager>()->RemoveOnConfigActivated(
        {this, &AnalyticsManager::OnConfigActivated});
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
