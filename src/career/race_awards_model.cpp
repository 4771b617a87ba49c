/*
 * Flattens a prize into the totals and flags an awards display needs, and tells whether they
 * amount to anything. A null prize or kit map gives a null result, not an empty one.
 */
#include "career/race_awards_model.h"

#include "wire/Coupon.h"
#include "wire/Prize.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"

Ptr<RaceAwardsModel> RaceAwardsModel::FromPrize(const Ptr<wire::Prize>& prize) {
  if (!prize) return nullptr;
  auto awards = New<RaceAwardsModel>();
  awards->RacePrize = prize->Funds();
  awards->HaveBlueprintPrize = prize->HasBlueprints();
  awards->HaveWildcardPrize = prize->WildCards() && prize->WildCards()->Count() > 0;
  if (const auto& kits = prize->Consumables()) {
    awards->RewardConsumables = New<Map<wire::Consumable, int32_t>>();
    for (const auto& kit : *kits) {
      if (!kit) continue;
      // Kits of one kind add up: amounts 2 and 3 are stored as 5.
      awards->RewardConsumables->Set(
          kit->Consumable(), awards->RewardConsumables->Get(kit->Consumable(), 0) + kit->Amount());
    }
  }
  if (const auto& coupons = prize->Coupons()) {
    for (const auto& c : *coupons) {
      // Coupons of other kinds are left out of the model.
      if (c && c->Coupon() == wire::Coupon::CUSTOMIZATION) {
        awards->CustomizationCouponsPrize += c->Amount();
      }
    }
  }
  return awards;
}

Ptr<Map<wire::Consumable, int32_t>> RaceAwardsModel::ConsumablesOf(
    const Ptr<Map<int32_t, int32_t>>& kits) {
  if (!kits) return nullptr;
  auto out = New<Map<wire::Consumable, int32_t>>();
  // The cast is unchecked, so a number with no matching enumerator is kept as a key.
  for (const auto& [kind, amount] : *kits) out->Set(static_cast<wire::Consumable>(kind), amount);
  return out;
}

// Kits count by kinds present, not by amounts; a null map counts as none.
bool RaceAwardsModel::PaysAnything() const {
  return RacePrize > 0 || (RewardConsumables && RewardConsumables->Count() > 0) ||
         HaveBlueprintPrize || HaveWildcardPrize || HaveTeamPointsPrize ||
         CustomizationCouponsPrize > 0;
}
