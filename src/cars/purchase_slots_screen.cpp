/*
 * Sells one storage slot from a screen whose view only raises events while a separate component
 * does the buying. Init hands the pending items to that component first, because the view then
 * shows the price it has read. A press on the buy button travels from the view's Purchasing event
 * to OnPurchasing, through the funds check to the market, and comes back to OnPurchased or
 * OnFailed. Both of these raise closing_, which stops further purchases and back presses while the
 * screen waits to go.
 */
#include "cars/purchase_slots_screen.h"

#include <algorithm>

#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "net/answer_lost.h"
#include "net/async_client.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "shop/funds/price_manager.h"
#include "shop/market/market_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/ui_format.h"
#include "upgrades/cards/blueprint_big.h"
#include "upgrades/cards/inventory_item_tile.h"
#include "upgrades/cards/small_item_tiles.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/WildCard.h"

REFLECT(PurchaseSlots, Component);
REFLECT(PurchaseSlotView, Component, FIELD(itemSlot), FIELD(priceLabel), FIELD(cancelButton),
        FIELD(closeButton), FIELD(buyButton), METHOD(OnCancel), METHOD(OnBuy));
REFLECT(PurchaseSlotsScreen, PlanimatedScreen, FIELD(purchaseSlot), FIELD(purchaseSlotView));

// --- PurchaseSlots ---

void PurchaseSlots::Init(Ptr<List<Ptr<wire::InventoryItem>>> items) {
  // Fills the injected members, so it has to come before settings is read.
  DependencyInjector::InjectObject(*this);
  items_ = std::move(items);
  Settings* s = settings.get();
  // Read once and kept, so the label, the funds check, the purchase and the analytics share one
  // price; null when there are no settings.
  singleSlotPrice_ = s ? s->GetPrice(MarketManager::INVENTORY_ADDITIONAL_SLOT_PRICE_ID) : nullptr;
}

void PurchaseSlots::PurchaseSingleSlot(Callback<int32_t> onSuccess, Callback<Failure> onFailure) {
  PriceManager* prices = priceManager.get();
  if (!prices) return;
  // The callback captures this copy, so the market gets the same price object the funds were
  // checked against even if Init replaces the member meanwhile.
  Ptr<wire::Price> price = singleSlotPrice_;
  prices->CheckFunds(price,
                     {{this,
                       [this, price, onSuccess, onFailure] {
                         MarketManager* market = marketManager.get();
                         if (!market) return;
                         // Stays null, rather than becoming an empty list, when there is no first
                         // item to name.
                         Ptr<List<int32_t>> ids;
                         if (items_ && !items_->empty() && (*items_)[0]) {
                           ids = New<List<int32_t>>();
                           ids->Add((*items_)[0]->Id());
                         }
                         // Taken once the funds check has passed, so a player who cannot pay is
                         // never left with locked input. Both answers release it before they call
                         // back, because those callbacks can close the screen.
                         purchaseLock_.Take(DependencyInjector::Resolve<UIManager>().get());
                         market->PurchaseSlots(1, price, ids,
                                               {{this,
                                                 [this, onSuccess] {
                                                   purchaseLock_.Release();
                                                   onSuccess.Fire(1);
                                                 }}},
                                               {{this, [this, onFailure](Failure f) {
                                                   purchaseLock_.Release();
                                                   onFailure.Fire(f);
                                                 }}});
                       }}},
                     {}, false, false);
}

// --- PurchaseSlotView ---

void PurchaseSlotView::Awake() {}

void PurchaseSlotView::Init(const Ptr<wire::InventoryItem>& item, const Ptr<wire::Price>& price) {
  // A slot the server priced below zero is not for sale: the offer says so and takes no press.
  const bool forSale = PriceChecks::IsPossible(price.get());
  if (SceneObject* o = buyButton.get())
    if (auto* button = o->GetComponent<UiButton>()) button->SetInteractable(forSale);
  if (UiText* label = priceLabel.get(); label && !forSale) {
    label->SetText(PriceLabels::NotForSale());
  } else if (label) {
    // One currency: gold when the price asks for any, else cash.
    bool premium = price && price->PremiumAmount() > 0;
    // A price of 5 gold and 2000 cash shows gold and 5; with 0 gold it shows cash and 2000. A null
    // price that got this far shows cash and 0.
    int32_t amount = !price ? 0 : premium ? price->PremiumAmount() : price->Amount();
    label->SetText(std::string(premium ? UiFormat::GOLD_ICON_SDF : UiFormat::CASH_ICON_SDF) +
                   Format(UiFormat::PRICE_FORMAT, amount));
  }
  ShowItem(item);
  // Comes last, once the panel is filled in, and also undoes an earlier Disable.
  if (SceneObject* o = GameObject()) o->SetActive(true);
}

