// The languages the game is translated into: the wire enumeration, by name.
#pragma once

#include <optional>
#include <string_view>

#include "wire/Language.h"

using Language = wire::Language;

std::string_view LanguageName(Language language);
// The language of that exact name, or nothing.
std::optional<Language> ParseLanguage(std::string_view name);
