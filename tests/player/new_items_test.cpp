/*
 * Checks the two trackers that decide which stored items to show as new, each by comparing the
 * storage with a set of seen ids. They differ when that set is empty: the storage tracker takes
 * everything present as seen, while the upgrades tracker calls everything new. Update merges a
 * profile's storage into the list of new items, the unmark calls move an id to the seen set, and
 * GetThriftData gives that set back for storing. The helpers build items, profiles and id lists in
 * memory.
 */
#include <gtest/gtest.h>

#include "player/new_items.h"
#include "wire/InventoryItem.h"
#include "wire/Profile.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/WildCard.h"

namespace {

enum class Kind { Blueprint, Improver, WildCard };

// Category and unit reach the item only for a blueprint; an improver takes the car id alone and a
// wild card none of them.
Ptr<wire::InventoryItem> Item(int32_t id, Kind kind, int32_t carId = 40,
                              wire::UpgradeCategory category = wire::UpgradeCategory::ENGINE,
                              wire::UpgradeUnit unit = wire::UpgradeUnit::UNIT_1) {
  auto item = New<wire::InventoryItem>();
  item->SetId(id);
  if (kind == Kind::Blueprint) {
    auto bp = New<wire::UpgradeBlueprint>();
    bp->SetCarId(carId);
    bp->SetCategory(category);
    bp->SetUnit(unit);
    item->SetUpgradeBlueprint(bp);
  } else if (kind == Kind::Improver) {
    auto improver = New<wire::UpgradeBlueprintImprover>();
    improver->SetCarId(carId);
    item->SetUpgradeBlueprintImprover(improver);
  } else {
    item->SetWildCard(New<wire::WildCard>());
  }
  return item;
}

// The profile keeps this very list, so a test can add to InventoryItems() later and call Update
// with the same profile.
Ptr<wire::Profile> WithStorage(std::initializer_list<Ptr<wire::InventoryItem>> items) {
  auto profile = New<wire::Profile>();
  auto list = New<List<Ptr<wire::InventoryItem>>>();
  for (const auto& item : items) list->Add(item);
  profile->SetInventoryItems(list);
  return profile;
}

Ptr<List<int32_t>> Ids(std::initializer_list<int32_t> ids) {
  auto list = New<List<int32_t>>();
  for (int32_t id : ids) list->Add(id);
  return list;
}

// A plain vector, so that expectations compare the order of the ids as well.
std::vector<int32_t> Seen(const Ptr<List<int32_t>>& list) {
  return {list->begin(), list->end()};
}

// Item 1 is there at construction and fills the seen set, which makes later arrivals comparable.
TEST(NewStorageItems, WhatIsStoredBeforeAnythingWasSeenCountsAsSeen) {
  auto first = Item(1, Kind::Blueprint);
  auto profile = WithStorage({first});
  NewStorageItemsDataController storage(profile);
  EXPECT_FALSE(storage.IsNew(*first));

  auto improver = Item(2, Kind::Improver, 41);
  auto wild = Item(3, Kind::WildCard);
  profile->InventoryItems()->Add(improver);
  profile->InventoryItems()->Add(wild);
  storage.Update(profile);
  storage.Update(profile);  // a second merge lists nothing twice
  EXPECT_TRUE(storage.IsNew(*improver));
  // A wild card is not followed at all: it is neither new here nor among the seen ids below.
  EXPECT_FALSE(storage.IsNew(*wild));
  ASSERT_EQ(storage.NewItems().size(), 1u);
  EXPECT_EQ(storage.NewItems()[0].CarId, 41);

  // Unmarking adds the id to the seen set, which grows from 1 to 1, 2.
  storage.UnMarkStorageItem(*improver);
  EXPECT_FALSE(storage.IsNew(*improver));
  EXPECT_EQ(Seen(storage.GetThriftData()), (std::vector<int32_t>{1, 2}));
}

TEST(NewStorageItems, NothingIsNewWhileTheSeenSetIsEmpty) {
  // The first arrival on an empty storage is taken as seen, so the set fills then; a profile
  // without an inventory list leaves it empty.
  auto profile = New<wire::Profile>();
  // With no inventory list there is nothing to take as seen, so the set starts out empty.
  NewStorageItemsDataController storage(profile);
  profile->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  storage.Update(profile);  // an empty list adds nothing to the set
  EXPECT_TRUE(Seen(storage.GetThriftData()).empty());
  auto bp = Item(5, Kind::Blueprint);
  profile->InventoryItems()->Add(bp);
  storage.Update(profile);
  EXPECT_FALSE(storage.IsNew(*bp));
  EXPECT_TRUE(storage.NewItems().empty());
}

// Of the stored ids 6 and 7 only 7 is still in the storage, so 6 is dropped and item 8, not among
// them, is new.
TEST(NewStorageItems, ReadDropsIdsThatLeftTheStorage) {
  auto kept = Item(7, Kind::Blueprint);
  auto arrived = Item(8, Kind::Blueprint);
  NewStorageItemsDataController storage;
  storage.Read(Ids({6, 7}), WithStorage({kept, arrived}));
  EXPECT_EQ(Seen(storage.GetThriftData()), (std::vector<int32_t>{7}));
  EXPECT_TRUE(storage.IsNew(*arrived));

  // None left: the next update takes the whole storage as seen.
  NewStorageItemsDataController empty;
  // Dropping 6 empties the set, and the first-time rule then applies: 7 and 8 both become seen and
  // neither is reported.
  empty.Read(Ids({6}), WithStorage({kept, arrived}));
  EXPECT_EQ(Seen(empty.GetThriftData()), (std::vector<int32_t>{7, 8}));
  EXPECT_FALSE(empty.IsNew(*arrived));

  // Without an inventory every stored id is kept.
  NewStorageItemsDataController none;
  // A missing list is not an empty storage; treating it as one would lose both ids.
  none.Read(Ids({6, 9}), New<wire::Profile>());
  EXPECT_EQ(Seen(none.GetThriftData()), (std::vector<int32_t>{6, 9}));
}

TEST(NewUpgrades, EveryBlueprintIsNewWithoutSeenIds) {
  auto a = Item(1, Kind::Blueprint, 40, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_2);
  auto b = Item(2, Kind::Blueprint, 40, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_2);
  auto c = Item(3, Kind::Blueprint, 41, wire::UpgradeCategory::NITRO, wire::UpgradeUnit::UNIT_1);
  auto improver = Item(4, Kind::Improver, 40);
  NewUpgradesDataController upgrades(WithStorage({a, b, c, improver}));
  EXPECT_EQ(upgrades.NewBlueprints().size(), 3u);
  // Car, category and unit must all match: items 1 and 2 do, item 3 differs in each.
  EXPECT_EQ(
      upgrades.NewBlueprintsCount(40, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_2), 2);
  EXPECT_EQ(
      upgrades.NewBlueprintsCount(40, wire::UpgradeCategory::NITRO, wire::UpgradeUnit::UNIT_1), 0);
  EXPECT_TRUE(upgrades.HasNewBlueprintsForCar(41));
  EXPECT_FALSE(upgrades.HasNewBlueprintsForCar(42));
  // Any id never seen is new, blueprint or not.
  EXPECT_TRUE(upgrades.IsNew(*improver));
}

TEST(NewUpgrades, UnmarkWipeAndMarkAgain) {
  auto a = Item(1, Kind::Blueprint, 40);
  auto b = Item(2, Kind::Blueprint, 40);
  auto profile = WithStorage({a, b});
  NewUpgradesDataController upgrades(profile);

  // Item 1 becomes seen and leaves the list, so item 2 is the one left.
  upgrades.UnMarkBlueprint(*a);
  EXPECT_FALSE(upgrades.IsNew(*a));
  EXPECT_EQ(upgrades.NewBlueprints().size(), 1u);
  upgrades.UnMarkBlueprint(99);  // an item that left the storage still counts as seen
  EXPECT_EQ(Seen(upgrades.GetThriftData()), (std::vector<int32_t>{1, 99}));

  // Wiping touches the list but not the seen set, which is why IsNew stays true and the next
  // Update lists the item again.
  upgrades.WipeBlueprint(*b);  // off the list, but not seen
  EXPECT_TRUE(upgrades.NewBlueprints().empty());
  EXPECT_TRUE(upgrades.IsNew(*b));
  upgrades.Update(profile);  // and back with the next merge
  EXPECT_EQ(upgrades.NewBlueprints().size(), 1u);

  upgrades.MarkBlueprintAsNew(*b);  // never seen: nothing changes
  EXPECT_EQ(upgrades.NewBlueprints().size(), 1u);
  // Item 1 was seen, so its id leaves the set and it returns to the list beside item 2; only 99
  // stays seen.
  upgrades.MarkBlueprintAsNew(*a);
  EXPECT_TRUE(upgrades.IsNew(*a));
  EXPECT_EQ(upgrades.NewBlueprints().size(), 2u);
  EXPECT_EQ(Seen(upgrades.GetThriftData()), (std::vector<int32_t>{99}));
}

}  // namespace
