/*
 * Holds the current goods catalogue and answers questions about it: which popups are due, which
 * tab shows a good, and whether a good can be offered or paid for. UpdateGoods swaps the
 * catalogue, and the lookups read whatever is held at that moment, mostly treating a missing one
 * as "not found". View counters, offer ids and tab hashes live in text and integer maps on the
 * player's profile, which are read, changed and written back whole through ProfileValues. For one
 * visit of a place the order is GetPopups, then CheckPopupConditions, then IncrementPopupView,
 * because counting a visit changes the answer of the check.
 */
#include "shop/goods/shop_scroll_manager.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/data/thrift_record_extensions.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "net/requests/common_requests.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/subscriptions_manager.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/profile_values.h"
#include "ui/screens/ui_manager.h"
#include "wire/GoodEventLinks.h"
#include "wire/GoodPopPlaceConfig.h"
#include "wire/GoodPopPlacesConfig.h"
#include "wire/GoodPopup.h"
#include "wire/GoodPopupConditions.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/GoodPrice.h"
#include "wire/GoodShopTabConfig.h"
#include "wire/GoodShopTabsConfig.h"
#include "wire/GoodShopTile.h"
#include "wire/PlayerCarSelectResponse.h"
#include "wire/Price.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/Vip.h"

REFLECT(ShopScrollManager, Object);
SERVICE(ShopScrollManager)

ShopScrollManager::ShopScrollManager() = default;
ShopScrollManager::~ShopScrollManager() = default;

