/*
 * Sells prize boxes and opens them against the local profile. A box takes two GetPrizeBox calls:
 * the first pays its contents and marks it SPECIAL, the second, with isSpecialPrize set, pays the
 * lucky card and removes it. The amounts and odds come from one table by box type, the static
 * methods turn them into a prize, and chance enters only through the Random they are given or the
 * shared one. Payments go through OfflinePrizePayment, Pay first and Announce after it.
 */
#include "offline/shop/offline_prize_box_manager.h"

#include "engine/runtime/random.h"
#include "net/async_client.h"
#include "offline/shop/offline_prize_payment.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "upgrades/model/upgrades_helper.h"
#include "wire/Consumable.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeBox.h"
#include "wire/PrizeBoxResponse.h"
#include "wire/PrizeBoxState.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizePrizeBox.h"
#include "wire/PrizeRouletteSector.h"
#include "wire/Profile.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

REFLECT(OfflinePrizeBoxManager, PrizeBoxManager);

namespace {

// One row of the box table. The rows below are filled by position, so a change in field order must
// be made there too.
struct Contents {
  // kits counts the kits of each kind, not the total.
  int32_t cash, gold, kits;
  double partChance;
  int32_t partStars;  // the plus points of the part a box may hold
  int32_t rouletteCash;
};

Contents ContentsByType(wire::PrizeBoxType type) {
  switch (type) {
    case wire::PrizeBoxType::BASIC:
      // Read in field order: 1500 cash, no gold, one kit of each kind, an even chance of a part
      // with 1 plus point, and 5000 cash on the roulette.
      return {1500, 0, 1, 0.5, 1, 5000};
    case wire::PrizeBoxType::PRO:
      return {4000, 5, 2, 0.75, 2, 12000};
    case wire::PrizeBoxType::ELITE:
      return {10000, 15, 4, 1.0, 3, 30000};
  }
  // A type without a case still gets a small cash prize, with no kits and a zero chance of a part.
  return {1000, 0, 0, 0.0, 1, 3000};
}

// Zero amounts are left unset, and without kits there is no consumables list. With kits at 2 the
// list holds two entries of 2, four kits in all.
Ptr<wire::Prize> PrizeOf(int32_t cash, int32_t gold, int32_t kits) {
  auto prize = New<wire::Prize>();
  if (cash) prize->SetFunds(cash);
  if (gold) prize->SetPremiumFunds(gold);
  if (kits) {
    prize->SetConsumables(New<List<Ptr<wire::PrizeConsumable>>>());
    for (auto kind : {wire::Consumable::ENGINE_UPGRADE_KIT, wire::Consumable::NITROUS_KIT}) {
      auto kit = New<wire::PrizeConsumable>();
      kit->SetConsumable(kind);
      kit->SetAmount(kits);
      prize->Consumables()->Add(kit);
    }
  }
  return prize;
}

void AddBlueprint(wire::Prize& prize, Ptr<wire::UpgradeBlueprint> blueprint) {
  // PrizeOf sets no blueprint list, so the first part creates it.
  if (!prize.Blueprints()) prize.SetBlueprints(New<List<Ptr<wire::UpgradeBlueprint>>>());
  prize.Blueprints()->Add(std::move(blueprint));
}

// A basic box holds a nitro kit for the current car while that car has no nitro, installed or
// stored: the first box a new player opens is the one the nitro tutorial sends him to.
bool AddNitroKitWhereMissing(const Profile& profile, wire::Prize& prize) {
  const Ptr<PlayerCar> car = profile.PlayerCars ? profile.PlayerCars->CurrentCar() : nullptr;
  // Returns true only when it added a part; OpeningOf relies on that to skip the chance draw.
  if (!car) return false;
  const auto installed = UpgradesHelper::GetActiveUpgrades(*car, wire::UpgradeCategory::NITRO);
  if ((installed && installed->Count() > 0) || UpgradesHelper::HasNitroUpgrade(car->CarId()))
    return false;
  // This part is fixed at the first unit with 1 plus point and takes nothing from the random
  // source.
  AddBlueprint(
      prize, OfflineShopBuilders::CreateUpgradeBlueprint(car->CarId(), wire::UpgradeCategory::NITRO,
                                                         wire::UpgradeUnit::UNIT_1, 1));
  return true;
}

// Exclusive upper bounds for the draws below, giving categories 0 to 6 and units 0 to 4. The
// results are cast to the enums unchecked, so these must keep step with them.
constexpr int32_t kCategories = 7;
constexpr int32_t kUnits = 5;

// The part a box may hold: for one of the player's cars, of any category and unit, with the
// box type's plus points.
void AddChancePart(const Profile& profile, const Contents& c, Random& random, wire::Prize& prize) {
  // Leaving early on an empty garage keeps the car draw below from getting an empty range.
  if (!profile.PlayerCars || profile.PlayerCars->Count() == 0) return;
  if (!random.Chance(c.partChance)) return;
  const auto& cars = profile.PlayerCars->Items();
  // With three cars the index is 0, 1 or 2. The draws run in a fixed order, chance, car, category,
  // unit, so reordering them changes what a seeded source yields.
  const Ptr<PlayerCar>& car =
      cars[static_cast<size_t>(random.Range(0, static_cast<int>(cars.size())))];
  if (!car) return;
  const auto category = static_cast<wire::UpgradeCategory>(random.Range(0, kCategories));
  const auto unit = static_cast<wire::UpgradeUnit>(random.Range(0, kUnits));
  AddBlueprint(prize, OfflineShopBuilders::CreateUpgradeBlueprint(car->CarId(), category, unit,
                                                                  c.partStars));
}

}  // namespace

