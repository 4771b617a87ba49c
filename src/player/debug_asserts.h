// Checks of the player's data that must hold: a failed one raises, and the caller lets the
// failure travel on (nothing is repaired on the spot).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/runtime/format.h"

class DebugAsserts {
 public:
  static bool Enabled() { return true; }

  // Raises "Assertion failed", or "Assertion failed: " and the message, when `condition` is
  // false.
  static void Assert(bool condition, const std::optional<std::string>& message = std::nullopt) {
    if (condition) return;
    throw std::logic_error(message ? "Assertion failed: " + *message
                                   : std::string("Assertion failed"));
  }
  // The message is formatted from `format` and the arguments, only when the check fails.
  template <class A, class... More>
  static void Assert(bool condition, const std::string& format, const A& arg, const More&... more) {
    if (condition) return;
    Assert(false, Format(format, arg, more...));
  }
};
