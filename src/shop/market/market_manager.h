// The player's storage and the auction market: free storage and auction slots, the cached
// market list of the current car, buying a lot (with a storage slot when storage is full,
// after the funds check), recalling own lots, the premium refresh, every storage and market
// request, the filter settings the market and storage screens share, item names and the
// install questions of the race hints. A service; main thread only.
//
// Requests hold the UI input lock until their answer; network failures go only to the server
// link's error handling (which offers a retry), server errors reach the failure callback too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "shop/funds/price_manager.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class Client;
class PlayerManager;
class Profile;
class Settings;
class UIManager;
class InventoryItemModel;
class PlayerCar;
class VipManager;

class MarketManager : public Object {
  REFLECTED;

 public:
  static constexpr int32_t INVENTORY_ADDITIONAL_SLOT_PRICE_ID = 2200;
  static constexpr int32_t MARKET_ADDITIONAL_SLOT_PRICE_ID = 2201;
  static constexpr int32_t MARKET_RECALL_PRICE_ID = 2202;
  static constexpr int32_t RESET_REFRESH_MARKET_COOLDOWN_PRICE_ID = 2210;

  using Lots = Ptr<List<Ptr<wire::MarketItem>>>;
  // Whether the lot was bought, and the storage item it became (0 when none matches).
  using BuyFinished = Callback<bool, int32_t>;

  struct InventoryBlueprintsFilter {
    std::vector<wire::UpgradeCategory> filterCategories;
    std::vector<wire::SuspensionTuningType> filterSuspensionTypes;
    bool filterByCar = false, filterByCarClassTier = false, filterSuspension = false;
    bool filterOneStar = false, filterTwoStars = false, filterThreeStars = false;
    bool filterOnlyOnSale = false;

    bool IsFilterByCategory(wire::UpgradeCategory category) const;
    bool IsFilterBySuspensionType(wire::SuspensionTuningType type) const;
    void SwitchFilterByCategory(wire::UpgradeCategory category);
    void SwitchFilterBySuspensionTypes(wire::SuspensionTuningType type);
    bool IsFilterByStars(int stars) const;
    void SetFilterByStars(int stars, bool value);
    bool IsBlueprintFilter() const { return !filterCategories.empty(); }
    bool HaveCategoryFilters() const { return !filterCategories.empty(); }
    bool HaveSuspensionTypesFilters() const { return !filterSuspensionTypes.empty(); }
    bool HaveStarFilters() const { return filterOneStar || filterTwoStars || filterThreeStars; }
    bool IsFilterByCar() const { return filterByCar; }
    void SetFilterByCar(bool value) { filterByCar = value; }
    bool IsSuspensionFilter() const { return filterSuspension; }
    void SetSuspensionFilter(bool value) { filterSuspension = value; }
    bool IsFilterByCarClassTier() const { return filterByCarClassTier; }
    void SetFilterByCarClassTier(bool value) { filterByCarClassTier = value; }
    bool IsFilterOnlyOnSale() const { return filterOnlyOnSale; }
    void SetFilterOnlyOnSale(bool value) { filterOnlyOnSale = value; }
    bool HaveFilters() const;
    void Clear() { *this = InventoryBlueprintsFilter(); }
    void Set(const InventoryBlueprintsFilter& other) { *this = other; }
  };
  struct InventoryImproversFilter {
    bool filterByCar = false, filterOneStar = false, filterTwoStars = false,
         filterThreeStars = false;
    bool IsFilterByStars(int stars) const;
    void SetFilterByStars(int stars, bool value);
    bool IsFilterByCar() const { return filterByCar; }
    void SetFilterByCar(bool value) { filterByCar = value; }
    bool HaveStarFilters() const { return filterOneStar || filterTwoStars || filterThreeStars; }
    bool HaveFilters() const { return filterByCar || HaveStarFilters(); }
    void Clear() { *this = InventoryImproversFilter(); }
    void Set(const InventoryImproversFilter& other) { *this = other; }
  };

