// What the player has not looked at yet: storage items (blueprints and their improvers) and
// blueprints per car, category and unit. Each controller remembers the ids already seen, which
// the local profile record keeps, and lists what is new now; the screens ask it when they
// refresh. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

// One new storage item.
struct StorageItemData {
  int32_t InventoryItemId = 0;
  // The blueprint's car, or the improver's when the item is no blueprint.
  int32_t CarId = 0;
  // Same id, and the item is a blueprint or an improver.
  bool Equals(const wire::InventoryItem& item) const;
};

// One new blueprint.
struct BlueprintData {
  wire::UpgradeCategory Category{};
  wire::UpgradeUnit Unit{};
  int32_t InventoryItemId = 0;
  int32_t CarId = 0;
  // Same id, and the item is a blueprint.
  bool Equals(const wire::InventoryItem& item) const;
};

class NewStorageItemsDataController : public Object {
 public:
  NewStorageItemsDataController() = default;
  explicit NewStorageItemsDataController(const Ptr<wire::Profile>& profile) { Update(profile); }

  // Adds the items that arrived since; while nothing has been seen, whatever is stored counts
  // as seen.
  void Update(const Ptr<wire::Profile>& profile);
  // Restores the seen ids kept in the local record (dropping those no longer stored), then
  // updates.
  void Read(const Ptr<List<int32_t>>& stored, const Ptr<wire::Profile>& profile);
  // The seen ids, for the local record.
  Ptr<List<int32_t>> GetThriftData() const;
  // False while nothing has been seen.
  bool IsNew(const wire::InventoryItem& item) const;
  void UnMarkStorageItem(const wire::InventoryItem& item);
  const std::vector<StorageItemData>& NewItems() const { return newItems_; }

 private:
  std::vector<StorageItemData> newItems_;
  Set<int32_t> oldItems_;
};

class NewUpgradesDataController : public Object {
 public:
  NewUpgradesDataController() = default;
  explicit NewUpgradesDataController(const Ptr<wire::Profile>& profile) { Update(profile); }

  // Adds the blueprints that arrived since; on a profile without seen ids every one is new.
  void Update(const Ptr<wire::Profile>& profile);
  void Read(const Ptr<List<int32_t>>& stored, const Ptr<wire::Profile>& profile);
  Ptr<List<int32_t>> GetThriftData() const;
  // True for any id never seen, blueprint or not.
  bool IsNew(const wire::InventoryItem& item) const;
  void UnMarkBlueprint(const wire::InventoryItem& item);
  // Also for an item that has left the storage.
  void UnMarkBlueprint(int32_t inventoryItemId);
  // Takes the blueprint off the new list without marking it seen.
  void WipeBlueprint(const wire::InventoryItem& item);
  // Only for a seen item: it becomes new again.
  void MarkBlueprintAsNew(const wire::InventoryItem& item);
  int32_t NewBlueprintsCount(int32_t carId, wire::UpgradeCategory category,
                             wire::UpgradeUnit unit) const;
  bool HasNewBlueprintsForCar(int32_t carId) const;
  const std::vector<BlueprintData>& NewBlueprints() const { return newBlueprints_; }

 private:
  std::vector<BlueprintData> newBlueprints_;
  Set<int32_t> oldBlueprints_;
};
