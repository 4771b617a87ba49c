#include "offline/shop/offline_prize_box_manager.h"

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
#include "wire/Profile.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

REFLECT(OfflinePrizeBoxManager, PrizeBoxManager);

namespace {

struct Contents {
  int32_t cash, gold, kits;
};

Contents ContentsByType(wire::PrizeBoxType type) {
  switch (type) {
    case wire::PrizeBoxType::BASIC:
      return {1500, 0, 1};
    case wire::PrizeBoxType::PRO:
      return {4000, 5, 2};
    case wire::PrizeBoxType::ELITE:
      return {10000, 15, 4};
  }
  return {1000, 0, 0};
}

Ptr<wire::Prize> PrizeOf(const Contents& c) {
  auto prize = New<wire::Prize>();
  if (c.cash) prize->SetFunds(c.cash);
  if (c.gold) prize->SetPremiumFunds(c.gold);
  if (c.kits) {
    prize->SetConsumables(New<List<Ptr<wire::PrizeConsumable>>>());
    for (auto kind : {wire::Consumable::ENGINE_UPGRADE_KIT, wire::Consumable::NITROUS_KIT}) {
      auto kit = New<wire::PrizeConsumable>();
      kit->SetConsumable(kind);
      kit->SetAmount(c.kits);
      prize->Consumables()->Add(kit);
    }
  }
  return prize;
}

// A basic box holds a nitro kit for the current car while that car has no nitro, installed or
// stored: the first box a new player opens is the one the nitro tutorial sends him to.
void AddNitroKitWhereMissing(const Profile& profile, wire::Prize& prize) {
  const Ptr<PlayerCar> car = profile.PlayerCars ? profile.PlayerCars->CurrentCar() : nullptr;
  if (!car) return;
  const auto installed = UpgradesHelper::GetActiveUpgrades(*car, wire::UpgradeCategory::NITRO);
  if ((installed && installed->Count() > 0) || UpgradesHelper::HasNitroUpgrade(car->CarId()))
    return;
  if (!prize.Blueprints()) prize.SetBlueprints(New<List<Ptr<wire::UpgradeBlueprint>>>());
  prize.Blueprints()->Add(OfflineShopBuilders::CreateUpgradeBlueprint(
      car->CarId(), wire::UpgradeCategory::NITRO, wire::UpgradeUnit::UNIT_1, 1));
}

}  // namespace

Ptr<wire::Prize> OfflinePrizeBoxManager::ContentsOf(wire::PrizeBoxType type) {
  return PrizeOf(ContentsByType(type));
}

Ptr<wire::Prize> OfflinePrizeBoxManager::SpecialPrizeOf(wire::PrizeBoxType type) {
  Contents c = ContentsByType(type);
  return PrizeOf({0, c.gold * 2 + 10, 0});
}

void OfflinePrizeBoxManager::PurchasePrizeBox(const Ptr<wire::PurchasePrizeBox>& prizeBox,
                                              wire::PurchaseSource, Callback<> onSuccess,
                                              Callback<Failure>) {
  const auto& profile = settings->Profile();
  if (!profile || !prizeBox) return;
  if (const auto& price = prizeBox->Price()) {
    profile->Thrift()->SetFunds(profile->Funds() - price->Amount());
    profile->Thrift()->SetPremiumFunds(profile->PremiumFunds() - price->PremiumAmount());
  }
  auto won = New<wire::Prize>();
  won->SetPrizeBoxes(New<List<Ptr<wire::PrizePrizeBox>>>());
  auto box = New<wire::PrizePrizeBox>();
  box->SetType(prizeBox->Type());
  won->PrizeBoxes()->Add(box);
  OfflinePrizePayment::Pay(*profile, *won);
  OfflinePrizePayment::Announce(*profile);
  onSuccess.Fire();
}

void OfflinePrizeBoxManager::GetPrizeBox(
    int32_t prizeBoxId, wire::PrizeBoxType boxType, int32_t, bool isSpecialPrize,
    Callback<int32_t, wire::PrizeBoxType, Ptr<wire::PrizeBoxResponse>> onSuccess,
    Callback<Failure>) {
  const auto& profile = settings->Profile();
  auto response = New<wire::PrizeBoxResponse>();
  auto award = New<wire::PrizeAwardResult>();
  Ptr<wire::Prize> prize = isSpecialPrize ? SpecialPrizeOf(boxType) : ContentsOf(boxType);
  if (profile && !isSpecialPrize && boxType == wire::PrizeBoxType::BASIC)
    AddNitroKitWhereMissing(*profile, *prize);
  award->SetFullPrize(prize);
  award->SetCollectedPrize(prize);
  response->SetAwardResult(award);
  if (profile) {
    // A box with a special prize waits for its pick; any other goes once it is opened.
    auto boxes = profile->PrizeBoxes();
    for (size_t i = 0; i < boxes->size(); ++i) {
      const auto& box = (*boxes)[i];
      if (!box || box->Id() != prizeBoxId) continue;
      if (isSpecialPrize || box->State() != wire::PrizeBoxState::SPECIAL) boxes->RemoveAt(i);
      break;
    }
    OfflinePrizePayment::Pay(*profile, *prize);
    OfflinePrizePayment::Announce(*profile);
  }
  onSuccess.Fire(prizeBoxId, boxType, response);
}
