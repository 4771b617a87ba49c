// The two small views that sell one stored item. VMStorageSell shows the item's card with its
// sale price and offers the sale to the game at once, or the auction; VMAuctionSell puts the
// item on the auction at a price in gold that the player picks between the market's minimum
// and maximum for the item's car class, buying an auction slot with it when none is free.
//
//   auto* view = uiManager->Open<VMStorageSell>();
//   view->Init(itemId);
//   view->OnClosed += ...;          // then ItemSold, ItemPlacedOnAuction
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/injector.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class MarketManager;
class UiButton;
class ViewDataIntValue;
class ViewDataSellingItem;
class UiSlider;
class UiText;

class VMStorageSell : public DeprecatedViewModelAbstract {
  REFLECTED;

 public:
  Inject<::MarketManager> marketManager{this};

  // Set from the template: the holders of the three kinds of card, the sale price, the market
  // button (dimmed, and saying why on the ticker when pressed, while the item cannot go to the
  // market) and the line that says why.
  Ref<SceneObject> blueprintCardGO, improverCardGO, suspensionCardGO;
  Ref<UiButton> buttonMarket;
  Ref<UiText> salePriceLabel, lockMessageLabel;
  // The shared selling context, the binding root's context while the view is up.
  Ref<ViewDataSellingItem> context;

  bool ItemPlacedOnAuction = false;
  bool ItemSold() const { return itemSold_; }

  VMStorageSell* Init(int32_t inventoryItemId);
  void OnSellItem();
  void OnMarket();
  void OnShopPressed();
  void OnBackPressed() override;

  const Ptr<wire::Price>& SalePrice() const { return salePrice_; }
  // The key of why the item cannot go on the market, empty when it can.
  const std::string& UnmarketableItemMessage() const { return unmarketableMessage_; }

 protected:
  void OnStart() override;

 private:
  Ptr<wire::InventoryItem> item_;
  Ptr<wire::Price> salePrice_;
  std::string unmarketableMessage_;
  bool itemSold_ = false;
  bool selling_ = false;
};

class VMAuctionSell : public DeprecatedViewModelAbstract {
  REFLECTED;

 public:
  Inject<::MarketManager> marketManager{this};

  Ref<SceneObject> blueprintCardGO, improverCardGO, suspensionCardGO;
  Ref<UiText> warningLabel, priceLabel;
  Ref<UiSlider> priceSlider;  // drives the context's ValuePrice
  Ref<UiButton> createButton;
  Ref<ViewDataSellingItem> context;

  bool ItemPlacingOnAuction = false;
  bool ItemPlacedOnAuction = false;

  VMAuctionSell* Init(int32_t inventoryItemId);
  void OnCreate();
  void PutItemOnAuction();
  void OnBackPressed() override;

  int32_t MinimumPrice() const { return minimum_; }
  int32_t MaximumPrice() const { return maximum_; }
  int32_t Value() const;

 protected:
  void OnAwake() override;
  void OnShow() override;
  void OnClose() override;

 private:
  void ComputeBounds();
  void UpdateWarningLabel();
  void SendSale(Ptr<wire::Price> slotPrice);
  // The sale with a bought slot, once the slot popup has gone.
  void SendPendingSale();

  Ptr<wire::InventoryItem> item_;
  Ptr<ViewDataIntValue> valuePrice_;
  Ptr<wire::Price> marketSlotPrice_;
  int32_t minimum_ = 0, maximum_ = 0;
  bool sendWithSlotWhenShown_ = false;
};
