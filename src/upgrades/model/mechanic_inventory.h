// The crew mechanic's snapshot of what the player owns for blueprint work: wild cards by
// colour, improvers by type and car (universal ones under car -1) with one sample item of
// each, and the blueprints that an owned improver can work on now. Built from the active
// profile's inventory; it does not follow later changes.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "upgrades/model/mechanic_inventory_filter.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/WildCardType.h"
#include "wire/wire_fwd.h"

class Settings;

template <>
struct std::hash<std::pair<wire::UpgradeBlueprintImproverType, int32_t>> {
  size_t operator()(const std::pair<wire::UpgradeBlueprintImproverType, int32_t>& k) const {
    return std::hash<int64_t>()((static_cast<int64_t>(k.first) << 32) ^
                                static_cast<uint32_t>(k.second));
  }
};

class MechanicInventory : public Object {
 public:
  // (improver type, car id); the car id is -1 for a universal improver.
  using ImproverKey = std::pair<wire::UpgradeBlueprintImproverType, int32_t>;

  static Ptr<MechanicInventory> BuildArgs(const Settings& settings);

  const Ptr<List<Ptr<wire::InventoryItem>>>& BlueprintsWithAvailableImprover() const {
    return blueprints_;
  }
  const Ptr<Map<wire::WildCardType, int32_t>>& WildCardsCount() const { return wildCards_; }
  const Ptr<Map<ImproverKey, int32_t>>& ImproversForCarCount() const { return improversForCar_; }
  const Ptr<Map<wire::UpgradeBlueprintImproverType, int32_t>>& TotalImproversCount() const {
    return totalImprovers_;
  }
  const Ptr<Map<wire::WildCardType, Ptr<wire::InventoryItem>>>& OneWildCard() const {
    return oneWildCard_;
  }
  const Ptr<Map<ImproverKey, Ptr<wire::InventoryItem>>>& OneImproverForCar() const {
    return oneImprover_;
  }

  // Upgrade cards (1 and 2 plus points) and modify cards (1 to 3) for the blueprint, its car's
  // own and the universal ones together.
  int32_t UpgradersForBp(const wire::UpgradeBlueprint& bp) const;
  int32_t RedrawersForBp(const wire::UpgradeBlueprint& bp) const;
  bool HasWildCards() const;
  // The blueprints grouped for the manage list: by the current car's stock car first, by
  // category or by plus points. Throws std::out_of_range for another mode.
  std::vector<MechanicInventoryFilter::FilterEntry> FilterBlueprints(
      MechanicInventoryFilter::FilterMode mode, const Settings& settings) const;

 private:
  int32_t Count(wire::UpgradeBlueprintImproverType carType,
                wire::UpgradeBlueprintImproverType universalType, int32_t carId) const;

  Ptr<List<Ptr<wire::InventoryItem>>> blueprints_ = New<List<Ptr<wire::InventoryItem>>>();
  Ptr<Map<wire::WildCardType, int32_t>> wildCards_ = New<Map<wire::WildCardType, int32_t>>();
  Ptr<Map<ImproverKey, int32_t>> improversForCar_ = New<Map<ImproverKey, int32_t>>();
  Ptr<Map<wire::UpgradeBlueprintImproverType, int32_t>> totalImprovers_ =
      New<Map<wire::UpgradeBlueprintImproverType, int32_t>>();
  Ptr<Map<wire::WildCardType, Ptr<wire::InventoryItem>>> oneWildCard_ =
      New<Map<wire::WildCardType, Ptr<wire::InventoryItem>>>();
  Ptr<Map<ImproverKey, Ptr<wire::InventoryItem>>> oneImprover_ =
      New<Map<ImproverKey, Ptr<wire::InventoryItem>>>();
};
