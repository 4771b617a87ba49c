/*
 * Checks the order in which ad units are tried and how the best ready one is picked. An
 * AdUnitWaterfall is a list of unit ids with a current position; a ParallelAdUnitWaterfall holds
 * several such groups, each moving on its own. The free functions fill a format from settings or a
 * remote list, drop cached revenues and ranks of units no longer in it, and choose or sort by
 * those caches. Readiness comes from a predicate, so no ad is loaded here.
 */
#include "ads/ad_unit_waterfall.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace AdUnitWaterfalls;

// The set is captured by value, so the predicate stays valid after the argument is gone.
AdUnitReadyPredicate ReadyAmong(std::set<std::string> ready) {
  return [ready](const std::string& id) { return ready.count(id) > 0; };
}

TEST(AdUnitWaterfall, WalksItsUnitsAndWrapsAfterTheLast) {
  AdUnitWaterfall group({"a", "", " ", "b", "c", "b"});
  ASSERT_EQ(group.Count(), 4);  // blanks dropped, the duplicate kept
  EXPECT_EQ(group.Current(), "a");
  // Three moves go from index 0 to index 3, the second "b"; the fourth returns false and is back
  // at "a".
  EXPECT_TRUE(group.MoveNext());
  EXPECT_TRUE(group.MoveNext());
  EXPECT_TRUE(group.MoveNext());
  EXPECT_EQ(group.Current(), "b");
  EXPECT_FALSE(group.MoveNext());  // wrapped
  EXPECT_EQ(group.Current(), "a");
  // The first occurrence of "b" decides: it is not the last unit.
  EXPECT_FALSE(group.IsLast("b"));
  EXPECT_FALSE(group.IsLast("missing"));
  AdUnitWaterfall last({"x", "y"});
  EXPECT_TRUE(last.IsLast("y"));

  AdUnitWaterfall empty;
  EXPECT_FALSE(empty.Current());
  EXPECT_FALSE(empty.MoveNext());
  // In an empty group any id counts as the last one, unlike an unknown id in a filled group.
  EXPECT_TRUE(empty.IsLast("anything"));

  group.MoveToFirstReady(ReadyAmong({"c"}));
  EXPECT_EQ(group.Current(), "c");
  // With no unit ready the position goes back to the first unit instead of staying on "c".
  group.MoveToFirstReady(ReadyAmong({}));
  EXPECT_EQ(group.Current(), "a");
}

TEST(ParallelAdUnitWaterfall, KeepsGroupsThatHoldAnIdAndMovesTheOneHoldingAUnit) {
  ParallelAdUnitWaterfall format;
  format.Set({{"a", "b"}, {" ", ""}, {"c"}});
  ASSERT_EQ(format.Waterfalls().size(), 2u);
  EXPECT_TRUE(format.IsParallel());
  EXPECT_EQ(format.AllAdUnits(), (std::vector<std::string>{"a", "b", "c"}));
  // Only the group holding the id moves: the first goes from "a" to "b" while the second stays on
  // "c".
  EXPECT_TRUE(format.MoveNext("a"));
  EXPECT_EQ(format.CurrentAdUnits(), (std::vector<std::string>{"b", "c"}));
  EXPECT_FALSE(format.MoveNext("c"));  // a group of one wraps at once
  EXPECT_FALSE(format.MoveNext("nowhere"));
  format.MoveToFirst();
  EXPECT_EQ(format.CurrentAdUnits(), (std::vector<std::string>{"a", "c"}));
}

TEST(AdUnitWaterfalls, SettingsGroupsReplaceTheSequentialListAndCachesForgetOldUnits) {
  ParallelAdUnitWaterfall format;
  AdUnitRevenueCache revenue{{"old", 1.0}, {"u1", 0.5}};
  AdUnitPriorityMap priority{{"old", 0}, {"u3", 1}};
  std::vector<ParallelAdUnitGroup> groups{{{"u1", "u2"}}, {{" "}}, {{"u3"}}};
  std::vector<std::string> sequential{"s1", "s2"};
  // The group of blanks is dropped, leaving two. "old" is in neither, so it leaves both caches,
  // while "u1" keeps its 0.5 and "u3" its rank 1.
  ConfigureWaterfall(&format, &groups, &sequential, &revenue, &priority);
  ASSERT_EQ(format.Waterfalls().size(), 2u);
  EXPECT_EQ(format.AllAdUnits(), (std::vector<std::string>{"u1", "u2", "u3"}));
  EXPECT_EQ(revenue, (AdUnitRevenueCache{{"u1", 0.5}}));
  EXPECT_EQ(priority, (AdUnitPriorityMap{{"u3", 1}}));

  // Groups with no valid id fall back to the sequential list.
  std::vector<ParallelAdUnitGroup> blank{{{"", " "}}};
  ConfigureWaterfall(&format, &blank, &sequential, &revenue, &priority);
  EXPECT_EQ(format.AllAdUnits(), sequential);
  EXPECT_TRUE(revenue.empty());

  // A remote list of empty groups is taken: the format is left without units.
  std::vector<std::vector<std::string>> remoteEmpty{{}};
  EXPECT_TRUE(TrySetWaterfallFromRemoteConfig(&format, &remoteEmpty, &revenue, &priority));
  EXPECT_TRUE(format.IsEmpty());
  std::vector<std::vector<std::string>> none;
  EXPECT_FALSE(TrySetWaterfallFromRemoteConfig(&format, &none, &revenue, &priority));
}

