// The client's copy of the server's price list: a sync's delta adds and replaces entries, then
// removes the ones it names, and leaves the rest; a lookup hands out a copy.
#include <gtest/gtest.h>

#include <vector>

#include "player/settings.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/SyncResponse.h"

namespace {

// A price with the premium amount set and nothing else.
Ptr<wire::Price> Premium(int32_t amount) {
  auto price = New<wire::Price>();
  price->SetPremiumAmount(amount);
  return price;
}

// One sync's price changes in plain values, so that the cases read as a table.
struct Delta {
  int32_t version;
  std::vector<std::pair<int32_t, int32_t>> items;  // id, premium amount
  std::vector<int32_t> removed;
  bool hasRemoved;
};

// Goes through Settings::Update with a whole sync response, the way a server's answer is taken in.
void Apply(Settings& settings, const Delta& delta) {
  auto list = New<wire::Pricelist>();
  list->SetVersion(delta.version);
  auto items = New<Map<int32_t, Ptr<wire::Price>>>();
  for (const auto& [id, amount] : delta.items) items->Set(id, Premium(amount));
  list->SetItems(items);
  // Without the flag the field stays unset, which differs from sending an empty set.
  if (delta.hasRemoved) {
    auto removed = New<Set<int32_t>>();
    for (int32_t id : delta.removed) removed->Add(id);
    list->SetRemovedItems(removed);
  }
  auto sync = New<wire::SyncResponse>();
  sync->SetPricelist(list);
  settings.Update(sync);
}

// Turns a missing price into -1 so that one comparison covers both outcomes; the amounts used here
// are never negative.
int32_t PremiumOf(const Settings& settings, int32_t id) {
  Ptr<wire::Price> price = settings.GetPrice(id);
  return price ? price->PremiumAmount() : -1;  // -1: not listed
}

TEST(PriceList, ADeltaAddsReplacesAndRemovesOnlyWhatItNames) {
  auto settings = New<Settings>();
  Apply(*settings, {3, {{2200, 40}, {2201, 60}, {2202, 80}}, {}, false});
  ASSERT_EQ(settings->PriceListVersion, 3);

  struct Case {
    const char* what;
    Delta delta;
    std::vector<std::pair<int32_t, int32_t>> expected;  // id, premium amount or -1
  };
  // The cases share one Settings and build on each other, so their order matters: 2200 stays at 50
  // after the first, and 2201, removed by the third, is absent from then on.
  const Case cases[] = {
      {"an entry replaced, the others kept",
       {12, {{2200, 50}}, {}, false},
       {{2200, 50}, {2201, 60}, {2202, 80}}},
      {"an id removed that the copy does not hold",
       {13, {}, {9999}, true},
       {{2200, 50}, {2201, 60}, {2202, 80}, {9999, -1}}},
      {"an id both listed and removed ends up removed",
       {14, {{2210, 5}, {2201, 70}}, {2201}, true},
       {{2200, 50}, {2201, -1}, {2202, 80}, {2210, 5}}},
      {"an empty delta changes only the version",
       {15, {}, {}, false},
       {{2200, 50}, {2202, 80}, {2210, 5}}},
  };
  // The expected pairs are looked up one by one; an id they leave out is not checked.
  for (const Case& c : cases) {
    Apply(*settings, c.delta);
    EXPECT_EQ(settings->PriceListVersion, c.delta.version) << c.what;
    for (const auto& [id, amount] : c.expected)
      EXPECT_EQ(PremiumOf(*settings, id), amount) << c.what;
  }
}

TEST(PriceList, ALookupIsACopyAndAResyncAsksForTheWholeList) {
  auto settings = New<Settings>();
  Apply(*settings, {7, {{2200, 50}}, {}, false});
  // Changes the returned price, which must not reach the stored one: a fresh lookup still gives
  // 50.
  settings->GetPrice(2200)->SetPremiumAmount(1);
  EXPECT_EQ(PremiumOf(*settings, 2200), 50);
  EXPECT_EQ(settings->GetPrice(4711), nullptr);

  // Version 0 is what requests the whole list, while the entries themselves are left in place.
  settings->RequestReSync();
  EXPECT_EQ(settings->PriceListVersion, 0);
  EXPECT_EQ(PremiumOf(*settings, 2200), 50) << "the copy stays until the whole list comes";
}

}  // namespace
