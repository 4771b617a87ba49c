// The table of the game's texts in the current language.
//
// Texts come from the language file "texts/Localization_<Language>.txt" followed by the
// feature files under "texts/<Language>/"; each is a run of key and value line pairs, the
// first pair of the main file a header stored under "KEY", and "\n" in a key or value a line
// break. Texts the server sent for the current language come first; with a gamepad, a key's
// "-gamepad" variant is preferred. A missing key gives the key itself, with a warning.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/language.h"
#include "engine/runtime/delegate.h"

class Localization {
 public:
  static std::string Get(std::string_view key);
  static bool Exists(std::string_view key);

  static ::Language Language();
  // Switches the table to another language; the same language changes nothing.
  static void SetLanguage(::Language language);
  static std::vector<std::string> KnownLanguages();

  // Parses a language file into `into` (later keys replace earlier ones). `header` stores
  // the first pair's key as "KEY".
  static void Parse(std::string_view text, std::map<std::string, std::string, std::less<>>& into,
                    bool header);

  // Where the server's texts are looked up: (language, key) to the text or nothing. Unset,
  // they come from the root of local state once it exists.
  using ServerTexts =
      std::function<std::optional<std::string>(::Language language, std::string_view key)>;
  static void SetServerTexts(ServerTexts lookup);

  // Raised when a new table has been loaded, so that shown labels read their texts again.
  static Event<>& OnLocalize();

  // Forgets the table, the language and the gamepad flag (tests, a change of assets).
  static void Reset();
  // Forces the gamepad flag (tests); otherwise it is taken once from the system.
  static void SetGamepadForTests(std::optional<bool> gamepad);
};

// Arabic and Persian are written right to left.
inline bool IsRightToLeft(::Language language) {
  return language == ::Language::Arabic || language == ::Language::Persian;
}

// `Localize(key)`: the text of a key, or the key itself.
inline std::string Localize(std::string_view key) {
  return Localization::Get(key);
}
