// Turns prizes, award results and car-disassembly answers into the ordered lists of display
// items that every reward screen shows, one item per thing to draw, merging like items when the
// options ask for it. The order of a list is the order on screen. Stateless; main thread only
// (ToRewardPrize reads the active profile).
#pragma once

#include <cstdint>
#include <optional>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

class RewardPrize;

namespace PrizeExtention {

// Grouping options of an extraction; everything off by default.
struct ExtractPrizeConfig {
  // Groups prize boxes, consumables and wild cards when their own option is unset; with
  // GroupImprovers, groups improvers; sums event tickets.
  bool DefaultShouldGroup = false;
  // VIP points become an item.
  bool IncludeVip = false;
  std::optional<bool> ShouldGroupConsumables;
  // Kept for callers; coupons are always one item per entry.
  std::optional<bool> ShouldGroupCoupons;
  std::optional<bool> ShouldGroupWildCards;
  std::optional<bool> ShouldGroupPrizeBoxes;
  bool GroupImprovers = false;
  // Blueprints and suspension upgrades stay one item per entry.
  bool NoBlueprintsAndSuspensionGrouping = false;
};

using DisplayItems = Ptr<List<Ptr<Object>>>;
using RewardPrizes = Ptr<List<Ptr<RewardPrize>>>;

// A new list, never null; entries taken unchanged are the prize's own records. A null prize
// gives an empty list. Without a config: no VIP points, no grouping of improvers, boxes,
// consumables or wild cards, one item per ticket, blueprints grouped with suspension upgrades.
DisplayItems ExtractPrizes(const Ptr<wire::Prize>& prize, const ExtractPrizeConfig* config);
// The expected reward of disassembling a car.
DisplayItems ExtractPrizes(const Ptr<wire::CrewMechanicQueryCarDisassembleResponse>& response,
                           bool shouldGroupItems);

// One reward per extracted item, no storage item, not pending.
RewardPrizes ToRewardPrizes(const Ptr<wire::Prize>& prize, const ExtractPrizeConfig* config);
// The collected part of an award, then its pending storage items; null gives an empty list.
RewardPrizes ToRewardPrizes(const Ptr<wire::PrizeAwardResult>& award,
                            const ExtractPrizeConfig* config);
// The items of a finished car disassembly, then its consumables.
RewardPrizes ToRewardPrizes(const Ptr<wire::CrewMechanicCarDisassembleResponse>& response);
// The reward of one storage item, pending when the active profile's pending items hold an equal
// one; null when the item holds nothing that can be shown.
Ptr<RewardPrize> ToRewardPrize(const Ptr<wire::InventoryItem>& item);

// The amount of a booster or consumable reward, -1 for any other.
int32_t GetBoostersOrConsumablesAmount(const Ptr<RewardPrize>& reward);

}  // namespace PrizeExtention
