/*
 * Converts languages to their names and back through one table, where a name's position is the
 * numeric value of its Language.
 */
#include "core/language.h"

#include <array>

namespace {
// The order must follow the enum's values, because both functions cast between value and index.
constexpr std::array<std::string_view, 14> kNames = {"English",
                                                     "Russian",
                                                     "Chinese",
                                                     "Thai",
                                                     "Korean",
                                                     "Japanese",
                                                     "BrazilianPortuguese",
                                                     "German",
                                                     "Italian",
                                                     "French",
                                                     "Spanish",
                                                     "AmericanSpanish",
                                                     "Arabic",
                                                     "Persian"};
}

std::string_view LanguageName(Language language) {
  // The cast turns a negative value into a huge index, so the one bound check covers both ends and
  // gives an empty name.
  auto index = static_cast<size_t>(language);
  return index < kNames.size() ? kNames[index] : std::string_view();
}

// Needs the exact spelling and case: "German" gives the value 7, "german" gives nullopt.
std::optional<Language> ParseLanguage(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<Language>(i);
  }
  return std::nullopt;
}
