// The languages the game is translated into, in their stored order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class Language {
  English = 0,
  Russian = 1,
  Chinese = 2,
  Thai = 3,
  Korean = 4,
  Japanese = 5,
  BrazilianPortuguese = 6,
  German = 7,
  Italian = 8,
  French = 9,
  Spanish = 10,
  AmericanSpanish = 11,
  Arabic = 12,
  Persian = 13,
};

std::string_view LanguageName(Language language);
// The language of that exact name, or nothing.
std::optional<Language> ParseLanguage(std::string_view name);
