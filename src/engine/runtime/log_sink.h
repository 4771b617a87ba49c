// The platform log: where every line of the game and the engine ends up. Safe from any
// thread. The game's `Log` (core/log.h) adds the caller prefix and chunking on top.
#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Info, Warning, Error, Exception, Assert };

// "Log", "Warning", "Error", "Exception", "Assert".
std::string_view LogLevelName(LogLevel level);

namespace LogSink {

// Writes one line. Lines are dropped while the sink is disabled.
void Write(LogLevel level, std::string_view text);

// Switches all output (the production host tag silences it).
void SetEnabled(bool enabled);
bool Enabled();

// Observers see every written line, on the writing thread, under the sink's lock: keep them
// short and never log from inside one. Returns an id for RemoveObserver.
using Observer = std::function<void(LogLevel, std::string_view)>;
int AddObserver(Observer observer);
void RemoveObserver(int id);

}  // namespace LogSink
