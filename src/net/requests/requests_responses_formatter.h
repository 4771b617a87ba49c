// The text of requests and responses in the log: a record's one-line text re-indented so that
// each field and list element stands on its own line, nested by depth. Main thread only (one
// reused text builder).
#pragma once

#include <string>
#include <string_view>

namespace RequestsResponsesFormatter {

inline constexpr std::string_view INDENT_STRING = "    ";

std::string FormatRequestOrResponse(std::string_view text);
void AppendCount(std::string& builder, std::string_view text, int count);

}  // namespace RequestsResponsesFormatter

class GameEvent;
namespace wire {
class RacePrepareResponse;
}

namespace LoggingExtensions {

// The formatter's text followed by one "\n".
std::string FormatRequestOrResponse(std::string_view text);

// Debug dumps for the game-event log: a race-prepare answer, every line indented by `tabs`
// indents, and a game event with its cached answers. Both take null.
std::string Dump(const wire::RacePrepareResponse* response, int tabs);
std::string Dump(const GameEvent* event);

}  // namespace LoggingExtensions
