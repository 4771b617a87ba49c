// The monkey's seed and length from the environment.
#include "automation/monkey/ui_test_monkey.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <limits>

namespace {

TEST(UITestMonkeyEnvironment, AWholeNumberInRangeIsTakenAnythingElseKeepsTheDefault) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  struct Case {
    const char* text;  // null: unset
    uint64_t limit;
    uint64_t expected;
  };
  const Case cases[] = {
      {nullptr, kMax, 7},
      {"", kMax, 7},
      {"42", kMax, 42},
      {"0", kMax, 0},
      {"18446744073709551615", kMax, kMax},
      {"18446744073709551616", kMax, 7},  // one past the largest
      {"-3", kMax, 7},
      {"12abc", kMax, 7},
      {" 5", kMax, 7},
      {"10000", 10000, 10000},
      {"10001", 10000, 7},
  };
  for (const Case& c : cases) {
    if (c.text) {
      ::setenv("MONKEY_TEST_VALUE", c.text, 1);
    } else {
      ::unsetenv("MONKEY_TEST_VALUE");
    }
    EXPECT_EQ(UITestMonkey::FromEnvironment("MONKEY_TEST_VALUE", 7, c.limit), c.expected)
        << (c.text ? c.text : "(unset)");
  }
  ::unsetenv("MONKEY_TEST_VALUE");
}

// The freeze watch counts the game's seconds, which a headless run makes of its frames: an action
// takes up to ten frames on average (a tenth of them are waits of up to two seconds), so a run of
// any length is watched for longer than its actions can take, and never for less than an hour.
TEST(UITestMonkeyEnvironment, TheFreezeWatchOutlastsTheRun) {
  for (int actions : {0, 1000, 20000, 26000, 100000, 10000000}) {
    const double gameSeconds = actions * 10.0 / 60.0;
    EXPECT_GE(UITestMonkey::FreezeSeconds(actions), std::max(3600.0, 1.4 * gameSeconds)) << actions;
  }
}

}  // namespace
