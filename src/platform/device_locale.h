#pragma once
// The device's language and measuring system, as the user set them.
//
// On the desktop they come from the locale environment (LC_ALL, then LC_MESSAGES, then LANG;
// LC_MEASUREMENT for units). An unset or "C" locale counts as English in a metric country.

#include <string>

namespace platform {

// The language's English name without spaces: "English", "Portuguese", "ChineseSimplified",
// "ChineseTraditional", "German" ...; "Unknown" for a language this table does not know.
std::string DeviceLanguageName();

// Whether the device's country shows metric units (all but the United Kingdom, the United
// States, Liberia and Myanmar).
bool DeviceUsesMetric();

// The same answers for a locale text such as "pt_BR.UTF-8"; for tests and other platforms.
std::string LanguageNameOfLocale(const std::string& locale);
bool LocaleUsesMetric(const std::string& locale);

}  // namespace platform
