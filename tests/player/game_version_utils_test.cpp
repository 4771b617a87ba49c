/*
 * Checks that a version text is accepted only if it is three whole numbers and not below the
 * minimum 7.1.4.
 */
#include "player/game_version_utils.h"

#include <gtest/gtest.h>

#include <string>

TEST(GameVersionUtils, ARegistrationVersionFitsFromTheMinimumOn) {
  struct Case {
    const char* version;
    bool fits;
  } cases[] = {
      {"7.1.4", true},
      {"7.1.5", true},
      {"7.2.0", true},
      {"8.0.0", true},
      {"10.0.0", true},
      {"7.1.3", false},
      {"6.9.9", false},
      {"7.0.99", false},
      // Anything but three whole numbers does not fit.
      {"", false},
      {"7.1", false},
      {"7", false},
      {"7.1.4.1", false},
      {"7.1.x", false},
      {"7..4", false},
      {"7.1.", false},
      {".1.4", false},
      {"7.-1.4", false},
      {"7.1.4b", false},
      {" 7.1.4", false},
      {"99999999999.0.0", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameVersionUtils::IsVersionFit(c.version, 7, 1, 4), c.fits) << c.version;
  }
}