// The fixed share of a box, with no draw, so it can be asked for without opening one.
Ptr<wire::Prize> OfflinePrizeBoxManager::ContentsOf(wire::PrizeBoxType type) {
  const Contents c = ContentsByType(type);
  return PrizeOf(c.cash, c.gold, c.kits);
}

Ptr<wire::Prize> OfflinePrizeBoxManager::OpeningOf(wire::PrizeBoxType type, const Profile* profile,
                                                   Random& random) {
  Ptr<wire::Prize> prize = ContentsOf(type);
  if (!profile) return prize;
  // The nitro part takes the place of the chance part, so a basic box never holds both.
  if (type == wire::PrizeBoxType::BASIC && AddNitroKitWhereMissing(*profile, *prize)) return prize;
  AddChancePart(*profile, ContentsByType(type), random, *prize);
  return prize;
}

Ptr<wire::Prize> OfflinePrizeBoxManager::SpecialPrizeOf(wire::PrizeBoxType type, bool rouletteWon) {
  const Contents c = ContentsByType(type);
  // Without the roulette the card pays twice the box's gold plus 10: 10 for BASIC, 20 for PRO and
  // 40 for ELITE. With it the card pays cash alone.
  return rouletteWon ? PrizeOf(c.rouletteCash, 0, 0) : PrizeOf(0, c.gold * 2 + 10, 0);
}

void OfflinePrizeBoxManager::PurchasePrizeBox(const Ptr<wire::PurchasePrizeBox>& prizeBox,
                                              wire::PurchaseSource, Callback<> onSuccess,
                                              Callback<Failure>) {
  const auto& profile = settings->Profile();
  if (!profile || !prizeBox) return;
  // A box without a price is handed over free of charge.
  if (const auto& price = prizeBox->Price()) {
    profile->Thrift()->SetFunds(profile->Funds() - price->Amount());
    profile->Thrift()->SetPremiumFunds(profile->PremiumFunds() - price->PremiumAmount());
  }
  // The bought box is wrapped in a prize so that Pay gives it its id and its NEW state, just as
  // for a box that was won.
  auto won = New<wire::Prize>();
  won->SetPrizeBoxes(New<List<Ptr<wire::PrizePrizeBox>>>());
  auto box = New<wire::PrizePrizeBox>();
  box->SetType(prizeBox->Type());
  won->PrizeBoxes()->Add(box);
  OfflinePrizePayment::Pay(*profile, *won);
  // Announced once, after both the price and the box are in the record.
  OfflinePrizePayment::Announce(*profile);
  onSuccess.Fire();
}

void OfflinePrizeBoxManager::GetPrizeBox(
    int32_t prizeBoxId, wire::PrizeBoxType boxType, int32_t, bool isSpecialPrize,
    Callback<int32_t, wire::PrizeBoxType, Ptr<wire::PrizeBoxResponse>> onSuccess,
    Callback<Failure>) {
  const auto& profile = settings->Profile();
  Random& random = Random::Shared();
  auto response = New<wire::PrizeBoxResponse>();
  auto award = New<wire::PrizeAwardResult>();
  Ptr<wire::Prize> prize;
  if (isSpecialPrize) {
    // One pick in four spins the roulette. The same result picks the prize and sets the sector, so
    // the wheel and the payout agree.
    const bool rouletteWon = random.Chance(kRouletteChance);
    prize = SpecialPrizeOf(boxType, rouletteWon);
    if (rouletteWon) response->SetWonRouletteSector(wire::PrizeRouletteSector::BIG_CASH);
  } else {
    prize = OpeningOf(boxType, profile.get(), random);
  }
  // Both fields share one prize object, so a change to one would show in the other.
  award->SetFullPrize(prize);
  award->SetCollectedPrize(prize);
  response->SetAwardResult(award);
  if (profile) {
    // An opened box waits for the pick of its lucky card; the pick takes it away.
    auto boxes = profile->PrizeBoxes();
    // The box is changed before the payment is announced, since Announce passes the box list on as
    // well.
    for (size_t i = 0; i < boxes->size(); ++i) {
      const auto& box = (*boxes)[i];
      if (!box || box->Id() != prizeBoxId) continue;
      // box refers to a slot of the list, so it must not be used after RemoveAt; the break below
      // ends the loop at once.
      if (isSpecialPrize)
        boxes->RemoveAt(i);
      else
        box->SetState(wire::PrizeBoxState::SPECIAL);
      break;
    }
    OfflinePrizePayment::Pay(*profile, *prize);
    OfflinePrizePayment::Announce(*profile);
  }
  onSuccess.Fire(prizeBoxId, boxType, response);
}
