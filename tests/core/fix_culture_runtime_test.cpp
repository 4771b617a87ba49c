#include "core/fix_culture_runtime.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <string>

TEST(FixCultureRuntime, NumbersReadTheSameWhateverTheEnvironmentSet) {
  // Any locale other than the classic one stands for a device's own.
  if (!std::setlocale(LC_ALL, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale here";
  FixCultureRuntime::FixCulture();
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
  EXPECT_EQ(std::locale().name(), "C");
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 2.5);
  EXPECT_EQ(std::string(text), "2.5");
}
