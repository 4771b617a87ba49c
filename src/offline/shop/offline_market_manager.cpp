/*
 * Serves the market from the local profile: each purchase, sale or recall edits the profile's
 * record in place and then publishes it through the profile events. The lots on show live in
 * marketItems_, and saveTime_ notes when they were built; GetMarketItems rebuilds them when there
 * is no such time, when forced, or when the cooldown has run out. BuyMarketItem checks the lot and
 * the balance, takes the lot off that list and leaves storing and charging to MarketPurchase.
 * Handlers change the record first, call ProfileChanged next and fire their callback last, so
 * whoever is called back finds the new state.
 */
#include "offline/shop/offline_market_manager.h"

#include <cstdio>

#include "core/application_event_dispatcher.h"
#include "engine/runtime/runtime.h"
#include "offline/garage/offline_mechanic_manager.h"
#include "offline/offline_world.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "shop/not_enough/not_enough_popup.h"
#include "wire/ApplyWildCardResponse.h"
#include "wire/BlueprintOffer.h"
#include "wire/Config.h"
#include "wire/DriftUpgradeOffer.h"
#include "wire/InventoryItem.h"
#include "wire/MarketAdsResponse.h"
#include "wire/MarketConfig.h"
#include "wire/MarketItem.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/SpecialOffer.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/WildCard.h"

REFLECT(OfflineMarketManager, MarketManager);

namespace {

// RecreateMarketItemsList keeps only lots whose item passes this test. Null gives false, so a lot
// without an item is dropped as well.
bool Listable(const wire::InventoryItem* item) {
  return item && (item->IsBlueprint() || item->IsUpgrader() || item->IsRedrawer() ||
                  item->IsSuspensionUpgrade());
}

// Takes out one entry at most and returns straight after RemoveAt, so the index is never used on
// the shifted list. Null entries are skipped, which lets match take a plain reference.
template <class T, class P>
bool RemoveFirst(List<Ptr<T>>& list, P match) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] && match(*list[i])) {
      list.RemoveAt(i);
      return true;
    }
  }
  return false;
}

// A lot's price as the market shows it: in gold when it has a gold amount, else in cash. The
// listings built here carry both, and the player must pay only the one he was shown.
Ptr<wire::Price> ShownPrice(const wire::Price* price) {
  // A missing price yields a Price with nothing set, so callers get an object to read in every
  // case.
  auto shown = New<wire::Price>();
  if (!price) return shown;
  // Gold wins over cash: a lot carrying 3 gold and 500 cash comes back as 3 gold with the cash
  // left unset.
  if (price->PremiumAmount() > 0)
    shown->SetPremiumAmount(price->PremiumAmount());
  else if (price->HasAmount())
    shown->SetAmount(price->Amount());
  return shown;
}

}  // namespace

// The list exists from the start, so it can be searched before the first GetMarketItems. saveTime_
// stays empty, and that is what makes the first GetMarketItems build the lots.
OfflineMarketManager::OfflineMarketManager() : marketItems_(New<List<Ptr<wire::MarketItem>>>()) {}
OfflineMarketManager::~OfflineMarketManager() = default;

// Moves both currencies at once, with sign -1 to take and +1 to pay out: a price of 200 cash and 3
// gold with -1 turns 1000 and 10 into 800 and 7. A null price or profile changes nothing. It tells
// no listener, so callers follow it with ProfileChanged.
void OfflineMarketManager::Charge(const wire::Price* price, int sign) {
  const auto& profile = settings->Profile();
  if (!price || !profile) return;
  const auto& record = profile->Thrift();
  record->SetFunds(record->Funds() + sign * price->Amount());
  record->SetPremiumFunds(record->PremiumFunds() + sign * price->PremiumAmount());
}

// Call this after the last edit of an operation, because the listeners run inside it and read the
// record as it stands.
void OfflineMarketManager::ProfileChanged(bool newVersion) {
  const auto& profile = settings->Profile();
  if (!profile) return;
  // The version rises before the events go out, so listeners already see the new number.
  if (newVersion) profile->SetVersion(profile->Version() + 1);
  appEventDispatcher->FireBeforeProfileUpdate(profile, profile->Thrift(), false);
  appEventDispatcher->FireOnProfileUpdate(profile);
}

