/*
 * Tracks which inventory items the player has not looked at yet, once for blueprints and improvers
 * together and once for blueprints alone. Each controller holds a set of seen ids and a list of
 * new items; Update lists what is in neither, and unmarking moves an item from the list to the
 * set. Only the seen ids are handed out for storing, so Read restores them first and then rebuilds
 * the list from the profile.
 */
#include "player/new_items.h"

#include <algorithm>
#include <unordered_set>

#include "wire/InventoryItem.h"
#include "wire/Profile.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

namespace {
bool IsBlueprintOrImprover(const wire::InventoryItem& item) {
  return item.HasUpgradeBlueprint() || item.HasUpgradeBlueprintImprover();
}

// The seen ids of the local record that are still in storage (all of them when the record has
// no inventory).
void RestoreSeen(Set<int32_t>& seen, const Ptr<List<int32_t>>& stored,
                 const Ptr<wire::Profile>& profile) {
  // A profile without the inventory field tells nothing about what is in storage, so no stored id
  // may be dropped on its account. With inventory {9, 12}, stored ids {4, 9} restore only 9.
  bool hasInventory = profile && profile->HasInventoryItems();
  std::unordered_set<int32_t> present;
  if (hasInventory && profile->InventoryItems())
    for (const auto& item : *profile->InventoryItems())
      if (item) present.insert(item->Id());
  if (!stored) return;
  for (int32_t id : *stored)
    if (!hasInventory || present.count(id)) seen.Add(id);
}

// An item without a blueprint record gets only its id; the other fields keep their defaults.
BlueprintData BlueprintOf(const wire::InventoryItem& item) {
  BlueprintData data;
  data.InventoryItemId = item.Id();
  if (const auto& blueprint = item.UpgradeBlueprint()) {
    data.Category = blueprint->Category();
    data.Unit = blueprint->Unit();
    data.CarId = blueprint->CarId();
  }
  return data;
}

Ptr<List<int32_t>> ToList(const Set<int32_t>& set) {
  auto list = New<List<int32_t>>();
  for (int32_t id : set) list->Add(id);
  return list;
}
}  // namespace

// The kind is compared as well as the id, so an item that is neither blueprint nor improver never
// matches an entry.
bool StorageItemData::Equals(const wire::InventoryItem& item) const {
  return item.Id() == InventoryItemId && IsBlueprintOrImprover(item);
}

bool BlueprintData::Equals(const wire::InventoryItem& item) const {
  return item.Id() == InventoryItemId && item.HasUpgradeBlueprint();
}

// --- storage items ---

void NewStorageItemsDataController::Update(const Ptr<wire::Profile>& profile) {
  if (!profile) return;
  const auto& items = profile->InventoryItems();
  // With nothing seen yet, the whole inventory counts as seen, items of other kinds included, so a
  // first profile brings up no new items. Later calls list only what has been added since.
  if (oldItems_.empty() && items)
    for (const auto& item : *items)
      if (item) oldItems_.Add(item->Id());
  if (!profile->HasInventoryItems() || !items) return;
  for (const auto& item : *items) {
    if (!item || !IsBlueprintOrImprover(*item) || oldItems_.Contains(item->Id())) continue;
    // Update may run many times on the same inventory; this check keeps an unseen item from being
    // listed twice.
    bool listed = std::any_of(newItems_.begin(), newItems_.end(),
                              [&](const StorageItemData& d) { return d.Equals(*item); });
    if (listed) continue;
    StorageItemData data;
    data.InventoryItemId = item->Id();
    // The blueprint's car comes first, then the improver's, and 0 when neither record is there.
    data.CarId =
        item->HasUpgradeBlueprint() && item->UpgradeBlueprint()
            ? item->UpgradeBlueprint()->CarId()
            : (item->UpgradeBlueprintImprover() ? item->UpgradeBlueprintImprover()->CarId() : 0);
    newItems_.push_back(data);
  }
}

void NewStorageItemsDataController::Read(const Ptr<List<int32_t>>& stored,
                                         const Ptr<wire::Profile>& profile) {
  // The order matters: an Update on an empty set would take the whole inventory as seen and hide
  // the items that are new since the ids were stored.
  RestoreSeen(oldItems_, stored, profile);
  Update(profile);
}

