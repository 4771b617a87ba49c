/*
 * Turns the prizes of a shop good into a flat list of display items, optionally grouped and
 * sorted. UnpackPrizes is the whole path: AppendPrize merges the good's active prizes into one,
 * ExtractPrizes lists its parts, and GroupPrizes folds items with the same group name into one
 * entry with a summed amount. Items of many unrelated types travel as Object pointers, so amounts,
 * copies, names and priorities are each found by a chain of casts. A new item type therefore needs
 * a look at each of those chains and at the priority table.
 */
#include "shop/goods/shop_scroll_prize_utility.h"

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/runtime/format.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "wire/CarBooster.h"
#include "wire/CarClass.h"
#include "wire/CarClassTier.h"
#include "wire/Consumable.h"
#include "wire/Coupon.h"
#include "wire/EventTicket.h"
#include "wire/GoodPrize.h"
#include "wire/Prize.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/PrizePrizeBox.h"
#include "wire/PurchaseGood.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/Tier.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"
#include "wire/codec.h"
#include "wire/record.h"

namespace ShopScrollPrizeUtility {
namespace {

using namespace PrizeViewWrappers;

// Appends one list field of `from` to the same field of `to`, with the getter and setter passed as
// member pointers so that one template serves each list of pointers. The items themselves are
// shared, not copied.
template <class T>
void AppendList(const Ptr<List<Ptr<T>>>& (wire::Prize::*get)() const,
                void (wire::Prize::*set)(Ptr<List<Ptr<T>>>), wire::Prize& to,
                const wire::Prize& from) {
  const auto& add = (from.*get)();
  if (!add || add->empty()) return;
  // A list that `to` already has is extended in place, so it must not be the one being walked in
  // `from`.
  auto list = (to.*get)();
  if (!list) list = New<List<Ptr<T>>>();
  for (const auto& item : *add) list->Add(item);
  (to.*set)(list);
}

// The set counterpart of AppendList. Duplicates collapse, so two prizes that unlock the same car
// class yield one entry, and an empty source set still gives the target a set.
template <class T>
void AppendSet(const Ptr<Set<T>>& add, Ptr<Set<T>> have, void (wire::Prize::*set)(Ptr<Set<T>>),
               wire::Prize& to) {
  if (!add) return;
  if (!have) have = New<Set<T>>();
  for (const auto& item : *add) have->Add(item);
  (to.*set)(have);
}

// Puts the typed entries behind Object pointers without copying them, so changing an entry of
// `out` changes the prize too.
template <class T>
void Extend(List<Ptr<Object>>& out, const Ptr<List<Ptr<T>>>& list) {
  if (list)
    for (const auto& item : *list) out.Add(item);
}

// Gives a plain number a type of its own, so that funds, points and hours can stand in the item
// list and be told apart by casts.
template <class W>
Ptr<Object> Wrapped(int32_t amount) {
  auto item = New<W>();
  item->Amount = amount;
  return item;
}

template <class E>
std::string Name(E value) {
  return std::string(wire::EnumName(value));
}

}  // namespace

void AppendPrize(wire::Prize& prize, const wire::Prize& add) {
  // Only positive amounts are added; zero or negative ones in `add` leave the total alone.
  if (add.Funds() > 0) prize.SetFunds(prize.Funds() + add.Funds());
  if (add.PremiumFunds() > 0) prize.SetPremiumFunds(prize.PremiumFunds() + add.PremiumFunds());
  if (add.VipPoints() > 0) prize.SetVipPoints(prize.VipPoints() + add.VipPoints());
  if (add.VipStatusHours() > 0)
    prize.SetVipStatusHours(prize.VipStatusHours() + add.VipStatusHours());
  if (add.SeasonPoints() > 0) prize.SetSeasonPoints(prize.SeasonPoints() + add.SeasonPoints());
  // Cards hold plain enum values and decals plain numbers, not pointers, so neither fits
  // AppendList and both are merged by hand.
  if (add.Cards() && !add.Cards()->empty()) {
    auto cards = prize.Cards() ? prize.Cards() : New<List<wire::PrizeCardType>>();
    for (auto card : *add.Cards()) cards->Add(card);
    prize.SetCards(cards);
  }
  AppendList(&wire::Prize::WildCards, &wire::Prize::SetWildCards, prize, add);
  AppendList(&wire::Prize::Coupons, &wire::Prize::SetCoupons, prize, add);
  AppendList(&wire::Prize::Consumables, &wire::Prize::SetConsumables, prize, add);
  AppendList(&wire::Prize::Blueprints, &wire::Prize::SetBlueprints, prize, add);
  AppendList(&wire::Prize::BlueprintImprovers, &wire::Prize::SetBlueprintImprovers, prize, add);
  AppendList(&wire::Prize::PrizeCars, &wire::Prize::SetPrizeCars, prize, add);
  AppendList(&wire::Prize::CarBoosters, &wire::Prize::SetCarBoosters, prize, add);
  AppendList(&wire::Prize::PrizeBoxes, &wire::Prize::SetPrizeBoxes, prize, add);
  AppendList(&wire::Prize::SuspensionUpgrades, &wire::Prize::SetSuspensionUpgrades, prize, add);
  if (add.PremiumDecals() && !add.PremiumDecals()->empty()) {
    auto decals = prize.PremiumDecals() ? prize.PremiumDecals() : New<List<int32_t>>();
    for (auto decal : *add.PremiumDecals()) decals->Add(decal);
    prize.SetPremiumDecals(decals);
  }
  AppendSet(add.UnlockCarClasses(), prize.UnlockCarClasses(), &wire::Prize::SetUnlockCarClasses,
            prize);
  AppendSet(add.EventTickets(), prize.EventTickets(), &wire::Prize::SetEventTickets, prize);
}

// The fixed order here is what callers see when they ask for no sorting, and it decides which
// group is met first. Cards and unlocked car classes give no entry. A null prize gives an empty
// list, not null.
DisplayItems ExtractPrizes(const Ptr<wire::Prize>& prize) {
  auto items = New<List<Ptr<Object>>>();
  if (!prize) return items;
  auto& out = *items;
  if (prize->Funds() > 0) out.Add(Wrapped<PrizeFunds>(prize->Funds()));
  Extend(out, prize->WildCards());
  Extend(out, prize->Coupons());
  Extend(out, prize->Consumables());
  Extend(out, prize->Blueprints());
  Extend(out, prize->BlueprintImprovers());
  Extend(out, prize->PrizeCars());
  Extend(out, prize->CarBoosters());
  if (prize->PremiumFunds() > 0) out.Add(Wrapped<PrizePremiumFunds>(prize->PremiumFunds()));
  Extend(out, prize->PrizeBoxes());
  if (prize->VipPoints() > 0) out.Add(Wrapped<PrizeVipPoints>(prize->VipPoints()));
  if (prize->VipStatusHours() > 0) out.Add(Wrapped<PrizeVipStatusHours>(prize->VipStatusHours()));
  if (prize->SeasonPoints() > 0) out.Add(Wrapped<SeasonPoint>(prize->SeasonPoints()));
  Extend(out, prize->SuspensionUpgrades());
  // Each ticket becomes a wrapper of its own, since a ticket in the set isn't an Object that could
  // be listed directly.
  if (const auto& tickets = prize->EventTickets())
    for (const auto& ticket : *tickets)
      if (ticket) out.Add(New<PrizeEventTicket>(*ticket));
  // The decals become a single entry that holds their number: three decals give one item with
  // Amount 3.
  if (prize->PremiumDecals() && !prize->PremiumDecals()->empty())
    out.Add(Wrapped<PrizeDecals>(prize->PremiumDecals()->Count()));
  return items;
}

// The lookup uses the exact runtime type, so a class derived from a registered one does not
// inherit its priority and gets the default.
int32_t PrizePriorityInfo::GetPriority(const Object& item) const {
  auto it = priorities_.find(std::type_index(typeid(item)));
  return it == priorities_.end() ? DefaultPriority : it->second;
}

// Null items come first, and two different items of equal priority compare as equal. std::sort
// relies on this being a consistent order.
int PrizePriorityComparer::Compare(const Ptr<Object>& a, const Ptr<Object>& b) const {
  if (a == b) return 0;
  if (!a) return -1;
  if (!b) return 1;
  int32_t pa = info_->GetPriority(*a), pb = info_->GetPriority(*b);
  // Compared rather than subtracted, because a difference with the int32 maximum used as default
  // could overflow.
  return pa < pb ? -1 : pa > pb ? 1 : 0;
}

const PrizePriorityInfo& DefaultPriorityInfo() {
  static const PrizePriorityInfo info = [] {
    // Types not added below, such as PrizeDecals, get the int32 maximum, so no registered type can
    // have a larger number.
    PrizePriorityInfo made(std::numeric_limits<int32_t>::max());
    made.Add<wire::PrizeCar>()
        .Add<PrizeRandomCar>()
        .Add<wire::PrizePrizeBox>()
        .Add<wire::WildCard>()
        .Add<wire::SuspensionTuningUpgrade>()
        .Add<wire::UpgradeBlueprint>()
        .Add<PrizeUpgrade>()
        .Add<wire::UpgradeBlueprintImprover>()
        .Add<wire::PrizeConsumable>()
        .Add<wire::PrizeCoupon>()
        .Add<PrizePremiumFunds>()
        .Add<PrizeFunds>()
        .Add<PrizeCarClassTier>()
        .Add<SeasonPoint>()
        .Add<PrizeEventTicket>()
        .Add<wire::PrizeCarBooster>()
        .Add<PrizeReal>()
        .Add<PrizeVipStatusHours>()
        .Add<PrizeVipPoints>();
    return made;
  }();
  return info;
}

const PrizePriorityComparer& DefaultPriorityComparer() {
  // Building the comparer calls DefaultPriorityInfo first, so the table exists before the comparer
  // does. Both are made once, on first use, and live until the program ends.
  static const PrizePriorityComparer comparer(DefaultPriorityInfo());
  return comparer;
}

// Null gets the largest number here, while Compare places null items first.
int32_t Priority(const Ptr<Object>& item) {
  return item ? DefaultPriorityInfo().GetPriority(*item) : DefaultPriorityInfo().DefaultPriority;
}

// How many of the item there are, as GroupPrizes sums it. Null and kinds without an amount, such
// as a car, count as 1.
int32_t GetAmount(const Ptr<Object>& item) {
  if (!item) return 1;
  if (auto box = Cast<wire::PrizePrizeBox>(item)) return box->Amount();
  if (auto card = Cast<wire::WildCard>(item)) return card->Amount();
  if (auto upgrade = Cast<PrizeUpgrade>(item)) return upgrade->Amount;
  if (auto improver = Cast<wire::UpgradeBlueprintImprover>(item)) return improver->Amount();
  if (auto consumable = Cast<wire::PrizeConsumable>(item)) return consumable->Amount();
  if (auto coupon = Cast<wire::PrizeCoupon>(item)) return coupon->Amount();
  if (auto booster = Cast<wire::PrizeCarBooster>(item)) return booster->Amount();
  if (auto ticket = Cast<PrizeEventTicket>(item)) return ticket->Amount;
  // The numbers in these two are hours and decals, not copies of an item. The test stands before
  // the general AmountWrapper case so that 24 hours of VIP count as 1 and not as 24.
  if (Cast<PrizeVipStatusHours>(item) || Cast<PrizeDecals>(item)) return 1;
  if (auto amount = Cast<AmountWrapper>(item)) return amount->Amount;
  return 1;
}

// A different count from GetAmount: currencies are one item whatever their sum, so funds of 5000
// give 1, while VIP and season points give their amount.
int32_t GetItemsCount(const Ptr<Object>& item) {
  if (!item) return 1;
  // A random car counts the cars it may turn out to be, and 0 if that list is missing.
  if (auto random = Cast<PrizeRandomCar>(item))
    return random->PossibleCars ? static_cast<int32_t>(random->PossibleCars->size()) : 0;
  if (auto consumable = Cast<wire::PrizeConsumable>(item)) return consumable->Amount();
  if (auto card = Cast<wire::WildCard>(item)) return card->Amount();
  if (auto coupon = Cast<wire::PrizeCoupon>(item)) return coupon->Amount();
  if (auto booster = Cast<wire::PrizeCarBooster>(item)) return booster->Amount();
  if (auto box = Cast<wire::PrizePrizeBox>(item)) return box->Amount();
  if (auto points = Cast<PrizeVipPoints>(item)) return points->Amount;
  if (auto season = Cast<SeasonPoint>(item)) return season->Amount;
  if (auto upgrade = Cast<PrizeUpgrade>(item)) return upgrade->Amount;
  if (auto ticket = Cast<PrizeEventTicket>(item)) return ticket->Amount;
  return 1;
}

// The writing side of GetAmount, with the casts in the same order; a kind added to one belongs in
// the other. Null and kinds that hold no amount are silently ignored.
void SetAmount(const Ptr<Object>& item, int32_t amount) {
  if (!item) return;
  if (auto box = Cast<wire::PrizePrizeBox>(item)) return box->SetAmount(amount);
  if (auto card = Cast<wire::WildCard>(item)) return card->SetAmount(amount);
  if (auto upgrade = Cast<PrizeUpgrade>(item)) {
    upgrade->Amount = amount;
    return;
  }
  if (auto improver = Cast<wire::UpgradeBlueprintImprover>(item))
    return improver->SetAmount(amount);
  if (auto consumable = Cast<wire::PrizeConsumable>(item)) return consumable->SetAmount(amount);
  if (auto coupon = Cast<wire::PrizeCoupon>(item)) return coupon->SetAmount(amount);
  if (auto booster = Cast<wire::PrizeCarBooster>(item)) return booster->SetAmount(amount);
  if (auto ticket = Cast<PrizeEventTicket>(item)) {
    ticket->Amount = amount;
    return;
  }
  // Hours and decal numbers are left as they are, in step with GetAmount, which reports 1 for
  // both.
  if (Cast<PrizeVipStatusHours>(item) || Cast<PrizeDecals>(item)) return;
  if (auto wrapper = Cast<AmountWrapper>(item)) wrapper->Amount = amount;
}

namespace {
// A copy of a wire entry with its client-only count.
template <class T>
Ptr<Object> CopyRecord(const Ptr<T>& record) {
  auto copy = New<T>();
  // Carries over the wire fields; what exists only on the client is set again by Copy.
  wire::CopyFields(*record, *copy);
  return copy;
}
template <class W>
Ptr<Object> CopyWrapper(const Ptr<W>& w) {
  // Pointers inside the wrapper are copied as pointers, so a copied PrizeUpgrade refers to the
  // same Blueprint as its source.
  auto copy = New<W>();
  *copy = *w;
  return copy;
}
}  // namespace

// Makes a separate item whose amount can change without touching the prize it came from. Kinds
// with client-only values come first, as those have to be set after the field copy.
Ptr<Object> Copy(const Ptr<Object>& item) {
  if (auto box = Cast<wire::PrizePrizeBox>(item)) {
    auto copy = Cast<wire::PrizePrizeBox>(CopyRecord(box));
    copy->SetAmount(box->Amount());
    return copy;
  }
  if (auto card = Cast<wire::WildCard>(item)) {
    auto copy = Cast<wire::WildCard>(CopyRecord(card));
    copy->SetAmount(card->Amount());
    return copy;
  }
  if (auto improver = Cast<wire::UpgradeBlueprintImprover>(item)) {
    auto copy = Cast<wire::UpgradeBlueprintImprover>(CopyRecord(improver));
    copy->SetAmount(improver->Amount());
    // Without this a grouped improver would lose its group mark when copied.
    copy->SetIsGroup(improver->IsGroup());
    return copy;
  }
  if (auto consumable = Cast<wire::PrizeConsumable>(item)) {
    auto copy = Cast<wire::PrizeConsumable>(CopyRecord(consumable));
    copy->SetIsGrouped(consumable->IsGrouped());
    return copy;
  }
  if (auto x = Cast<wire::PrizeCar>(item)) return CopyRecord(x);
  if (auto x = Cast<wire::SuspensionTuningUpgrade>(item)) return CopyRecord(x);
  if (auto x = Cast<wire::UpgradeBlueprint>(item)) return CopyRecord(x);
  if (auto x = Cast<wire::PrizeCoupon>(item)) return CopyRecord(x);
  if (auto x = Cast<wire::PrizeCarBooster>(item)) return CopyRecord(x);
  if (auto x = Cast<PrizeRandomCar>(item)) return CopyWrapper(x);
  if (auto x = Cast<PrizeUpgrade>(item)) return CopyWrapper(x);
  if (auto x = Cast<PrizeCarClassTier>(item)) return CopyWrapper(x);
  if (auto x = Cast<PrizeEventTicket>(item)) return CopyWrapper(x);
  if (auto x = Cast<PrizePremiumFunds>(item)) return CopyWrapper(x);
  if (auto x = Cast<PrizeFunds>(item)) return CopyWrapper(x);
  if (auto x = Cast<SeasonPoint>(item)) return CopyWrapper(x);
  if (auto x = Cast<PrizeVipPoints>(item)) return CopyWrapper(x);
  if (auto x = Cast<PrizeVipStatusHours>(item)) return CopyWrapper(x);
  if (auto x = Cast<PrizeDecals>(item)) return CopyWrapper(x);
  // Null and types without a case above end here, so a new kind of item that is to be grouped
  // needs a case first.
  throw std::invalid_argument(
      Format("Unexpected prize type to copy: '{0}'.",
             item ? std::string(item->Type().Name()) : std::string("null")));
}

namespace {
// The names both groupings share; false for kinds that never group by either.
bool CommonGroupName(const Ptr<Object>& item, std::string& name) {
  // In these returns the comma operator assigns the name and then yields true. When the result is
  // false, `name` is untouched.
  if (auto box = Cast<wire::PrizePrizeBox>(item))
    return name = Format("PrizePrizeBox-{0}", Name(box->Type())), true;
  if (auto card = Cast<wire::WildCard>(item))
    return name = Format("WildCard-{0}", Name(card->Type())), true;
  // The plus points are part of the name, so +3 and +5 upgrades stay in separate groups.
  if (auto upgrade = Cast<PrizeUpgrade>(item))
    return name = Format("PrizeUpgrade-{0}", std::to_string(upgrade->PlusPoints)), true;
  if (auto coupon = Cast<wire::PrizeCoupon>(item))
    return name = Format("PrizeCoupon-{0}", Name(coupon->Coupon())), true;
  if (Cast<PrizePremiumFunds>(item)) return name = "PrizePremiumFunds", true;
  if (Cast<PrizeFunds>(item)) return name = "PrizeFunds", true;
  if (auto tier = Cast<PrizeCarClassTier>(item)) {
    // A missing tier leaves both parts empty, so all such items share the name
    // "PrizeCarClassTier--".
    const auto& t = tier->CarClassTier;
    name = Format("PrizeCarClassTier-{0}-{1}", t ? Name(t->Tier()) : std::string(),
                  t ? Name(t->CarClass()) : std::string());
    return true;
  }
  if (Cast<SeasonPoint>(item)) return name = "SeasonPoint", true;
  if (auto ticket = Cast<PrizeEventTicket>(item))
    return name = std::string("EventTicket-") + (ticket->IsDrift ? "Drift" : "Regular"), true;
  if (auto booster = Cast<wire::PrizeCarBooster>(item))
    return name = Format("PrizeCarBooster-{0}", Name(booster->CarBooster())), true;
  if (Cast<PrizeReal>(item)) return name = "PrizeReal", true;
  if (Cast<PrizeVipStatusHours>(item)) return name = "PrizeVipStatusHours", true;
  if (Cast<PrizeVipPoints>(item)) return name = "PrizeVipPoints", true;
  if (Cast<PrizeDecals>(item)) return name = "PrizeDecals", true;
  return false;
}
}  // namespace

// Grouping by type has no name for blueprints, suspension upgrades and improvers, so those stay
// single.
bool TryGetTypeGroupName(const Ptr<Object>& item, std::string& name, const GroupOptions& options) {
  if (auto consumable = Cast<wire::PrizeConsumable>(item)) {
    // With GroupConsumables one name covers each kind of consumable; without it, different kinds
    // form separate groups.
    name = options.GroupConsumables ? "PrizeConsumable"
                                    : Format("PrizeConsumable-{0}", Name(consumable->Consumable()));
    return true;
  }
  return CommonGroupName(item, name);
}

bool TryGetDisplayGroupName(const Ptr<Object>& item, std::string& name) {
  // Suspension upgrades, blueprints and ready PrizeUpgrade items share one name pattern. A level
  // with the number 5 and a blueprint with 5 plus points both become "PrizeUpgrade-5" and merge
  // into one entry.
  if (auto upgrade = Cast<wire::SuspensionTuningUpgrade>(item))
    return name = Format("PrizeUpgrade-{0}", std::to_string(static_cast<int>(upgrade->Level()))),
           true;
  if (auto blueprint = Cast<wire::UpgradeBlueprint>(item))
    return name = Format("PrizeUpgrade-{0}", std::to_string(blueprint->PlusPoints())), true;
  if (auto improver = Cast<wire::UpgradeBlueprintImprover>(item))
    return name = Format("UpgradeBlueprintImprover-{0}", Name(improver->Type())), true;
  // Consumables of different kinds share a single entry here, whatever GroupConsumables says.
  if (Cast<wire::PrizeConsumable>(item)) return name = "PrizeConsumable", true;
  return CommonGroupName(item, name);
}

namespace {
// Makes the entry that stands for a group from its first member. It is a new object, because
// GroupPrizes will change its amount and the member still belongs to the good's prize.
Ptr<Object> Representative(const Ptr<Object>& item, const GroupOptions& options) {
  if (options.GroupBlueprints) {
    if (auto blueprint = Cast<wire::UpgradeBlueprint>(item)) {
      // SetAmount has no case for a blueprint or a suspension upgrade, so a PrizeUpgrade takes
      // their place to carry the group's count.
      auto upgrade = New<PrizeUpgrade>();
      upgrade->Amount = 1;
      upgrade->Blueprint = blueprint;
      upgrade->PlusPoints = blueprint->PlusPoints();
      return upgrade;
    }
    if (auto suspension = Cast<wire::SuspensionTuningUpgrade>(item)) {
      auto upgrade = New<PrizeUpgrade>();
      upgrade->Amount = 1;
      upgrade->PlusPoints = static_cast<int32_t>(suspension->Level());
      return upgrade;
    }
    if (Cast<wire::UpgradeBlueprintImprover>(item)) {
      auto copy = Cast<wire::UpgradeBlueprintImprover>(Copy(item));
      copy->SetIsGroup(true);
      return copy;
    }
  }
  if (options.GroupConsumables) {
    if (auto consumable = Cast<wire::PrizeConsumable>(item)) {
      auto group = New<wire::PrizeConsumable>();
      group->SetAmount(consumable->Amount());
      // The group keeps the kind of its first member, and the flag set next marks it as standing
      // for more than that kind.
      group->SetConsumable(consumable->Consumable());
      group->SetIsGrouped(true);
      return group;
    }
  }
  auto copy = Copy(item);
  // An amount of 0 is read as one item, so that a group's sum starts at 1.
  if (GetAmount(copy) == 0) SetAmount(copy, 1);
  return copy;
}

void SortByPriority(List<Ptr<Object>>& items) {
  // std::sort isn't stable, so items of equal priority may change places among themselves.
  std::sort(items.begin(), items.end(), DefaultPriorityComparer());
}
}  // namespace

DisplayItems GroupPrizes(const DisplayItems& prizes, const GroupOptions& options) {
  auto result = New<List<Ptr<Object>>>();
  if (options.Type == PrizeGroupingType::None) {
    // The result is a new list with the same item pointers, so sorting it leaves the caller's list
    // in its order.
    if (prizes)
      for (const auto& item : *prizes) result->Add(item);
    if (options.Sort) SortByPriority(*result);
    return result;
  }
  if (options.Type != PrizeGroupingType::ByType && options.Type != PrizeGroupingType::ByDisplay)
    throw std::out_of_range("grouping type");
  // The map orders its keys by name, so the order in which groups were first met is kept apart.
  std::vector<std::string> order;
  std::map<std::string, Ptr<Object>> groups;
  if (prizes) {
    for (const auto& item : *prizes) {
      std::string name;
      bool named = options.Type == PrizeGroupingType::ByType
                       ? TryGetTypeGroupName(item, name, options)
                       : TryGetDisplayGroupName(item, name);
      if (!named) {
        // Items without a group name go straight to the result, as the original pointers. They
        // therefore stand ahead of all groups unless sorting is asked for.
        result->Add(item);
        continue;
      }
      auto it = groups.find(name);
      if (it == groups.end()) {
        groups.emplace(name, Representative(item, options));
        order.push_back(name);
      } else {
        // Wild cards of one type with amounts 2 and 3 end as one entry of 5. The first member is
        // already counted in the representative.
        SetAmount(it->second, GetAmount(item) + GetAmount(it->second));
      }
    }
  }
  for (const auto& name : order) result->Add(groups[name]);
  if (options.Sort) SortByPriority(*result);
  return result;
}

// A null good, or one without active prizes, gives an empty list.
DisplayItems UnpackPrizes(const Ptr<wire::PurchaseGood>& good, const GroupOptions& options) {
  // Merging into a fresh prize keeps the good's own lists unchanged, though their items are
  // shared. Amounts are summed at this stage: prizes with 100 and 50 funds give a single entry of
  // 150, even without grouping.
  auto merged = New<wire::Prize>();
  if (good && good->Prizes())
    for (const auto& goodPrize : *good->Prizes())
      if (goodPrize && goodPrize->Active() && goodPrize->Prize())
        AppendPrize(*merged, *goodPrize->Prize());
  auto items = ExtractPrizes(merged);
  // GroupPrizes does its own sorting, so only the ungrouped path sorts here. It can do so in
  // place, because ExtractPrizes made the list for this call.
  if (options.Type != PrizeGroupingType::None) return GroupPrizes(items, options);
  if (options.Sort) SortByPriority(*items);
  return items;
}

}  // namespace ShopScrollPrizeUtility
