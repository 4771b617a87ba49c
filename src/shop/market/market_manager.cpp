/*
 * Turns the player's profile into the storage list and free-slot counts, keeps a sorted cache of
 * market lots, and sends purchases, sales and recalls to the server. Profile events rebuild the
 * storage side from scratch, and buying reads the resulting counts to decide whether a slot must
 * be bought too. Requests for lots queue their receivers, which are answered together from the
 * cache or after a fetch. A lot purchase is one shared state: BuyMarketItem sets it, PurchaseLot
 * confirms and sends, and FinishPurchase clears it before telling the caller. The last part works
 * out which upgrades could be installed and builds item names and confirmation texts.
 */
#include "shop/market/market_manager.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <utility>

#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "engine/runtime/runtime.h"
#include "firstrun/player_manager.h"
#include "net/answer_lost.h"
#include "net/client.h"
#include "net/client_server_exception.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/locks.h"
#include "player/new_items.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/funds/confirm_purchase_utils.h"
#include "shop/funds/price_checks.h"
#include "shop/market/buy_slot_popup_controller.h"
#include "shop/not_enough/not_enough_popup.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/model/inventory_item_model.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/ApplyWildCardRequest.h"
#include "wire/ApplyWildCardResponse.h"
#include "wire/CarClass.h"
#include "wire/Config.h"
#include "wire/InventoryItem.h"
#include "wire/InventoryPurchaseSlotRequest.h"
#include "wire/InventoryPurchaseSlotResponse.h"
#include "wire/InventorySaleRequest.h"
#include "wire/InventorySaleResponse.h"
#include "wire/MarketAdsRequest.h"
#include "wire/MarketAdsResponse.h"
#include "wire/MarketConfig.h"
#include "wire/MarketItem.h"
#include "wire/MarketPurchaseRequest.h"
#include "wire/MarketPurchaseResponse.h"
#include "wire/MarketPurchaseSlotRequest.h"
#include "wire/MarketPurchaseSlotResponse.h"
#include "wire/MarketRecallRequest.h"
#include "wire/MarketRecallResponse.h"
#include "wire/MarketSaleRequest.h"
#include "wire/MarketSaleResponse.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/ResponseError.h"
#include "wire/SpecialOffer.h"
#include "wire/SpecialOfferPurchaseRequest.h"
#include "wire/SpecialOfferPurchaseResponse.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeSaleRequest.h"
#include "wire/UpgradeSaleResponse.h"
#include "wire/UpgradeUnit.h"

REFLECT(MarketManager, Object);
SERVICE(MarketManager)

namespace {

// The premium funds that `price` asks beyond what the player has.
int32_t MissingPremium(const Ptr<wire::Price>& price, const Ptr<::Profile>& profile) {
  // A missing price needs nothing and a missing profile has nothing. A price of 50 against 30 held
  // gives 20, and 30 against 50 gives 0 rather than a negative amount.
  const int32_t need = price ? price->PremiumAmount() : 0;
  const int32_t have = profile ? profile->PremiumFunds() : 0;
  return need > have ? need - have : 0;
}

// Adds the value when absent and removes it when present, so a list changed only through here
// holds no duplicates and erasing one match is enough.
template <class T>
void Toggle(std::vector<T>& list, T value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end())
    list.erase(it);
  else
    list.push_back(value);
}

// Gives the readers and writers of both filter types one mapping from star count to flag. Counts
// outside 1 to 3 yield null, which callers must test before dereferencing.
bool* StarFlag(int stars, bool& one, bool& two, bool& three) {
  switch (stars) {
    case 1:
      return &one;
    case 2:
      return &two;
    case 3:
      return &three;
  }
  return nullptr;
}

// Listed in storage: blueprints, improvers (upgraders and redrawers), wild cards, suspension.
bool ShownInStorage(const wire::InventoryItem& item, bool onSale) {
  if (item.IsBlueprint() || item.IsUpgrader() || item.IsRedrawer() || item.IsSuspensionUpgrade())
    return true;
  // A wild card counts only while it is an ordinary inventory item. In a lot on sale it gets no
  // storage entry, and OnProfileSwitched takes no slot for it.
  return !onSale && item.IsWildCard();
}

// An exception pointer can be inspected only by throwing it again, so the error is rethrown and
// sorted by catch clauses. Whatever is not a server exception falls through to false.
bool IsSold(const Failure& failure) {
  try {
    // Rethrowing a null exception pointer is undefined behaviour, so an empty failure skips the
    // throw.
    if (failure) std::rethrow_exception(failure);
  } catch (const ClientServerException& e) {
    return e.Error() == wire::ResponseError::MARKET_ITEM_SOLD;
  } catch (...) {
  }
  return false;
}

// What the server link found of a request whose answer was lost; none for other failures.
std::optional<AnswerLost::Outcome> LostOutcome(const Failure& failure) {
  // Uses the same rethrow technique as IsSold. An empty failure or another exception type ends in
  // nullopt, which the purchase code reads as an ordinary failure.
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const AnswerLost& lost) {
    return lost.GetOutcome();
  } catch (...) {
  }
  return std::nullopt;
}

// Wraps the caller's failure callback so that it carries the same Keep of the owner as the success
// callback it is sent with.
Callback<Failure> Forward(Object* owner, Callback<Failure> failure) {
  return {{Keep{owner}, [failure](Failure f) { failure.Fire(f); }}};
}

}  // namespace

