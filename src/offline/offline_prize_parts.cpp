/*
 * Builds prizes and the lists that go into them, each call returning new records and keeping no
 * state. The list functions differ only in the setter they hand to a shared template, which
 * creates and fills the entries; the funds prizes and the car list make their single record
 * directly.
 */
#include "offline/offline_prize_parts.h"

#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/PrizePrizeBox.h"
#include "wire/WildCard.h"

namespace OfflinePrizeParts {

namespace {

// A list of one entry for each value, each filled from its value.
template <class Entry, class Value, class Fill>
Ptr<List<Ptr<Entry>>> EntryEach(std::initializer_list<Value> values, Fill fill) {
  // Order and duplicates are kept, and no values give an empty list, not null. The values are read
  // before returning, so a braced list in the call lives long enough.
  auto list = New<List<Ptr<Entry>>>();
  for (const Value& value : values) {
    auto entry = New<Entry>();
    fill(*entry, value);
    list->Add(entry);
  }
  return list;
}

// The same for kinds with an amount each.
template <class Entry, class Kind, class SetKind>
Ptr<List<Ptr<Entry>>> AmountEach(std::initializer_list<std::pair<Kind, int32_t>> entries,
                                 SetKind setKind) {
  // Entry is named explicitly because the arguments cannot tell it. Pairs with amounts 2 and 5
  // become two entries carrying 2 and 5.
  return EntryEach<Entry>(entries, [setKind](Entry& e, const std::pair<Kind, int32_t>& v) {
    setKind(e, v.first);
    e.SetAmount(v.second);
  });
}

}  // namespace

Ptr<wire::Prize> FundsPrize(int32_t amount) {
  auto prize = New<wire::Prize>();
  prize->SetFunds(amount);
  return prize;
}

Ptr<wire::Prize> PremiumFundsPrize(int32_t amount) {
  auto prize = New<wire::Prize>();
  prize->SetPremiumFunds(amount);
  return prize;
}

// Entries get a type and no amount, so two cards of one type take naming it twice.
Ptr<List<Ptr<wire::WildCard>>> WildCards(std::initializer_list<wire::WildCardType> types) {
  return EntryEach<wire::WildCard>(types,
                                   [](wire::WildCard& e, wire::WildCardType t) { e.SetType(t); });
}

Ptr<List<Ptr<wire::PrizePrizeBox>>> PrizeBoxes(std::initializer_list<wire::PrizeBoxType> types) {
  return EntryEach<wire::PrizePrizeBox>(
      types, [](wire::PrizePrizeBox& e, wire::PrizeBoxType t) { e.SetType(t); });
}

Ptr<List<Ptr<wire::PrizeCar>>> PrizeCars(int32_t carId, std::optional<int32_t> potentialRank) {
  auto car = New<wire::PrizeCar>();
  car->SetCarId(carId);
  // Tests presence, not value: a rank of 0 is set, an absent one leaves the field unset.
  if (potentialRank) car->SetPotentialRank(*potentialRank);
  // The initializer list is spelled out because a bare braced list cannot be deduced through a
  // forwarding template.
  return New<List<Ptr<wire::PrizeCar>>>(std::initializer_list{car});
}

Ptr<List<Ptr<wire::PrizeConsumable>>> Consumables(
    std::initializer_list<std::pair<wire::Consumable, int32_t>> entries) {
  return AmountEach<wire::PrizeConsumable>(
      entries, [](wire::PrizeConsumable& e, wire::Consumable c) { e.SetConsumable(c); });
}

Ptr<List<Ptr<wire::PrizeCoupon>>> Coupons(
    std::initializer_list<std::pair<wire::Coupon, int32_t>> entries) {
  return AmountEach<wire::PrizeCoupon>(
      entries, [](wire::PrizeCoupon& e, wire::Coupon c) { e.SetCoupon(c); });
}

Ptr<List<Ptr<wire::PrizeCarBooster>>> CarBoosters(std::initializer_list<wire::CarBooster> types) {
  return EntryEach<wire::PrizeCarBooster>(
      types, [](wire::PrizeCarBooster& e, wire::CarBooster t) { e.SetCarBooster(t); });
}

}  // namespace OfflinePrizeParts
