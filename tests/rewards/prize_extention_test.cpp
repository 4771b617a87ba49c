/*
 * Checks how a prize is flattened into the list of items a player is shown. Small builders make
 * the wire records, ExtractPrizes turns them into items, and the tests check count, order and
 * grouping, often by index, so a change in the order of fields breaks them. The options decide
 * which entries are merged into one item. The last tests go one step further, to award results,
 * the parts of a disassembled car and the amount read back from a reward.
 */
#include "rewards/prizes/prize_extention.h"

#include <gtest/gtest.h>

#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/prizes/reward_prize.h"
#include "wire/Consumable.h"
#include "wire/CrewMechanicQueryCarDisassembleResponse.h"
#include "wire/EventTicket.h"
#include "wire/EventType.h"
#include "wire/InventoryItem.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizePrizeBox.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"

namespace {

using namespace PrizeViewWrappers;
using PrizeExtention::ExtractPrizeConfig;
using PrizeExtention::ExtractPrizes;

// The element type is deduced from the pointers in the braces, so the items of one call must all
// have the same pointer type.
template <class T>
Ptr<List<Ptr<T>>> ListOf(std::initializer_list<Ptr<T>> items) {
  return New<List<Ptr<T>>>(items);
}

Ptr<wire::PrizePrizeBox> Box(wire::PrizeBoxType type, int32_t car) {
  auto box = New<wire::PrizePrizeBox>();
  box->SetType(type);
  box->SetCarId(car);
  return box;
}

Ptr<wire::PrizeConsumable> Consumable(wire::Consumable kind, int32_t amount) {
  auto c = New<wire::PrizeConsumable>();
  c->SetConsumable(kind);
  c->SetAmount(amount);
  return c;
}

// Without a car the car id stays unset instead of becoming 0. The grouping test depends on that
// difference, because a blueprint bound to a car gets an item of its own.
Ptr<wire::UpgradeBlueprint> Blueprint(int32_t plus, std::optional<int32_t> car = {}) {
  auto b = New<wire::UpgradeBlueprint>();
  b->SetPlusPoints(plus);
  if (car) b->SetCarId(*car);
  return b;
}

TEST(PrizeExtractionTest, OrderAndEmptyFields) {
  EXPECT_TRUE(ExtractPrizes(New<wire::Prize>(), nullptr)->empty());
  // The typed null selects the overload that takes a prize, since ExtractPrizes also accepts a
  // disassembly response.
  EXPECT_TRUE(ExtractPrizes(Ptr<wire::Prize>(), nullptr)->empty());

  auto funds = New<wire::Prize>();
  // Being set is what counts, not the value: funds of 0 still give an item, while the untouched
  // prize above gives none.
  funds->SetFunds(0);
  auto items = ExtractPrizes(funds, nullptr);
  ASSERT_EQ(items->Count(), 1);
  ASSERT_TRUE(Cast<PrizeFunds>((*items)[0]));
  EXPECT_EQ(Cast<PrizeFunds>((*items)[0])->Amount, 0);

  // Fields come in the fixed order whatever order they were set in; VIP points only on request.
  auto prize = New<wire::Prize>();
  prize->SetVipPoints(5);
  prize->SetPrizeBoxes(ListOf({Box(wire::PrizeBoxType::BASIC, 1)}));
  prize->SetPremiumFunds(3);
  prize->SetFunds(10);
  items = ExtractPrizes(prize, nullptr);
  ASSERT_EQ(items->Count(), 3);
  EXPECT_TRUE(Cast<PrizeFunds>((*items)[0]));
  EXPECT_TRUE(Cast<PrizePremiumFunds>((*items)[1]));
  EXPECT_EQ((*items)[2], (*prize->PrizeBoxes())[0]);  // the prize's own record
  ExtractPrizeConfig vip;
  vip.IncludeVip = true;
  items = ExtractPrizes(prize, &vip);
  ASSERT_EQ(items->Count(), 4);
  // VIP points take their place between premium funds and boxes, so the box moves from index 2 to
  // index 3.
  EXPECT_EQ(Cast<PrizeVipPoints>((*items)[2])->Amount, 5);
}

TEST(PrizeExtractionTest, BoxesConsumablesAndWildCardsGroupByTheirOptions) {
  auto prize = New<wire::Prize>();
  prize->SetPrizeBoxes(
      ListOf({Box(wire::PrizeBoxType::BASIC, 1), Box(wire::PrizeBoxType::ELITE, 9),
              Box(wire::PrizeBoxType::BASIC, 2), Box(wire::PrizeBoxType::BASIC, 3)}));
  prize->SetConsumables(ListOf({Consumable(wire::Consumable::NITROUS_KIT, 2),
                                Consumable(wire::Consumable::ENGINE_UPGRADE_KIT, 3)}));
  auto card = [](wire::WildCardType t) {
    auto c = New<wire::WildCard>();
    c->SetType(t);
    return c;
  };
  prize->SetWildCards(
      ListOf({card(wire::WildCardType::BLUEPRINT_BLACK), card(wire::WildCardType::BLUEPRINT_BLUE),
              card(wire::WildCardType::BLUEPRINT_BLACK)}));

  // Without options nothing is merged: 4 boxes, 2 consumables and 3 wild cards.
  EXPECT_EQ(ExtractPrizes(prize, nullptr)->Count(), 4 + 2 + 3);

  ExtractPrizeConfig grouped;
  grouped.DefaultShouldGroup = true;
  // The specific switch wins over the default, so boxes and consumables are merged while the wild
  // cards stay apart.
  grouped.ShouldGroupWildCards = false;
  auto items = ExtractPrizes(prize, &grouped);
  ASSERT_EQ(items->Count(), 2 + 1 + 3);
  auto basic = Cast<wire::PrizePrizeBox>((*items)[0]);
  // A group is shown through the first box of its type. That record keeps its own car id 1 and has
  // the group's count of 3 written to it, so extraction changes the prize it was given.
  EXPECT_EQ(basic, (*prize->PrizeBoxes())[0]);
  EXPECT_EQ(basic->Amount(), 3);
  EXPECT_EQ(basic->CarId(), 1);
  EXPECT_EQ(Cast<wire::PrizePrizeBox>((*items)[1])->Type(), wire::PrizeBoxType::ELITE);
  auto kits = Cast<wire::PrizeConsumable>((*items)[2]);
  // Consumables merge across kinds, 2 + 3 = 5, and the item keeps the kind of the first entry.
  // IsGrouped tells that the amount does not belong to that kind alone.
  EXPECT_EQ(kits->Amount(), 5);
  EXPECT_EQ(kits->Consumable(), wire::Consumable::NITROUS_KIT);
  EXPECT_TRUE(kits->IsGrouped());

  grouped.ShouldGroupWildCards = true;
  items = ExtractPrizes(prize, &grouped);
  ASSERT_EQ(items->Count(), 2 + 1 + 2);
  // The merged cards do not follow first appearance: a black card leads the prize's list, but blue
  // comes out ahead of black. Index 3 is the first card, after two boxes and one consumable item.
  EXPECT_EQ(Cast<wire::WildCard>((*items)[3])->Type(), wire::WildCardType::BLUEPRINT_BLUE);
  EXPECT_EQ(Cast<wire::WildCard>((*items)[4])->Amount(), 2);

  // A single consumable is not marked as grouped even with grouping on.
  prize->SetConsumables(ListOf({Consumable(wire::Consumable::TIRE_PREP, 4)}));
  items = ExtractPrizes(prize, &grouped);
  EXPECT_FALSE(Cast<wire::PrizeConsumable>((*items)[2])->IsGrouped());
}

TEST(PrizeExtractionTest, BlueprintsGroupWithSuspensionByPlusLevel) {
  auto prize = New<wire::Prize>();
  prize->SetBlueprints(ListOf({Blueprint(1), Blueprint(1), Blueprint(3, 77), Blueprint(1, 55)}));
  auto suspension = New<wire::SuspensionTuningUpgrade>();
  suspension->SetLevel(wire::SuspensionTuningLevel::BASIC);
  prize->SetSuspensionUpgrades(ListOf({suspension}));

  auto items = ExtractPrizes(prize, nullptr);
  // One item stands for level 1, and each of the two blueprints bound to a car has its own. The 4
  // in the level 1 item is two plain blueprints, the one for car 55 and the BASIC suspension
  // upgrade.
  ASSERT_EQ(items->Count(), 3);
  auto level1 = Cast<PrizeUpgrade>((*items)[0]);
  EXPECT_EQ(level1->Amount, 4);  // the car blueprint at 1 counts here too
  EXPECT_EQ(level1->PlusPoints, 1);
  EXPECT_FALSE(level1->Blueprint);
  for (int i : {1, 2}) {
    auto single = Cast<PrizeUpgrade>((*items)[i]);
    EXPECT_EQ(single->Amount, 1);
    EXPECT_EQ(single->PlusPoints, 3);
  }
  EXPECT_EQ(Cast<PrizeUpgrade>((*items)[1])->Blueprint->CarId(), 77);
  EXPECT_EQ(Cast<PrizeUpgrade>((*items)[2])->Blueprint->CarId(), 55);

  ExtractPrizeConfig apart;
  apart.NoBlueprintsAndSuspensionGrouping = true;
  // With this option nothing is merged: 4 blueprints and 1 suspension upgrade.
  EXPECT_EQ(ExtractPrizes(prize, &apart)->Count(), 5);
}

TEST(PrizeExtractionTest, TicketsSumOnlyWhenGroupingAndRandomCarsWrap) {
  auto prize = New<wire::Prize>();
  auto tickets = New<Set<Ptr<wire::EventTicket>>>();
  auto ticket = [](wire::EventType type, int32_t quantity) {
    auto t = New<wire::EventTicket>();
    t->SetEventType(type);
    t->SetQuantity(quantity);
    return t;
  };
  tickets->Add(ticket(wire::EventType::SEASON, 2));
  tickets->Add(ticket(wire::EventType::DRIFT_SEASON, 3));
  prize->SetEventTickets(tickets);
  prize->SetPrizeCars(
      ListOf({New<wire::PrizeCar>(), New<wire::PrizeCar>(), New<wire::PrizeCar>()}));
  prize->SetRandomCar(true);

  auto items = ExtractPrizes(prize, nullptr);
  ASSERT_EQ(items->Count(), 3);
  // The random flag folds the three cars into one item that lists them as possibilities; the two
  // tickets make up the rest of the count.
  EXPECT_EQ(Cast<PrizeRandomCar>((*items)[0])->PossibleCars->Count(), 3);
  ExtractPrizeConfig grouped;
  grouped.DefaultShouldGroup = true;
  items = ExtractPrizes(prize, &grouped);
  ASSERT_EQ(items->Count(), 3);
  // Drift tickets are summed apart from the others, so 2 and 3 stay two items instead of becoming
  // 5.
  EXPECT_EQ(Cast<PrizeEventTicket>((*items)[1])->Amount, 2);
  EXPECT_FALSE(Cast<PrizeEventTicket>((*items)[1])->IsDrift);
  EXPECT_EQ(Cast<PrizeEventTicket>((*items)[2])->Amount, 3);
  EXPECT_TRUE(Cast<PrizeEventTicket>((*items)[2])->IsDrift);
}

TEST(PrizeExtractionTest, AwardResultsShowTheCollectedPartThenThePendingItems) {
  EXPECT_TRUE(PrizeExtention::ToRewardPrizes(Ptr<wire::PrizeAwardResult>(), nullptr)->empty());

  auto pending = [](Ptr<wire::UpgradeBlueprint> blueprint) {
    auto item = New<wire::InventoryItem>();
    item->SetUpgradeBlueprint(std::move(blueprint));
    return item;
  };
  auto award = New<wire::PrizeAwardResult>();
  // The item in the middle has no blueprint and is skipped, which is why the second reward points
  // at pending item 2 and not 1.
  award->SetPendingInventoryItems(
      ListOf({pending(Blueprint(1)), New<wire::InventoryItem>(), pending(Blueprint(2))}));
  auto rewards = PrizeExtention::ToRewardPrizes(award, nullptr);
  ASSERT_EQ(rewards->Count(), 2);  // no collected prize: nothing but the pending blueprints
  EXPECT_TRUE((*rewards)[0]->IsPending);
  EXPECT_EQ((*rewards)[1]->InventoryItem, (*award->PendingInventoryItems())[2]);

  // Without storage items the full prize is what the player sees.
  auto full = New<wire::Prize>();
  full->SetFunds(500);
  full->SetPremiumFunds(5);
  auto collected = New<wire::Prize>();
  collected->SetFunds(500);
  auto plain = New<wire::PrizeAwardResult>();
  plain->SetFullPrize(full);
  plain->SetCollectedPrize(collected);
  EXPECT_EQ(PrizeExtention::ToRewardPrizes(plain, nullptr)->Count(), 2);
  // An empty list is enough to switch from the full prize to the collected one: the field being
  // set decides, not its content. The count drops from 2 to 1 because premium funds were not
  // collected.
  plain->SetCollectedInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  EXPECT_EQ(PrizeExtention::ToRewardPrizes(plain, nullptr)->Count(), 1);
}

TEST(PrizeExtractionTest, DisassemblyAndAmounts) {
  auto query = New<wire::CrewMechanicQueryCarDisassembleResponse>();
  query->SetDisassembleBlueprintPlusPoints(2);
  auto map = New<Map<wire::Consumable, int32_t>>();
  map->Set(wire::Consumable::NITROUS_KIT, 2);
  map->Set(wire::Consumable::ENGINE_UPGRADE_KIT, 3);
  query->SetDisassembleConsumables(map);
  query->SetDisassembleConsumablesCount(5);
  auto grouped = ExtractPrizes(query, true);
  // Grouped, the kits of 2 and 3 become one item of 5 between the blueprint and the funds, and
  // funds appear with 0 although none were set. Ungrouped, the two kits stay apart and the count
  // is 4.
  ASSERT_EQ(grouped->Count(), 3);
  EXPECT_EQ(Cast<wire::PrizeConsumable>((*grouped)[1])->Amount(), 5);
  EXPECT_EQ(Cast<PrizeFunds>((*grouped)[2])->Amount, 0);
  EXPECT_EQ(ExtractPrizes(query, false)->Count(), 4);

  auto consumable = New<RewardPrize>(Consumable(wire::Consumable::NITROUS_KIT, 7), nullptr, false);
  EXPECT_EQ(PrizeExtention::GetBoostersOrConsumablesAmount(consumable), 7);
  auto card = New<RewardPrize>(New<wire::WildCard>(), nullptr, false);
  // A result of -1 means that the reward has no such amount, which keeps it distinct from a real
  // 0. A null reward gets the same answer.
  EXPECT_EQ(PrizeExtention::GetBoostersOrConsumablesAmount(card), -1);
  EXPECT_EQ(PrizeExtention::GetBoostersOrConsumablesAmount(nullptr), -1);
}

}  // namespace