bool MarketManager::InventoryBlueprintsFilter::IsFilterByCategory(
    wire::UpgradeCategory category) const {
  // An empty list means no restriction, so every category passes. Switching on the first category
  // narrows the result to that one, and switching it off again lets everything through.
  return filterCategories.empty() || std::find(filterCategories.begin(), filterCategories.end(),
                                               category) != filterCategories.end();
}
bool MarketManager::InventoryBlueprintsFilter::IsFilterBySuspensionType(
    wire::SuspensionTuningType type) const {
  // Follows the category rule: with no type chosen, every suspension type passes.
  return filterSuspensionTypes.empty() ||
         std::find(filterSuspensionTypes.begin(), filterSuspensionTypes.end(), type) !=
             filterSuspensionTypes.end();
}
void MarketManager::InventoryBlueprintsFilter::SwitchFilterByCategory(
    wire::UpgradeCategory category) {
  Toggle(filterCategories, category);
}
void MarketManager::InventoryBlueprintsFilter::SwitchFilterBySuspensionTypes(
    wire::SuspensionTuningType type) {
  Toggle(filterSuspensionTypes, type);
}
bool MarketManager::InventoryBlueprintsFilter::IsFilterByStars(int stars) const {
  // The const_cast only lets StarFlag, which takes non-const references, serve this reader as
  // well. The flag is read and not written.
  auto& self = const_cast<InventoryBlueprintsFilter&>(*this);
  bool* flag = StarFlag(stars, self.filterOneStar, self.filterTwoStars, self.filterThreeStars);
  // Unlike the lists, an unset star flag answers false, and so does a star count outside 1 to 3.
  return flag && *flag;
}
void MarketManager::InventoryBlueprintsFilter::SetFilterByStars(int stars, bool value) {
  // A star count outside 1 to 3 is ignored and leaves the three flags as they were.
  if (bool* flag = StarFlag(stars, filterOneStar, filterTwoStars, filterThreeStars)) *flag = value;
}
bool MarketManager::InventoryBlueprintsFilter::HaveFilters() const {
  // Empty lists count as no filter here, in step with the category and suspension tests that let
  // everything pass when their list is empty.
  return !filterCategories.empty() || filterByCar || filterByCarClassTier || HaveStarFilters() ||
         filterOnlyOnSale || filterSuspension || !filterSuspensionTypes.empty();
}
bool MarketManager::InventoryImproversFilter::IsFilterByStars(int stars) const {
  auto& self = const_cast<InventoryImproversFilter&>(*this);
  bool* flag = StarFlag(stars, self.filterOneStar, self.filterTwoStars, self.filterThreeStars);
  return flag && *flag;
}
void MarketManager::InventoryImproversFilter::SetFilterByStars(int stars, bool value) {
  if (bool* flag = StarFlag(stars, filterOneStar, filterTwoStars, filterThreeStars)) *flag = value;
}

// The cache starts as an empty list and not as null, because its readers dereference it without a
// check. The empty-slot model takes false and 0 where the two buy-slot models take true and a
// price.
MarketManager::MarketManager()
    : marketCache_(New<List<Ptr<wire::MarketItem>>>()),
      emptySlotItemModel_(New<InventoryItemModel>(false, 0)) {}
MarketManager::~MarketManager() = default;

void MarketManager::PostConstruct() {
  appEventDispatcher->OnProfileUpdate += {this, &MarketManager::OnProfileSwitched};
  // Both events share one handler, since a changed profile and a different profile need the same
  // full rebuild.
  appEventDispatcher->OnProfileSwitched += {this, &MarketManager::OnProfileSwitched};
  // A profile loaded before this subscription would not be announced again by it, so the first
  // build happens here.
  if (settings->Profile()) OnProfileSwitched(settings->Profile());
}

void MarketManager::Dispose() {
  // Without the dispatcher there is nothing to unsubscribe from. The pairs removed below must
  // match those added in PostConstruct.
  if (!appEventDispatcher) return;
  appEventDispatcher->OnProfileUpdate -= {this, &MarketManager::OnProfileSwitched};
  appEventDispatcher->OnProfileSwitched -= {this, &MarketManager::OnProfileSwitched};
}

// Lets callers rebuild the list and the counts on demand, without waiting for a profile event.
void MarketManager::RefreshProfileItems() {
  OnProfileSwitched(settings->Profile());
}

void MarketManager::OnProfileSwitched(const Ptr<::Profile>& profile) {
  // Clearing comes before the profile check, so losing the profile leaves an empty list and not
  // the previous player's items.
  storageItems_.clear();
  if (!profile || !profile->Thrift()) return;
  const auto& record = profile->Thrift();
  auto config = settings->Config() ? settings->Config()->GetThriftData() : nullptr;
  // Starts as the full number of slots and drops by one for each listed lot below. With 2
  // purchased, 3 from the config and 4 lots on sale, 1 remains.
  auctionEmptySlots_ = record->MarketPurchasedSlots() + (config ? config->MarketSlots() : 0);
  // Kept apart from the other slots because VIP status can change between profile updates.
  // AuctionEmptySlotsCount decides at each call whether to add them.
  additionalSlotsFromVip_ = vipManager ? vipManager->GetAdditionalMarketSlots() : 0;
  // Also starts as a total and is counted down per listed item. Nothing clamps it at zero, so
  // readers should test for less than 1, as BuyMarketItem does.
  StorageEmptySlotsCount = profile->InventorySlotsTotal();
  const auto& marked = profile->NewStorageItems;
  if (const auto& items = record->InventoryItems()) {
    for (const auto& item : *items) {
      if (!item || !ShownInStorage(*item, false)) continue;
      // Without a record of new items, nothing is shown as new.
      bool isNew = marked && marked->IsNew(*item);
      storageItems_.push_back(New<InventoryItemModel>(item, isNew, false, false, false));
      --StorageEmptySlotsCount;
    }
  }
  if (const auto& lots = record->MarketItems()) {
    for (const auto& lot : *lots) {
      if (!lot || !lot->InventoryItem() || !ShownInStorage(*lot->InventoryItem(), true)) continue;
      storageItems_.push_back(New<InventoryItemModel>(lot, true, false, false));
      // A lot on sale still occupies its place in storage, so it uses up a storage slot as well as
      // an auction slot.
      --StorageEmptySlotsCount;
      --auctionEmptySlots_;
    }
  }
  // Sorts by stars, then car id, then item id, each descending. std::sort does not keep equal
  // elements in order, so the id as last key stops similar items from changing places between
  // rebuilds.
  std::sort(storageItems_.begin(), storageItems_.end(),
            [](const Ptr<InventoryItemModel>& a, const Ptr<InventoryItemModel>& b) {
              if (a->GetStarsCount() != b->GetStarsCount())
                return a->GetStarsCount() > b->GetStarsCount();
              if (a->GetCarId() != b->GetCarId()) return a->GetCarId() > b->GetCarId();
              return a->Id() > b->Id();
            });
}

const Ptr<InventoryItemModel>& MarketManager::BuyStorageSlotItemModel() {
  // Built on the first call, when settings can supply a price, and the same model is returned from
  // then on. Without a price entry it shows 0.
  if (!buyStorageSlotItemModel_) {
    auto price = settings->GetPrice(INVENTORY_ADDITIONAL_SLOT_PRICE_ID);
    buyStorageSlotItemModel_ = New<InventoryItemModel>(true, price ? price->PremiumAmount() : 0);
  }
  return buyStorageSlotItemModel_;
}

const Ptr<InventoryItemModel>& MarketManager::BuyAuctionSlotItemModel() {
  // Created on first use like the storage model, but with the price of an auction slot.
  if (!buyAuctionSlotItemModel_) {
    auto price = settings->GetPrice(MARKET_ADDITIONAL_SLOT_PRICE_ID);
    buyAuctionSlotItemModel_ = New<InventoryItemModel>(true, price ? price->PremiumAmount() : 0);
  }
  return buyAuctionSlotItemModel_;
}