// With no profile or no current car the result is an empty list, not null.
MarketManager::Lots OfflineMarketManager::CreateItems() {
  const auto& profile = settings->Profile();
  auto car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (!car) return New<List<Ptr<wire::MarketItem>>>();
  return shopBuilders->CreateMarketItems(*car);
}

// Builds a new list object instead of clearing the old one, so a list handed out earlier keeps its
// lots. Null input leaves an empty market.
void OfflineMarketManager::RecreateMarketItemsList(const Lots& lots) {
  marketItems_ = New<List<Ptr<wire::MarketItem>>>();
  if (lots)
    for (const auto& lot : *lots)
      if (lot && Listable(lot->InventoryItem().get())) marketItems_->Add(lot);
  // The time is stamped even when no lot was kept, so an empty market also waits out the cooldown.
  saveTime_ = settings->CurrentServerTimestamp();
}

void OfflineMarketManager::RecreateMarketItems(bool standard, int32_t count) {
  // The standard branch ignores count.
  if (standard) {
    RecreateMarketItemsList(CreateItems());
    return;
  }
  const auto& profile = settings->Profile();
  auto car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  auto lots = New<List<Ptr<wire::MarketItem>>>();
  for (int32_t i = 0; i < count; ++i) {
    // Sellers are numbered 42, 84, 126 and so on, and the name pads the number to nine digits: the
    // first is "User 000000042". The widest name an int32_t index can give still fits the buffer.
    int64_t seller = 42LL * (i + 1);
    char name[32];
    std::snprintf(name, sizeof name, "User %09lld", static_cast<long long>(seller));
    // The remainders cycle through the categories and units, and since 7 and 5 share no factor a
    // pair comes back only after 35 lots. Index 8, for example, gets category 1 and unit 3.
    lots->Add(shopBuilders->CreateMarketItem(
        car ? car->CarId() : 0, i, 1, static_cast<wire::UpgradeCategory>(i % 7),
        static_cast<wire::UpgradeUnit>(i % 5), i % 4, 4096, i * 100, i + 1, seller, name));
  }
  // Numbered lots take the same path as standard ones, so they are filtered by Listable and
  // restart the cooldown too.
  RecreateMarketItemsList(lots);
}

// The time up to which the present lots stay: lots built at 1000 with a cooldown of 600 give 1600.
// A gap anywhere in the config counts as no cooldown. Before any build the bare cooldown is
// returned, which is no point in time, so GetMarketItems tests saveTime_ on its own.
int64_t OfflineMarketManager::MarketItemsRefreshTimestamp() const {
  auto config = settings->Config() ? settings->Config()->GetThriftData() : nullptr;
  int32_t cooldown = config && config->Market() ? config->Market()->RefreshCooldownInSeconds() : 0;
  return saveTime_ ? *saveTime_ + cooldown : cooldown;
}

void OfflineMarketManager::GetMarketItems(Callback<Lots> resultCallback, bool forceMarketRefresh) {
  // The comparison is strict: with a refresh time of 1600 the lots are still served at 1600 and
  // rebuilt from 1601.
  if (!saveTime_ || forceMarketRefresh ||
      MarketItemsRefreshTimestamp() < settings->CurrentServerTimestamp())
    RecreateMarketItems(true);
  resultCallback.Fire(marketItems_);
}

void OfflineMarketManager::RequestPaidRefresh(const Ptr<wire::Price>& price,
                                              Callback<Ptr<wire::MarketAdsResponse>> onSuccess) {
  // The charge and the new lots both come before ProfileChanged, so listeners see the lower
  // balance together with the new listing. The rebuild also restarts the cooldown.
  Charge(price.get(), -1);
  RecreateMarketItems(true);
  ProfileChanged(true);
  auto response = New<wire::MarketAdsResponse>();
  // The response shares the manager's own list, so BuyMarketItem finds the lots the caller picks
  // from it.
  response->SetMarketItems(marketItems_);
  onSuccess.Fire(response);
}

