#include "core/log_manager.h"

#include "platform/services/activity.h"
#include "platform/services/installed.h"

REFLECT(LogManager, Object);
SERVICE(LogManager)

LogManager::~LogManager() {
  Dispose();
}

std::string LogManager::ForwardedText(LogLevel level, std::string_view message,
                                      std::string_view stackTrace) {
  std::string text = "\n";
  text += LogLevelName(level);
  text += '\t';
  text += message;
  text += '\n';
  text += stackTrace;
  return text;
}

void LogManager::StartForRelease() {
#ifndef STREVO_DEVELOPMENT
  DependencyInjector::Resolve<LogManager>();
#endif
}

void LogManager::PostConstruct() {
  platform::Activity* activity = &platform::Installed<platform::Activity>::Get();
  // The platform log keeps no stack traces of its own lines, so the trace part stays empty.
  // Observers run under the sink's lock and must not log: the activity writes quietly.
  observer_ = LogSink::AddObserver([activity](LogLevel level, std::string_view line) {
    activity->Log(ForwardedText(level, line));
  });
}

void LogManager::Dispose() {
  if (observer_ < 0) return;
  LogSink::RemoveObserver(observer_);
  observer_ = -1;
}
