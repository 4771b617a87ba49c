/*
 * Turns what the server awards into flat lists of objects for the reward screens. ExtractPrizes
 * walks a prize in a fixed order and adds one object per entry, or one per group where the config
 * asks for grouping. The ToRewardPrizes overloads wrap such objects in RewardPrize, which adds the
 * storage item behind the object and whether it still waits for room. Wire objects are mostly
 * passed on by pointer, so the lists share them with the answer they came from. The list functions
 * return an empty list for null input, while ToRewardPrize returns null.
 */
#include "rewards/prizes/prize_extention.h"

#include <algorithm>
#include <array>

#include "core/data/thrift_record_extensions.h"
#include "core/injector.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/prizes/reward_prize.h"
#include "wire/CarClassTier.h"
#include "wire/CrewMechanicCarDisassembleResponse.h"
#include "wire/CrewMechanicQueryCarDisassembleResponse.h"
#include "wire/EventTicket.h"
#include "wire/EventType.h"
#include "wire/InventoryItem.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/PrizePrizeBox.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"

namespace PrizeViewWrappers {
REFLECT(AmountWrapper, Object);
REFLECT(PrizeFunds, AmountWrapper);
REFLECT(PrizePremiumFunds, AmountWrapper);
REFLECT(SeasonPoint, AmountWrapper);
REFLECT(PrizeVipPoints, AmountWrapper);
REFLECT(PrizeVipStatusHours, AmountWrapper);
REFLECT(PrizeDecals, AmountWrapper);
REFLECT(PrizeCarClassTier, Object);
REFLECT(PrizeRandomCar, Object);
REFLECT(PrizeReal, Object);
REFLECT(PrizeUpgrade, Object);
REFLECT(PrizeEventTicket, Object);

PrizeCarClassTier::PrizeCarClassTier() = default;
PrizeCarClassTier::~PrizeCarClassTier() = default;
// The list is made here so that ConvertToRandomCar can add to it straight away.
PrizeRandomCar::PrizeRandomCar() : PossibleCars(New<List<Ptr<wire::PrizeCar>>>()) {}
PrizeRandomCar::~PrizeRandomCar() = default;
PrizeUpgrade::PrizeUpgrade() = default;
PrizeUpgrade::~PrizeUpgrade() = default;

// The event type is reduced to drift or not, the one distinction by which AppendEventTickets sums
// tickets.
PrizeEventTicket::PrizeEventTicket(const wire::EventTicket& ticket)
    : Amount(ticket.Quantity()), IsDrift(ThriftExtensions::IsDriftEvent(ticket.EventType())) {}
}  // namespace PrizeViewWrappers

REFLECT(RewardPrize, Object);

RewardPrize::RewardPrize() = default;
RewardPrize::RewardPrize(Ptr<Object> prizeItem, Ptr<wire::InventoryItem> inventoryItem,
                         bool isPending)
    : PrizeItem(std::move(prizeItem)),
      InventoryItem(std::move(inventoryItem)),
      IsPending(isPending) {}
RewardPrize::~RewardPrize() = default;