void OfflineMarketManager::BuyMarketItem(const Ptr<wire::MarketItem>& lot,
                                         BuyFinished onFinishAction) {
  // Only a lot on the present list can be bought; one that has left it is refused without a popup.
  if (!lot || !marketItems_->Contains(lot)) {
    onFinishAction.Fire(false, 0);
    return;
  }
  // A lot the player cannot pay for stays listed and leads to the not-enough popup, as the
  // client's own check does before a server is asked: the offline balance never goes below 0.
  const Ptr<::Profile>& buyer = settings->Profile();
  // MarketPurchase charges through ShownPrice as well, so the amount tested here is the amount
  // taken there.
  const Ptr<wire::Price> shown = ShownPrice(lot->Price().get());
  if (!buyer || !PriceChecks::IsEnough(shown.get(), buyer.get())) {
    const int32_t premium = shown->PremiumAmount();
    const int32_t funds = shown->Amount();
    const int32_t havePremium = buyer ? buyer->PremiumFunds() : 0;
    // A shown price has one currency, so the shortfall is in gold or in cash, never both. A price
    // of 5 gold against 2 held asks the popup for 3 gold; 900 cash against 650 asks for 250 cash.
    const bool shortOfPremium = premium > havePremium;
    OpenNotEnoughPopup(shortOfPremium, shortOfPremium ? premium - havePremium
                                                      : funds - (buyer ? buyer->Funds() : 0));
    onFinishAction.Fire(false, 0);
    return;
  }
  // The lot goes before MarketPurchase runs, because the profile events fire inside that call and
  // their listeners should no longer find it listed.
  marketItems_->Remove(lot);
  // The id is copied into the success callback, which therefore doesn't need the lot.
  int32_t id = lot->InventoryItem() ? lot->InventoryItem()->Id() : 0;
  MarketPurchase(lot, nullptr,
                 {{Keep{this}, [onFinishAction, id] { onFinishAction.Fire(true, id); }}},
                 {{Keep{this}, [onFinishAction](Failure) { onFinishAction.Fire(false, 0); }}});
}

// Builds lots for the current car whatever profile and car id are passed, and leaves marketItems_
// and saveTime_ as they are.
void OfflineMarketManager::MarketAds(const Ptr<::Profile>&, int32_t, Callback<Lots> success,
                                     Callback<Failure>) {
  success.Fire(CreateItems());
}

void OfflineMarketManager::MarketPurchase(const Ptr<wire::MarketItem>& lot, const Ptr<wire::Price>&,
                                          Callback<> success, Callback<Failure>) {
  const auto& profile = settings->Profile();
  // A lot without an item is neither stored nor charged.
  if (profile && lot && lot->InventoryItem()) {
    const auto& record = profile->Thrift();
    // The record may have no storage list yet, so it is created before the first item is added.
    if (!record->InventoryItems()) record->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
    record->InventoryItems()->Add(lot->InventoryItem());
    Charge(ShownPrice(lot->Price().get()).get(), -1);
    ProfileChanged(false);
  }
  success.Fire();
}

void OfflineMarketManager::PurchaseSlots(int32_t quantity, const Ptr<wire::Price>& price,
                                         const Ptr<List<int32_t>>&, Callback<> success,
                                         Callback<Failure>) {
  if (const auto& profile = settings->Profile()) {
    // The price covers the whole quantity and is charged once, not per slot.
    Charge(price.get(), -1);
    const auto& record = profile->Thrift();
    record->SetInventoryPurchasedSlots(record->InventoryPurchasedSlots() + quantity);
    ProfileChanged(true);
  }
  success.Fire();
}

void OfflineMarketManager::SellItems(const Ptr<List<Ptr<wire::InventoryItem>>>& items,
                                     const Ptr<wire::Price>& price, Callback<> success,
                                     Callback<Failure>) {
  if (const auto& profile = settings->Profile()) {
    // One price pays for the whole batch, so the loop below only removes items.
    Charge(price.get(), +1);
    // Items are matched to the storage by id, so the caller may pass other objects with the same
    // ids. Ids the storage lacks are passed over.
    const auto& stored = profile->Thrift()->InventoryItems();
    if (stored && items)
      for (const auto& item : *items)
        if (item)
          RemoveFirst(*stored,
                      [id = item->Id()](const wire::InventoryItem& i) { return i.Id() == id; });
    ProfileChanged(true);
  }
  success.Fire();
}

// The id alone picks the stored item; category and unit play no part. Unlike SellItems, this
// leaves the profile version unchanged.
void OfflineMarketManager::SellUpgrade(int32_t upgradeId, wire::UpgradeCategory, wire::UpgradeUnit,
                                       const Ptr<wire::Price>& price, Callback<> success,
                                       Callback<Failure>) {
  if (const auto& profile = settings->Profile()) {
    Charge(price.get(), +1);
    if (const auto& stored = profile->Thrift()->InventoryItems())
      RemoveFirst(*stored,
                  [upgradeId](const wire::InventoryItem& i) { return i.Id() == upgradeId; });
    ProfileChanged(false);
  }
  success.Fire();
}

