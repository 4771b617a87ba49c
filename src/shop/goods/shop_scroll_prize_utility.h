// The prizes of a shop good as its tiles show them: merged, unpacked into display items in the
// shop's own order, grouped by kind (or by how they look) and sorted by a fixed display
// priority. Stateless apart from the presets.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

namespace ShopScrollPrizeUtility {

enum class PrizeGroupingType : int32_t { None = 0, ByType = 1, ByDisplay = 2 };

struct GroupOptions {
  PrizeGroupingType Type = PrizeGroupingType::None;
  bool GroupBlueprints = false;
  bool GroupConsumables = false;
  bool Sort = false;
};

inline constexpr GroupOptions GroupingMainRewards{PrizeGroupingType::ByType, false, true, true};
inline constexpr GroupOptions GroupingMiniRewards{PrizeGroupingType::ByDisplay, true, true, true};
inline constexpr GroupOptions GroupingBigRewards{PrizeGroupingType::ByType, false, false, true};

using DisplayItems = Ptr<List<Ptr<Object>>>;

// The display priority of each kind of display item, lower first, and the priority of kinds
// it does not list.
class PrizePriorityInfo {
 public:
  explicit PrizePriorityInfo(int32_t defaultPriority) : DefaultPriority(defaultPriority) {}
  // The kind gets the number of kinds added before it.
  template <class T>
  PrizePriorityInfo& Add() {
    priorities_.emplace(std::type_index(typeid(T)), static_cast<int32_t>(priorities_.size()));
    return *this;
  }
  int32_t GetPriority(const Object& item) const;

  int32_t DefaultPriority;

 private:
  std::unordered_map<std::type_index, int32_t> priorities_;
};

// Orders display items by the priority of their kinds: the same item is equal, an absent one
// comes before a present one.
class PrizePriorityComparer {
 public:
  explicit PrizePriorityComparer(const PrizePriorityInfo& info) : info_(&info) {}
  // Below 0, 0 or above 0, as a comes before, with or after b.
  int Compare(const Ptr<Object>& a, const Ptr<Object>& b) const;
  bool operator()(const Ptr<Object>& a, const Ptr<Object>& b) const { return Compare(a, b) < 0; }

 private:
  const PrizePriorityInfo* info_;
};

// Cars first, VIP points last; decals and unknown kinds after everything.
const PrizePriorityInfo& DefaultPriorityInfo();
const PrizePriorityComparer& DefaultPriorityComparer();

// Adds the positive amounts and appends the lists and sets of `prizeToAdd` to `prize`.
void AppendPrize(wire::Prize& prize, const wire::Prize& prizeToAdd);
DisplayItems ExtractPrizes(const Ptr<wire::Prize>& prize);
// Throws std::out_of_range for an unknown grouping type.
DisplayItems GroupPrizes(const DisplayItems& prizes, const GroupOptions& options);
// The count of an item; 1 for kinds without one and for a null item.
int32_t GetAmount(const Ptr<Object>& item);
void SetAmount(const Ptr<Object>& item, int32_t amount);
// How many things an item stands for on a tile: a random car its possible cars, the counted
// kinds (consumables, wild cards, coupons, boosters, prize boxes, VIP and season points, grouped
// upgrades, tickets) their amount; funds, premium funds and every other kind 1, as does null.
int32_t GetItemsCount(const Ptr<Object>& item);
// A new item of the same kind; throws std::invalid_argument for a kind it cannot copy.
Ptr<Object> Copy(const Ptr<Object>& item);
bool TryGetTypeGroupName(const Ptr<Object>& item, std::string& name, const GroupOptions& options);
bool TryGetDisplayGroupName(const Ptr<Object>& item, std::string& name);
// The display priority of an item's kind, lower first; the largest value for unknown kinds.
int32_t Priority(const Ptr<Object>& item);
// Merges the active prizes of a good, extracts, groups unless None, sorts when asked.
DisplayItems UnpackPrizes(const Ptr<wire::PurchaseGood>& good, const GroupOptions& options);

}  // namespace ShopScrollPrizeUtility
