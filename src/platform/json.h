#pragma once
// Reading JSON from outside the program (server texts, uploaded records, local queues).
//
// Outside text may be anything, so parsing never throws and refuses nesting deep enough to
// exhaust the stack. The values themselves are nlohmann::json.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace platform {

constexpr int kMaxJsonDepth = 64;

// The value of `text`, or nothing when it is not one JSON value, or nests deeper than
// kMaxJsonDepth arrays and objects.
std::optional<nlohmann::json> ParseJson(std::string_view text);

}  // namespace platform
