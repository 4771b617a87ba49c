/*
 * Flattens what a race paid out into one list of reward entries, and splits a maintenance bill
 * into named parts. GetAllRewards reads one of two sources and hands each find to the Add helpers,
 * which append to a shared output list. FillMaintenanceCosts starts a fresh Maintenances map, then
 * passes the unpaid remainder from one CalcFinalCost call to the next, with CalcCurrentCost sizing
 * most of the parts.
 */
#include "race/results/race_rewards.h"

#include "engine/runtime/random.h"
#include "wire/InventoryItem.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeCoupon.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceAwards.h"

namespace RaceRewards {

namespace {

// A null list adds nothing and null elements are skipped. Items are not merged, so two with the
// same id give two entries of amount 1.
void AddItems(std::vector<RaceRewardEntry>& out, const Ptr<List<Ptr<wire::InventoryItem>>>& items,
              bool pending) {
  if (!items) return;
  for (const auto& item : items->Items()) {
    if (!item) continue;
    RaceRewardEntry e;
    e.kind = RaceRewardEntry::Kind::Item;
    e.item = New<::Reward>();
    e.item->ItemId = item->Id();
    e.item->InventoryItem = item;
    e.item->IsPending = pending;
    e.amount = 1;
    out.push_back(std::move(e));
  }
}

void AddSpecialFunds(std::vector<RaceRewardEntry>& out, int funds) {
  RaceRewardEntry e;
  e.kind = RaceRewardEntry::Kind::SpecialFunds;
  e.specialFunds = New<SpecialFundsReward>();
  e.specialFunds->Count = funds;
  e.amount = funds;
  out.push_back(std::move(e));
}

// Amounts of one booster type add up in a single entry: 2 and then 3 leave one entry of 5. The
// kind is compared first because entries of other kinds share the list.
void AddBooster(std::vector<RaceRewardEntry>& out, wire::CarBooster booster, int amount) {
  for (auto& e : out) {
    if (e.kind == RaceRewardEntry::Kind::CarBooster && e.carBooster == booster) {
      e.amount += amount;
      return;
    }
  }
  RaceRewardEntry e;
  e.kind = RaceRewardEntry::Kind::CarBooster;
  e.carBooster = booster;
  e.amount = amount;
  out.push_back(std::move(e));
}

void AddCoupon(std::vector<RaceRewardEntry>& out, wire::Coupon coupon, int amount) {
  for (auto& e : out) {
    if (e.kind == RaceRewardEntry::Kind::Coupon && e.coupon == coupon) {
      e.amount += amount;
      return;
    }
  }
  RaceRewardEntry e;
  e.kind = RaceRewardEntry::Kind::Coupon;
  e.coupon = coupon;
  e.amount = amount;
  out.push_back(std::move(e));
}

}  // namespace

// A non-null result wins outright: awards is then ignored, even if the result yields no entries.
// Both may be null, which gives an empty list.
std::vector<RaceRewardEntry> GetAllRewards(const wire::RaceAwards* awards,
                                           const wire::RaceAwardResult* result) {
  std::vector<RaceRewardEntry> out;
  if (result) {
    if (const auto& special = result->SpecialPrize()) AddSpecialFunds(out, special->Funds());
    if (const auto& award = result->RaceAwardIncludingBonusResult()) {
      AddItems(out, award->CollectedInventoryItems(), false);
      AddItems(out, award->PendingInventoryItems(), true);
      if (const auto& prize = award->CollectedPrize()) {
        if (const auto& boosters = prize->CarBoosters()) {
          for (const auto& b : boosters->Items()) {
            if (b) AddBooster(out, b->CarBooster(), b->Amount());
          }
        }
        if (const auto& coupons = prize->Coupons()) {
          for (const auto& c : coupons->Items()) {
            if (c) AddCoupon(out, c->Coupon(), c->Amount());
          }
        }
      }
    }
    return out;
  }
  if (!awards) return out;
  AddItems(out, awards->CollectedInventoryItems(), false);
  AddItems(out, awards->PendingInventoryItems(), true);
  if (const auto& boosters = awards->CarBoosters()) {
    for (const auto& [booster, amount] : *boosters) AddBooster(out, booster, amount);
  }
  if (const auto& coupons = awards->Coupons()) {
    for (const auto& [coupon, amount] : *coupons) AddCoupon(out, coupon, amount);
  }
  if (awards->HasSpecialFunds()) AddSpecialFunds(out, awards->SpecialFunds());
  return out;
}

}  // namespace RaceRewards

namespace {

// The cost at 0 percent and at 100 percent; the costs between lie on a straight line.
struct Row {
  int minimum, maximum;
};
constexpr Row kRows[] = {{25, 0}, {25, 50}, {20, 100}, {10, 400}, {50, 300}, {50, 200}};

}  // namespace

// `row` indexes kRows directly, so it must be 0 to 5.
int MaintenanceCalculator::CalcCurrentCost(int row, float percent) {
  const Row& r = kRows[row];
  int cost = static_cast<int>(static_cast<float>(r.minimum) +
                              static_cast<float>(r.maximum - r.minimum) / 100.0f * percent);
  // Integer division drops to a multiple of 5: row 1 at 50 percent gives 37.5, cut to 37, then 35.
  return cost / 5 * 5;
}

// A part that would use up the remainder is not recorded; the remainder comes back unchanged for a
// later part or the final entry. Maintenances must already exist.
int MaintenanceCalculator::CalcFinalCost(int remaining, int part, int row) {
  if (part >= remaining) return remaining;
  Maintenances->Set("maintenance" + std::to_string(row + 1), part);
  return remaining - part;
}

// For a crash cost of 400 and maintenance of 200, percent is 50: parts of 25, 35 and 60 leave 80,
// too little for any of rows 3 to 5, so 80 goes to maintenance7.
void MaintenanceCalculator::FillMaintenanceCosts(int crashCost, int maintenanceCost) {
  Maintenances = New<Map<std::string, int>>();
  int r = CalcFinalCost(maintenanceCost, 25, 0);
  if (r > 25) {
    // A race without a crash cost has no share of it to scale the parts by.
    float percent = crashCost != 0 ? static_cast<float>(maintenanceCost) /
                                         static_cast<float>(crashCost) * 100.0f
                                   : 0.0f;
    r = CalcFinalCost(r, CalcCurrentCost(1, percent), 1);
    if (r > 25) r = CalcFinalCost(r, CalcCurrentCost(2, percent), 2);
    if (r > 25) {
      float x = Random::Shared().Range(0.0f, 1.01f);
      int e = x <= 0.4f ? 3 : (x <= 0.75f ? 4 : 5);
      r = CalcFinalCost(r, CalcCurrentCost(e, percent), e);
      if (r > 50) {
        // Redrawn until it differs from `e`: the same row would overwrite its own key, and the
        // parts would no longer add up to the total.
        int f = e;
        while (f == e) f = Random::Shared().Range(3, 6);
        r = CalcFinalCost(r, CalcCurrentCost(f, percent), f);
      }
    }
  }
  if (r > 0) Maintenances->Set("maintenance7", r);
  // The total sits in the same map as its parts, so summing every value would count the bill
  // twice.
  Maintenances->Set(TOTAL_MAINTENANCE_KEY, maintenanceCost);
}