int32_t MarketManager::AuctionEmptySlotsCount() const {
  bool vip = vipManager && vipManager->IsVipStatusActive();
  // The base count may be negative while VIP slots are in use. With 5 ordinary slots and 6 lots it
  // is -1, and 2 active VIP slots bring the answer to 1.
  return auctionEmptySlots_ + (vip ? additionalSlotsFromVip_ : 0);
}

int64_t MarketManager::LocalNow() const {
  // Whole seconds, the unit of the configured cooldown, so the two can be added and compared
  // directly.
  return Time::NowUnixMs() / 1000;
}

int32_t MarketManager::RefreshCooldown() const {
  auto config = settings->Config() ? settings->Config()->GetThriftData() : nullptr;
  // Falls back to 0 without a market config, and the cache then stays valid only within the second
  // in which it was stored.
  return config && config->Market() ? config->Market()->RefreshCooldownInSeconds() : 0;
}

int64_t MarketManager::MarketItemsRefreshTimestamp() const {
  // The moment in seconds when the cache runs out: stored at 1000 with a cooldown of 300, this
  // gives 1300. With no cached answer it gives 0.
  return marketCacheTime_ ? *marketCacheTime_ + RefreshCooldown() : 0;
}

bool MarketManager::IsMarketCacheValid() const {
  const auto& profile = settings->Profile();
  // An empty list does not count as valid, so a fetch that returned no lots is repeated at the
  // next request and its receivers get null.
  if (!profile || !marketCacheTime_ || marketCache_->empty()) return false;
  auto car = profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  // The lots were fetched for one profile and one car, so changing either makes them stale before
  // the cooldown has passed.
  if (marketCacheProfileId_ != profile->Id() || !car || marketCachePlayerCarId_ != car->Id())
    return false;
  // The limit is inclusive: lots stored at 1000 with a cooldown of 300 are valid up to and
  // including 1300.
  return LocalNow() - *marketCacheTime_ <= RefreshCooldown();
}

void MarketManager::ClearMarketItemsCache() {
  marketCacheProfileId_ = 0;
  marketCachePlayerCarId_ = 0;
  marketCacheTime_.reset();
  // A new list replaces the old one instead of emptying it, because receivers were handed the list
  // pointer itself and may still be reading it.
  marketCache_ = New<List<Ptr<wire::MarketItem>>>();
}

void MarketManager::FireMarketReceivers() {
  // The queue is taken out before anything fires. A receiver that calls GetMarketItems again then
  // joins the next round instead of changing the vector being walked.
  auto receivers = std::move(onMarketRequestFinish_);
  onMarketRequestFinish_.clear();
  // Receivers get null when there is no valid cache, as after an empty answer or a failed fetch,
  // so they must accept a null list.
  Lots answer = IsMarketCacheValid() ? marketCache_ : nullptr;
  for (const auto& receiver : receivers) receiver.Fire(answer);
}

void MarketManager::GetMarketItems(Callback<Lots> resultCallback, bool forceMarketRefresh) {
  // The receiver is queued before the cache is looked at, so cached and fetched lots reach it by
  // the same route.
  onMarketRequestFinish_.push_back(std::move(resultCallback));
  if (forceMarketRefresh) ClearMarketItemsCache();
  // A cache without a blueprint is not served even when still valid. Buying the last cached
  // blueprint, for example, makes the next request fetch again.
  bool anyBlueprint = false;
  for (const auto& lot : *marketCache_)
    anyBlueprint |= lot && lot->InventoryItem() && lot->InventoryItem()->IsBlueprint();
  if (IsMarketCacheValid() && anyBlueprint) {
    FireMarketReceivers();
    return;
  }
  // Several calls may be waiting when an answer arrives. The first answer serves all receivers
  // queued by then.
  ExecuteGetMarketItems();
}

void MarketManager::StoreMarketCache(const Lots& lots) {
  const auto& profile = settings->Profile();
  auto car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  marketCacheProfileId_ = profile ? profile->Id() : 0;
  marketCachePlayerCarId_ = car ? car->Id() : 0;
  marketCacheTime_ = LocalNow();
  // Builds a new list for the same reason as clearing does: receivers may hold the previous one.
  marketCache_ = New<List<Ptr<wire::MarketItem>>>();
  if (lots)
    for (const auto& lot : *lots)
      if (lot) marketCache_->Add(lot);
  // More stars first; equal stars and both blueprints: the larger car-rank gain first.
  auto stars = [](const Ptr<wire::MarketItem>& lot) {
    // Star counting lives in the item model, so a temporary one is built per lot. A lot without an
    // item ranks as 0 stars.
    return lot->InventoryItem() ? InventoryItemModel(lot, false, false, false).GetStarsCount() : 0;
  };
  auto gain = [this](const Ptr<wire::MarketItem>& lot) {
    int32_t rank = 0;
    const auto& item = lot->InventoryItem();
    if (!item || !item->UpgradeBlueprint()) return rank;
    try {
      // Delivers the car-rank change through the rank argument and may throw, for which the
      // handler below is there.
      Upgrade::GetAffections(*settings, *item->UpgradeBlueprint(), rank, true);
    } catch (const std::exception& e) {
      // A lot for a car this client does not know gains nothing it could show.
      Log::Warning(std::string("No rank gain for a market lot: ") + e.what());
      // The call may have written to rank before it threw, so the value is reset and not trusted.
      rank = 0;
    }
    return rank;
  };
  auto& list = marketCache_->Items();
  // The keys are computed once per lot before sorting. Calling the helpers from the comparator
  // would repeat the model building and the rank calculation at each comparison.
  std::vector<std::pair<std::pair<int32_t, int32_t>, Ptr<wire::MarketItem>>> keyed;
  for (const auto& lot : list) {
    bool blueprint = lot->InventoryItem() && lot->InventoryItem()->IsBlueprint();
    keyed.push_back({{stars(lot), blueprint ? gain(lot) : 0}, lot});
  }
  // Lots keyed (3, 10), (2, 90) and (3, 25) end up as (3, 25), (3, 10), (2, 90): a large gain does
  // not outweigh a missing star. Lots that are not blueprints carry a gain of 0.
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first.first != b.first.first) return a.first.first > b.first.first;
    return a.first.second > b.first.second;
  });
  list.clear();
  for (const auto& [key, lot] : keyed) list.push_back(lot);
}

void MarketManager::ExecuteGetMarketItems() {
  const auto& profile = settings->Profile();
  auto car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  // Receivers are answered on failure too, or their screens would wait on. They then get the old
  // list if it is still valid, which happens when it was refetched only for lack of a blueprint,
  // and null otherwise.
  MarketAds(profile, car ? car->CarId() : 0,
            {{Keep{this},
              [this](Lots lots) {
                StoreMarketCache(lots);
                FireMarketReceivers();
              }}},
            {{Keep{this}, [this](Failure) { FireMarketReceivers(); }}});
}

