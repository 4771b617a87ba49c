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
#include <vector>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "net/client.h"
#include "ui/screens/input_lock.h"
#include "wire/PurchaseProductBadge.h"
#include "wire/PurchaseSource.h"
#include "wire/UniqueGoodType.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class Client;
class MemoryCleaner;
class Profile;
class Settings;
class ShopScrollManager;
class UIManager;

// What is bought: a shop good, or a catalogue product with its cash multipliers.
class InAppProductInfo : public Object {
  REFLECTED;

 public:
  InAppProductInfo();
  // A good; with `withSku` its price's SKU too.
  InAppProductInfo(Ptr<wire::PurchaseGood> good, bool withSku);
  // A catalogue product: SKU and title from `base`, the catalogue's cash multipliers.
  InAppProductInfo(const InAppProductInfo& base, Ptr<wire::PurchaseProduct> product,
                   Ptr<Map<wire::License, int32_t>> cashMultiplier);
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
  bool IsSubscription() const;
  bool IsSubscriptionV2() const;
  // A premium-currency pack (no subscription) and a funds pack.
  bool IsGoldCurrency() const;
  bool IsCashCurrency() const;
  wire::PurchaseProductBadge Badge() const;
  wire::UniqueGoodType UniqueGoodType() const;
  // The product's title, else the text of "PurchaseProduct_" and its id; empty without one.
  std::string LocalizedTitle() const;
  // "Most popular" and "Best value" for those badges, else the product's own badge text.
  std::string LocalizedBadge() const;
  // The amounts the product gives this profile: times the licence's cash multiplier when the
  // product uses it; the bonus includes what VIP time adds.
  int32_t GetBaseAmount(const Profile& profile) const;
  int32_t GetBonusAmount(const Profile& profile) const;
  std::string ToString() const;

  // What a product tile shows of a purchase as it was before it: the balances and the amounts
  // and VIP points the product gives.
  struct PrePurchaseState {
    PrePurchaseState();
    PrePurchaseState(const PrePurchaseState&);
    PrePurchaseState& operator=(const PrePurchaseState&);
    ~PrePurchaseState();

    Ptr<InAppProductInfo> Product;
    Ptr<wire::SpecialOffer> SpecialOffer;
    Ptr<wire::Price> Wallet;
    int32_t ProductBaseAmount = 0;
    int32_t ProductBonusAmount = 0;
    int32_t VipPoints = 0;

    static PrePurchaseState SampleV2(const Settings& settings, Ptr<InAppProductInfo> product);
    // The same, keeping a copy of the special offer the purchase belongs to.
    static PrePurchaseState Sample(const Settings& settings, Ptr<InAppProductInfo> product,
                                   const Ptr<wire::SpecialOffer>& specialOffer);
  };

 private:
  int32_t Multiplied(const Profile& profile, int32_t amount) const;
};

struct PurchasingGoodConfig {
  wire::PurchaseSource Source = wire::PurchaseSource::Shop;
  Ptr<InAppProductInfo> Product;
  Ptr<InputLock> InputLock;
  Callback<> OnSuccess;
  Callback<> OnFailure;
  Ptr<List<int32_t>> PendingItemIds;
  bool ShowCelebrationPopup = true;
  // The wallet before this purchase, taken as it is sent, for its celebration.
  InAppProductInfo::PrePurchaseState PrePurchase;
  // Set before OnFailure fires when the answer was lost but a sync found the purchase applied:
  // the player holds the good, and has been told so.
  bool AppliedThoughAnswerLost = false;
};

class InAppPurchaseManager : public Object {
  REFLECTED;

 public:
  InAppPurchaseManager();
  ~InAppPurchaseManager() override;

  // The only entry point for goods. The config is kept as the last one. A product sold by a
  // store fails without a word to the server: this platform has no store.
  virtual void PurchaseV2(const std::shared_ptr<PurchasingGoodConfig>& config);
  // This platform has no store of its own: its set-up is done at once.
  virtual bool StoreInitialized() const { return true; }
  void InitializeStore(Callback<> onDone);

  // Every catalogue product of the active profile (products, featured, VIP-only), or null.
  Ptr<List<Ptr<wire::PurchaseProduct>>> GetProfileProducts() const;
  // One descriptor per catalogue product, in catalogue order, with the catalogue's cash
  // multipliers; made again only when the catalogue's product ids change, and after
  // InvalidateProductCache (a new language, the store set up again). Empty without a catalogue.
  Ptr<List<Ptr<InAppProductInfo>>> GetProductDescriptors();
  // The descriptor of the catalogue product with that id, or null.
  Ptr<InAppProductInfo> FindProductDescriptor(const std::string& productId);
  void InvalidateProductCache();
  bool ContainsSpecialProducts() const;
  bool ContainsSpecialFeaturedProducts() const;
  // The first car of the first prize of the good that gives cars; 0 and false without one.
  static bool TryFindCar(const wire::PurchaseGood& good, int32_t& carId);

  Inject<::Client> client{this};
  Inject<::Settings> settings{this};
  Inject<::UIManager> uiManager{this};
  Inject<::MemoryCleaner> memoryCleaner{this};
  Inject<::ShopScrollManager> shopScrollManager{this};
  Inject<::ApplicationEventDispatcher> applicationEventDispatcher{this};

 protected:
  // Follows language changes for the cached descriptors.
  void PostConstruct();
  void Dispose();
  // Goods without a SKU go on to the goods purchase; anything else ends as a failure here.
  virtual void StartPurchase(const std::shared_ptr<PurchasingGoodConfig>& config);
  void StartPurchaseGood(const std::shared_ptr<PurchasingGoodConfig>& config);
  // Shows the celebration of this purchase (unless it asks for none) and its follow-ups,
  // then its OnSuccess. Purchases may overlap: each is celebrated by its own config.
  // `granted` is the good the purchase's answer booked (null: the product's own good is shown).
  void ShowCelebrationPopup(const PurchasingGoodConfig& config,
                            const Ptr<wire::PurchaseGood>& granted = nullptr);
  // What the celebration of the purchase about to be sent shows: the wallet before it.
  void SamplePrePurchase(PurchasingGoodConfig& config);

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
  // A good for game currency: no SKU, a good wrapped. Anything else needs a store.
  static bool IsGoodPurchase(const PurchasingGoodConfig& config);
  static void FailWithoutStore(PurchasingGoodConfig& config);

  std::shared_ptr<PurchasingGoodConfig> lastPurchasingGoodConfig_;
  Ptr<List<Ptr<InAppProductInfo>>> productCache_;
  std::vector<std::string> productCacheIds_;  // sorted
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