void OfflineMarketManager::MarketPurchaseSlot(const Ptr<wire::Price>& price, Callback<> success,
                                              Callback<Failure>) {
  if (const auto& profile = settings->Profile()) {
    Charge(price.get(), -1);
    const auto& record = profile->Thrift();
    // Each call adds one market slot. This count is separate from the storage slots that
    // PurchaseSlots raises.
    record->SetMarketPurchasedSlots(record->MarketPurchasedSlots() + 1);
    ProfileChanged(true);
  }
  success.Fire();
}

void OfflineMarketManager::MarketSale(int32_t inventoryItemId, const Ptr<wire::Price>& askingPrice,
                                      const Ptr<wire::Price>& slotPrice, Callback<> success,
                                      Callback<Failure>) {
  // The item leaves the storage for the player's own lots at the asking price; a slot bought
  // with it is paid and kept.
  if (const auto& profile = settings->Profile()) {
    const auto& record = profile->Thrift();
    // The item is looked up before any money moves, so an unknown id costs nothing and changes
    // nothing, slot price included.
    Ptr<wire::InventoryItem> item;
    if (const auto& stored = record->InventoryItems())
      for (const auto& i : *stored)
        if (i && i->Id() == inventoryItemId) item = i;
    if (item) {
      // A null slotPrice means no slot is bought with this sale.
      if (slotPrice) {
        Charge(slotPrice.get(), -1);
        record->SetMarketPurchasedSlots(record->MarketPurchasedSlots() + 1);
      }
      // The local item pointer keeps the item alive between leaving the storage and joining the
      // lot.
      RemoveFirst(*record->InventoryItems(), [inventoryItemId](const wire::InventoryItem& i) {
        return i.Id() == inventoryItemId;
      });
      if (!record->MarketItems()) record->SetMarketItems(New<List<Ptr<wire::MarketItem>>>());
      auto lot = New<wire::MarketItem>();
      lot->SetInventoryItem(item);
      lot->SetPrice(askingPrice);
      lot->SetBidTimeInHours(24);
      lot->SetUsername(record->Username());
      record->MarketItems()->Add(lot);
      ProfileChanged(true);
    }
  }
  success.Fire();
}

void OfflineMarketManager::MarketRecall(int32_t inventoryItemId,
                                        const Ptr<wire::Price>& recallPrice, Callback<> success,
                                        Callback<Failure>) {
  if (const auto& profile = settings->Profile()) {
    // The recall price is taken here, while the new balance is announced only at the end, together
    // with the moved item.
    Charge(recallPrice.get(), -1);
    // The lot's item goes back to the storage: nothing else holds it offline.
    const auto& record = profile->Thrift();
    Ptr<wire::InventoryItem> item;
    // The search and the removal below use the same test and both stop at the first match, so the
    // item kept is the one from the removed lot. It must be fetched first, since the lot leads to
    // it.
    if (const auto& onSale = record->MarketItems()) {
      for (const auto& lot : *onSale)
        if (lot && lot->InventoryItem() && lot->InventoryItem()->Id() == inventoryItemId) {
          item = lot->InventoryItem();
          break;
        }
      RemoveFirst(*onSale, [inventoryItemId](const wire::MarketItem& m) {
        return m.InventoryItem() && m.InventoryItem()->Id() == inventoryItemId;
      });
    }
    // Stays null when no lot held the id, and then the storage is left alone.
    if (item) {
      if (!record->InventoryItems())
        record->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
      record->InventoryItems()->Add(item);
    }
    ProfileChanged(true);
  }
  success.Fire();
}

