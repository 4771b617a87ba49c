/*
 * Translates between a language and its name through the wire schema, so a name the schema lacks
 * gives nothing.
 */
#include "core/settings/language.h"

#include "wire/schema.h"

std::string_view LanguageName(Language language) {
  return wire::Describe(language).NameOf(static_cast<int32_t>(language));
}

std::optional<Language> ParseLanguage(std::string_view name) {
  int32_t value = 0;
  if (!wire::Describe(Language{}).ValueOf(name, value)) return std::nullopt;
  return static_cast<Language>(value);
}