  MarketManager();
  ~MarketManager() override;

  // Storage and slots, rebuilt on every profile update and switch.
  int32_t StorageEmptySlotsCount = 0;
  int32_t AuctionEmptySlotsCount() const;
  void RefreshProfileItems();
  // The storage list: stored items (new marks, no locks) and own lots (market-locked), more
  // stars first, then the higher car id, then the higher item id.
  virtual const std::vector<Ptr<InventoryItemModel>>& GetStorageItems() const {
    return storageItems_;
  }
  // The placeholder of a free slot, shared by every list.
  const Ptr<InventoryItemModel>& EmptySlotItemModel() const { return emptySlotItemModel_; }
  // The slot-buying entries, priced in premium currency at their first read.
  const Ptr<InventoryItemModel>& BuyStorageSlotItemModel();
  const Ptr<InventoryItemModel>& BuyAuctionSlotItemModel();

  // The market list of the current car, from the cache or by request; null without a list.
  virtual void GetMarketItems(Callback<Lots> resultCallback, bool forceMarketRefresh);
  void ClearMarketItemsCache();
  // The end of the list's cool-down in unix seconds; 0 without a cached list.
  virtual int64_t MarketItemsRefreshTimestamp() const;
  void RefreshMarketItemsWithGold(Callback<Ptr<wire::MarketAdsResponse>> onSuccess);
  // Sends the paid refresh once the funds check has passed.
  virtual void RequestPaidRefresh(const Ptr<wire::Price>& price,
                                  Callback<Ptr<wire::MarketAdsResponse>> onSuccess);

  // Buys a lot; the callback fires once at the end. A second purchase while one runs is
  // answered (false, 0) at once.
  virtual void BuyMarketItem(const Ptr<wire::MarketItem>& lot, BuyFinished onFinishAction);
  void RecallMarketItem(const Ptr<wire::MarketItem>& lot, Callback<bool> onFinished);

  // Requests.
  virtual void SellUpgrade(int32_t upgradeId, wire::UpgradeCategory category,
                           wire::UpgradeUnit unit, const Ptr<wire::Price>& price,
                           Callback<> success, Callback<Failure> failure);
  virtual void PurchaseSlots(int32_t quantity, const Ptr<wire::Price>& price,
                             const Ptr<List<int32_t>>& pendingItemIds, Callback<> success,
                             Callback<Failure> failure);
  virtual void SellItems(const Ptr<List<Ptr<wire::InventoryItem>>>& items,
                         const Ptr<wire::Price>& price, Callback<> success,
                         Callback<Failure> failure);
  // `failure` runs when the server refuses; without it only the central handling hears of it.
  virtual void MarketPurchaseSlot(const Ptr<wire::Price>& price, Callback<> success,
                                  Callback<Failure> failure = {});
  virtual void MarketSale(int32_t inventoryItemId, const Ptr<wire::Price>& askingPrice,
                          const Ptr<wire::Price>& slotPrice, Callback<> success,
                          Callback<Failure> failure);
  virtual void PurchaseBlueprintOffer(const Ptr<::Profile>& profile,
                                      const Ptr<wire::SpecialOffer>& offer, Callback<> success,
                                      Callback<Failure> failure);
  virtual void ApplyWildCard(int64_t playerCarId, int32_t inventoryItemId,
                             wire::UpgradeCategory category, wire::UpgradeUnit unit,
                             Callback<Ptr<wire::ApplyWildCardResponse>> success,
                             Callback<Failure> failure);
  virtual void RequestTopUpgradedUnits(int64_t playerCarId, int32_t inventoryItemId,
                                       wire::UpgradeCategory category,
                                       Callback<Ptr<Set<wire::UpgradeUnit>>> success,
                                       Callback<Failure> failure);

  // Stored blueprints without a lock of that category and catalogue car, in storage order. The
  // list is reused: read it at once.
  const std::vector<Ptr<InventoryItemModel>>& GetStorageBlueprints(wire::UpgradeCategory category,
                                                                   int32_t carId);