// Works on the profile passed in, not the one in settings. That is why it takes the price and
// fires the events itself: Charge and ProfileChanged act on the settings profile.
void OfflineMarketManager::PurchaseBlueprintOffer(const Ptr<::Profile>& profile,
                                                  const Ptr<wire::SpecialOffer>& offer,
                                                  Callback<> success, Callback<Failure>) {
  const auto* blueprint = offer ? offer->BlueprintOffer().get() : nullptr;
  const auto* drift = offer ? offer->DriftUpgradeOffer().get() : nullptr;
  if (profile && (blueprint || drift)) {
    const auto& record = profile->Thrift();
    auto item = New<wire::InventoryItem>();
    item->SetId(world->NextId());
    item->SetTimeCreated(static_cast<int32_t>(settings->CurrentServerTimestamp()));
    item->SetUnmarketable(true);
    // An offer with both parts puts both on one item, and the price then comes from the blueprint.
    if (blueprint) item->SetUpgradeBlueprint(blueprint->UpgradeBlueprint());
    if (drift) item->SetSuspensionTuningUpgrade(drift->SuspensionUpgrade());
    if (!record->InventoryItems()) record->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
    record->InventoryItems()->Add(item);
    // The offer sells at its discount price; the full price is only shown beside it.
    Ptr<wire::Price> paid =
        blueprint
            ? (blueprint->DiscountPrice() ? blueprint->DiscountPrice() : blueprint->FullPrice())
            : (drift->DiscountPrice() ? drift->DiscountPrice() : drift->FullPrice());
    // With a full price of 1000 and a discount price of 700, 700 is taken; without a discount
    // price it is 1000. An offer with neither costs nothing.
    if (paid) {
      record->SetFunds(record->Funds() - paid->Amount());
      record->SetPremiumFunds(record->PremiumFunds() - paid->PremiumAmount());
    }
    // Taking the offer off the profile keeps it from being shown there after its sale.
    if (record->SpecialOffers()) record->SpecialOffers()->Remove(offer);
    appEventDispatcher->FireBeforeProfileUpdate(profile, record, false);
    appEventDispatcher->FireOnProfileUpdate(profile);
  }
  success.Fire();
}

// Trades a stored wild card for a new blueprint made for the given car, with the category and unit
// the player chose.
void OfflineMarketManager::ApplyWildCard(int64_t playerCarId, int32_t inventoryItemId,
                                         wire::UpgradeCategory category, wire::UpgradeUnit unit,
                                         Callback<Ptr<wire::ApplyWildCardResponse>> success,
                                         Callback<Failure>) {
  const auto& profile = settings->Profile();
  auto response = New<wire::ApplyWildCardResponse>();
  auto car =
      profile && profile->PlayerCars ? profile->PlayerCars->GetCarById(playerCarId) : nullptr;
  const auto& stored = profile ? profile->Thrift()->InventoryItems() : nullptr;
  Ptr<wire::InventoryItem> card;
  if (stored)
    for (const auto& item : *stored)
      if (item && item->Id() == inventoryItemId && !card) card = item;
  // Without the card or the car there is nothing to apply; the answer names no item.
  if (card && car) {
    // The local card pointer keeps the card readable after it leaves the storage; its type is
    // still needed below.
    stored->Remove(card);
    // The builder supplies a complete blueprint for the car, and the next calls overwrite its
    // category, unit and plus points.
    auto blueprint = shopBuilders->CreateBlueprintInventoryItem(*car);
    blueprint->UpgradeBlueprint()->SetCategory(category);
    blueprint->UpgradeBlueprint()->SetUnit(unit);
    // The plus points are the numeric value of the card's type, or 0 when the item has no wild
    // card data.
    blueprint->UpgradeBlueprint()->SetPlusPoints(
        card->WildCard() ? static_cast<int32_t>(card->WildCard()->Type()) : 0);
    stored->Add(blueprint);
    if (auto mechanic =
            Cast<OfflineMechanicManager>(DependencyInjector::Resolve<MechanicManager>()))
      mechanic->Cooldown(20, true);
    response->SetInventoryItemId(blueprint->Id());
    // The storage's models follow the profile: the card leaves them, the blueprint joins.
    ProfileChanged(false);
  }
  // Success fires in either case, so the caller learns from the item id whether a blueprint was
  // made.
  success.Fire(response);
}

void OfflineMarketManager::RequestTopUpgradedUnits(int64_t, int32_t, wire::UpgradeCategory,
                                                   Callback<Ptr<Set<wire::UpgradeUnit>>> success,
                                                   Callback<Failure>) {
  // The answer is the same two units for any car, item and category.
  auto units = New<Set<wire::UpgradeUnit>>();
  units->Add(wire::UpgradeUnit::UNIT_1);
  units->Add(wire::UpgradeUnit::UNIT_2);
  success.Fire(units);
}
