/*
 * Maps key codes to their binding-file names and back. Keyboard names sit in a table indexed by
 * the code, while mouse and joystick names are a prefix and a number: KeyName takes those from a
 * list built once, and KeyFromName parses the digits instead.
 */
#include "engine/input/keys.h"

#include <array>
#include <charconv>
#include <string>

namespace {

// The empty first entry takes the place of Key::None, so that a code is its own index.
constexpr std::array<std::string_view, size_t(Key::KeyboardEnd)> kKeyboardNames = {
    "",
#define STREVO_KEY_NAME(name, text) text,
    STREVO_KEYBOARD_KEYS(STREVO_KEY_NAME)
#undef STREVO_KEY_NAME
};

// Names with a number after a fixed prefix ("joystick button 3", "mouse 1").
struct NumberedKeys {
  std::string_view prefix;
  Key first;
  int count;
};
constexpr NumberedKeys kNumbered[] = {
    {"joystick button ", Key::JoystickButton0, kJoystickButtons},
    {"mouse ", Key::Mouse0, 3},
};

// Static, because KeyName returns views into these strings. Joystick names fill 0 to 19, mouse
// names 20 to 22.
const std::array<std::string, kJoystickButtons + 3>& NumberedNames() {
  static const auto names = [] {
    std::array<std::string, kJoystickButtons + 3> out;
    for (int i = 0; i < kJoystickButtons; ++i) out[i] = "joystick button " + std::to_string(i);
    for (int i = 0; i < 3; ++i) out[kJoystickButtons + i] = "mouse " + std::to_string(i);
    return out;
  }();
  return names;
}

}  // namespace

std::string_view KeyName(Key key) {
  int code = int(key);
  if (code > 0 && code < int(Key::KeyboardEnd)) return kKeyboardNames[code];
  if (key >= Key::JoystickButton0 && key <= Key::JoystickButtonLast)
    return NumberedNames()[code - int(Key::JoystickButton0)];
  if (key >= Key::Mouse0 && key <= Key::Mouse2)
    return NumberedNames()[kJoystickButtons + code - int(Key::Mouse0)];
  return {};
}

Key KeyFromName(std::string_view name) {
  if (name.empty()) return Key::None;
  for (size_t i = 1; i < kKeyboardNames.size(); ++i)
    if (kKeyboardNames[i] == name) return Key(i);
  for (const auto& numbered : kNumbered) {
    if (!name.starts_with(numbered.prefix)) continue;
    auto digits = name.substr(numbered.prefix.size());
    int n = -1;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // "mouse 1" gives 323 + 1 = 324. "mouse 3" is past the count and "mouse 1x" has text left
    // over, so both end as Key::None.
    if (error == std::errc() && end == digits.data() + digits.size() && n >= 0 &&
        n < numbered.count)
      return Key(int(numbered.first) + n);
  }
  return Key::None;
}
