#pragma once

// What a race earned, as the reward popups list it: inventory items (pending or collected),
// special funds, car boosters and coupons, each with its amount; and the split of a race's
// repair cost into named parts for the maintenance panel.

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/CarBooster.h"
#include "wire/Coupon.h"

#include <string>

namespace wire {
class InventoryItem;
class RaceAwards;
class RaceAwardResult;
}  // namespace wire

// An inventory item of the awards.
class Reward : public Object {
 public:
  int ItemId = 0;
  Ptr<wire::InventoryItem> InventoryItem;
  bool IsPending = false;
};

class SpecialFundsReward : public Object {
 public:
  int Count = 0;
};

// One line of the reward list: its key and amount (1 for an inventory item).
struct RaceRewardEntry {
  enum class Kind { Item, SpecialFunds, CarBooster, Coupon };
  Kind kind = Kind::Item;
  Ptr<::Reward> item;
  Ptr<SpecialFundsReward> specialFunds;
  wire::CarBooster carBooster{};
  wire::Coupon coupon{};
  int amount = 0;
};

namespace RaceRewards {

// The award result when the answer had one, else the older awards, else nothing. A booster or
// coupon named more than once is one line with the amounts added up.
std::vector<RaceRewardEntry> GetAllRewards(const wire::RaceAwards* awards,
                                           const wire::RaceAwardResult* result);

}  // namespace RaceRewards

// Splits a repair cost into the parts "maintenance1".."maintenance7" and the total
// "maintenance8".
class MaintenanceCalculator : public Object {
 public:
  static constexpr const char* TOTAL_MAINTENANCE_KEY = "maintenance8";

  void FillMaintenanceCosts(int crashCost, int maintenanceCost);
  // The part of a row at a percent of the crash cost, in whole fives.
  static int CalcCurrentCost(int row, float percent);
  // Adds the part unless it is at least what remains; returns what remains after it.
  int CalcFinalCost(int remaining, int part, int row);

  Ptr<Map<std::string, int>> Maintenances = New<Map<std::string, int>>();
};
