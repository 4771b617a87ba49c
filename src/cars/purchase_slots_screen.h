// The offer of one more storage slot when a won garage item did not fit into storage: the
// pending item, the slot's price, a buy button and cancel buttons. Buying passes the funds
// check, sends the slot purchase with the first pending item's id and reports one slot bought
// before the screen closes; a failed purchase closes it once the error's alert is closed.
//
//   auto* screen = ui->Open<PurchaseSlotsScreen>();
//   screen->Init(pendingItems, true);
//   screen->SlotsPurchased += {this, &Foo::OnSlotsBought};
//
// Reward flows open it; main thread only.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "net/async_client.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class DataScienceAnalytics;
class MarketManager;
class PriceManager;
class Settings;
class UiText;

// Holds the pending items and the slot's price, and buys one slot.
class PurchaseSlots : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<MarketManager> marketManager{this};
  Inject<PriceManager> priceManager{this};

  void Init(Ptr<List<Ptr<wire::InventoryItem>>> items);
  const Ptr<wire::Price>& SingleSlotPrice() const { return singleSlotPrice_; }
  const Ptr<List<Ptr<wire::InventoryItem>>>& Items() const { return items_; }
  // The funds check, then the purchase of one slot for the first pending item; the success
  // callback receives the number of slots bought. A player who cannot pay sees the price
  // manager's popup and neither callback runs.
  void PurchaseSingleSlot(Callback<int32_t> onSuccess, Callback<Failure> onFailure);
  void OnDestroy() override { purchaseLock_.Release(); }

 private:
  Ptr<List<Ptr<wire::InventoryItem>>> items_;
  Ptr<wire::Price> singleSlotPrice_;
  HeldInputLock purchaseLock_;  // from the request until its answer, or until the panel goes
};

// The panel of the pending item, the price and the buttons.
class PurchaseSlotView : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<SceneObject> itemSlot;
  Ref<UiText> priceLabel;
  // The buttons that close the screen: the cancel button and the close cross.
  Ref<SceneObject> cancelButton, closeButton;
  Ref<SceneObject> buyButton;

  Event<> Closed;
  Event<> Purchasing;

  // Shows the item's large card in the item slot and the price; an item of no known kind
  // leaves the slot's empty mark.
  void Init(const Ptr<wire::InventoryItem>& item, const Ptr<wire::Price>& price);
  void Disable();
  SceneObject* Card() const { return card_.get(); }

  // The buttons.
  void OnCancel() { Closed.Fire(); }
  void OnBuy() { Purchasing.Fire(); }

 protected:
  void Awake() override;

 private:
  void ShowItem(const Ptr<wire::InventoryItem>& item);
  Ref<SceneObject> card_;
};

class PurchaseSlotsScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<DataScienceAnalytics> dataScienceAnalytics{this};
  // Set from the template.
  Ref<PurchaseSlots> purchaseSlot;
  Ref<PurchaseSlotView> purchaseSlotView;

  // Fired with the slots bought, just before the screen closes.
  Event<int32_t> SlotsPurchased;

  void Init(Ptr<List<Ptr<wire::InventoryItem>>> items, bool showSingleSlot);
  void OnBackPressed() override;

 protected:
  void OnClose() override;

 private:
  void OnPurchasing();
  void OnPurchased(int32_t slots);
  void OnFailed(Failure failure);
  [[nodiscard]] Routine CloseAfterAlert(bool bought);
  void Unsubscribe();

  int32_t fundsBefore_ = 0;
  int32_t premiumFundsBefore_ = 0;
  bool closing_ = false;
};
