/*
 * Feeds short texts to CsvFileReader and compares the rows it returns, covering quoting, the kinds
 * of line end and the four ways to treat an empty line. The tests mostly go through ReadAll, which
 * reads to the end and also checks how the reader behaves after it.
 */
#include "core/data/csv_file_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Collects the rows until ReadRow returns false. The same columns vector is passed each time, so
// it is copied into the result before the next read changes it.
Rows ReadAll(const std::string& text, EmptyLineBehavior empty = EmptyLineBehavior::NoColumns) {
  std::istringstream in(text);
  CsvFileReader reader(in, empty);
  Rows rows;
  std::vector<std::string> columns;
  while (reader.ReadRow(columns)) rows.push_back(columns);
  // Once the input has ended every further read says so and leaves the list alone.
  std::vector<std::string> kept = {"kept"};
  EXPECT_FALSE(reader.ReadRow(kept));
  EXPECT_EQ(kept, std::vector<std::string>{"kept"});
  return rows;
}

// A line end inside quotes belongs to the column and comes back as a single \n, even when the
// input had CR LF.
TEST(CsvFileReaderTest, ColumnsQuotesAndLineEnds) {
  struct Case {
    const char* name;
    std::string text;
    Rows rows;
  } cases[] = {
      {"trailing delimiter", "a,b,\n", {{"a", "b", ""}}},
      {"no delimiter", "one column", {{"one column"}}},
      {"blanks kept, quotes inside plain text", " a ,b\"c", {{" a ", "b\"c"}}},
      {"quoted delimiter and doubled quote", "\"x,\"\"y\"\"\",z", {{"x,\"y\"", "z"}}},
      {"text after the closing quote", "\"ab\"cd,e", {{"abcd", "e"}}},
      {"quoted column over a line end",
       "\"first\r\nsecond\",next\nlast",
       {{"first\nsecond", "next"}, {"last"}}},
      {"quoted column left open", "a,\"open\nstill", {{"a", "open\nstill"}}},
      {"CR, LF and CR LF", "a\rb\nc\r\nd", {{"a"}, {"b"}, {"c"}, {"d"}}},
      {"byte-order mark", "\xEF\xBB\xBFk,v", {{"k", "v"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAll(c.text), c.rows) << c.name;
}

// The text has one empty line in the middle. Its final line end closes the row c and does not
// count as another empty line.
TEST(CsvFileReaderTest, EmptyLinesFollowTheChosenBehaviour) {
  const std::string text = "a,b\n\nc\n";
  EXPECT_EQ(ReadAll(text, EmptyLineBehavior::NoColumns), (Rows{{"a", "b"}, {}, {"c"}}));
  EXPECT_EQ(ReadAll(text, EmptyLineBehavior::EmptyColumn), (Rows{{"a", "b"}, {""}, {"c"}}));
  EXPECT_EQ(ReadAll(text, EmptyLineBehavior::Ignore), (Rows{{"a", "b"}, {"c"}}));
  // The empty line ends the reading, so c is never returned.
  EXPECT_EQ(ReadAll(text, EmptyLineBehavior::EndOfFile), (Rows{{"a", "b"}}));
}

TEST(CsvFileReaderTest, AShorterRowDropsTheEntriesOfALongerOne) {
  std::istringstream in("1,2,3,4,5\nx,y\n");
  CsvFileReader reader(in);
  std::vector<std::string> columns;
  ASSERT_TRUE(reader.ReadRow(columns));
  EXPECT_EQ(columns.size(), 5u);
  ASSERT_TRUE(reader.ReadRow(columns));
  // The list shrinks from five entries to two; 3, 4 and 5 must not linger behind x and y.
  EXPECT_EQ(columns, (std::vector<std::string>{"x", "y"}));
}

}  // namespace
