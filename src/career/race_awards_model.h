// What one race pays, as the reward strips of event briefings show it: funds, consumable kits,
// and whether a blueprint, a wild card, team points or coupons come with it.
#pragma once

#include <cstdint>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/Consumable.h"
#include "wire/wire_fwd.h"

class RaceAwardsModel : public Object {
 public:
  int32_t RacePrize = 0;
  Ptr<Map<wire::Consumable, int32_t>> RewardConsumables;  // null: none
  bool HaveBlueprintPrize = false;
  bool HaveWildcardPrize = false;
  bool HaveTeamPointsPrize = false;
  int32_t TeamPointsPrize = 0;
  int32_t CustomizationCouponsPrize = 0;

  // Whether a strip would show anything for these awards.
  bool PaysAnything() const;

  // The awards of a prize record; null gives null.
  static Ptr<RaceAwardsModel> FromPrize(const Ptr<wire::Prize>& prize);
  // An event's kits of one race (consumable numbers to amounts) as kinds; null gives null.
  static Ptr<Map<wire::Consumable, int32_t>> ConsumablesOf(const Ptr<Map<int32_t, int32_t>>& kits);
};