void MarketManager::MarketAds(const Ptr<::Profile>&, int32_t carId, Callback<Lots> success,
                              Callback<Failure> failure) {
  auto request = New<wire::MarketAdsRequest>();
  // This request carries no refresh price, which sets it apart from RequestPaidRefresh. Storing
  // the answer is left to the caller.
  request->SetCarId(carId);
  networkClient->Send<wire::MarketAdsResponse>(
      wire::Operation::MARKET_ADS, request,
      {{Keep{this},
        [success](const Ptr<wire::MarketAdsResponse>& r) { success.Fire(r->MarketItems()); }}},
      Forward(this, std::move(failure)));
}

// Refuses an impossible price, then checks the funds, and only then sends the request. The
// callback fires only after a server answer; a refusal, a shortage or a failed request ends
// without it.
void MarketManager::RefreshMarketItemsWithGold(Callback<Ptr<wire::MarketAdsResponse>> onSuccess) {
  auto price = settings->GetPrice(RESET_REFRESH_MARKET_COOLDOWN_PRICE_ID);
  const auto& profile = settings->Profile();
  // Tested ahead of the funds, so the player is not asked to obtain premium for a price that
  // cannot be charged.
  if (price && !PriceChecks::IsPossible(price.get())) {
    priceManager->RefuseImpossiblePrice(*price);
    return;
  }
  if (!PriceChecks::IsEnough(price.get(), profile.get())) {
    OpenNotEnoughPopup(true, MissingPremium(price, profile));
    return;
  }
  RequestPaidRefresh(price, std::move(onSuccess));
}

void MarketManager::RequestPaidRefresh(const Ptr<wire::Price>& price,
                                       Callback<Ptr<wire::MarketAdsResponse>> onSuccess) {
  const auto& profile = settings->Profile();
  auto car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  auto request = New<wire::MarketAdsRequest>();
  request->SetCarId(car ? car->CarId() : 0);
  // The price in the request is what marks the refresh as paid; without a price entry the field
  // stays unset.
  if (price) request->SetRefreshPrice(price);
  networkClient->Send<wire::MarketAdsResponse>(
      wire::Operation::MARKET_ADS, request,
      {{Keep{this},
        [this, onSuccess](const Ptr<wire::MarketAdsResponse>& r) {
          // The cache is dropped before the callback runs, so a caller that asks for lots from
          // inside it triggers a fetch instead of receiving the old list. The lots in this answer
          // go to the callback and are not stored here.
          ClearMarketItemsCache();
          onSuccess.Fire(r);
        }}},
      Callback<Failure>());
}

void MarketManager::BuyMarketItem(const Ptr<wire::MarketItem>& lot, BuyFinished onFinishAction) {
  // One purchase runs at a time. The second caller is answered directly, because FinishPurchase
  // would end the running purchase and fire that one's callback instead.
  if (buyingMarketItemInProgress_) {
    onFinishAction.Fire(false, 0);
    return;
  }
  // A lot is another player's sale: one the server priced at nothing or below is its fault,
  // and the purchase ends at once, unsent, so that the market is not left waiting for it.
  if (!lot || !PriceChecks::IsForSale(lot->Price().get())) {
    if (lot && lot->Price())
      priceManager->RefuseImpossiblePrice(*lot->Price());
    else
      priceManager->RefuseImpossibleAmount("a market lot without a price", 0);
    // Fired directly, since no purchase has been started yet and FinishPurchase would return
    // without telling anyone.
    onFinishAction.Fire(false, 0);
    return;
  }
  // The state must be in place before a popup or a funds check starts, because their callbacks end
  // in FinishPurchase, which needs the flag, the lot and the callback.
  itemToPurchase_ = lot;
  onBuyMarketItemFinish_ = std::move(onFinishAction);
  buyingMarketItemInProgress_ = true;
  if (StorageEmptySlotsCount < 1) {
    // With storage full, slot and lot are paid for together. A slot at 20 premium and a lot at 30
    // premium make the popup ask for 50.
    auto total = settings->GetPrice(INVENTORY_ADDITIONAL_SLOT_PRICE_ID);
    if (!total) total = New<wire::Price>();
    if (lot && lot->Price()) total->Add(*lot->Price());
    auto* popup = uiManager ? uiManager->Open<BuySlotPopupController>() : nullptr;
    // With no popup there is no answer to wait for. Ending here clears the in-progress flag, which
    // would otherwise block later purchases.
    if (!popup) {
      FinishPurchase(false, 0);
      return;
    }
    // OK carries on with the combined price and the request for a slot; cancelling ends the
    // purchase so that the next one can start.
    popup->Init(Localize("labelBuyInventorySlotAndMarketItem"), total->PremiumAmount(),
                {{Keep{this}, [this, total] { PurchaseLot(total, true); }}},
                {{Keep{this}, [this] { FinishPurchase(false, 0); }}});
    return;
  }
  // With room in storage the price is the lot's own and no slot is requested.
  PurchaseLot(lot && lot->Price() ? lot->Price() : New<wire::Price>(), false);
}

// The balances are passed in because they must be those from before the purchase; by the time this
// runs the profile may already show the spending.
void MarketManager::ReportBlueprintSpending(const wire::UpgradeBlueprint& blueprint,
                                            const Ptr<wire::Price>& price, int32_t fundsBefore,
                                            int32_t premiumBefore) {
  auto analytics = DependencyInjector::Resolve<DataScienceAnalytics>();
  if (!analytics) return;
  std::string category(wire::EnumName(blueprint.Category()));
  // The cast to unsigned char is required: std::tolower has undefined behaviour for negative
  // values other than EOF, and plain char may be signed.
  for (char& c : category) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  nlohmann::json parameters = nlohmann::json::object();
  parameters["car.id"] = blueprint.CarId();
  // The car details are added only when the catalogue knows the car. The report still goes out
  // without them, with the car id alone.
  if (const auto& cars = settings->Cars()) {
    if (auto car = cars->Item(blueprint.CarId())) {
      parameters["car.class"] = std::string(wire::EnumName(car->Class()));
      parameters["car.asset_name"] = car->AssetName();
      parameters["car.model_name"] = car->ModelName();
      parameters["car.brand"] = Localize("brand_" + std::to_string(car->BrandId()));
    }
  }
  parameters["upgrade.category"] = category;
  parameters["upgrade.unit"] = std::string(wire::EnumName(blueprint.Unit()));
  int32_t rankDiff = 0;
  try {
    Upgrade::GetAffections(*settings, blueprint, rankDiff, true);
  } catch (const std::exception& e) {
    // A report is no reason to spoil a purchase that went through.
    Log::Warning(std::string("The bought blueprint's rank change is unknown: ") + e.what());
    // Discards a value left half computed by the exception, so the report states no change.
    rankDiff = 0;
  }
  parameters["upgrade.car_rank_affect"] = rankDiff;
  analytics->TrackSpendVirtualCurrency(price, "upgrade.buy", category,
                                       {{"premium_funds", premiumBefore}, {"funds", fundsBefore}},
                                       parameters);
}

