/*
 * Pins down the collection helpers: hex and bit packing, lookups with defaults, list text, seeded
 * shuffling and a hashable pair. Many of the cases concern null, empty or default input, where the
 * helpers give a set answer such as "null" or 0. The list text is an exact format, so a change in
 * its wording fails here.
 */
#include "core/extensions/collection_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "wire/CarPart.h"

TEST(CollectionExtensions, HexAndBits) {
  std::vector<uint8_t> bytes{0x0A, 0xFF};
  EXPECT_EQ(ArrayExtensions::ToHexString(&bytes), "0AFF");
  // The arguments after the array are a start and a count: one byte from index 1.
  EXPECT_EQ(ArrayExtensions::ToHexString(&bytes, 1, 1), "FF");
  std::vector<uint8_t> none;
  EXPECT_EQ(ArrayExtensions::ToHexString(&none), "");
  EXPECT_EQ(ArrayExtensions::ToHexString(nullptr), "null");
  // Start 1 and count 2 would end at 3, past the two bytes, and the range is refused instead of
  // being shortened.
  EXPECT_THROW(ArrayExtensions::ToHexString(&bytes, 1, 2), std::out_of_range);
  EXPECT_THROW(ArrayExtensions::ToHexString(&bytes, -1, 1), std::out_of_range);

  std::vector<bool> nine(9, false);
  nine[0] = nine[8] = true;
  // The first flag goes to the highest bit, so index 0 gives 0x80. Index 8 opens a second byte,
  // again at its top, and nine flags round up to two bytes.
  EXPECT_EQ(BitArrayExtensions::ToByteArray(nine), (std::vector<uint8_t>{0x80, 0x80}));
  std::vector<bool> eight(8, false);
  eight[7] = true;
  // Index 7 is the lowest bit of the first byte.
  EXPECT_EQ(BitArrayExtensions::ToByteArray(eight), (std::vector<uint8_t>{0x01}));
  EXPECT_TRUE(BitArrayExtensions::ToByteArray({}).empty());
}

TEST(CollectionExtensions, LookupsAndText) {
  auto map = New<Map<int32_t, int32_t>>();
  EXPECT_EQ(CollectionsExtensions::GetOrDefault(map, 3), 0);
  EXPECT_EQ(CollectionsExtensions::GetOrDefault(Ptr<Map<int32_t, int32_t>>(), 3), 0);
  EXPECT_EQ(CollectionsExtensions::FirstPair(map.get()), (std::pair<int32_t, int32_t>{0, 0}));
  (*map)[7] = 70;
  (*map)[2] = 20;
  EXPECT_EQ(CollectionsExtensions::GetOrDefault(map, 2), 20);
  // The first pair is the one added first, not the one with the smallest key. It also shows that
  // looking up the missing key 3 above added no entry.
  EXPECT_EQ(CollectionsExtensions::FirstPair(map.get()), (std::pair<int32_t, int32_t>{7, 70}));
  EXPECT_EQ(CollectionsExtensions::FirstPair(map.get(), [](auto p) { return p.second < 50; }),
            (std::pair<int32_t, int32_t>{2, 20}));

  std::vector<int> ints{0, 5};
  // A value equal to its type's default is written as "default (null)", so a plain 0 does not
  // appear as a number.
  EXPECT_EQ(CollectionsExtensions::ToStringForEach(&ints), "[default (null), 5]");
  std::vector<int> empty;
  EXPECT_EQ(CollectionsExtensions::ToStringForEach(&empty), "[]");
  EXPECT_EQ(CollectionsExtensions::ToStringForEach(static_cast<std::vector<int>*>(nullptr)),
            "null");
  // With a converter the replacement does not apply: 0 goes through it and comes out as #0.
  EXPECT_EQ(
      CollectionsExtensions::ToStringForEach(&ints, [](int v) { return "#" + std::to_string(v); }),
      "[#0, #5]");
  std::vector<std::pair<int, int>> pairs{{1, 2}, {0, 0}};
  // The default test looks at the pair as a whole, so {0, 0} is replaced by one text and not by
  // two.
  EXPECT_EQ(CollectionsExtensions::ToStringForEach(&pairs), "[[1, 2], default (null)]");

  auto list = New<List<Ptr<Map<int32_t, int32_t>>>>();
  list->Add(nullptr);
  list->Add(map);
  int checks = 0;
  // Null entries are passed to the predicate as well, which makes two checks here, so a predicate
  // has to cope with null.
  auto found = CollectionsExtensions::GetFirstOrNull(list.get(), [&](const auto& m) {
    ++checks;
    return m != nullptr;
  });
  EXPECT_EQ(found.get(), map.get());
  EXPECT_EQ(checks, 2);
}