TEST(AdUnitWaterfalls, PriorityOrderRanksFirstOccurrencesWithoutGaps) {
  AdUnitPriorityMap priority{{"stale", 0}};
  std::vector<std::string> order{" b ", "", "a", "b", "c"};
  // Ids are trimmed and blanks take no rank, so " b " is 0, "a" is 1 and "c" is 2; the second "b"
  // changes nothing. The new ranks replace the map, so "stale" goes, and a null order empties it.
  ApplyPriorityOrder(&priority, &order);
  EXPECT_EQ(priority, (AdUnitPriorityMap{{"b", 0}, {"a", 1}, {"c", 2}}));
  ApplyPriorityOrder(&priority, nullptr);
  EXPECT_TRUE(priority.empty());
}

struct BestCase {
  const char* name;
  AdUnitRevenueCache revenue;
  AdUnitPriorityMap priority;
  std::set<std::string> ready;
  std::optional<std::string> best;
};

TEST(AdUnitWaterfalls, BestReadyUnitGoesByRevenueThenRank) {
  // Three groups whose current units are a, b and c; d sits behind a in the first group.
  ParallelAdUnitWaterfall format;
  format.Set({{"a", "d"}, {"b"}, {"c"}});
  // Revenue is compared first and rank only settles ties or missing revenue. In the tie case 0.5
  // and 0.4999995 differ by 0.0000005, which counts as equal, so "b" wins by rank 0 although "a"
  // earns slightly more.
  const BestCase cases[] = {
      {"the first ready unit without any knowledge", {}, {}, {"a", "b", "c"}, "a"},
      {"higher revenue wins", {{"a", 0.1}, {"b", 0.3}, {"c", 0.2}}, {}, {"a", "b", "c"}, "b"},
      {"known revenue beats unknown", {{"c", 0.01}}, {{"a", 0}}, {"a", "c"}, "c"},
      {"unknown never replaces known", {{"a", 0.01}}, {{"b", 0}}, {"a", "b"}, "a"},
      {"a tie within the tolerance goes to the better rank",
       {{"a", 0.5}, {"b", 0.4999995}},
       {{"b", 0}, {"a", 1}},
       {"a", "b"},
       "b"},
      {"without revenue the smaller rank wins", {}, {{"c", 0}, {"b", 1}}, {"a", "b", "c"}, "c"},
      {"equal ranks keep the earlier unit", {}, {{"a", 3}, {"b", 3}}, {"a", "b"}, "a"},
      {"no ready current unit: the first ready id at all", {}, {}, {"d"}, "d"},
      {"nothing ready", {}, {}, {}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetBestReadyAdUnit(&format, ReadyAmong(c.ready), &c.revenue, &c.priority), c.best)
        << c.name;
  }
  EXPECT_FALSE(GetBestReadyAdUnit(nullptr, ReadyAmong({"a"}), nullptr, nullptr));
}

TEST(AdUnitWaterfalls, SortingByRevenuePutsUnknownLastAndKeepsTies) {
  AdUnitWaterfall group({"a", "b", "c", "d", "e"});
  AdUnitRevenueCache revenue{{"c", 0.2}, {"d", 0.9}, {"e", 0.2}};
  AdUnitPriorityMap priority{{"e", 0}};
  // "d" leads with 0.9. "e" and "c" tie at 0.2, and "e" goes first because it has a rank and "c"
  // has none. "a" and "b" have no revenue and keep their order at the end, even though "b" is
  // ready.
  SortWaterfallByRevenue(&group, ReadyAmong({"c", "b"}), &revenue, &priority);
  EXPECT_EQ(group.AdUnits(), (std::vector<std::string>{"d", "e", "c", "a", "b"}));
  EXPECT_EQ(group.Current(), "c");  // the first ready one after sorting
}

TEST(AdUnitCooldownParser, ReadsUnitsUpToTheirLastUnderscore) {
  // The id is what stands before the last underscore, so "unit_a_30s" gives "unit_a" and 30. The
  // first entry for a unit wins over the later 99. Entries with another suffix than "s", no
  // number, no id or no underscore are skipped.
  auto map = AdUnitCooldownParser::Parse(
      {" unit_a_30s ", "unit_b_5s", "unit_a_99s", "unit_c_10m", "unit_d_s", "_7s", "plain"});
  EXPECT_EQ(map, (std::map<std::string, double>{{"unit_a", 30.0}, {"unit_b", 5.0}}));
}

}  // namespace