namespace PrizeExtention {
namespace {

using namespace PrizeViewWrappers;

constexpr int kImproverTypes = 10;  // UpgradeBlueprintImproverType values 0 to 9
// The highest level, and so also the number of the last pass in ConvertToGroupsByPlusLevel.
constexpr int kSuspensionLevels = 3;
// Sets both which box types are grouped and the order in which their groups are listed.
constexpr std::array kBoxTypes{wire::PrizeBoxType::BASIC, wire::PrizeBoxType::PRO,
                               wire::PrizeBoxType::ELITE};
constexpr std::array kWildCardTypes{wire::WildCardType::BLUEPRINT_BLUE,
                                    wire::WildCardType::BLUEPRINT_YELLOW,
                                    wire::WildCardType::BLUEPRINT_BLACK};

// Adds the entries themselves, not copies, and does not filter out null ones. A null list adds
// nothing.
template <class T>
void CopyPrizes(const Ptr<List<Ptr<T>>>& from, List<Ptr<Object>>& to) {
  if (!from) return;
  for (const auto& item : *from) to.Add(item);
}

template <class W>
Ptr<Object> WithAmount(int32_t amount) {
  auto item = New<W>();
  item->Amount = amount;
  return item;
}

// The setting of one kind wins over the default in both directions: with DefaultShouldGroup true
// and an own value of false, that kind stays ungrouped. Without a config nothing is grouped here.
bool Grouped(const ExtractPrizeConfig* config, const std::optional<bool>& own) {
  if (!config) return false;
  return own.has_value() ? *own : config->DefaultShouldGroup;
}

// Counts entries and does not read their amounts: three improvers of type 2 and one of type 5 give
// two new objects with amounts 3 and 1, in order of type. The improvers of the prize stay
// unchanged.
void ConvertToGroups(const List<Ptr<wire::UpgradeBlueprintImprover>>& improvers,
                     List<Ptr<Object>>& to) {
  for (int type = 0; type < kImproverTypes; ++type) {
    int count = 0;
    for (const auto& improver : improvers)
      if (improver && static_cast<int>(improver->Type()) == type) ++count;
    if (count == 0) continue;
    auto group = New<wire::UpgradeBlueprintImprover>();
    group->SetType(static_cast<wire::UpgradeBlueprintImproverType>(type));
    group->SetAmount(count);
    group->SetIsGroup(true);
    to.Add(group);
  }
}

// The first box of each type stands for all of that type; the others are not shown.
void ConvertToGroupsByType(const List<Ptr<wire::PrizePrizeBox>>& boxes, List<Ptr<Object>>& to) {
  for (auto type : kBoxTypes) {
    Ptr<wire::PrizePrizeBox> first;
    int count = 0;
    for (const auto& box : boxes) {
      if (!box || box->Type() != type) continue;
      if (!first) first = box;
      ++count;
    }
    if (!first) continue;
    // This writes to the box inside the prize that was passed in. Repeating the call gives the
    // same number, because boxes are counted and their amounts are not summed.
    first->SetAmount(count);
    to.Add(first);
  }
}

// Unlike the grouping of boxes, this makes new cards to carry the counts and leaves the prize's
// own cards as they were.
void ConvertToGroupsByType(const List<Ptr<wire::WildCard>>& cards, List<Ptr<Object>>& to) {
  for (auto type : kWildCardTypes) {
    int count = 0;
    for (const auto& card : cards)
      if (card && card->Type() == type) ++count;
    if (count == 0) continue;
    auto group = New<wire::WildCard>();
    group->SetType(type);
    group->SetAmount(count);
    to.Add(group);
  }
  // A type this client does not know is kept as it came, so that its card still shows.
  for (const auto& card : cards)
    if (card && std::find(kWildCardTypes.begin(), kWildCardTypes.end(), card->Type()) ==
                    kWildCardTypes.end())
      to.Add(card);
}

// Makes one object for all kinds together and, unlike the groupings above, sums the amounts:
// entries of 2 and 3 give 5. The first entry lends its kind, and IsGrouped tells that the total
// comes from more than one entry.
Ptr<wire::PrizeConsumable> ConvertToGroup(const List<Ptr<wire::PrizeConsumable>>& consumables) {
  auto group = New<wire::PrizeConsumable>();
  int32_t sum = 0;
  for (const auto& c : consumables)
    if (c) sum += c->Amount();
  group->SetAmount(sum);
  if (!consumables.empty() && consumables[0]) group->SetConsumable(consumables[0]->Consumable());
  group->SetIsGrouped(consumables.size() > 1);
  return group;
}

// Passes 0..L count blueprints of that plus level with suspension upgrades of that level; the
// last pass also lists every car blueprint on its own.
void ConvertToGroupsByPlusLevel(const List<Ptr<wire::UpgradeBlueprint>>& blueprints,
                                const List<Ptr<wire::SuspensionTuningUpgrade>>& suspension,
                                List<Ptr<Object>>& to) {
  for (int level = 0; level <= kSuspensionLevels; ++level) {
    int count = 0;
    for (const auto& blueprint : blueprints) {
      if (!blueprint) continue;
      // The last pass takes car blueprints out of the count, so one with three plus points is not
      // also part of that level's group. They are added during the loop and thus stand before the
      // group.
      if (level == kSuspensionLevels && blueprint->HasCarId()) {
        auto single = New<PrizeUpgrade>();
        single->Blueprint = blueprint;
        single->Amount = 1;
        single->PlusPoints = kSuspensionLevels;
        to.Add(single);
      } else if (blueprint->PlusPoints() == level) {
        ++count;
      }
    }
    for (const auto& upgrade : suspension)
      if (upgrade && static_cast<int>(upgrade->Level()) == level) ++count;
    // Blueprints and suspension upgrades share the count: two blueprints with one plus point and
    // one upgrade of level 1 give a single item with Amount 3 and PlusPoints 1.
    if (count > 0) {
      auto group = New<PrizeUpgrade>();
      group->Amount = count;
      group->PlusPoints = level;
      to.Add(group);
    }
  }
}

// Ungrouped, each ticket becomes its own item with its quantity. Grouped, the quantities are
// summed into at most two items, regular before drift: regular tickets of 2 and 3 and a drift
// ticket of 1 give 5 and 1. Only the default setting decides here, as tickets have no setting of
// their own.
void AppendEventTickets(const Set<Ptr<wire::EventTicket>>& tickets,
                        const ExtractPrizeConfig* config, List<Ptr<Object>>& to) {
  if (!config || !config->DefaultShouldGroup) {
    for (const auto& ticket : tickets)
      if (ticket) to.Add(New<PrizeEventTicket>(*ticket));
    return;
  }
  int32_t regular = 0;
  int32_t drift = 0;
  for (const auto& ticket : tickets) {
    if (!ticket) continue;
    (PrizeEventTicket(*ticket).IsDrift ? drift : regular) += ticket->Quantity();
  }
  if (regular > 0) {
    auto item = New<PrizeEventTicket>();
    item->Amount = regular;
    to.Add(item);
  }
  if (drift > 0) {
    auto item = New<PrizeEventTicket>();
    item->Amount = drift;
    item->IsDrift = true;
    to.Add(item);
  }
}

// The object a storage item shows, in the order of the award's pending items.
Ptr<Object> PendingDisplayItem(const wire::InventoryItem& item) {
  if (item.UpgradeBlueprint()) return item.UpgradeBlueprint();
  if (item.UpgradeBlueprintImprover()) return item.UpgradeBlueprintImprover();
  if (item.WildCard()) return item.WildCard();
  if (item.SuspensionTuningUpgrade()) return item.SuspensionTuningUpgrade();
  return nullptr;
}

// Compares by content, since an item taken from an answer need not be the same object as its equal
// in the profile. The result therefore depends on the profile at the time of the call, and is
// false while there is none. The item must not be null.
bool IsPendingInProfile(const Ptr<wire::InventoryItem>& item) {
  auto settings = DependencyInjector::Resolve<Settings>();
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->Thrift()) return false;
  const auto& pending = profile->Thrift()->PendingInventoryItems();
  if (!pending) return false;
  for (const auto& other : *pending)
    if (other && other->Equals(*item)) return true;
  return false;
}

// One car drawn from the candidates: every prize car, in order, in a new list.
Ptr<PrizeRandomCar> ConvertToRandomCar(const List<Ptr<wire::PrizeCar>>& cars) {
  auto random = New<PrizeRandomCar>();
  for (const auto& car : cars) random->PossibleCars->Add(car);
  return random;
}

}  // namespace