Ptr<List<int32_t>> NewStorageItemsDataController::GetThriftData() const {
  return ToList(oldItems_);
}

bool NewStorageItemsDataController::IsNew(const wire::InventoryItem& item) const {
  // An empty seen set means that no inventory has been taken in yet, so nothing can be told apart
  // as new.
  if (oldItems_.empty() || !IsBlueprintOrImprover(item)) return false;
  return std::any_of(newItems_.begin(), newItems_.end(),
                     [&](const StorageItemData& d) { return d.InventoryItemId == item.Id(); });
}

void NewStorageItemsDataController::UnMarkStorageItem(const wire::InventoryItem& item) {
  // Recording the id keeps the next Update from listing the item again.
  oldItems_.Add(item.Id());
  std::erase_if(newItems_, [&](const StorageItemData& d) { return d.Equals(item); });
}

// --- blueprints ---

void NewUpgradesDataController::Update(const Ptr<wire::Profile>& profile) {
  // Unlike the storage items, an empty seen set is not filled from the inventory here: with no
  // stored ids, every blueprint in the profile becomes new.
  if (!profile || !profile->HasInventoryItems() || !profile->InventoryItems()) return;
  for (const auto& item : *profile->InventoryItems()) {
    if (!item || !item->HasUpgradeBlueprint() || oldBlueprints_.Contains(item->Id())) continue;
    bool listed = std::any_of(newBlueprints_.begin(), newBlueprints_.end(),
                              [&](const BlueprintData& d) { return d.Equals(*item); });
    if (listed) continue;
    newBlueprints_.push_back(BlueprintOf(*item));
  }
}

void NewUpgradesDataController::Read(const Ptr<List<int32_t>>& stored,
                                     const Ptr<wire::Profile>& profile) {
  // The seen ids must be in place before Update, which would otherwise list blueprints the player
  // has already looked at.
  RestoreSeen(oldBlueprints_, stored, profile);
  Update(profile);
}

Ptr<List<int32_t>> NewUpgradesDataController::GetThriftData() const {
  return ToList(oldBlueprints_);
}

bool NewUpgradesDataController::IsNew(const wire::InventoryItem& item) const {
  // Asks the seen set and not the list, so an item that no Update has listed yet is already new.
  return !oldBlueprints_.Contains(item.Id());
}

void NewUpgradesDataController::UnMarkBlueprint(const wire::InventoryItem& item) {
  UnMarkBlueprint(item.Id());
}

// Needs only the id, so it also works when the caller no longer has the item itself.
void NewUpgradesDataController::UnMarkBlueprint(int32_t inventoryItemId) {
  oldBlueprints_.Add(inventoryItemId);
  std::erase_if(newBlueprints_,
                [&](const BlueprintData& d) { return d.InventoryItemId == inventoryItemId; });
}

// Takes the entry off the list without recording the id as seen; an Update with a profile that
// still holds the blueprint lists it again.
void NewUpgradesDataController::WipeBlueprint(const wire::InventoryItem& item) {
  std::erase_if(newBlueprints_, [&](const BlueprintData& d) { return d.Equals(item); });
}

void NewUpgradesDataController::MarkBlueprintAsNew(const wire::InventoryItem& item) {
  // Only a seen item can go back to new. For an unseen one nothing is done, which avoids a second
  // entry beside the one Update makes.
  if (!oldBlueprints_.Remove(item.Id())) return;
  newBlueprints_.push_back(BlueprintOf(item));
}

int32_t NewUpgradesDataController::NewBlueprintsCount(int32_t carId, wire::UpgradeCategory category,
                                                      wire::UpgradeUnit unit) const {
  return static_cast<int32_t>(
      std::count_if(newBlueprints_.begin(), newBlueprints_.end(), [&](const BlueprintData& d) {
        // All three must match: two entries for car 5 that differ only in unit count 1 for each
        // unit.
        return d.CarId == carId && d.Category == category && d.Unit == unit;
      }));
}

bool NewUpgradesDataController::HasNewBlueprintsForCar(int32_t carId) const {
  return std::any_of(newBlueprints_.begin(), newBlueprints_.end(),
                     [&](const BlueprintData& d) { return d.CarId == carId; });
}