void MarketManager::PurchaseLot(const Ptr<wire::Price>& price, bool withSlot) {
  // A local pointer keeps the lot for the callbacks below, because FinishPurchase resets the
  // member.
  auto lot = itemToPurchase_;
  // A lot without an item gets an empty one, for which the confirmation message is empty. The
  // const reference extends the lifetime of the pointer this expression produces.
  const auto& item =
      lot && lot->InventoryItem() ? lot->InventoryItem() : New<wire::InventoryItem>();
  STV::ConfirmPurchaseScreenConfig confirm = GetConfirmPurchaseScreenConfig(*item, price);
  const auto& buyer = settings->Profile();
  // Both balances are read before anything is sent and travel through the callbacks to the
  // spending report.
  const int32_t fundsBefore = buyer ? buyer->Funds() : 0;
  const int32_t premiumBefore = buyer ? buyer->PremiumFunds() : 0;
  // The purchase request is sent from the first callback, and the second one ends the purchase.
  // The shortage case, which calls neither, is handled after this call.
  priceManager->CheckFunds(
      price,
      {{Keep{this},
        [this, lot, withSlot, price, fundsBefore, premiumBefore] {
          // The slot price is looked up by itself because the price argument may be the sum of
          // slot and lot. The request names the lot and the slot price, not that sum.
          auto slot = withSlot ? settings->GetPrice(INVENTORY_ADDITIONAL_SLOT_PRICE_ID) : nullptr;
          MarketPurchase(
              lot, slot,
              {{Keep{this},
                [this, lot, price, fundsBefore, premiumBefore] {
                  CompleteLotPurchase(lot, price, fundsBefore, premiumBefore);
                }}},
              {{Keep{this}, [this, lot, price, fundsBefore, premiumBefore](Failure f) {
                  // The server link has told the player what became of a lost answer: a lot
                  // it found bought is bought; where nothing told, the list is asked for anew.
                  if (auto outcome = LostOutcome(f)) {
                    // A purchase found to have gone through is finished exactly like an answered
                    // one, with report, message and success.
                    if (*outcome == AnswerLost::Outcome::Applied) {
                      CompleteLotPurchase(lot, price, fundsBefore, premiumBefore);
                      return;
                    }
                    ClearMarketItemsCache();
                  }
                  // A lot sold to someone else leaves the cached list at once, so that the player
                  // is not offered it again before the next fetch.
                  if (IsSold(f)) {
                    DependencyInjector::Resolve<TickersManager>()->ShowMessage("labelItemBeenSold");
                    if (lot && lot->InventoryItem()) {
                      int32_t sold = lot->InventoryItem()->Id();
                      auto& lots = marketCache_->Items();
                      // Lots are matched by the id of their item and not by pointer, because the
                      // cache may have been refetched since this lot was picked.
                      lots.erase(std::remove_if(lots.begin(), lots.end(),
                                                [sold](const Ptr<wire::MarketItem>& m) {
                                                  return m && m->InventoryItem() &&
                                                         m->InventoryItem()->Id() == sold;
                                                }),
                                 lots.end());
                    }
                  }
                  // Runs after the cache has been corrected, so a caller that redraws from its
                  // callback no longer finds the sold lot.
                  FinishPurchase(false, 0);
                }}});
        }}},
      {{Keep{this}, [this] { FinishPurchase(false, 0); }}}, true, false, std::move(confirm));
  // Not enough funds ends nothing by callback: the popup leads away, and the purchase is over.
  if (buyingMarketItemInProgress_ && !PriceChecks::IsEnough(price.get(), settings->Profile().get()))
    FinishPurchase(false, 0);
}

void MarketManager::CompleteLotPurchase(const Ptr<wire::MarketItem>& lot,
                                        const Ptr<wire::Price>& price, int32_t fundsBefore,
                                        int32_t premiumBefore) {
  const auto& item = lot ? lot->InventoryItem() : nullptr;
  // Only blueprints are reported as spending here; other items go straight to the message.
  if (item && item->UpgradeBlueprint())
    ReportBlueprintSpending(*item->UpgradeBlueprint(), price, fundsBefore, premiumBefore);
  if (item)
    DependencyInjector::Resolve<TickersManager>()->ShowLocalizedMessage(
        LocalizationExtensions::Localize("labelItemBought", GetInventoryItemName(*item)));
  // Stays 0 when the item is not a blueprint or the profile does not hold it. Callers must
  // therefore not take 0 for a failed purchase, which is told by the flag.
  int32_t id = 0;
  const auto& profile = settings->Profile();
  if (item && item->UpgradeBlueprint() && profile && profile->Thrift()->InventoryItems()) {
    for (const auto& stored : *profile->Thrift()->InventoryItems()) {
      // The stored item is found by blueprint content and not by the lot's item id. Among equal
      // blueprints the first one is taken.
      if (stored && stored->UpgradeBlueprint() &&
          stored->UpgradeBlueprint()->Equals(*item->UpgradeBlueprint())) {
        id = stored->Id();
        break;
      }
    }
  }
  FinishPurchase(true, id);
}

void MarketManager::FinishPurchase(bool bought, int32_t inventoryItemId) {
  // Several paths may try to end the same purchase. The first one clears the flag and the rest
  // stop here, so the caller hears one result.
  if (!buyingMarketItemInProgress_) return;
  // The bought lot is removed by item id before the state is reset, because the id comes from the
  // lot kept in that state.
  if (bought && itemToPurchase_ && itemToPurchase_->InventoryItem()) {
    int32_t id = itemToPurchase_->InventoryItem()->Id();
    auto& lots = marketCache_->Items();
    lots.erase(std::remove_if(lots.begin(), lots.end(),
                              [id](const Ptr<wire::MarketItem>& m) {
                                return m && m->InventoryItem() && m->InventoryItem()->Id() == id;
                              }),
               lots.end());
  }
  // The state is cleared before the callback fires, so the callback may start another purchase
  // without being turned away or having its data wiped afterwards.
  buyingMarketItemInProgress_ = false;
  itemToPurchase_ = nullptr;
  auto callback = std::move(onBuyMarketItemFinish_);
  // Resets the member explicitly instead of relying on what a move leaves behind.
  onBuyMarketItemFinish_ = {};
  callback.Fire(bought, inventoryItemId);
}

