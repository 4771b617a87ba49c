// The shop's goods catalogue as the server sends it: taking a new catalogue (and pruning the
// per-profile values that refer to tabs and popup placements it no longer has), the view
// counters of the goods popups, where a good is placed in the tabs, whether a good's price can
// be paid, and a tab's content hash. The catalogue lives from the first one after login until
// the next login. A service; main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class Settings;
class UIManager;

class ShopScrollManager : public Object {
  REFLECTED;

 public:
  static constexpr const char* TabsContentHashKey = "tabsContentHash";
  static constexpr const char* PopupGoodPlacementViewTotalKey = "popupGoodPlacementViewTotal";
  static constexpr const char* PopupGoodPlacementViewPauseKey = "popupGoodPlacementViewPause";
  static constexpr const char* MlOfferViewedKey = "mlOfferViewed";

  ShopScrollManager();
  ~ShopScrollManager() override;

  Ptr<wire::PurchaseGoods> PurchaseGoods;
  // The goods catalogue has come from the server.
  bool HasPurchaseGoods() const;
  bool IsSyncRequested = false;
  // The place whose popups were asked for last.
  std::optional<wire::GoodPopupPlacement> PreviousPlacement;
  Event<> PurchaseGoodsUpdated;

  // Prunes the stored values against the catalogue held until now, then keeps the new one.
  void UpdateGoods(const Ptr<wire::PurchaseGoods>& purchaseGoods);
  void ClearGoods();

  // "<placement>-<good id>".
  static std::string GetPopupPlacementId(wire::GoodPopupPlacement placement,
                                         const std::string& goodId);
  void UpdateMLOfferPopup(const Ptr<wire::PurchaseGood>& good, const std::string& placementId);
  // The candidate popups of a place, in list order: active conditions, a good in the
  // catalogue, and that good linked to an active event or available and shown.
  // The place becomes the previous placement.
  std::vector<Ptr<wire::GoodPopup>> GetPopups(wire::GoodPopupPlacement placement);
  // Whether the good is due at this visit of its place: shown fewer times than allowed and not
  // pausing. A personal offer whose offer id changed starts counting again.
  bool CheckPopupConditions(const Ptr<wire::PurchaseGood>& good, const std::string& popupId,
                            const wire::GoodPopupConditions& conditions);
  // Counts one visit: the total grows on a visit that is not paused, and the pause runs up to
  // its length and back to 0. Nothing changes once the total is reached.
  void IncrementPopupView(const std::string& popupId, const wire::GoodPopupConditions& conditions);
  void ResetPopupViewConditions(const std::string& placementId);
  void ResetPopupView(const std::string& placementId);
  // Forgets the view counters of the popups whose good is linked to a car purchase.
  void ResetPopupViewWithLinkedCar();
  bool IsPopupAllowedToBeReset(const Ptr<wire::GoodPopup>& popup) const;

  Ptr<wire::PurchaseGood> TryFindGood(const std::string& goodId) const;
  Ptr<wire::GoodShopTabConfig> TryFindCategory(const std::string& name) const;
  // The first tab holding a tile of the good, active or not.
  Ptr<wire::GoodShopTabConfig> TryFindCategoryByGood(const std::string& goodId) const;
  static bool IsDefinedAt(const Ptr<wire::GoodShopTabConfig>& tab, const std::string& goodId,
                          bool checkActive);
  // Some tab holds an active tile of the good.
  bool IsDefinedAtShop(const std::string& goodId) const;
  static bool IsDefinedAt(const Ptr<wire::GoodShopTabsConfig>& shop, const std::string& goodId);

  // Availability of a good (paying for it is a separate test); "now" is the server time.
  bool IsExpired(const wire::PurchaseGood& good) const;
  bool IsCooldownActive(const wire::PurchaseGood& good) const;
  bool IsAvailableByTime(const wire::PurchaseGood& good) const;
  bool IsAvailableToBuy(const wire::PurchaseGood& good) const;
  bool IsAvailableByVip(const wire::PurchaseGood& good) const;
  bool IsAvailableBySubscription(const wire::PurchaseGood& good) const;
  static bool IsAvailableByCount(const wire::PurchaseGood& good);
  static bool IsAvailableByCountGlobal(const wire::PurchaseGood& good);
  static bool IsAvailableByResetTime(const wire::PurchaseGood& good);
  // Every test above, stopping at the first that fails.
  bool IsAvailable(const Ptr<wire::PurchaseGood>& good) const;
  // The end of the good's current wait (a pause, or the next price reset once the period's
  // purchases are used up); true while it lies ahead.
  bool TryGetMaxCooldownTimestamp(const wire::PurchaseGood& good, int64_t& end) const;
  // A waiting good that would expire before its wait ends is not shown at all.
  bool IsAvailableToDisplay(const Ptr<wire::PurchaseGood>& good) const;

  bool IsAvailableByPrice(const Ptr<wire::PurchaseGood>& good) const;
  bool IsAvailableByPriceAd(const Ptr<wire::PurchaseGood>& good) const;
  bool IsAvailableByPriceCashOrPremium(const Ptr<wire::PurchaseGood>& good) const;

  // The good ids of the tab's active tiles, in tile order, without separators.
  std::string CreateTabContentHash(const Ptr<wire::GoodShopTabConfig>& tab);
  // The cached hash of a tab.
  std::string GetTabContentHash(const Ptr<wire::GoodShopTabConfig>& tab);
  static bool IsGoodEventLinksActive(const Ptr<wire::PurchaseGood>& good);
  // Asks for a fresh catalogue (it comes with the car-select answer) unless one is on its
  // way; the loading logo shows meanwhile when asked. A failure ends the sync as well.
  virtual void RequestSync(bool showLoadingOverlay);
  void OnSyncRequestSuccess();

  Inject<::Settings> settings{this};
  Inject<::UIManager> uiManager{this};

 protected:
  // Nothing to set up here; offline mode loads its own catalogue.
  virtual void PostConstruct() {}

 private:
  bool ContainsPlacement(const std::string& placementId) const;
  std::map<std::string, std::string> tabContentHashCache_;
  // The catalogue's goods by id (the first of an id), made again when its list is another one or
  // has another length: every tile, badge and popup looks its good up by id. The list is held,
  // so that a new one cannot take its place unnoticed.
  mutable std::unordered_map<std::string, Ptr<wire::PurchaseGood>> goodsById_;
  mutable Ptr<Object> indexedGoods_;
  mutable size_t indexedCount_ = 0;
};