// The order of the blocks is the order of the list. The config may be null: entries are then
// listed singly, apart from a random car and the joint blueprint and suspension grouping, and VIP
// points are left out.
DisplayItems ExtractPrizes(const Ptr<wire::Prize>& prize, const ExtractPrizeConfig* config) {
  auto items = New<List<Ptr<Object>>>();
  if (!prize) return items;
  auto& out = *items;
  if (prize->HasRealPrize()) out.Add(New<PrizeReal>());
  if (prize->HasFunds()) out.Add(WithAmount<PrizeFunds>(prize->Funds()));
  if (prize->HasPremiumFunds()) out.Add(WithAmount<PrizePremiumFunds>(prize->PremiumFunds()));
  if (prize->HasSeasonPoints()) out.Add(WithAmount<SeasonPoint>(prize->SeasonPoints()));
  if (prize->HasVipPoints() && config && config->IncludeVip)
    out.Add(WithAmount<PrizeVipPoints>(prize->VipPoints()));
  if (const auto& improvers = prize->BlueprintImprovers()) {
    // Improvers need both flags, so the default alone does not group them.
    if (config && config->DefaultShouldGroup && config->GroupImprovers)
      ConvertToGroups(*improvers, out);
    else
      CopyPrizes(improvers, out);
  }
  CopyPrizes(prize->CarBoosters(), out);
  CopyPrizes(prize->Coupons(), out);
  if (const auto& cars = prize->PrizeCars()) {
    // For a random car the listed cars are only candidates, so three of them give one item, not
    // three.
    if (prize->RandomCar()) {
      out.Add(ConvertToRandomCar(*cars));
    } else {
      CopyPrizes(cars, out);
    }
  }
  if (const auto& boxes = prize->PrizeBoxes()) {
    if (Grouped(config, config ? config->ShouldGroupPrizeBoxes : std::nullopt))
      ConvertToGroupsByType(*boxes, out);
    else
      CopyPrizes(boxes, out);
  }
  if (const auto& consumables = prize->Consumables()) {
    if (Grouped(config, config ? config->ShouldGroupConsumables : std::nullopt))
      out.Add(ConvertToGroup(*consumables));
    else
      CopyPrizes(consumables, out);
  }
  if (const auto& cards = prize->WildCards()) {
    if (Grouped(config, config ? config->ShouldGroupWildCards : std::nullopt))
      ConvertToGroupsByType(*cards, out);
    else
      CopyPrizes(cards, out);
  }
  const auto& blueprints = prize->Blueprints();
  const auto& suspension = prize->SuspensionUpgrades();
  // This grouping is on unless the config turns it off, even without a config, but it needs both
  // lists. If either is null, the other is copied entry by entry.
  if (blueprints && suspension && !(config && config->NoBlueprintsAndSuspensionGrouping)) {
    ConvertToGroupsByPlusLevel(*blueprints, *suspension, out);
  } else {
    CopyPrizes(blueprints, out);
    CopyPrizes(suspension, out);
  }
  if (const auto& tickets = prize->EventTickets()) AppendEventTickets(*tickets, config, out);
  return items;
}

