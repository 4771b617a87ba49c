// How the crew mechanic's list of improvable blueprints is grouped: by car (the current car's
// group first), by category or by plus points, each group with its own order of blueprints.
// Every sort is stable, so blueprints equal in every key keep their inventory order.
//
//   auto groups = MechanicInventoryFilter::ApplyCategory(*inventory);
//   for (const auto& g : groups) ... g.Key.Category, g.Items ...
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/UpgradeCategory.h"
#include "wire/wire_fwd.h"

class MechanicInventory;

namespace MechanicInventoryFilter {

enum class FilterMode { ByCar = 0, ByCategory = 1, ByPlusPoints = 2 };
inline constexpr int kFilterModeCount = 3;

// The key of one group; the rules set exactly one member.
struct FilterKey {
  std::optional<int32_t> StockCarId;
  std::optional<wire::UpgradeCategory> Category;
  std::optional<int32_t> PlusPoints;

  FilterMode GetFilterMode() const;
  bool IsValid() const { return StockCarId || Category || PlusPoints; }
  bool operator==(const FilterKey&) const = default;
};

struct FilterEntry {
  FilterKey Key;
  // The group's blueprint items in display order.
  Ptr<List<Ptr<wire::InventoryItem>>> Items;
};

// `currentCarId` is the catalogue id of the current player car's stock car (none: no group
// goes first).
std::vector<FilterEntry> ApplyCar(const MechanicInventory& inventory,
                                  std::optional<int32_t> currentCarId);
std::vector<FilterEntry> ApplyCategory(const MechanicInventory& inventory);
std::vector<FilterEntry> ApplyPlusPoints(const MechanicInventory& inventory);

}  // namespace MechanicInventoryFilter
