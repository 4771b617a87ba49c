/*
 * Keeps a small record of the install time and session count, and turns it into signals for remote
 * configuration. A static initializer registers the hook; when remote configuration runs it, a
 * coroutine loads the record, counts the session, saves, sends the signals, and then sets the same
 * values as user properties. The completion callback follows even when a step in the guarded part
 * throws. The A/B-test extraction at the end is a separate pure function that shares no state with
 * the session code.
 */
#include "services/analytics/analytics_session.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/task.h"
#include "platform/atomic_file.h"
#include "platform/data_folders.h"
#include "services/analytics/analytics_manager.h"
#include "services/remote_config_manager.h"

std::filesystem::path SessionSaveDataController::DefaultPath() {
  try {
    // CurrentFolders throws std::logic_error when no folder was chosen; the empty path returned
    // then makes Load answer zeros and Save do nothing.
    return platform::CurrentFolders().data / FileName;
  } catch (const std::logic_error&) {
    return {};
  }
}

SessionSaveDataController::SessionSaveDataController(std::filesystem::path path)
    : path_(std::move(path)) {}

SessionSaveData SessionSaveDataController::Load() const {
  SessionSaveData data;
  std::error_code ec;
  if (path_.empty() || !std::filesystem::exists(path_, ec)) return data;
  try {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto json = nlohmann::json::parse(text.str());
    // Whole numbers from 0 to `max` only: a fraction or a number out of range would otherwise be
    // cut down silently, and a count at the top would overflow when this run adds its session.
    auto whole = [&json](const char* key, int64_t max) {
      const nlohmann::json& value = json.at(key);
      // Unsigned values are compared as uint64_t, because 9223372036854775808 read as int64_t
      // would turn negative instead of being seen as too large.
      const bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= uint64_t(max)
                        : value.is_number_integer()
                            ? value.get<int64_t>() >= 0 && value.get<int64_t>() <= max
                            : false;
      if (!fits)
        throw std::out_of_range(Format("{0} is not a whole number from 0 to {1}", key, max));
      return value.get<int64_t>();
    };
    data.InstallUnixSeconds = whole("InstallUnixSeconds", std::numeric_limits<int64_t>::max());
    // The limit is one below the type's maximum, so a stored 2147483646 can still be incremented
    // to 2147483647.
    data.SessionCount =
        static_cast<int32_t>(whole("SessionCount", std::numeric_limits<int32_t>::max() - 1));
  } catch (const std::exception& e) {
    Log::Warning(
        Format("{0} cannot be read, so the sessions count from zero: {1}", FileName, e.what()));
    // A new record, not `data`: the install time may already be filled in when the session count
    // fails.
    return {};
  }
  return data;
}

void SessionSaveDataController::Save(const SessionSaveData& data) const {
  if (path_.empty()) return;
  nlohmann::ordered_json json = {{"InstallUnixSeconds", data.InstallUnixSeconds},
                                 {"SessionCount", data.SessionCount}};
  platform::WriteFileAtomically(path_, json.dump());
}

// Whole days, rounded down: 200000 seconds give 2, and 86399 give 0. A clock set back before the
// install time also gives 0, not a negative number.
int32_t AnalyticsSession::CalculateDaysSinceInstall(int64_t install, int64_t now) {
  int64_t seconds = now - install;
  if (seconds < 1) return 0;
  return static_cast<int32_t>(seconds / 86400);
}

namespace {

// Runs from the next frame: remote configuration may run its hooks while it is being made, and
// the signals go through the manager that the injector holds.
Routine ApplySessionSignals(std::function<void()> done) {
  co_await NextFrame{};
  SessionSaveDataController controller;
  SessionSaveData data = controller.Load();
  const int64_t now = Time::NowUnixMs() / 1000;
  // Zero marks an unknown install time, so a first run takes the current time and reports 0 days
  // and session 1.
  if (data.InstallUnixSeconds == 0) data.InstallUnixSeconds = now;
  const int32_t days = AnalyticsSession::CalculateDaysSinceInstall(data.InstallUnixSeconds, now);
  ++data.SessionCount;
  try {
    // Saved before sending, so the session stays counted when the signals fail. If saving throws,
    // neither signals nor user properties are set.
    controller.Save(data);
    auto signals = DependencyInjector::Resolve<RemoteConfigManager>()->SetCustomSignalsAsync(
        {{AnalyticsSession::DAYS_SINCE_INSTALL_KEY, days},
         {AnalyticsSession::SESSION_COUNT_KEY, data.SessionCount}});
    co_await WaitUntil{[signals] { return signals->IsDone(); }};
    signals->Result();
    auto analytics = DependencyInjector::Resolve<AnalyticsManager>();
    analytics->SetUserProperty(AnalyticsSession::DAYS_SINCE_INSTALL_KEY, std::to_string(days));
    analytics->SetUserProperty(AnalyticsSession::SESSION_COUNT_KEY,
                               std::to_string(data.SessionCount));
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
  if (done) done();
}

}  // namespace

void AnalyticsSession::ApplySessionSignalsAsync(std::function<void()> done) {
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  // The coroutine gets its own copy of `done`; when it cannot be started, the callback runs here
  // so that the caller is not left waiting.
  if (!dispatcher->StartCoroutine(ApplySessionSignals(done)) && done) done();
}

void AnalyticsSession::RegisterPreFetchHook() {
  static bool registered = false;
  if (std::exchange(registered, true)) return;
  RemoteConfigManager::RegisterPreFetchHook(&AnalyticsSession::ApplySessionSignalsAsync);
}

namespace {
// At load, before any scene: remote configuration runs its hooks once, as it starts, and it may
// start before the analytics manager is made.
[[maybe_unused]] const bool sessionHookRegistered =
    (AnalyticsSession::RegisterPreFetchHook(), true);
}  // namespace

// Null gives an empty object. A key "_abt_color" with "red" becomes "color": "red", while a bare
// "_abt_" is skipped, since it would leave an empty name.
nlohmann::ordered_json AbTestAttribution::ExtractParameters(
    const std::map<std::string, std::string>* activated) {
  nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
  if (!activated) return parameters;
  const std::string prefix = Prefix;
  for (const auto& [key, value] : *activated)
    if (key.size() > prefix.size() && key.starts_with(prefix))
      parameters[key.substr(prefix.size())] = value;
  return parameters;
}