// Reports true when the lot was recalled, or when it had been sold and the profile then synced. A
// refused price, an unpaid recall or another failure reports false.
void MarketManager::RecallMarketItem(const Ptr<wire::MarketItem>& lot, Callback<bool> onFinished) {
  auto price = settings->GetPrice(MARKET_RECALL_PRICE_ID);
  const auto& profile = settings->Profile();
  if (price && !PriceChecks::IsPossible(price.get())) {
    priceManager->RefuseImpossiblePrice(*price);
    onFinished.Fire(false);
    return;
  }
  if (!PriceChecks::IsEnough(price.get(), profile.get())) {
    // Back from the shop the recall starts over when the player can pay it now; closing the
    // popup, or coming back still short, ends it unpaid.
    Callback<> fromShop{{Keep{this}, [this, lot, price, onFinished] {
                           const auto& now = settings->Profile();
                           // The profile is read again because the visit to the shop may have
                           // changed the funds. Starting over repeats the price lookup and both
                           // checks.
                           if (PriceChecks::IsEnough(price.get(), now.get()))
                             RecallMarketItem(lot, onFinished);
                           else
                             onFinished.Fire(false);
                         }}};
    Callback<> cancel{{Keep{this}, [onFinished] { onFinished.Fire(false); }}};
    // When the popup cannot be opened neither of its callbacks will come, so the caller is
    // answered here.
    if (!OpenNotEnoughPopup(true, MissingPremium(price, profile), fromShop, cancel, false))
      onFinished.Fire(false);
    return;
  }
  // The recall names the item inside the lot; a lot without one sends 0.
  int32_t id = lot && lot->InventoryItem() ? lot->InventoryItem()->Id() : 0;
  MarketRecall(id, price, {{Keep{this}, [onFinished] { onFinished.Fire(true); }}},
               {{Keep{this}, [this, onFinished](Failure f) {
                   // A lost race against a buyer is the one failure treated differently. Every
                   // other failure reports false without a sync.
                   if (!IsSold(f)) {
                     onFinished.Fire(false);
                     return;
                   }
                   // Sold meanwhile: the state is synced and the recall counts as done.
                   playerManager->Sync(
                       {{Keep{this}, [onFinished] { onFinished.Fire(true); }}},
                       {{Keep{this}, [onFinished](Failure) { onFinished.Fire(false); }}});
                 }}});
}

void MarketManager::SellUpgrade(int32_t upgradeId, wire::UpgradeCategory category,
                                wire::UpgradeUnit unit, const Ptr<wire::Price>& price,
                                Callback<> success, Callback<Failure> failure) {
  auto request = New<wire::UpgradeSaleRequest>();
  // The sale names the upgrade by category, unit and id together. As in the requests that follow,
  // a null price leaves its field unset.
  request->SetUpgradeCategory(category);
  request->SetUpgradeUnit(unit);
  request->SetUpgradeId(upgradeId);
  if (price) request->SetSalePrice(price);
  networkClient->Send<wire::UpgradeSaleResponse>(
      wire::Operation::PLAYER_CAR_UPGRADE_SALE, request,
      {{Keep{this}, [success](const Ptr<wire::UpgradeSaleResponse>&) { success.Fire(); }}},
      Forward(this, std::move(failure)));
}

void MarketManager::PurchaseSlots(int32_t quantity, const Ptr<wire::Price>& price,
                                  const Ptr<List<int32_t>>& pendingItemIds, Callback<> success,
                                  Callback<Failure> failure) {
  auto request = New<wire::InventoryPurchaseSlotRequest>();
  request->SetSlotsQuantity(quantity);
  if (price) request->SetPurchasePrice(price);
  // The ids of pending items travel with the slot purchase only when the caller has such a list.
  if (pendingItemIds) request->SetPendingItems(pendingItemIds);
  networkClient->Send<wire::InventoryPurchaseSlotResponse>(
      wire::Operation::INVENTORY_PURCHASE_SLOT, request,
      {{Keep{this},
        [success](const Ptr<wire::InventoryPurchaseSlotResponse>&) { success.Fire(); }}},
      Forward(this, std::move(failure)));
}

void MarketManager::SellItems(const Ptr<List<Ptr<wire::InventoryItem>>>& items,
                              const Ptr<wire::Price>& price, Callback<> success,
                              Callback<Failure> failure) {
  auto request = New<wire::InventorySaleRequest>();
  if (items) request->SetItems(items);
  // One price covers the whole list of items, so the caller must pass the total.
  if (price) request->SetSalePrice(price);
  networkClient->Send<wire::InventorySaleResponse>(
      wire::Operation::INVENTORY_SALE, request,
      {{Keep{this}, [success](const Ptr<wire::InventorySaleResponse>&) { success.Fire(); }}},
      Forward(this, std::move(failure)));
}

void MarketManager::MarketPurchase(const Ptr<wire::MarketItem>& lot,
                                   const Ptr<wire::Price>& slotPrice, Callback<> success,
                                   Callback<Failure> failure) {
  auto request = New<wire::MarketPurchaseRequest>();
  if (lot) request->SetMarketItem(lot);
  // Set only when a storage slot is bought along with the lot, as PurchaseLot does when storage is
  // full.
  if (slotPrice) request->SetInventorySlotPurchasePrice(slotPrice);
  networkClient->Send<wire::MarketPurchaseResponse>(
      wire::Operation::MARKET_PURCHASE, request,
      {{Keep{this}, [success](const Ptr<wire::MarketPurchaseResponse>&) { success.Fire(); }}},
      Forward(this, std::move(failure)));
}

void MarketManager::MarketPurchaseSlot(const Ptr<wire::Price>& price, Callback<> success,
                                       Callback<Failure> failure) {
  auto request = New<wire::MarketPurchaseSlotRequest>();
  // Auction slots are bought one at a time, whereas PurchaseSlots takes a quantity.
  request->SetSlotsQuantity(1);
  if (price) request->SetPurchasePrice(price);
  networkClient->Send<wire::MarketPurchaseSlotResponse>(
      wire::Operation::MARKET_PURCHASE_SLOT, request,
      {{Keep{this}, [success](const Ptr<wire::MarketPurchaseSlotResponse>&) { success.Fire(); }}},
      Forward(this, std::move(failure)));
}