namespace {
enum class LocalKind { NONE, SOME };
}  // namespace

TEST(CollectionExtensions, EnumerationsInListTextReadAsTheirNames) {
  using wire::CarPart;
  struct Case {
    std::vector<CarPart> parts;
    const char* text;
  };
  // DOORS has the default value, and that test comes before the name lookup, so its name is not
  // written.
  const Case cases[] = {
      {{CarPart::DOORS, CarPart::HOOD}, "[default (null), HOOD]"},
      {{CarPart::REAR_WHEELS, CarPart::FRONT_BUMPER}, "[REAR_WHEELS, FRONT_BUMPER]"},
      // A value the enumeration does not name keeps its number.
      {{static_cast<CarPart>(99)}, "[99]"},
  };
  for (const Case& c : cases) EXPECT_EQ(CollectionsExtensions::ToStringForEach(&c.parts), c.text);
  std::vector<std::pair<int32_t, wire::CarPart>> pairs{{3, CarPart::TRUNK}};
  EXPECT_EQ(CollectionsExtensions::ToStringForEach(&pairs), "[[3, TRUNK]]");
  // An enumeration of no record has no names to give.
  std::vector<LocalKind> local{LocalKind::NONE, LocalKind::SOME};
  EXPECT_EQ(CollectionsExtensions::ToStringForEach(&local), "[default (null), 1]");
}

TEST(CollectionExtensions, ShuffleIsAPermutation) {
  std::vector<int> one{4};
  CommonAlgorithms::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{4});
  std::vector<int> items(50);
  for (int i = 0; i < 50; ++i) items[i] = i;
  auto shuffled = items;
  CommonAlgorithms::Shuffle(shuffled);
  EXPECT_NE(shuffled, items);  // 1 in 50! to fail by chance
  // The source is in ascending order, so sorting back to it proves that nothing was lost or
  // repeated.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, items);
  // Seeded through the game's shared source: a run seeded alike shuffles alike, and the next
  // call does not repeat the last.
  std::vector<std::vector<int>> orders;
  for (int run = 0; run < 2; ++run) {
    // Entries 0 and 1 come from the first run, 2 and 3 from the second. Seeding sits outside the
    // inner loop, so the second call of a run goes on from where the first left the source.
    Random::Shared().Seed(77);
    for (int call = 0; call < 2; ++call) {
      orders.push_back(items);
      CommonAlgorithms::Shuffle(orders.back());
    }
  }
  EXPECT_EQ(orders[0], orders[2]);
  EXPECT_EQ(orders[1], orders[3]);
  EXPECT_NE(orders[0], orders[1]);

  BrandAtelierPair a{"Vexa", 1001}, b{"Vexa", 1001}, c{"Vexa", std::nullopt};
  EXPECT_EQ(a, b);
  // Equal pairs must hash alike, or a hashed container would miss a key it already holds.
  EXPECT_EQ(std::hash<BrandAtelierPair>{}(a), std::hash<BrandAtelierPair>{}(b));
  EXPECT_NE(a, c);
}
