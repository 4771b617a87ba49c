// Pattern formatting of numbers into alternating buffers, and the race-time text.
#include "ui/widgets/numeric_string.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/text/ui_format.h"

namespace {

// One row of the table: the integral and fractional patterns, the SetValue overload to use, the
// number and the text it must give.
struct Case {
  const char* integral;
  const char* fractional;
  // True sends the number through the int64_t overload and false through the double one. The same
  // patterns answer differently: "00" and "0" give "05" for a whole 5 but "05.2" for 5.25.
  bool whole;
  double value;
  const char* want;
};

TEST(NumericString, PatternsGiveTheirTexts) {
  // Digits past the pattern are cut, not rounded: 12.256 gives 12.25 and 0.999 gives 0.99. NaN and
  // infinity give an empty text.
  const Case cases[] = {
      {"", "", true, 0, "0"},
      {"", "", true, -305, "-305"},
      {"", "", true, 1234567, "1234567"},
      {"", "", false, 3.25, "3.25"},
      {"", "", false, -0.125, "-0.125"},
      {"", "", false, 100.0, "100.0"},
      {"00", "0", true, 5, "05"},
      {"00", "0", true, 345, "345"},
      {"00", "0", true, -5, "-05"},
      {"00", "0", false, 5.25, "05.2"},
      {"00", "0", false, 0.05, "00.0"},
      {"000", "", true, 7, "007"},
      {"000", "", true, 1234, "1234"},
      {"+0", "0", true, 5, "+5"},
      {"+0", "0", true, -5, "-+5"},
      {"0", "0# ms", false, 12.0, "12.0 ms"},
      {"0", "0# ms", false, 12.5, "12.5 ms"},
      {"0", "0# ms", false, 12.256, "12.25 ms"},
      {"0", "0# ms", false, -1.5, "-1.5 ms"},
      {"0", "00", false, 3.0, "3.00"},
      {"0", "00", false, 0.999, "0.99"},
      {"\u00AC0", "#", true, 25, "\u00AC25"},
      {"\u00AC0", "#", false, 25.37, "\u00AC25.3"},
      {"", "", false, std::nan(""), ""},
      {"", "", false, std::numeric_limits<double>::infinity(), ""},
      {"", "", true, static_cast<double>(std::numeric_limits<int64_t>::min()),
       "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    NumericString s(c.integral, c.fractional);
    if (c.whole) {
      // The smallest int64_t is a power of two, so the double holds it exactly and this equality
      // finds its row.
      s.SetValue(c.value == static_cast<double>(std::numeric_limits<int64_t>::min())
                     ? std::numeric_limits<int64_t>::min()
                     : static_cast<int64_t>(c.value));
    } else {
      s.SetValue(c.value);
    }
    EXPECT_EQ(s.ToString(), c.want) << c.integral << " | " << c.fractional << " | " << c.value;
  }
}

TEST(NumericString, BuffersAlternateAndAnUnchangedValueIsNotWrittenAgain) {
  NumericString s;
  EXPECT_EQ(s.ToString(), "");
  s.SetValue(int64_t{42});
  // Addresses are compared as well as texts: an unchanged 42 must come back in the same buffer,
  // while 43 goes to another and leaves the old text readable through a.
  const std::string* a = &s.ToString(nullptr);
  s.SetValue(int64_t{42});
  EXPECT_EQ(&s.ToString(a), a);
  s.SetValue(int64_t{43});
  const std::string* b = &s.ToString(a);
  EXPECT_NE(a, b);
  EXPECT_EQ(*b, "43");
  EXPECT_EQ(*a, "42");
}

TEST(UiFormat, RaceTimesHaveThreeDecimals) {
  // The input counts thousandths of a second.
  EXPECT_EQ(UiFormat::FormatRaceTime(12345), "12.345");
  EXPECT_EQ(UiFormat::FormatRaceTime(500), "0.500");
  EXPECT_EQ(UiFormat::FormatRaceTime(0), "0.000");
}

}  // namespace