  // The race hints' questions about a player car's upgrade slots.
  bool IsCategoryLocked(wire::UpgradeCategory category) const;
  // Affordable as it is, or with what is missing charged in premium currency (changes `price`).
  bool IsEnoughFundsToInstall(const PlayerCar& car, wire::Price& price) const;
  bool IsAnyUpgradeToInstall(const PlayerCar& car);
  bool IsAllWhiteUpgradesInstalled(const PlayerCar& car) const;

  // The display name of a stored item; empty for kinds without one.
  static std::string GetInventoryItemName(const wire::InventoryItem& item);
  std::string GetConfirmPurchaseMessage(const wire::InventoryItem& item,
                                        const Ptr<wire::Price>& price) const;
  STV::ConfirmPurchaseScreenConfig GetConfirmPurchaseScreenConfig(
      const wire::InventoryItem& item, const Ptr<wire::Price>& price) const;

  InventoryBlueprintsFilter FilterMarketBlueprints, FilterStorageBlueprints;
  InventoryImproversFilter FilterMarketImprovers, FilterStorageImprovers;

  Inject<::Settings> settings{this};
  Inject<::Client> networkClient{this};
  Inject<ApplicationEventDispatcher> appEventDispatcher{this};
  Inject<::PlayerManager> playerManager{this};
  Inject<::UIManager> uiManager{this};
  Inject<::VipManager> vipManager{this};
  Inject<::PriceManager> priceManager{this};

 protected:
  void PostConstruct();
  void Dispose();
  virtual void ExecuteGetMarketItems();
  virtual void MarketAds(const Ptr<::Profile>& profile, int32_t carId, Callback<Lots> success,
                         Callback<Failure> failure);
  virtual void MarketPurchase(const Ptr<wire::MarketItem>& lot, const Ptr<wire::Price>& slotPrice,
                              Callback<> success, Callback<Failure> failure);
  virtual void MarketRecall(int32_t inventoryItemId, const Ptr<wire::Price>& recallPrice,
                            Callback<> success, Callback<Failure> failure);

  void FireMarketReceivers();
  bool IsMarketCacheValid() const;
  void StoreMarketCache(const Lots& lots);

  Lots marketCache_;
  int64_t marketCacheProfileId_ = 0;
  int64_t marketCachePlayerCarId_ = 0;
  std::optional<int64_t> marketCacheTime_;  // local unix seconds
  std::vector<Callback<Lots>> onMarketRequestFinish_;

 private:
  void OnProfileSwitched(const Ptr<::Profile>& profile);
  // "upgrade.buy" spending of a bought blueprint, with its car and upgrade.
  void ReportBlueprintSpending(const wire::UpgradeBlueprint& blueprint,
                               const Ptr<wire::Price>& price, int32_t fundsBefore,
                               int32_t premiumBefore);
  void PurchaseLot(const Ptr<wire::Price>& price, bool withSlot);
  // A lot the server sold the player: reported, announced, and finished with the stored item.
  void CompleteLotPurchase(const Ptr<wire::MarketItem>& lot, const Ptr<wire::Price>& price,
                           int32_t fundsBefore, int32_t premiumBefore);
  void FinishPurchase(bool bought, int32_t inventoryItemId);
  int32_t RefreshCooldown() const;
  int64_t LocalNow() const;

  std::vector<Ptr<InventoryItemModel>> storageItems_;
  std::vector<Ptr<InventoryItemModel>> buffer_;
  Ptr<InventoryItemModel> emptySlotItemModel_;
  Ptr<InventoryItemModel> buyStorageSlotItemModel_;
  Ptr<InventoryItemModel> buyAuctionSlotItemModel_;
  int32_t auctionEmptySlots_ = 0;
  int32_t additionalSlotsFromVip_ = 0;
  Ptr<wire::MarketItem> itemToPurchase_;
  bool buyingMarketItemInProgress_ = false;
  BuyFinished onBuyMarketItemFinish_;
};
