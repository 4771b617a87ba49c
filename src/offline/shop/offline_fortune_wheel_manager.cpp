/*
 * Turns two constant slot tables into the wheel's configuration and settles spins against the
 * player's profile. The configured lists are the ones a spin draws from, so the index it reports
 * follows the order of the tables. Both kinds of spin share one helper that draws and pays; the
 * caller then announces the changed profile and hands on the award with the index. Without a wheel
 * configuration a spin still answers, with a null award and index -1.
 */
#include "offline/shop/offline_fortune_wheel_manager.h"

#include "engine/runtime/random.h"
#include "offline/shop/offline_prize_payment.h"
#include "offline/shop/offline_video_offers_manager.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/Consumable.h"
#include "wire/FortuneWheelConfig.h"
#include "wire/FortuneWheelSlotPrize.h"
#include "wire/InventoryItem.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizePrizeBox.h"
#include "wire/Profile.h"
#include "wire/VideoOfferType.h"

REFLECT(OfflineFortuneWheelManager, FortuneWheelManager);

namespace {

// Zero or false means the slot holds nothing of that kind, so a table row names only what it pays
// and leaves the rest at the defaults.
struct Slot {
  int32_t cash = 0, gold = 0, kits = 0;
  bool box = false;  // a pro prize box
};

// Video slots are smaller than premium ones; a kit is one random upgrade kit.
constexpr Slot kVideoSlots[] = {{500, 0, 0}, {0, 2, 0},    {0, 0, 1}, {1000, 0, 0},
                                {0, 5, 0},   {2500, 0, 0}, {0, 0, 2}, {0, 10, 0}};
constexpr Slot kPremiumSlots[] = {{5000, 0, 0}, {0, 10, 0},    {0, 0, 3},       {10000, 0, 0},
                                  {0, 25, 0},   {25000, 0, 0}, {0, 0, 0, true}, {0, 50, 0}};

// Sets only the parts the slot has. The row {0, 0, 3} gives a prize with one consumable entry of
// amount 3, and its funds and boxes are never touched.
Ptr<wire::Prize> PrizeOf(const Slot& slot) {
  auto prize = New<wire::Prize>();
  if (slot.cash) prize->SetFunds(slot.cash);
  if (slot.gold) prize->SetPremiumFunds(slot.gold);
  if (slot.box) {
    auto box = New<wire::PrizePrizeBox>();
    box->SetType(wire::PrizeBoxType::PRO);
    prize->SetPrizeBoxes(New<List<Ptr<wire::PrizePrizeBox>>>());
    prize->PrizeBoxes()->Add(box);
  }
  if (slot.kits) {
    auto kit = New<wire::PrizeConsumable>();
    kit->SetConsumable(wire::Consumable::ENGINE_UPGRADE_KIT);
    kit->SetAmount(slot.kits);
    prize->SetConsumables(New<List<Ptr<wire::PrizeConsumable>>>());
    prize->Consumables()->Add(kit);
  }
  return prize;
}

// N is deduced from the array, so a row added to a table reaches the wheel without another change
// here.
template <size_t N>
Ptr<List<Ptr<wire::FortuneWheelSlotPrize>>> SlotsOf(const Slot (&slots)[N]) {
  auto list = New<List<Ptr<wire::FortuneWheelSlotPrize>>>();
  for (const Slot& slot : slots) {
    auto entry = New<wire::FortuneWheelSlotPrize>();
    entry->SetPrize(PrizeOf(slot));
    entry->SetProbability(1);
    list->Add(entry);
  }
  return list;
}

}  // namespace

void OfflineFortuneWheelManager::InitConfig(Config& config) {
  auto wheel = New<wire::FortuneWheelConfig>();
  wheel->SetPrizesForVideoAd(SlotsOf(kVideoSlots));
  wheel->SetPrizesForPremium(SlotsOf(kPremiumSlots));
  wheel->SetSpinCostInPremium(SpinCost);
  wheel->SetSpinSpeedTimeForAds(5000);
  wheel->SetSpinSpeedTimeForGold(5000);
  wheel->SetVersion(0);
  config.SetFortuneWheelConfig(wheel);
}

// Draws with equal chance and does not read the slots' probabilities. The drawn number indexes the
// list directly, so with eight slots it has to lie in 0 to 7. For a null or empty list the award
// stays as the caller passed it.
int32_t OfflineFortuneWheelManager::PickAndPay(
    const Ptr<List<Ptr<wire::FortuneWheelSlotPrize>>>& slots, Ptr<wire::PrizeAwardResult>& award) {
  if (!slots || slots->empty()) return -1;
  int32_t index = Random::Shared().Range(0, static_cast<int>(slots->Count()));
  const auto& slot = (*slots)[index];
  award = New<wire::PrizeAwardResult>();
  if (slot && slot->Prize()) {
    award->SetFullPrize(slot->Prize());
    award->SetCollectedPrize(slot->Prize());
    if (const auto& profile = settings->Profile())
      OfflinePrizePayment::Pay(*profile, *slot->Prize());
  }
  return index;
}

void OfflineFortuneWheelManager::SpinWheelWithAd(SpinSuccess onSuccess, Callback<>) {
  auto config = GetConfig();
  Ptr<wire::PrizeAwardResult> award;
  int32_t index = PickAndPay(config ? config->PrizesForVideoAd() : nullptr, award);
  // With another kind of video offers manager the cast gives null and no offer is counted as used.
  if (auto* offers = dynamic_cast<OfflineVideoOffersManager*>(videoOffersManager.get()))
    offers->AddUsedVideoOffer(wire::VideoOfferType::WHEEL_OF_FORTUNE);
  if (settings->Profile()) OfflinePrizePayment::Announce(*settings->Profile());
  FinishAdSpin(award, index, onSuccess);
}

void OfflineFortuneWheelManager::SendPremiumSpin(int32_t cost, SpinSuccess onSuccess, Callback<>) {
  const auto& profile = settings->Profile();
  // The cost is taken before the draw, and one announcement follows both changes: with 100 premium
  // funds and a cost of 20, the prize is paid onto 80.
  if (profile) profile->Thrift()->SetPremiumFunds(profile->PremiumFunds() - cost);
  Ptr<wire::PrizeAwardResult> award;
  auto config = GetConfig();
  int32_t index = PickAndPay(config ? config->PrizesForPremium() : nullptr, award);
  if (profile) OfflinePrizePayment::Announce(*profile);
  onSuccess.Fire(award, index);
}