void PurchaseSlotView::ShowItem(const Ptr<wire::InventoryItem>& item) {
  SceneObject* slot = itemSlot.get();
  if (!slot) return;
  // A repeated Init replaces the card instead of stacking a second one; card_ is cleared as well,
  // since the branches below may produce none.
  if (SceneObject* card = card_.get()) Destroy(card);
  card_ = nullptr;
  // Looked up before the new card is spawned into the slot, so nothing inside that card can be
  // found in its stead.
  SceneObject* placeholder = slot->Find("Icon");
  if (item) {
    // The large card of the item's kind, initialised with it.
    if (item->UpgradeBlueprint()) {
      if (BlueprintBig* big = BlueprintBig::Spawn(slot)) {
        big->Init(*item);
        card_ = big->GameObject();
      }
    } else {
      // The kinds are tested in this order and the first match wins; tile and card_ stay null for
      // an item that fits none.
      InventoryItemTile* tile = nullptr;
      if (item->WildCard())
        tile = InventoryItemTile::Spawn<WildCardBig>(slot);
      else if (item->UpgradeBlueprintImprover())
        tile = InventoryItemTile::Spawn<ImproverBig>(slot);
      else if (item->HasSuspensionTuningUpgrade())
        tile = InventoryItemTile::Spawn<SuspensionUpgradeTileBig>(slot);
      if (tile) {
        tile->Init(item);
        card_ = tile->GameObject();
      }
    }
  }
  // The card's own size, scaled down into the slot and centred in it.
  UiRect* rect = card_ ? card_->GetComponent<UiRect>() : nullptr;
  UiRect* box = slot->GetComponent<UiRect>();
  if (rect && box) {
    const glm::vec2 size = rect->Size(), room = box->Size();
    // The smaller ratio keeps the whole card inside the slot and its proportions intact: a 400 x
    // 600 card in a 200 x 240 slot gives min(0.5, 0.4) = 0.4 and is drawn at 160 x 240. A card
    // smaller than the slot is enlarged the same way. A card without a size keeps scale 1, which
    // avoids a division by zero.
    const float scale =
        size.x > 0 && size.y > 0 ? std::min(room.x / size.x, room.y / size.y) : 1.0f;
    rect->SetAnchor(Anchor::center);
    rect->SetPos({0, 0});
    rect->SetScale({scale, scale});
  }
  if (placeholder) placeholder->SetActive(!card_);
}

void PurchaseSlotView::Disable() {
  if (SceneObject* o = GameObject()) o->SetActive(false);
}

// --- PurchaseSlotsScreen ---

void PurchaseSlotsScreen::Init(Ptr<List<Ptr<wire::InventoryItem>>> items, bool showSingleSlot) {
  PurchaseSlots* slots = purchaseSlot.get();
  PurchaseSlotView* view = purchaseSlotView.get();
  if (slots) slots->Init(items);
  if (!view) return;
  // Must precede both the early return and the new handlers: after a second Init two OnPurchasing
  // handlers would remain, and one press would ask for two purchases.
  Unsubscribe();
  if (!showSingleSlot || !items || items->empty()) {
    view->Disable();
    return;
  }
  view->Init((*items)[0], slots ? slots->SingleSlotPrice() : nullptr);
  view->Closed += {this, [this] { CloseScreen(); }};
  view->Purchasing += {this, &PurchaseSlotsScreen::OnPurchasing};
}

void PurchaseSlotsScreen::OnPurchasing() {
  PurchaseSlots* slots = purchaseSlot.get();
  if (!slots || closing_ || !PriceChecks::IsPossible(slots->SingleSlotPrice().get())) return;
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // The balance is noted before the request, since OnPurchased reports what the player had before
  // paying and the profile may have changed by then.
  fundsBefore_ = profile ? profile->Funds() : 0;
  premiumFundsBefore_ = profile ? profile->PremiumFunds() : 0;
  slots->PurchaseSingleSlot({{this, &PurchaseSlotsScreen::OnPurchased}},
                            {{this, &PurchaseSlotsScreen::OnFailed}});
}

// Ends the purchase for the market's success answer and, called with 1, for a sale learnt of
// through AnswerLost, so both are tracked and announced alike.
void PurchaseSlotsScreen::OnPurchased(int32_t slots) {
  if (DataScienceAnalytics* analytics = dataScienceAnalytics.get()) {
    DataScienceAnalytics::Dictionary balance = DataScienceAnalytics::Dictionary::object();
    balance["premium_funds"] = premiumFundsBefore_;
    balance["funds"] = fundsBefore_;
    PurchaseSlots* s = purchaseSlot.get();
    analytics->TrackSpendVirtualCurrency(s ? s->SingleSlotPrice() : nullptr, "upgrade",
                                         "single_garage_slot", balance);
  }
  SlotsPurchased.Fire(slots);
  closing_ = true;
  CloseScreen();
}

void PurchaseSlotsScreen::OnFailed(Failure failure) {
  // Raised already here, not when the screen closes, so that a back press or another buy press
  // does nothing while the alert is up.
  closing_ = true;
  // A slot the server sold though the answer was lost: the sync that told so brought the
  // slot, and once the player has read so the purchase ends as an answered one, so that the
  // reward waiting for the slot takes it.
  const auto* lost = FailureAs<AnswerLost>(failure);
  const bool bought = lost && lost->GetOutcome() == AnswerLost::Outcome::Applied;
  // The error handler puts its alert up once this callback has returned.
  StartRoutine(CloseAfterAlert(bought));
}

Routine PurchaseSlotsScreen::CloseAfterAlert(bool bought) {
  co_await NextFrame{};
  UIManager* ui = uiManager.get();
  Alert* alert = ui ? ui->GetAlert() : nullptr;
  auto close = [this, bought] {
    if (bought) {
      OnPurchased(1);
    } else {
      CloseScreen();
    }
  };
  // With no alert showing, OnClosed would not fire for this failure, so the routine ends the
  // purchase itself.
  if (alert && alert->Shown()) {
    alert->OnClosed += {this, close};
  } else {
    close();
  }
}

void PurchaseSlotsScreen::OnBackPressed() {
  if (!closing_) CloseScreen();
}

void PurchaseSlotsScreen::OnClose() {
  Unsubscribe();
}

// Empties the events completely, so handlers that other code added to the view go too.
void PurchaseSlotsScreen::Unsubscribe() {
  if (PurchaseSlotView* view = purchaseSlotView.get()) {
    view->Closed.Clear();
    view->Purchasing.Clear();
  }
}