namespace {
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

std::string ShopScrollManager::GetPopupPlacementId(wire::GoodPopupPlacement placement,
                                                   const std::string& goodId) {
  // The good id has to stay at the end: ContainsPlacement recognises a stored id by its ending.
  return Format("{0}-{1}", std::string(wire::EnumName(placement)), goodId);
}

// The caller must have checked that the catalogue and its PopPlaces are not null; only the list of
// places is tested here.
bool ShopScrollManager::ContainsPlacement(const std::string& placementId) const {
  const auto& places = PurchaseGoods->PopPlaces()->Places();
  if (!places) return false;
  for (const auto& [placement, place] : *places) {
    if (!place || !place->Popups()) continue;
    for (const auto& popup : *place->Popups())
      if (popup && EndsWith(placementId, popup->GoodId())) return true;
  }
  return false;
}

void ShopScrollManager::UpdateGoods(const Ptr<wire::PurchaseGoods>& purchaseGoods) {
  // Hashes are cached by tab name, and the new catalogue may use the same name for other tiles.
  tabContentHashCache_.clear();
  const auto& profile = settings ? settings->Profile() : nullptr;
  // With no catalogue held, as at the first one or after ClearGoods, there is nothing to compare
  // with and the stored values stay untouched.
  if (PurchaseGoods && profile) {
    const auto& shop = PurchaseGoods->Shop();
    if (shop && shop->Tabs()) {
      auto hashes = ProfileValues::GetTextMap(*profile, TabsContentHashKey);
      // Names are collected first and erased afterwards, since erasing from a map while a range
      // loop walks it would invalidate the loop's iterator.
      std::vector<std::string> gone;
      for (const auto& [name, hash] : hashes)
        if (!TryFindCategory(name)) gone.push_back(name);
      for (const auto& name : gone) hashes.erase(name);
      ProfileValues::SetTextMap(*profile, TabsContentHashKey, hashes);
    }
    if (PurchaseGoods->PopPlaces()) {
      auto total = ProfileValues::GetIntMap(*profile, PopupGoodPlacementViewTotalKey);
      auto pause = ProfileValues::GetIntMap(*profile, PopupGoodPlacementViewPauseKey);
      std::vector<std::string> gone;
      // Walking the totals is enough to find the pauses too, because IncrementPopupView writes
      // both maps under the same id.
      for (const auto& [id, count] : total)
        if (!ContainsPlacement(id)) gone.push_back(id);
      for (const auto& id : gone) {
        total.erase(id);
        pause.erase(id);
      }
      ProfileValues::SetIntMap(*profile, PopupGoodPlacementViewTotalKey, total);
      ProfileValues::SetIntMap(*profile, PopupGoodPlacementViewPauseKey, pause);
    }
  }
  // The new catalogue is in place before the event fires, so listeners that query this object
  // already see it. It may be null, which the log line reports as car 0.
  PurchaseGoods = purchaseGoods;
  PurchaseGoodsUpdated.Fire();
  Log::InfoFormat("PurchaseGood Update: CarId:'{0}'", purchaseGoods ? purchaseGoods->CarId() : 0);
}

void ShopScrollManager::ClearGoods() {
  // Unlike UpdateGoods, this fires no event and prunes nothing.
  PurchaseGoods = nullptr;
}

// Compares the good's personal offer id with the one stored for this placement. A first sighting
// only records the id and leaves the counters alone; a different id later records it and zeroes
// them. For example, a stored "a" followed by "b" makes the popup count from 0 again, while a
// second "a" changes nothing.
void ShopScrollManager::UpdateMLOfferPopup(const Ptr<wire::PurchaseGood>& good,
                                           const std::string& placementId) {
  const auto& profile = settings->Profile();
  if (!profile || !good) return;
  auto viewed = ProfileValues::GetTextMap(*profile, MlOfferViewedKey);
  auto it = viewed.find(placementId);
  if (it == viewed.end()) {
    viewed[placementId] = good->MlPersonalOfferId();
  } else if (it->second != good->MlPersonalOfferId()) {
    it->second = good->MlPersonalOfferId();
    ResetPopupViewConditions(placementId);
  }
  ProfileValues::SetTextMap(*profile, MlOfferViewedKey, viewed);
}

std::vector<Ptr<wire::GoodPopup>> ShopScrollManager::GetPopups(wire::GoodPopupPlacement placement) {
  // Recorded before the early returns, so a place without popups becomes the previous one as well.
  PreviousPlacement = placement;
  std::vector<Ptr<wire::GoodPopup>> popups;
  if (!PurchaseGoods || !PurchaseGoods->PopPlaces() || !PurchaseGoods->PopPlaces()->Places())
    return popups;
  auto place = PurchaseGoods->PopPlaces()->Places()->Get(placement);
  if (!place || !place->Popups()) return popups;
  for (const auto& popup : *place->Popups()) {
    if (!popup || !popup->Conditions() || !popup->Conditions()->Active()) continue;
    auto good = TryFindGood(popup->GoodId());
    if (!good) continue;
    // An active event link is enough by itself: such a good skips the time, VIP, count and other
    // availability tests.
    if (IsGoodEventLinksActive(good) || (IsAvailable(good) && IsAvailableToDisplay(good)))
      popups.push_back(popup);
  }
  return popups;
}

// More than a query: for a personal offer it may reset the stored counters. Without a profile
// nothing is due.
bool ShopScrollManager::CheckPopupConditions(const Ptr<wire::PurchaseGood>& good,
                                             const std::string& popupId,
                                             const wire::GoodPopupConditions& conditions) {
  const auto& profile = settings->Profile();
  if (!profile) return false;
  // Has to run before the counters are read below, so that a changed offer is judged by its zeroed
  // counters and not by those of the offer before it.
  if (ThriftExtensions::IsMLOffer(good.get())) UpdateMLOfferPopup(good, popupId);
  auto at = [&](const char* key) {
    auto map = ProfileValues::GetIntMap(*profile, key);
    auto it = map.find(popupId);
    return it == map.end() ? int64_t{0} : it->second;
  };
  // A popup never counted reads as 0 in both maps, so it is due unless its allowed total is 0.
  return at(PopupGoodPlacementViewTotalKey) < conditions.ShowTimesTotal() &&
         at(PopupGoodPlacementViewPauseKey) == 0;
}

// Advances the cycle of one showing followed by ShowTimesPause skipped visits. With a total of 3
// and a pause of 2, the pair (total, pause) goes from (0,0) to (1,1), (1,2), (1,0), (2,1), and so
// on, so the popup is due on visits 1, 4 and 7. The seventh visit brings the total to 3, and later
// calls return early.
void ShopScrollManager::IncrementPopupView(const std::string& popupId,
                                           const wire::GoodPopupConditions& conditions) {
  const auto& profile = settings->Profile();
  if (!profile) return;
  auto totals = ProfileValues::GetIntMap(*profile, PopupGoodPlacementViewTotalKey);
  auto pauses = ProfileValues::GetIntMap(*profile, PopupGoodPlacementViewPauseKey);
  int64_t total = totals.contains(popupId) ? totals[popupId] : 0;
  int64_t pause = pauses.contains(popupId) ? pauses[popupId] : 0;
  if (total >= conditions.ShowTimesTotal()) return;
  // Uses the pause as it stood before this visit; moving the pause on first would make a due visit
  // look like a paused one.
  if (pause == 0) ++total;
  if (conditions.ShowTimesPause() > 0)
    pause = pause + 1 > conditions.ShowTimesPause() ? 0 : pause + 1;
  totals[popupId] = total;
  pauses[popupId] = pause;
  ProfileValues::SetIntMap(*profile, PopupGoodPlacementViewTotalKey, totals);
  ProfileValues::SetIntMap(*profile, PopupGoodPlacementViewPauseKey, pauses);
}

// Zeroes the counters but keeps their entries, and an id that was never counted is not added.
// ResetPopupView removes the entries instead; CheckPopupConditions reads 0 after either.
void ShopScrollManager::ResetPopupViewConditions(const std::string& placementId) {
  const auto& profile = settings->Profile();
  if (!profile) return;
  for (const char* key : {PopupGoodPlacementViewTotalKey, PopupGoodPlacementViewPauseKey}) {
    auto map = ProfileValues::GetIntMap(*profile, key);
    auto it = map.find(placementId);
    if (it == map.end()) continue;
    it->second = 0;
    ProfileValues::SetIntMap(*profile, key, map);
  }
}

void ShopScrollManager::ResetPopupView(const std::string& placementId) {
  const auto& profile = settings->Profile();
  if (!profile) return;
  for (const char* key : {PopupGoodPlacementViewTotalKey, PopupGoodPlacementViewPauseKey}) {
    auto map = ProfileValues::GetIntMap(*profile, key);
    map.erase(placementId);
    ProfileValues::SetIntMap(*profile, key, map);
  }
}

bool ShopScrollManager::IsPopupAllowedToBeReset(const Ptr<wire::GoodPopup>& popup) const {
  if (!popup || popup->GoodId().empty() || !popup->Conditions()) return false;
  auto good = TryFindGood(popup->GoodId());
  return good && good->LinkedToPurchaseCar();
}

// Rebuilds each id from place and good, the same form in which GetPopupPlacementId composes it, so
// a good offered in several places is reset in each of them.
void ShopScrollManager::ResetPopupViewWithLinkedCar() {
  if (!PurchaseGoods || !PurchaseGoods->PopPlaces() || !PurchaseGoods->PopPlaces()->Places())
    return;
  for (const auto& [placement, place] : *PurchaseGoods->PopPlaces()->Places()) {
    if (!place || !place->Popups()) continue;
    for (const auto& popup : *place->Popups())
      if (IsPopupAllowedToBeReset(popup))
        ResetPopupView(GetPopupPlacementId(placement, popup->GoodId()));
  }
}

// Looks the good up in an index built on demand, which is why the index members are mutable in a
// const method. Null when there is no catalogue, no goods list or no such id.
Ptr<wire::PurchaseGood> ShopScrollManager::TryFindGood(const std::string& goodId) const {
  if (!PurchaseGoods || !PurchaseGoods->Goods()) return nullptr;
  const auto& goods = PurchaseGoods->Goods();
  if (indexedGoods_.get() != goods.get() || indexedCount_ != goods->size()) {
    goodsById_.clear();
    // emplace leaves an existing key alone, so of two goods with the same id the earlier one in
    // the list wins.
    for (const auto& good : *goods)
      if (good) goodsById_.emplace(good->Id(), good);
    indexedGoods_ = goods;
    indexedCount_ = goods->size();
  }
  auto found = goodsById_.find(goodId);
  return found == goodsById_.end() ? nullptr : found->second;
}

Ptr<wire::GoodShopTabConfig> ShopScrollManager::TryFindCategory(const std::string& name) const {
  if (!PurchaseGoods || !PurchaseGoods->Shop() || !PurchaseGoods->Shop()->Tabs()) return nullptr;
  for (const auto& tab : *PurchaseGoods->Shop()->Tabs())
    if (tab && tab->Name() == name) return tab;
  return nullptr;
}

// With `checkActive` false an inactive tile counts too, as TryFindCategoryByGood needs; the
// overload for the whole shop passes true.
bool ShopScrollManager::IsDefinedAt(const Ptr<wire::GoodShopTabConfig>& tab,
                                    const std::string& goodId, bool checkActive) {
  if (!tab || !tab->Tiles()) return false;
  for (const auto& tile : *tab->Tiles())
    if (tile && tile->GoodId() == goodId && (!checkActive || tile->Active())) return true;
  return false;
}

Ptr<wire::GoodShopTabConfig> ShopScrollManager::TryFindCategoryByGood(
    const std::string& goodId) const {
  if (!PurchaseGoods || !PurchaseGoods->Shop() || !PurchaseGoods->Shop()->Tabs()) return nullptr;
  for (const auto& tab : *PurchaseGoods->Shop()->Tabs())
    if (IsDefinedAt(tab, goodId, false)) return tab;
  return nullptr;
}

bool ShopScrollManager::IsDefinedAt(const Ptr<wire::GoodShopTabsConfig>& shop,
                                    const std::string& goodId) {
  if (!shop || !shop->Tabs()) return false;
  for (const auto& tab : *shop->Tabs())
    if (IsDefinedAt(tab, goodId, true)) return true;
  return false;
}

bool ShopScrollManager::IsDefinedAtShop(const std::string& goodId) const {
  return PurchaseGoods && IsDefinedAt(PurchaseGoods->Shop(), goodId);
}

// ---- availability ----

bool ShopScrollManager::IsExpired(const wire::PurchaseGood& good) const {
  // The comparison is strict: a good expiring at 100 is still valid at server time 100 and expired
  // at 101. A good without the timestamp never expires.
  return good.HasExpirationTimestamp() &&
         good.ExpirationTimestamp() < settings->CurrentServerTimestamp();
}

bool ShopScrollManager::IsCooldownActive(const wire::PurchaseGood& good) const {
  // A cooldown ending at 100 is over at 100 exactly, so the good becomes available at that moment.
  return good.HasCooldownExpirationTimestamp() &&
         settings->CurrentServerTimestamp() < good.CooldownExpirationTimestamp();
}

bool ShopScrollManager::IsAvailableByTime(const wire::PurchaseGood& good) const {
  return !IsExpired(good) && !IsCooldownActive(good);
}

bool ShopScrollManager::IsAvailableToBuy(const wire::PurchaseGood& good) const {
  // Only a price with a store SKU depends on the store; a good without a price or without a SKU
  // passes at once.
  if (!good.Price() || !good.Price()->HasSku()) return true;
  // Asked for only here: the purchase service comes up with the store, after the screens.
  return DependencyInjector::Resolve<InAppPurchaseManager>()->StoreInitialized();
}

// Both bounds are inclusive and a missing one is open. Without a profile or VIP data the level is
// 0, so a good with a minimum of 1 is refused while one without a minimum passes.
bool ShopScrollManager::IsAvailableByVip(const wire::PurchaseGood& good) const {
  const auto& profile = settings->Profile();
  const int32_t level = profile && profile->Vip() ? profile->Vip()->Level() : 0;
  const int32_t min = good.HasRequiredMinVipLevel() ? good.RequiredMinVipLevel() : 0;
  const int32_t max = good.HasRequiredMaxVipLevel() ? good.RequiredMaxVipLevel() : INT32_MAX;
  return min <= level && level <= max;
}

bool ShopScrollManager::IsAvailableBySubscription(const wire::PurchaseGood& good) const {
  if (!good.HasRequiredSubscriptionType()) return true;
  auto subscriptions = DependencyInjector::Resolve<SubscriptionsManager>();
  return subscriptions->IsSupported() &&
         subscriptions->HasSubscription(good.RequiredSubscriptionType());
}

bool ShopScrollManager::IsAvailableByCount(const wire::PurchaseGood& good) {
  // The limit applies only when both the count and the limit were sent; if either is absent the
  // good is not limited. With a limit of 3, the good is available at 2 purchases and no longer at
  // 3.
  return !(good.HasPurchasedTimes() && good.HasPurchaseTimesLimit()) ||
         good.PurchasedTimes() < good.PurchaseTimesLimit();
}

bool ShopScrollManager::IsAvailableByCountGlobal(const wire::PurchaseGood& good) {
  return !(good.HasGlobalPurchasedTimes() && good.HasGlobalPurchaseTimesLimit()) ||
         good.GlobalPurchasedTimes() < good.GlobalPurchaseTimesLimit();
}

bool ShopScrollManager::IsAvailableByResetTime(const wire::PurchaseGood& good) {
  // Here the limit alone switches the test on, and the count is the one since the last price
  // reset.
  return !good.HasPurchaseTimesLimitBeforePriceReset() ||
         good.TimesPurchasedSinceLastPriceReset() < good.PurchaseTimesLimitBeforePriceReset();
}

bool ShopScrollManager::IsAvailable(const Ptr<wire::PurchaseGood>& good) const {
  if (!good) return false;
  return IsAvailableByTime(*good) && IsAvailableToBuy(*good) && IsAvailableByVip(*good) &&
         IsAvailableBySubscription(*good) && IsAvailableByCount(*good) &&
         IsAvailableByCountGlobal(*good) && IsAvailableByResetTime(*good);
}

// `end` is written whichever value is returned. With a cooldown until 100, a price reset at 150
// and a limit of 1 already used, `end` is 150 and the result is true at server time 120; with the
// limit not used up, `end` is 100 and the result is false.
bool ShopScrollManager::TryGetMaxCooldownTimestamp(const wire::PurchaseGood& good,
                                                   int64_t& end) const {
  if (good.HasPurchaseTimesLimitBeforePriceReset() &&
      good.TimesPurchasedSinceLastPriceReset() >= good.PurchaseTimesLimitBeforePriceReset())
    end = std::max(good.CooldownExpirationTimestamp(), good.NextPriceResetTimestamp());
  else
    end = good.CooldownExpirationTimestamp();
  return end > settings->CurrentServerTimestamp();
}

bool ShopScrollManager::IsAvailableToDisplay(const Ptr<wire::PurchaseGood>& good) const {
  if (!good) return false;
  int64_t end = 0;
  // Only a good that is both waiting and has a real expiration can be hidden. With a wait ending
  // at 150, an expiration of 140 or 150 hides it and 160 shows it; an expiration of 0 counts as
  // none.
  if (TryGetMaxCooldownTimestamp(*good, end) && good->HasExpirationTimestamp() &&
      good->ExpirationTimestamp() >= 1)
    return good->ExpirationTimestamp() > end;
  return true;
}

bool ShopScrollManager::IsAvailableByPriceAd(const Ptr<wire::PurchaseGood>& good) const {
  if (!good || !good->Price()) return false;
  const auto& price = good->Price();
  // True while views remain to be watched: 3 of 5 passes, 5 of 5 does not.
  return price->HasAdViewTimes() && good->AdTimesViewed() < price->AdViewTimes();
}

bool ShopScrollManager::IsAvailableByPriceCashOrPremium(const Ptr<wire::PurchaseGood>& good) const {
  if (!good || !good->Price() || !good->Price()->Price()) return false;
  const auto& profile = settings ? settings->Profile() : nullptr;
  return PriceChecks::IsEnough(good->Price()->Price().get(), profile.get());
}

// Free comes first, as such a good needs no further test. A price with ad views can be met in
// either way, so once the views are used up the good can still be paid for in currency, if it has
// such a price and the player has enough.
bool ShopScrollManager::IsAvailableByPrice(const Ptr<wire::PurchaseGood>& good) const {
  if (!good || !good->Price()) return false;
  if (good->Price()->Free()) return true;
  if (good->Price()->HasAdViewTimes())
    return IsAvailableByPriceAd(good) || IsAvailableByPriceCashOrPremium(good);
  return IsAvailableByPriceCashOrPremium(good);
}

// The order of the tiles matters, so moving a tile changes the result as adding one does. Active
// tiles "a" and "c" around an inactive "b" give "ac"; a null tab or one without tiles gives an
// empty string.
std::string ShopScrollManager::CreateTabContentHash(const Ptr<wire::GoodShopTabConfig>& tab) {
  std::string hash;
  if (!tab || !tab->Tiles()) return hash;
  for (const auto& tile : *tab->Tiles())
    if (tile && tile->Active() && !tile->GoodId().empty()) hash += tile->GoodId();
  return hash;
}

// The hash is computed once per tab name and reused until UpdateGoods clears the cache.
std::string ShopScrollManager::GetTabContentHash(const Ptr<wire::GoodShopTabConfig>& tab) {
  if (!tab) return {};
  auto it = tabContentHashCache_.find(tab->Name());
  if (it != tabContentHashCache_.end()) return it->second;
  return tabContentHashCache_[tab->Name()] = CreateTabContentHash(tab);
}

bool ShopScrollManager::IsGoodEventLinksActive(const Ptr<wire::PurchaseGood>& good) {
  return good && good->GoodEventLinks() && good->GoodEventLinks()->Active();
}

void ShopScrollManager::RequestSync(bool showLoadingOverlay) {
  if (IsSyncRequested) return;
  CommonRequests::PlayerCarSelectRequestConfig config;
  // The answer's catalogue reaches UpdateGoods through the response handler first.
  config.OnSuccess = {
      {this, [this](Ptr<wire::PlayerCarSelectResponse>) { OnSyncRequestSuccess(); }}};
  // A failed sync (which the error handler presents) must not block every later one, nor
  // leave the loading logo up.
  config.OnFailure = {{this, [this](Failure) { OnSyncRequestSuccess(); }}};
  // Raised before the request goes out, so that an answer arriving during the send would clear the
  // flag and not have it set again afterwards.
  IsSyncRequested = true;
  if (showLoadingOverlay && uiManager) uiManager->ShowSvLoadingLogo();
  CommonRequests::SendPlayerCarSelectRequest(config);
}

// Ends a sync after success and failure alike. The logo is hidden without asking whether this sync
// showed it.
void ShopScrollManager::OnSyncRequestSuccess() {
  IsSyncRequested = false;
  if (uiManager) uiManager->HideSvLoadingLogo();
}

bool ShopScrollManager::HasPurchaseGoods() const {
  return PurchaseGoods != nullptr;
}