void MarketManager::MarketSale(int32_t inventoryItemId, const Ptr<wire::Price>& askingPrice,
                               const Ptr<wire::Price>& slotPrice, Callback<> success,
                               Callback<Failure> failure) {
  auto request = New<wire::MarketSaleRequest>();
  request->SetInventoryItemId(inventoryItemId);
  // Two prices with different roles: the first is what the player asks for the item, the second
  // what the player pays for an auction slot needed to list it.
  if (askingPrice) request->SetPrice(askingPrice);
  if (slotPrice) request->SetMarketSlotPurchasePrice(slotPrice);
  networkClient->Send<wire::MarketSaleResponse>(
      wire::Operation::MARKET_SALE, request,
      {{Keep{this}, [success](const Ptr<wire::MarketSaleResponse>&) { success.Fire(); }}},
      Forward(this, std::move(failure)));
}

void MarketManager::MarketRecall(int32_t inventoryItemId, const Ptr<wire::Price>& recallPrice,
                                 Callback<> success, Callback<Failure> failure) {
  auto request = New<wire::MarketRecallRequest>();
  // The lot is identified by its inventory item id, the same id by which the cache code matches
  // lots.
  request->SetInventoryItemId(inventoryItemId);
  if (recallPrice) request->SetMarketRecallPrice(recallPrice);
  networkClient->Send<wire::MarketRecallResponse>(
      wire::Operation::MARKET_RECALL, request,
      {{Keep{this}, [success](const Ptr<wire::MarketRecallResponse>&) { success.Fire(); }}},
      Forward(this, std::move(failure)));
}

void MarketManager::PurchaseBlueprintOffer(const Ptr<::Profile>&,
                                           const Ptr<wire::SpecialOffer>& offer, Callback<> success,
                                           Callback<Failure> failure) {
  auto request = New<wire::SpecialOfferPurchaseRequest>();
  if (offer) request->SetSpecialOffer(offer);
  // One outcome per purchase: an answer repeated by the link, or an error after it, must not
  // celebrate and count the spending twice, nor undo a purchase that went through.
  auto answered = std::make_shared<bool>(false);
  networkClient->Send<wire::SpecialOfferPurchaseResponse>(
      wire::Operation::SPECIAL_OFFER_PURCHASE, request,
      {{Keep{this},
        [success, answered](const Ptr<wire::SpecialOfferPurchaseResponse>&) {
          // std::exchange sets the flag and returns its old value in one step, so the first answer
          // sees false and later ones see true. Both callbacks share the flag through a shared
          // pointer that outlives this call.
          if (std::exchange(*answered, true)) {
            Log::Warning("Offer purchase answered twice; the second answer is ignored");
            return;
          }
          success.Fire();
        }}},
      Client::FailureHandler{{Keep{this}, [failure, answered](Failure f) {
                                if (std::exchange(*answered, true))
                                  return true;  // stale: nothing to show
                                failure.Fire(f);
                                return false;
                              }}});
}

void MarketManager::ApplyWildCard(int64_t, int32_t inventoryItemId, wire::UpgradeCategory category,
                                  wire::UpgradeUnit unit,
                                  Callback<Ptr<wire::ApplyWildCardResponse>> success,
                                  Callback<Failure> failure) {
  auto request = New<wire::ApplyWildCardRequest>();
  request->SetInventoryItemId(inventoryItemId);
  request->SetCategory(category);
  request->SetUnit(unit);
  // Together with the unit, this sets the request apart from RequestTopUpgradedUnits, which sends
  // the same operation with neither field.
  request->SetForceCreate(true);
  networkClient->Send<wire::ApplyWildCardResponse>(
      wire::Operation::APPLY_WILD_CARD, request,
      {{Keep{this}, [success](const Ptr<wire::ApplyWildCardResponse>& r) { success.Fire(r); }}},
      Forward(this, std::move(failure)));
}

// Sends the wild card operation with just the item and the category, and passes on only the set of
// units reported as already having their best upgrade.
void MarketManager::RequestTopUpgradedUnits(int64_t, int32_t inventoryItemId,
                                            wire::UpgradeCategory category,
                                            Callback<Ptr<Set<wire::UpgradeUnit>>> success,
                                            Callback<Failure> failure) {
  auto request = New<wire::ApplyWildCardRequest>();
  request->SetInventoryItemId(inventoryItemId);
  request->SetCategory(category);
  networkClient->Send<wire::ApplyWildCardResponse>(
      wire::Operation::APPLY_WILD_CARD, request,
      {{Keep{this},
        [success](const Ptr<wire::ApplyWildCardResponse>& r) {
          success.Fire(r->UnitsBestUpgradeAlreadyInstalled());
        }}},
      Forward(this, std::move(failure)));
}

const std::vector<Ptr<InventoryItemModel>>& MarketManager::GetStorageBlueprints(
    wire::UpgradeCategory category, int32_t carId) {
  // The result lives in one shared buffer that the next call overwrites, so a caller that needs it
  // for longer must copy it.
  buffer_.clear();
  for (const auto& model : storageItems_) {
    // Locked items are left out because the result serves as the list of blueprints that could be
    // installed.
    if (!model->IsBlueprint() || model->IsAnyLock()) continue;
    auto blueprint = model->GetBlueprint();
    if (blueprint && blueprint->Category() == category && blueprint->CarId() == carId)
      buffer_.push_back(model);
  }
  return buffer_;
}

bool MarketManager::IsCategoryLocked(wire::UpgradeCategory category) const {
  const auto& profile = settings->Profile();
  // Without profile data everything counts as locked, so callers skip the category.
  if (!profile || !profile->Thrift()) return true;
  return !Locks(profile->Thrift()->UnlockedContent()).IsUnlockedUpgrade(category);
}

// May change the price it is given, so pass one that is not needed unchanged afterwards.
bool MarketManager::IsEnoughFundsToInstall(const PlayerCar& car, wire::Price& price) const {
  const auto& profile = settings->Profile();
  if (!profile) return false;
  if (PriceChecks::IsEnough(&price, profile.get())) return true;
  auto stock = car.StockCar();
  // Rewrites the price in place so that a shortfall is asked for in premium, after which the
  // premium balance alone decides.
  if (stock) PriceChecks::SubtractMissingToPremiumIfRequired(price, *settings, *profile, *stock);
  return PriceChecks::IsEnoughPremiumFunds(&price, profile.get());
}

