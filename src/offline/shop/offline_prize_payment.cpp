/*
 * Credits a prize to a profile and then tells the game about it. Pay writes money, boxes,
 * blueprints and consumables into the profile's record and notifies no one, so callers finish
 * their other edits and then call Announce, which passes on the resulting totals and lists.
 */
#include "offline/shop/offline_prize_payment.h"

#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/InventoryItem.h"
#include "wire/Prize.h"
#include "wire/PrizeBox.h"
#include "wire/PrizeBoxState.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizePrizeBox.h"
#include "wire/Profile.h"
#include "wire/UpgradeBlueprint.h"

namespace OfflinePrizePayment {

void Pay(Profile& profile, const wire::Prize& prize) {
  wire::Profile& record = *profile.Thrift();
  if (prize.Funds()) record.SetFunds(profile.Funds() + prize.Funds());
  if (prize.PremiumFunds()) record.SetPremiumFunds(profile.PremiumFunds() + prize.PremiumFunds());
  if (prize.PrizeBoxes()) {
    // Each box won joins the player's unopened boxes.
    int32_t nextId = 1;
    // New ids continue above the highest one held: with boxes 2 and 5 the next are 6 and 7, and
    // with none they start at 1. GetPrizeBox finds a box by this id.
    for (const auto& held : *profile.PrizeBoxes())
      if (held && held->Id() >= nextId) nextId = held->Id() + 1;
    for (const auto& won : *prize.PrizeBoxes()) {
      if (!won) continue;
      auto box = New<wire::PrizeBox>();
      box->SetId(nextId++);
      box->SetType(won->Type());
      box->SetState(wire::PrizeBoxState::NEW);
      profile.PrizeBoxes()->Add(box);
    }
  }
  // Made up front because both the blueprints and the consumables below go into it.
  if (!record.InventoryItems()) record.SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  if (prize.Blueprints()) {
    // Each blueprint won goes into storage as an item of its own.
    auto offline = DependencyInjector::Resolve<OfflineShopBuilders>();
    for (const auto& blueprint : *prize.Blueprints())
      if (blueprint) record.InventoryItems()->Add(offline->CreateBlueprint(*blueprint));
  }
  if (!prize.Consumables()) return;
  for (const auto& unit : *prize.Consumables()) {
    if (!unit) continue;
    Ptr<wire::InventoryItem> held;
    // Consumables stack by kind: winning 2 of a kind with 3 held makes 5 in the same item.
    for (const auto& item : *record.InventoryItems())
      if (!held && item && item->HasConsumable() && item->Consumable() == unit->Consumable())
        held = item;
    // A new stack starts at 0 so that the one addition below serves both cases. It joins the list
    // after the search loop has ended, so that loop is not disturbed.
    if (!held) {
      held = New<wire::InventoryItem>();
      held->SetConsumable(unit->Consumable());
      held->SetAmount(0);
      record.InventoryItems()->Add(held);
    }
    held->SetAmount(held->Amount() + unit->Amount());
  }
}

void Announce(Profile& profile) {
  // The update carries totals, not differences, and leaves out lists the record lacks.
  auto update = New<wire::Profile>();
  update->SetFunds(profile.Thrift()->Funds());
  update->SetPremiumFunds(profile.Thrift()->PremiumFunds());
  if (profile.Thrift()->InventoryItems())
    update->SetInventoryItems(profile.Thrift()->InventoryItems());
  if (profile.Thrift()->Prizeboxes()) update->SetPrizeboxes(profile.Thrift()->Prizeboxes());
  profile.Update(update);
  // The top bar's wallet and the other listeners of a server answer hear of it as well.
  auto settings = DependencyInjector::Resolve<Settings>();
  auto events = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  // The event goes out only when this very object is the active profile, compared by address.
  if (settings && events && settings->Profile().get() == &profile)
    events->FireOnProfileUpdate(settings->Profile());
}

}  // namespace OfflinePrizePayment
