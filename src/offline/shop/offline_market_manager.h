// The market service of offline mode: storage, listings, purchases, sales, slots, recalls,
// blueprint offers and wild cards are handled locally on the active profile, with no funds
// test (balances may go below zero). Every callback fires inside the call. The automation
// replaces the listings through the presets.
#pragma once

#include <cstdint>
#include <optional>

#include "offline/offline_world.h"
#include "offline/shop/offline_shop_builders.h"
#include "shop/market/market_manager.h"

class OfflineMarketManager : public MarketManager {
  REFLECTED;

 public:
  OfflineMarketManager();
  ~OfflineMarketManager() override;

  int64_t MarketItemsRefreshTimestamp() const override;
  void GetMarketItems(Callback<Lots> resultCallback, bool forceMarketRefresh) override;
  // Takes the refresh price and deals a new set of lots at once.
  void RequestPaidRefresh(const Ptr<wire::Price>& price,
                          Callback<Ptr<wire::MarketAdsResponse>> onSuccess) override;
  // A listed lot leaves the list and is bought; any other answers (false, 0).
  void BuyMarketItem(const Ptr<wire::MarketItem>& lot, BuyFinished onFinishAction) override;
  void SellUpgrade(int32_t upgradeId, wire::UpgradeCategory category, wire::UpgradeUnit unit,
                   const Ptr<wire::Price>& price, Callback<> success,
                   Callback<Failure> failure) override;
  void PurchaseSlots(int32_t quantity, const Ptr<wire::Price>& price,
                     const Ptr<List<int32_t>>& pendingItemIds, Callback<> success,
                     Callback<Failure> failure) override;
  void SellItems(const Ptr<List<Ptr<wire::InventoryItem>>>& items, const Ptr<wire::Price>& price,
                 Callback<> success, Callback<Failure> failure) override;
  void MarketPurchaseSlot(const Ptr<wire::Price>& price, Callback<> success,
                          Callback<Failure> failure = {}) override;
  void MarketSale(int32_t inventoryItemId, const Ptr<wire::Price>& askingPrice,
                  const Ptr<wire::Price>& slotPrice, Callback<> success,
                  Callback<Failure> failure) override;
  void PurchaseBlueprintOffer(const Ptr<::Profile>& profile, const Ptr<wire::SpecialOffer>& offer,
                              Callback<> success, Callback<Failure> failure) override;
  void ApplyWildCard(int64_t playerCarId, int32_t inventoryItemId, wire::UpgradeCategory category,
                     wire::UpgradeUnit unit, Callback<Ptr<wire::ApplyWildCardResponse>> success,
                     Callback<Failure> failure) override;
  void RequestTopUpgradedUnits(int64_t playerCarId, int32_t inventoryItemId,
                               wire::UpgradeCategory category,
                               Callback<Ptr<Set<wire::UpgradeUnit>>> success,
                               Callback<Failure> failure) override;

  // The listings: the standard ones, or `count` numbered ones.
  void RecreateMarketItems(bool standard, int32_t count = 0);
  void RecreateMarketItemsList(const Lots& lots);
  // The standard listings of the current car.
  Lots CreateItems();
  const Lots& Listings() const { return marketItems_; }

  Inject<::OfflineWorld> world{this};
  Inject<OfflineShopBuilders> shopBuilders{this};

 protected:
  void MarketAds(const Ptr<::Profile>& profile, int32_t carId, Callback<Lots> success,
                 Callback<Failure> failure) override;
  void MarketPurchase(const Ptr<wire::MarketItem>& lot, const Ptr<wire::Price>& slotPrice,
                      Callback<> success, Callback<Failure> failure) override;
  void MarketRecall(int32_t inventoryItemId, const Ptr<wire::Price>& recallPrice,
                    Callback<> success, Callback<Failure> failure) override;

 private:
  void Charge(const wire::Price* price, int sign);
  void ProfileChanged(bool newVersion);
  Lots marketItems_;
  std::optional<int64_t> saveTime_;
};
