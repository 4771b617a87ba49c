/*
 * Runs tables of locale strings through the two lookups and prints the locale of a failing row.
 */
#include "platform/device_locale.h"

#include <gtest/gtest.h>

TEST(DeviceLocale, UnitsFollowTheCountry) {
  struct Case {
    const char* locale;
    bool metric;
  };
  // One language falls on both sides, en_US against en_CA, so the country decides; no country at
  // all reads as metric.
  for (const Case& c :
       {Case{"en_US.UTF-8", false}, Case{"en_GB.UTF-8", false}, Case{"en_LR", false},
        Case{"my_MM.UTF-8", false}, Case{"en_CA.UTF-8", true}, Case{"fr_CA", true},
        Case{"de_DE@euro", true}, Case{"C", true}, Case{"", true}}) {
    EXPECT_EQ(platform::LocaleUsesMetric(c.locale), c.metric) << c.locale;
  }
}

TEST(DeviceLocale, LanguageNames) {
  struct Case {
    const char* locale;
    const char* name;
  };
  // The country splits zh into two names, while C counts as English.
  for (const Case& c : {Case{"pt_BR.UTF-8", "Portuguese"}, Case{"zh_CN", "ChineseSimplified"},
                        Case{"zh_TW.UTF-8", "ChineseTraditional"}, Case{"C", "English"},
                        Case{"xx_YY", "Unknown"}, Case{"ru_RU.UTF-8", "Russian"}}) {
    EXPECT_EQ(platform::LanguageNameOfLocale(c.locale), c.name) << c.locale;
  }
}
