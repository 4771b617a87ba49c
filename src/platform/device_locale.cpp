/*
 * Turns a locale text into a language name and a choice of units. The device functions pick the
 * text from the environment and hand it to the locale functions, which cut it into language and
 * country with one shared helper. No answer is kept, so each call reads the environment again.
 */
#include "platform/device_locale.h"

#include <cstdlib>
#include <map>

namespace platform {
namespace {

std::string Environment(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    // A variable set to an empty text counts as unset, and the search goes on to the next name.
    if (const char* value = std::getenv(name); value && *value) return value;
  }
  return {};
}

// "pt_BR.UTF-8@euro" -> {"pt", "BR"}
std::pair<std::string, std::string> Split(const std::string& locale) {
  std::string base = locale.substr(0, locale.find_first_of(".@"));
  // Only the first separator splits, so "zh-Hant-TW" gives {"zh", "Hant-TW"}.
  auto underscore = base.find_first_of("_-");
  if (underscore == std::string::npos) return {base, {}};
  return {base.substr(0, underscore), base.substr(underscore + 1)};
}

}  // namespace

std::string LanguageNameOfLocale(const std::string& locale) {
  auto [language, country] = Split(locale);
  // The encoding is already cut off, so "C.UTF-8" is caught here too instead of ending as
  // "Unknown".
  if (language.empty() || language == "C" || language == "POSIX") return "English";
  if (language == "zh") {
    // With a script tag the country is no bare code ("Hant-TW"), so the tag is sought in the whole
    // locale.
    bool traditional = country == "TW" || country == "HK" || country == "MO" ||
                       locale.find("Hant") != std::string::npos;
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  static const std::map<std::string, std::string> names = {
      {"af", "Afrikaans"},  {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
      {"bg", "Bulgarian"},  {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
      {"nl", "Dutch"},      {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
      {"fi", "Finnish"},    {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
      {"he", "Hebrew"},     {"hi", "Hindi"},         {"hu", "Hungarian"},     {"is", "Icelandic"},
      {"id", "Indonesian"}, {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},
      {"lv", "Latvian"},    {"lt", "Lithuanian"},    {"nb", "Norwegian"},     {"no", "Norwegian"},
      {"fa", "Persian"},    {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},
      {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},
      {"sl", "Slovenian"},  {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},
      {"tr", "Turkish"},    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
  };
  auto it = names.find(language);
  return it == names.end() ? "Unknown" : it->second;
}

bool LocaleUsesMetric(const std::string& locale) {
  auto country = Split(locale).second;
  return country != "GB" && country != "US" && country != "LR" && country != "MM";
}

std::string DeviceLanguageName() {
  return LanguageNameOfLocale(Environment({"LC_ALL", "LC_MESSAGES", "LANG"}));
}

bool DeviceUsesMetric() {
  // Units may differ from the language: LANG=en_US.UTF-8 with LC_MEASUREMENT=de_DE.UTF-8 gives
  // English and metric.
  return LocaleUsesMetric(Environment({"LC_ALL", "LC_MEASUREMENT", "LANG"}));
}

}  // namespace platform
