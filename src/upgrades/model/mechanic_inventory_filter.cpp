/*
 * Each Apply function collects the usable blueprints, has Group split them by one key and sort
 * inside the groups, and then orders the groups themselves. The two lambdas passed to Group decide
 * the key and the order within a group. Group order is a separate step, since Group leaves the
 * groups as their first blueprints came. The inventory's own list is only read; the groups hold
 * new lists that share its items.
 */
#include "upgrades/model/mechanic_inventory_filter.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include "upgrades/model/mechanic_inventory.h"
#include "wire/InventoryItem.h"
#include "wire/UpgradeBlueprint.h"

namespace MechanicInventoryFilter {

// The first member that is set decides, and a key with none set reports ByPlusPoints, so check
// IsValid where an empty key is possible.
FilterMode FilterKey::GetFilterMode() const {
  if (StockCarId) return FilterMode::ByCar;
  if (Category) return FilterMode::ByCategory;
  return FilterMode::ByPlusPoints;
}

namespace {
using Item = Ptr<wire::InventoryItem>;
using SortKey = std::tuple<int32_t, int32_t, int32_t>;

// A stable sort by `less`: equal elements keep their order (the standard library's stable
// sort needs a temporary buffer this toolchain warns about).
template <class T, class Less>
void StableSort(std::vector<T>& v, Less less) {
  // Sorts positions instead of elements, with the position as the tie-break. For two equal
  // elements at 0 and 1 neither is less, so 0 stays ahead of 1.
  std::vector<size_t> order(v.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (less(v[a], v[b])) return true;
    if (less(v[b], v[a])) return false;
    return a < b;
  });
  std::vector<T> sorted;
  sorted.reserve(v.size());
  // Each position occurs once in the order, so no element is moved from twice.
  for (size_t i : order) sorted.push_back(std::move(v[i]));
  v = std::move(sorted);
}

// Requires an item that has a blueprint; Blueprints below filters out the rest, so the lambdas can
// call this without a check.
const wire::UpgradeBlueprint& Bp(const Item& item) {
  return *item->UpgradeBlueprint();
}

std::vector<Item> Blueprints(const MechanicInventory& inventory) {
  std::vector<Item> out;
  if (const auto& list = inventory.BlueprintsWithAvailableImprover()) {
    for (const Item& item : *list) {
      if (item && item->UpgradeBlueprint()) out.push_back(item);
    }
  }
  return out;
}

// Groups by `key` in the order of the keys' first blueprint, each group sorted descending by
// `order`; the sorts are stable.
std::vector<FilterEntry> Group(const std::vector<Item>& items,
                               const std::function<FilterKey(const Item&)>& key,
                               const std::function<SortKey(const Item&)>& order) {
  std::vector<FilterEntry> groups;
  for (const Item& item : items) {
    FilterKey k = key(item);
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const FilterEntry& g) { return g.Key == k; });
    // Adding a group may reallocate the vector and invalidate the iterator, so it is taken again
    // from the end before use.
    if (it == groups.end()) {
      groups.push_back({k, New<List<Item>>()});
      it = groups.end() - 1;
    }
    it->Items->Add(item);
  }
  for (FilterEntry& g : groups) {
    // The reversed comparison gives descending order, and tuples compare from the left: plus
    // points 3 beats 2 whatever the later members are.
    StableSort(g.Items->Items(), [&](const Item& a, const Item& b) { return order(a) > order(b); });
  }
  return groups;
}

int32_t Category(const Item& i) {
  return static_cast<int32_t>(Bp(i).Category());
}
int32_t Unit(const Item& i) {
  return static_cast<int32_t>(Bp(i).Unit());
}
}  // namespace

std::vector<FilterEntry> ApplyCar(const MechanicInventory& inventory,
                                  std::optional<int32_t> currentCarId) {
  // Within a car, blueprints go by plus points, then category, then unit, all from high to low.
  auto groups = Group(
      Blueprints(inventory), [](const Item& i) { return FilterKey{Bp(i).CarId(), {}, {}}; },
      [](const Item& i) { return SortKey{Bp(i).PlusPoints(), Category(i), Unit(i)}; });
  if (currentCarId) {
    StableSort(groups, [&](const FilterEntry& a, const FilterEntry& b) {
      // True only when the first group is the current car's and the second is not. All other pairs
      // count as equal, so for groups 5, 8, 3 and current car 3 the result is 3, 5, 8.
      return a.Key.StockCarId == currentCarId && b.Key.StockCarId != currentCarId;
    });
  }
  return groups;
}

std::vector<FilterEntry> ApplyCategory(const MechanicInventory& inventory) {
  // The car id takes the category's place in the sort key, because the category is the same
  // throughout a group.
  auto groups = Group(
      Blueprints(inventory), [](const Item& i) { return FilterKey{{}, Bp(i).Category(), {}}; },
      [](const Item& i) { return SortKey{Bp(i).PlusPoints(), Bp(i).CarId(), Unit(i)}; });
  StableSort(groups, [](const FilterEntry& a, const FilterEntry& b) {
    // The dereference relies on the key lambda above, which sets the category for each group.
    // Groups ascend here, while blueprints inside them descend.
    return *a.Key.Category < *b.Key.Category;
  });
  return groups;
}

std::vector<FilterEntry> ApplyPlusPoints(const MechanicInventory& inventory) {
  auto groups = Group(
      Blueprints(inventory), [](const Item& i) { return FilterKey{{}, {}, Bp(i).PlusPoints()}; },
      [](const Item& i) { return SortKey{Category(i), Bp(i).CarId(), Unit(i)}; });
  StableSort(groups, [](const FilterEntry& a, const FilterEntry& b) {
    // Groups with more plus points come first, the opposite direction to the category groups.
    return *a.Key.PlusPoints > *b.Key.PlusPoints;
  });
  return groups;
}

}  // namespace MechanicInventoryFilter
