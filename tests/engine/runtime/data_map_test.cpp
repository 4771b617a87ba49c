/*
 * Reads YAML maps into a struct through ParseMap, which pairs each key with a field or a handler,
 * and checks both the values and the errors collected in Ctx. Read holds the one key table that
 * the tests share.
 */
#include "engine/runtime/data_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Ctx : ParseContext {
  void Error(const DataNode&, std::string message) override { errors.push_back(message); }
  std::vector<std::string> errors;
};

struct Viewpoint {
  float distance = 0;
  std::vector<std::string> tags;
  int seen = 0;
};

bool Read(const char* yaml, Viewpoint& out, Ctx& ctx) {
  // The table refers to out's fields directly, so values land there even when the call returns
  // false. The custom handler stores only the item count: [1, 2, 3] gives 3.
  return ParseMap(ParseYaml(yaml, "v"), "a viewpoint", ctx,
                  {{"distance", out.distance},
                   {"tags", out.tags},
                   {"custom", [&out](const DataNode& n, ParseContext&) {
                      out.seen = static_cast<int>(n.items.size());
                      return true;
                    }}});
}

TEST(DataMap, ReadsEachKeyIntoItsField) {
  Viewpoint v;
  Ctx ctx;
  EXPECT_TRUE(Read("{distance: 4.5, tags: [a, b], custom: [1, 2, 3]}", v, ctx));
  EXPECT_FLOAT_EQ(v.distance, 4.5f);
  EXPECT_EQ(v.tags, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(v.seen, 3);
  EXPECT_TRUE(ctx.errors.empty());
}

TEST(DataMap, ReportsUnknownKeysBadValuesAndNonMaps) {
  Viewpoint v;
  Ctx ctx;
  // The other keys are still read when one is wrong.
  EXPECT_FALSE(Read("{distance: far, zoom: 2, tags: [x]}", v, ctx));
  EXPECT_EQ(v.tags, (std::vector<std::string>{"x"}));
  ASSERT_EQ(ctx.errors.size(), 2u);
  // Errors follow the order of the keys, so the bad distance comes first and zoom second.
  EXPECT_EQ(ctx.errors[1], "unknown key zoom");

  Ctx list;
  EXPECT_FALSE(Read("[1, 2]", v, list));
  ASSERT_EQ(list.errors.size(), 1u);
  EXPECT_EQ(list.errors[0], "a viewpoint expected");
}

}  // namespace
