/*
 * Checks that a failed assertion throws a logic_error whose text is a fixed prefix plus the
 * optional, formatted message.
 */
#include "player/debug_asserts.h"

#include <gtest/gtest.h>

TEST(DebugAssertsTest, AFailedCheckRaisesWithItsMessage) {
  EXPECT_TRUE(DebugAsserts::Enabled());
  EXPECT_NO_THROW(DebugAsserts::Assert(true, "never shown {0}", 1));
  // Returns the text of the error, or a marker when nothing was thrown, so a missing throw fails
  // the comparison.
  auto message = [](auto check) {
    try {
      check();
    } catch (const std::logic_error& e) {
      return std::string(e.what());
    }
    return std::string("(nothing raised)");
  };
  EXPECT_EQ(message([] { DebugAsserts::Assert(false); }), "Assertion failed");
  EXPECT_EQ(message([] { DebugAsserts::Assert(false, std::string("no car")); }),
            "Assertion failed: no car");
  EXPECT_EQ(message([] { DebugAsserts::Assert(false, "car {0} of {1}", 7, "player"); }),
            "Assertion failed: car 7 of player");
}
