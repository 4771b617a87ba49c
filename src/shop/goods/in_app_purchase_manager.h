// Buying a shop good priced in the game's own currencies: a fixed chain of input lock, memory
// clean-up, the purchase notification (143), the purchase (142), the celebration, the bought
// car made current, the lobby's reward popups and the caller's callback. The client changes no
// balance itself: the answers carry the changed profile, cars and catalogue. Also answers
// whether the player's product catalogue holds special products. A service; main thread only.
//
// Exactly one of OnSuccess and OnFailure runs for an answered purchase; neither while a network
// failure waits for the player's retry (the purchase's lock stays held meanwhile).
#pragma once

#include <cstdint>
#include <string>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "net/client.h"
#include "ui/ui_manager.h"
#include "wire/PurchaseSource.h"
#include "wire/wire_fwd.h"

class Client;
class MemoryCleaner;
class Settings;
class ShopScrollManager;

// What is bought: a shop good, or a catalogue product with its cash multipliers.
class InAppProductInfo : public Object {
  REFLECTED;

 public:
  InAppProductInfo();
  // A good; with `withSku` its price's SKU too.
  InAppProductInfo(Ptr<wire::PurchaseGood> good, bool withSku);
  ~InAppProductInfo() override;

  Ptr<wire::PurchaseGood> Good;
  Ptr<wire::PurchaseProduct> Product;
  std::string Sku;
  std::string Title;
  Ptr<Map<wire::License, int32_t>> CashMultiplier;

  bool HasGood() const { return Good != nullptr; }
  bool HasSku() const { return !Sku.empty(); }
  std::string ServerId() const;
  bool IsSpecial() const;
  bool IsFeatured() const;
  std::string ToString() const;
};

struct PurchasingGoodConfig {
  wire::PurchaseSource Source = wire::PurchaseSource::Shop;
  Ptr<InAppProductInfo> Product;
  Ptr<InputLock> InputLock;
  Callback<> OnSuccess;
  Callback<> OnFailure;
  Ptr<List<int32_t>> PendingItemIds;
  bool ShowCelebrationPopup = true;
};

class InAppPurchaseManager : public Object {
  REFLECTED;

 public:
  InAppPurchaseManager();
  ~InAppPurchaseManager() override;

  // The only entry point for goods. The config is kept as the last one.
  virtual void PurchaseV2(const std::shared_ptr<PurchasingGoodConfig>& config);
  // This platform has no store of its own: its set-up is done at once.
  virtual bool StoreInitialized() const { return true; }
  void InitializeStore(Callback<> onDone);

  // Every catalogue product of the active profile (products, featured, VIP-only), or null.
  Ptr<List<Ptr<wire::PurchaseProduct>>> GetProfileProducts() const;
  bool ContainsSpecialProducts() const;
  bool ContainsSpecialFeaturedProducts() const;
  // The first car of the first prize of the good that gives cars; 0 and false without one.
  static bool TryFindCar(const wire::PurchaseGood& good, int32_t& carId);

  Inject<::Client> client{this};
  Inject<::Settings> settings{this};
  Inject<::UIManager> uiManager{this};
  Inject<::MemoryCleaner> memoryCleaner{this};
  Inject<::ShopScrollManager> shopScrollManager{this};

 protected:
  // Goods without a SKU go on to the goods purchase; anything else ends as a failure here.
  virtual void StartPurchase(const std::shared_ptr<PurchasingGoodConfig>& config);
  void StartPurchaseGood(const std::shared_ptr<PurchasingGoodConfig>& config);
  // Shows the celebration and its follow-ups, then onClosed.
  void ShowCelebrationPopup(const Ptr<InAppProductInfo>& product, Callback<> onClosed);

 private:
  void Notify(const std::shared_ptr<PurchasingGoodConfig>& config);
  // Sends the purchase; its answer goes on once the store's transactions are reported.
  void SendPurchaseRequestV2(const Ptr<wire::PurchaseRequestV2>& request,
                             Callback<Ptr<wire::PurchaseResponseV2>> onSuccess,
                             Client::FailureHandler onFailure, bool isPopup);
  // The shop forgets the popup views linked to a car, then onClosed.
  void OnCarSelectedSuccess(Callback<> onClosed);
  void CheckForCarPurchasedFromGood(Callback<> onClosed, bool hasGood, int32_t carId);
  static void Release(PurchasingGoodConfig& config);

  std::shared_ptr<PurchasingGoodConfig> lastPurchasingGoodConfig_;
};

// Buying goods from the offer popups.
namespace InAppPurchasingMediator {
void PurchaseCommonGood(const Ptr<wire::PurchaseGood>& good, Callback<> callback,
                        Callback<> failure);
// The extended-storage good, keeping the pending storage items.
void PurchaseGarageParts(const Ptr<List<int32_t>>& pendingItemIds, bool showCelebrationPopup,
                         Callback<> callback, Callback<> failure);
void Purchase(const std::shared_ptr<PurchasingGoodConfig>& config);
Ptr<wire::PurchaseGood> GetUniqueGood(wire::UniqueGoodType goodType);
}  // namespace InAppPurchasingMediator
