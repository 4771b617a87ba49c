/*
 * Parses outside text with a depth-watching callback and turns every refusal into an empty result.
 */
#include "platform/json.h"

namespace platform {

std::optional<nlohmann::json> ParseJson(std::string_view text) {
  bool tooDeep = false;
  auto limit = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    // The outermost value is at depth 0.
    if (depth >= kMaxJsonDepth) tooDeep = true;
    return !tooDeep;
  };
  auto value = nlohmann::json::parse(text, limit, /*allow_exceptions=*/false);
  // Returning false above only discards values, so the flag decides too.
  if (tooDeep || value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace platform
