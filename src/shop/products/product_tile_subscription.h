// The gold pass in the premium store: the entry tile that opens the list of passes, one tile per
// pass (its colour, its days, the premium funds it pays a day and in all, its VIP points and its
// store price), and the wide tile above that list that tells whether a pass runs and until when.
//
//   tile->InitGenericView();                    // the entry tile on the luxury page
//   tile->InitSpecificType(product, {});        // one pass in the list
//
// A press on a pass first checks the racing licence and the VIP rule and says by ticker what
// stops it. The passes are sold for real money by the phone's store, which this computer does
// not have: a press that passes the checks says so and nothing is charged. Components on the
// tile templates' roots. Main thread only.
#pragma once

#include <functional>
#include <map>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "wire/SubscriptionSubType.h"
#include "wire/SubscriptionType.h"
#include "wire/wire_fwd.h"

class InAppProductInfo;
class PriceManager;
class ProductListPopupScreen;
class ProductManager;
class ProductTileLoader;
class Settings;
class SpriteManager;
class SubscriptionsManager;
class TickersManager;
class Timer;
class UIAssetManager;
class UIManager;
class UiButton;
class UiGraphic;
class UiPicture;
class UiText;
class VipManager;

class ProductTileSubscription : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<ProductManager> productManager{this};
  Inject<VipManager> vipManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<UIManager> uiManager{this};
  Inject<SpriteManager> spriteManager{this};

  // Set from the template.
  Ref<UiButton> button;
  Ref<UiPicture> background;
  Ref<SceneObject> saleMarker, vipMarker, genericViewRoot, detailedViewRoot;
  Ref<UiText> amountPerDayTxt, totalAmount, numberOfDays, footerMainText, footerOldPriceText;
  Ref<UiGraphic> highlighImage;  // the band in the pass's colour
  Ref<SceneObject> vipPointsRoot;
  Ref<UiText> vipPointsTxt;

  // The pass colours by sub-type.
  const std::map<wire::SubscriptionSubType, UiColor> typeColorMap;

  ProductTileSubscription();

  // The entry tile: a sale mark when a pass is on sale; a press opens the list of passes.
  void InitGenericView();
  // The tile of one pass; `afterPurchase` runs after it was bought. Without a product the tile
  // hides itself.
  void InitSpecificType(const Ptr<InAppProductInfo>& product, Callback<> afterPurchase);
  void InitSpecificType(wire::SubscriptionSubType subType, Callback<> afterPurchase);
  void InitViewOnly(const Ptr<InAppProductInfo>& product);
  // A press on one pass: the licence and VIP checks, each a ticker that stops it.
  void PurchaseSubscription(const Ptr<InAppProductInfo>& product, Callback<> afterPurchase);

  const Ptr<InAppProductInfo>& Product() const { return product_; }

  void Awake() override;
  // The button: the subscription's purchase.
  void OnClicked();

 private:
  Ptr<InAppProductInfo> product_;
  Callback<> afterPurchase_;
  bool generic_ = false;
};

// The pass tile as the shop's strip builds it: the same tile, which also holds the price service.
class ProductTileSubscriptions : public ProductTileSubscription {
  REFLECTED;

 public:
  Inject<PriceManager> priceManager{this};
};

// The wide tile of the gold pass or of the VIP status: a running one with its time left (the
// lifetime pass says so instead), else the call to get one.
class SubscriptionStatusTileWide : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<ProductManager> productManager{this};
  Inject<VipManager> vipManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<UIManager> uiManager{this};
  Inject<UIAssetManager> uiAssetManager{this};

  // Set from the template.
  Ref<UiButton> button;
  Ref<UiPicture> background;
  Ref<SceneObject> amountPerDayRoot;
  Ref<UiText> amountPerDayValue;
  Ref<Timer> subscriptionTimer;
  Ref<UiText> activateText;

  wire::SubscriptionType tileType = wire::SubscriptionType::GOLD_PASS;

  void Init(wire::SubscriptionType type);
  void UpdateTile();
  // A running lifetime pass, or a running pass where the catalogue sells the yearly one alone,
  // is told by ticker; otherwise the list of passes opens.
  void OpenSubscriptionsList();
  void EnableButton(bool enabled);

  void Awake() override;

 private:
  void UpdateGoldPass();
  void UpdateVip();
};

// The wide tile of the investment plans: the premium funds a plan pays each day, and the call to
// take one while the player holds none. A press opens the plans popup.
class SubscriptionsStatusTileWide : public Component {
  REFLECTED;

 public:
  Inject<SubscriptionsManager> subscriptionsManager{this};

  // Set from the template.
  Ref<UiButton> button;
  Ref<UiText> amountPerDayValue, activateText;
  Ref<SceneObject> loadingGo;

  wire::SubscriptionType tileType = wire::SubscriptionType::GOLD_PASS;

  void Init();
  void UpdateTile();
  // The button off and the loading mark shown, until the plans are known.
  void InitLocked();
  void ShowLoading();
  void OpenSubscriptions();
  void EnableButton(bool enabled);

  void Awake() override;
};

// VIP time: the entry tile, one tile per catalogue product of VIP time (sold by the phone's store,
// so a press says so), or one per VIP status bought for premium funds, which a press buys.
class ProductTileVipTime : public Component {
  REFLECTED;

 public:
  Inject<ProductManager> productManager{this};
  Inject<VipManager> vipManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<UIManager> uiManager{this};

  // Set from the template.
  Ref<UiButton> button;
  Ref<UiText> header;
  Ref<SceneObject> genericViewRoot, detailedViewRoot;
  Ref<UiText> numberOfDays;
  Ref<SceneObject> vipPointsRoot;
  Ref<UiText> vipPointsValue, footerMainText, footerOldPriceText;
  Ref<SceneObject> saleMarker;

  // The entry tile: a press opens the list of VIP time.
  void InitGenericView();
  void InitInApp(const Ptr<InAppProductInfo>& product, Callback<> afterPurchase);
  // `afterPurchase` runs after the purchase, bought or refused.
  void InitStatusPurchase(const Ptr<wire::VipStatusPurchase>& purchase, Callback<> afterPurchase);

  void Awake() override;
  // The button: the tile's current action.
  void OnClicked();

 private:
  std::function<void()> onClick_;
};

// Fills a product-list popup with VIP time, shortest first, and its VIP status tile.
class ProductListVipTime : public Component {
  REFLECTED;

 public:
  Inject<ProductManager> productManager{this};
  Inject<VipManager> vipManager{this};
  Inject<ProductTileLoader> tileLoader{this};

  Ref<ProductListPopupScreen> container;

  void Init(ProductListPopupScreen* popup);
  void UpdateStatusTile();
  // The popup with this list, or null.
  static ProductListPopupScreen* Open(UIManager& uiManager);
};

namespace GoldPassList {
// The product-list popup with one tile per pass (month, year, lifetime; the not-available cover
// where the catalogue has none), its tips and the gold-pass status tile. Null when it could not
// open.
ProductListPopupScreen* Open(UIManager& uiManager);
}  // namespace GoldPassList
