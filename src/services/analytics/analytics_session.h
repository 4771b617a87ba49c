#pragma once
// What the analytics framework keeps of the player's sessions ("SessionSaveData.json" in the data
// folder: the first run's time and the number of sessions) and reads from remote configuration's
// A/B-test keys. The session signals are a pre-fetch hook of remote configuration: each run
// counts one session and passes "days_since_install" and "session_count" to the service.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

struct SessionSaveData {
  int64_t InstallUnixSeconds = 0;  // 0: not known yet
  int32_t SessionCount = 0;
};

class SessionSaveDataController {
 public:
  static constexpr const char* FileName = "SessionSaveData.json";
  // The file in the data folder; empty where none was chosen (nothing is kept then).
  static std::filesystem::path DefaultPath();
  explicit SessionSaveDataController(std::filesystem::path path = DefaultPath());

  // The saved record; zeros when there is none, or, with one warning, when it cannot be read.
  SessionSaveData Load() const;
  void Save(const SessionSaveData& data) const;

 private:
  std::filesystem::path path_;
};

namespace AnalyticsSession {
inline constexpr const char* DAYS_SINCE_INSTALL_KEY = "days_since_install";
inline constexpr const char* SESSION_COUNT_KEY = "session_count";
// Whole days from `install` to `now` (Unix seconds); 0 under a second.
int32_t CalculateDaysSinceInstall(int64_t installUnixSeconds, int64_t nowUnixSeconds);
// Counts this session, saves it, and passes both signals to remote configuration, then sets them
// as user properties; `done` runs when that is over, whether it went well or not.
void ApplySessionSignalsAsync(std::function<void()> done);
// Registers ApplySessionSignalsAsync with remote configuration once a process.
void RegisterPreFetchHook();
}  // namespace AnalyticsSession

namespace AbTestAttribution {
inline constexpr const char* Prefix = "_abt_";
// The activated keys that begin with the prefix (and are longer), without it, with their texts.
nlohmann::ordered_json ExtractParameters(const std::map<std::string, std::string>* activated);
}  // namespace AbTestAttribution