// Lists what a disassembly would give: the blueprint, the consumables, then the funds. The funds
// are added even when they are 0, so the list is empty only for a null response.
DisplayItems ExtractPrizes(const Ptr<wire::CrewMechanicQueryCarDisassembleResponse>& response,
                           bool shouldGroupItems) {
  auto items = New<List<Ptr<Object>>>();
  if (!response) return items;
  if (response->HasDisassembleBlueprintPlusPoints()) {
    auto blueprint = New<wire::UpgradeBlueprint>();
    blueprint->SetPlusPoints(response->DisassembleBlueprintPlusPoints());
    items->Add(blueprint);
  }
  const auto& consumables = response->DisassembleConsumables();
  // The check for an empty map also guards begin() below, which the grouped branch reads for the
  // kind it shows.
  if (consumables && response->DisassembleConsumablesCount() > 0 && !consumables->empty()) {
    if (shouldGroupItems) {
      auto group = New<wire::PrizeConsumable>();
      int32_t sum = 0;
      for (const auto& [kind, amount] : *consumables) sum += amount;
      group->SetAmount(sum);
      group->SetConsumable(consumables->begin()->first);
      group->SetIsGrouped(consumables->size() > 1);
      items->Add(group);
    } else {
      for (const auto& [kind, amount] : *consumables) {
        auto entry = New<wire::PrizeConsumable>();
        entry->SetConsumable(kind);
        entry->SetAmount(amount);
        items->Add(entry);
      }
    }
  }
  items->Add(WithAmount<PrizeFunds>(response->DisassembleFunds()));
  return items;
}

// Nothing here comes from storage, so the rewards have no storage item and are not pending.
RewardPrizes ToRewardPrizes(const Ptr<wire::Prize>& prize, const ExtractPrizeConfig* config) {
  auto rewards = New<List<Ptr<RewardPrize>>>();
  auto items = ExtractPrizes(prize, config);
  for (const auto& item : *items) rewards->Add(New<RewardPrize>(item, nullptr, false));
  return rewards;
}

