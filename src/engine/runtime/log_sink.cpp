#include "engine/runtime/log_sink.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

struct SinkState {
  std::mutex mutex;
  std::vector<std::pair<int, LogSink::Observer>> observers;
  int next_id = 1;
};

SinkState& State() {
  static SinkState state;
  return state;
}

std::atomic<bool> g_enabled{true};
std::atomic<bool> g_echo{true};

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "Log";
    case LogLevel::Warning:
      return "Warning";
    case LogLevel::Error:
      return "Error";
    case LogLevel::Exception:
      return "Exception";
    case LogLevel::Assert:
      return "Assert";
  }
  return "Log";
}

namespace LogSink {

void Write(LogLevel level, std::string_view text) {
  if (!g_enabled.load(std::memory_order_relaxed)) return;
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (g_echo.load(std::memory_order_relaxed)) {
    static constexpr const char* kTags[] = {"I", "W", "E", "X", "A"};
    std::fprintf(stderr, "%s %.*s\n", kTags[static_cast<int>(level)], static_cast<int>(text.size()),
                 text.data());
  }
  for (auto& [id, observer] : state.observers) observer(level, text);
}

void SetEnabled(bool enabled) {
  g_enabled = enabled;
}
bool Enabled() {
  return g_enabled;
}

int AddObserver(Observer observer) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  int id = state.next_id++;
  state.observers.emplace_back(id, std::move(observer));
  return id;
}

void RemoveObserver(int id) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.observers, [id](auto& entry) { return entry.first == id; });
}

}  // namespace LogSink