// Walks the unlocked categories and their units and stops at the first upgrade the player could
// pay for. In each slot it looks at bought upgrades, then stored blueprints, then the default
// upgrade.
bool MarketManager::IsAnyUpgradeToInstall(const PlayerCar& car) {
  auto stock = car.StockCar();
  if (!stock) return false;
  // One count for the whole call: the default-schema test applies only until the first priced
  // candidate of any slot has been met.
  int32_t candidates = 0;
  const auto& record = car.Thrift();
  // Counting up to NITRO assumes consecutive enum values starting at 0. A category added after it
  // would not be visited, and the same holds for UNIT_5 below.
  for (int32_t c = 0; c <= static_cast<int32_t>(wire::UpgradeCategory::NITRO); ++c) {
    auto category = static_cast<wire::UpgradeCategory>(c);
    if (IsCategoryLocked(category)) continue;
    auto active =
        record->ActiveUpgrades() ? record->ActiveUpgrades()->Get(category, nullptr) : nullptr;
    auto purchased =
        record->PurchasedUpgrades() ? record->PurchasedUpgrades()->Get(category, nullptr) : nullptr;
    // Declared with plain auto to copy the list, since GetStorageBlueprints returns a buffer that
    // its next call overwrites.
    auto blueprints = GetStorageBlueprints(category, car.CarId());
    for (int32_t u = 0; u <= static_cast<int32_t>(wire::UpgradeUnit::UNIT_5); ++u) {
      auto unit = static_cast<wire::UpgradeUnit>(u);
      bool hasActive = active && active->Contains(unit);
      int32_t activeId = hasActive ? active->Get(unit) : 0;
      auto bought = purchased ? purchased->Get(unit, nullptr) : nullptr;
      if (bought) {
        for (const auto& [id, upgrade] : *bought) {
          // The upgrade already active in this slot is no candidate; other bought ones for the
          // same slot are.
          if (hasActive && id == activeId) continue;
          auto price = Upgrade::GetUpgradePrice(*settings, *stock, category, unit,
                                                wire::UpgradeBlueprintType::WHITE);
          if (!price || price->IsZero()) continue;  // the price lists name none
          ++candidates;
          if (IsEnoughFundsToInstall(car, *price)) return true;
        }
      }
      for (const auto& model : blueprints) {
        auto blueprint = model->GetBlueprint();
        if (!blueprint || blueprint->Unit() != unit) continue;
        // The blueprint's plus points serve as its type when looking up the price, whereas bought
        // upgrades are priced as WHITE.
        auto price = Upgrade::GetUpgradePrice(
            *settings, *stock, category, unit,
            static_cast<wire::UpgradeBlueprintType>(blueprint->PlusPoints()));
        if (!price || price->IsZero()) continue;
        ++candidates;
        if (IsEnoughFundsToInstall(car, *price)) return true;
      }
      // A priced blueprint in the first slot that the player cannot afford raises the count to 1,
      // and from then on empty slots are no longer tested for a default upgrade.
      if (candidates == 0 && !hasActive &&
          PlayerCarUpgrades::GetDefaultUpgradeSchema(*stock, category, unit)) {
        auto price = Upgrade::GetUpgradePrice(*settings, *stock, category, unit,
                                              wire::UpgradeBlueprintType::WHITE);
        if (price && !price->IsZero() && IsEnoughFundsToInstall(car, *price)) return true;
      }
    }
  }
  return false;
}

// Compares the slots the car offers with those that have an active upgrade, whatever its kind.
// Locked categories count too, unlike in IsAnyUpgradeToInstall.
bool MarketManager::IsAllWhiteUpgradesInstalled(const PlayerCar& car) const {
  auto stock = car.StockCar();
  // Without catalogue data there is no slot to fill, so the car counts as complete.
  if (!stock) return true;
  const auto& active = car.Thrift()->ActiveUpgrades();
  int32_t slots = 0, installed = 0;
  for (int32_t c = 0; c <= static_cast<int32_t>(wire::UpgradeCategory::NITRO); ++c) {
    auto category = static_cast<wire::UpgradeCategory>(c);
    auto units = active ? active->Get(category, nullptr) : nullptr;
    for (int32_t u = 0; u <= static_cast<int32_t>(wire::UpgradeUnit::UNIT_5); ++u) {
      auto unit = static_cast<wire::UpgradeUnit>(u);
      if (!PlayerCarUpgrades::HasUpgrade(*stock, category, unit)) continue;
      ++slots;
      if (units && units->Contains(unit)) ++installed;
    }
  }
  // With 12 slots and 11 installed the answer is false. A car with no slots compares 0 with 0 and
  // counts as complete.
  return slots == installed;
}

// The first part present decides the name: blueprint, then improver, then suspension. An item with
// none of them, such as a plain wild card, gets an empty string.
std::string MarketManager::GetInventoryItemName(const wire::InventoryItem& item) {
  if (const auto& blueprint = item.UpgradeBlueprint())
    return LocalizationExtensions::GetUpgradeUnitName(blueprint->Category(), blueprint->Unit(),
                                                      true);
  if (const auto& improver = item.UpgradeBlueprintImprover()) {
    switch (improver->Type()) {
      case wire::UpgradeBlueprintImproverType::UPGRADE_1:
      case wire::UpgradeBlueprintImproverType::UPGRADE_2:
        return Localize("labelNewMechanicUpgraderName");
      case wire::UpgradeBlueprintImproverType::MODIFY_1:
      case wire::UpgradeBlueprintImproverType::MODIFY_2:
      case wire::UpgradeBlueprintImproverType::MODIFY_3:
        return Localize("labelNewMechanicModifierName");
      // Improver types not listed above have no name here and give an empty string.
      default:
        return {};
    }
  }
  // The text key is assembled from the enum name, so a new suspension type needs a matching
  // localization entry.
  if (const auto& suspension = item.SuspensionTuningUpgrade())
    return Localize("Upgrade_SUSPENSION_" + std::string(wire::EnumName(suspension->Type())));
  return {};
}

std::string MarketManager::GetConfirmPurchaseMessage(const wire::InventoryItem& item,
                                                     const Ptr<wire::Price>& price) const {
  // Each kind of item has its own overload with the details it needs, and the amount goes along
  // with the price. Items of other kinds yield an empty message.
  if (const auto& improver = item.UpgradeBlueprintImprover())
    return STV::ConfirmPurchaseUtils::GetConfirmPurchaseMessage(improver->Type(), price,
                                                                item.Amount());
  if (const auto& blueprint = item.UpgradeBlueprint())
    return STV::ConfirmPurchaseUtils::GetConfirmPurchaseMessage(
        blueprint->Category(), blueprint->Unit(), price, item.Amount());
  if (const auto& suspension = item.SuspensionTuningUpgrade())
    return STV::ConfirmPurchaseUtils::GetConfirmPurchaseMessage(suspension->Type(), price,
                                                                item.Amount());
  return {};
}

STV::ConfirmPurchaseScreenConfig MarketManager::GetConfirmPurchaseScreenConfig(
    const wire::InventoryItem& item, const Ptr<wire::Price>& price) const {
  // Only the message is set; the other fields keep their defaults.
  STV::ConfirmPurchaseScreenConfig config;
  config.message = GetConfirmPurchaseMessage(item, price);
  return config;
}