RewardPrizes ToRewardPrizes(const Ptr<wire::PrizeAwardResult>& award,
                            const ExtractPrizeConfig* config) {
  auto rewards = New<List<Ptr<RewardPrize>>>();
  if (!award) return rewards;
  if (award->HasCollectedPrize()) {
    RewardPrizes shown;
    // Once storage items are involved, only the collected part is taken, because the pending items
    // are added below from their own list. Without them the full prize is preferred, and the
    // collected one serves if there is no full prize.
    if (award->HasCollectedInventoryItems() || award->HasPendingInventoryItems())
      shown = ToRewardPrizes(award->CollectedPrize(), config);
    else if (award->FullPrize())
      shown = ToRewardPrizes(award->FullPrize(), config);
    else
      shown = ToRewardPrizes(award->CollectedPrize(), config);
    // No null check is needed, as the overload above returns a list even for a null prize.
    for (const auto& reward : *shown) rewards->Add(reward);
  }
  if (const auto& pending = award->PendingInventoryItems()) {
    for (const auto& item : *pending) {
      if (!item) continue;
      // The storage item travels with the pending reward because RuletController::AfterOutro needs
      // both to offer the slot purchase. Pending items are listed one by one, whatever the config
      // says about grouping.
      if (auto shown = PendingDisplayItem(*item)) rewards->Add(New<RewardPrize>(shown, item, true));
    }
  }
  return rewards;
}

RewardPrizes ToRewardPrizes(const Ptr<wire::CrewMechanicCarDisassembleResponse>& response) {
  auto rewards = New<List<Ptr<RewardPrize>>>();
  if (!response) return rewards;
  // Collected items come before pending ones. The list an item comes from does not set its pending
  // flag; ToRewardPrize looks that up in the profile.
  for (const auto& list : {response->InventoryItems(), response->PendingInventoryItems()}) {
    if (!list) continue;
    for (const auto& item : *list)
      if (auto reward = ToRewardPrize(item)) rewards->Add(reward);
  }
  if (const auto& consumables = response->Consumables()) {
    for (const auto& [kind, amount] : *consumables) {
      // The map holds just a kind and an amount, so both the shown object and the storage item are
      // built here, and the reward is never pending.
      auto entry = New<wire::PrizeConsumable>();
      entry->SetConsumable(kind);
      entry->SetAmount(amount);
      auto item = New<wire::InventoryItem>();
      item->SetConsumable(kind);
      item->SetAmount(1);
      rewards->Add(New<RewardPrize>(entry, item, false));
    }
  }
  return rewards;
}

// The first content found decides what is shown. Boosters and consumables are plain values in the
// item, so a new prize object is made to carry the kind and the item's amount; the other kinds are
// shown as the item's own objects. Null comes back for a null item or one with none of these
// contents, and callers have to check for it.
Ptr<RewardPrize> ToRewardPrize(const Ptr<wire::InventoryItem>& item) {
  if (!item) return nullptr;
  Ptr<Object> shown;
  if (item->UpgradeBlueprint()) {
    shown = item->UpgradeBlueprint();
  } else if (item->UpgradeBlueprintImprover()) {
    shown = item->UpgradeBlueprintImprover();
  } else if (item->HasCarBooster()) {
    auto booster = New<wire::PrizeCarBooster>();
    booster->SetCarBooster(item->CarBooster());
    booster->SetAmount(item->Amount());
    shown = booster;
  } else if (item->HasConsumable()) {
    auto consumable = New<wire::PrizeConsumable>();
    consumable->SetConsumable(item->Consumable());
    consumable->SetAmount(item->Amount());
    shown = consumable;
  } else if (item->WildCard()) {
    shown = item->WildCard();
  } else if (item->SuspensionTuningUpgrade()) {
    shown = item->SuspensionTuningUpgrade();
  }
  if (!shown) return nullptr;
  return New<RewardPrize>(shown, item, IsPendingInProfile(item));
}

// Returns -1 for a null reward and for any other kind of prize, which keeps those apart from a
// booster or consumable whose amount is 0.
int32_t GetBoostersOrConsumablesAmount(const Ptr<RewardPrize>& reward) {
  if (!reward || !reward->PrizeItem) return -1;
  if (auto booster = Cast<wire::PrizeCarBooster>(reward->PrizeItem)) return booster->Amount();
  if (auto consumable = Cast<wire::PrizeConsumable>(reward->PrizeItem)) return consumable->Amount();
  return -1;
}

}  // namespace PrizeExtention
