/*
 * Checks how list text is turned into strings, nested lists and typed values, from either
 * separated text or a bracketed array. The two forms fail differently: a bad element in separated
 * text throws, while a bad bracketed text gives an empty optional and logs an error.
 */
#include "core/data/list_parser.h"

#include <gtest/gtest.h>

#include "engine/runtime/log_sink.h"

using Strings = std::vector<std::string>;

TEST(ListParser, SeparatedTexts) {
  EXPECT_EQ(*ListParser::ParseStringList("a; b,,c"), (Strings{"a", "b", "c"}));
  // Empty pieces are dropped before trimming: the piece here is one space, so it survives and is
  // then trimmed to an empty string.
  EXPECT_EQ(*ListParser::ParseStringList("x, ,y"), (Strings{"x", "", "y"}));
  EXPECT_EQ(*ListParser::ParseStringList("x, ,y", ":"), (Strings{"x, ,y"}));
  EXPECT_EQ(*ListParser::ParseStringList("a,,b", "", SplitOptions::None), (Strings{"a", "", "b"}));
  EXPECT_TRUE(ListParser::ParseStringList("")->empty());
  EXPECT_EQ(*ListParser::ParseStringListList("a,b\nc"), (std::vector<Strings>{{"a", "b"}, {"c"}}));
  // Lines are parsed one by one, so a plain line and a bracketed one can stand in the same text.
  EXPECT_EQ(*ListParser::ParseStringListList("z\n[\"x\",\"y\"]"),
            (std::vector<Strings>{{"z"}, {"x", "y"}}));
  EXPECT_EQ(*ListParser::ParseStringListList("[[\"a\"],[]]"), (std::vector<Strings>{{"a"}, {}}));
}

TEST(ListParser, TypedListsConvertOrThrow) {
  EXPECT_EQ(*ListParser::ParseIntList("1,2;3"), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(*ListParser::ParseIntList(" 1, 2"), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(*ListParser::ParseIntList("[1,2]"), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(*ListParser::ParseBoolList("True, false ,TRUE"),
            (std::vector<bool>{true, false, true}));
  EXPECT_EQ(*ListParser::ParseLongList("-9000000000"), (std::vector<int64_t>{-9000000000}));
  EXPECT_EQ(*ListParser::ParseDoubleList("1.5;2e3"), (std::vector<double>{1.5, 2000.0}));
  EXPECT_EQ(*ListParser::ParseFloatList("0.25"), (std::vector<float>{0.25f}));
  EXPECT_THROW(ListParser::ParseIntList("1,a"), std::invalid_argument);
  EXPECT_THROW(ListParser::ParseBoolList("yes"), std::invalid_argument);
  // The digits are valid but the value does not fit 32 bits, hence a different exception from the
  // one for bad text.
  EXPECT_THROW(ListParser::ParseIntList("99999999999"), std::out_of_range);
  // One sign at most, either one.
  EXPECT_EQ(*ListParser::ParseIntList("+5,-5"), (std::vector<int32_t>{5, -5}));
  for (const char* twoSigns : {"+-5", "-+5", "--5", "++5"}) {
    EXPECT_THROW(ListParser::ParseIntList(twoSigns), std::invalid_argument) << twoSigns;
    EXPECT_THROW(ListParser::ParseLongList(twoSigns), std::invalid_argument) << twoSigns;
    EXPECT_THROW(ListParser::ParseDoubleList(twoSigns), std::invalid_argument) << twoSigns;
  }

  int errors = 0;
  // The observer captures the local counter by reference, so it has to be removed before this test
  // returns.
  int id = LogSink::AddObserver([&](LogLevel level, std::string_view) {
    if (level >= LogLevel::Error) ++errors;
  });
  // An unfinished array and an element of the wrong type log one error apiece, which makes the two
  // counted below.
  EXPECT_FALSE(ListParser::ParseIntList("[1,").has_value());
  EXPECT_FALSE(ListParser::ParseIntList("[\"a\"]").has_value());
  LogSink::RemoveObserver(id);
  EXPECT_EQ(errors, 2);
}
