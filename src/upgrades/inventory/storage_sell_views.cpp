/*
 * Backs the two sell views. VMStorageSell::Init finds the item in the profile and has the shared
 * selling context price it; from there the item is either sold to the game or handed on to
 * VMAuctionSell by its id. The auction view computes its price bounds first, then lets the slider
 * write into valuePrice_, whose change redraws the labels, and sends the sale with that value.
 * When no slot is free, the sale waits in a flag until the slot popup has closed. Both views leave
 * their results in flags that are set before CloseScreen, because the OnClosed listeners read
 * them.
 */
#include "upgrades/inventory/storage_sell_views.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "net/answer_lost.h"
#include "net/client_server_exception.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/market/buy_slot_popup_controller.h"
#include "shop/market/market_manager.h"
#include "shop/market/view_data_selling_item.h"
#include "shop/not_enough/not_enough_popup.h"
#include "ui/binding/qor_root_context.h"
#include "ui/binding/ui_button_qor.h"
#include "ui/binding/value_contexts.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "upgrades/cards/blueprint_cards.h"
#include "upgrades/cards/item_cards.h"
#include "upgrades/cards/suspension_cards.h"
#include "upgrades/model/inventory_item_model.h"
#include "wire/CarClassTier.h"
#include "wire/Config.h"
#include "wire/CurrencyType.h"
#include "wire/InventoryItem.h"
#include "wire/MarketConfig.h"
#include "wire/MarketPriceType.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/SuspensionUpgradeMarketPriceKey.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

REFLECT(VMStorageSell, DeprecatedViewModelAbstract, OPTIONAL(blueprintCardGO),
        OPTIONAL(improverCardGO), OPTIONAL(suspensionCardGO), REQUIRED(buttonMarket),
        OPTIONAL(salePriceLabel), OPTIONAL(lockMessageLabel), METHOD(OnSellItem), METHOD(OnMarket),
        METHOD(OnShopPressed));
REFLECT(VMAuctionSell, DeprecatedViewModelAbstract, OPTIONAL(blueprintCardGO),
        OPTIONAL(improverCardGO), OPTIONAL(suspensionCardGO), OPTIONAL(warningLabel),
        OPTIONAL(priceLabel), OPTIONAL(priceSlider), OPTIONAL(createButton), METHOD(OnCreate),
        METHOD(PutItemOnAuction));

namespace {

// Shows the holder of the item's kind with its card; the others are hidden.
void ShowCard(SceneObject* blueprintGO, SceneObject* improverGO, SceneObject* suspensionGO,
              const wire::InventoryItem& item) {
  // A view may show one item after another, so the holders are cleared before the matching one is
  // switched on.
  for (SceneObject* o : {blueprintGO, improverGO, suspensionGO})
    if (o) o->SetActive(false);
  // A kind counts only together with its holder: with the holder left out of the template, an item
  // of that kind shows no card and the view still works.
  if (item.UpgradeBlueprint() && blueprintGO) {
    blueprintGO->SetActive(true);
    if (auto* card = AbstractItemSubcontroller::Create<ItemBigBlueprintSubcontroller>(blueprintGO))
      card->Init(*item.UpgradeBlueprint(), false);
  } else if (item.UpgradeBlueprintImprover() && improverGO) {
    improverGO->SetActive(true);
    if (auto* card = AbstractItemSubcontroller::Create<ItemBigImproverSubcontroller>(improverGO))
      card->Init(item, false);
  } else if (item.SuspensionTuningUpgrade() && suspensionGO) {
    suspensionGO->SetActive(true);
    if (auto* card =
            AbstractItemSubcontroller::Create<ItemBigSuspensionSubcontroller>(suspensionGO))
      card->Init(item, false, true);
  }
}

// Gives 0 for an item that is none of the three kinds; ComputeBounds then depends on the catalogue
// having no such car and leaves both bounds at 0.
int32_t CarIdOf(const wire::InventoryItem& item) {
  if (const auto& bp = item.UpgradeBlueprint()) return bp->CarId();
  if (const auto& improver = item.UpgradeBlueprintImprover()) return improver->CarId();
  if (const auto& suspension = item.SuspensionTuningUpgrade()) return suspension->CarId();
  return 0;
}

// Takes the result of a map's Find, so both the missing entry and an entry holding a null price
// have to be tested. Either one counts as 0.
int32_t Premium(const Ptr<wire::Price>* price) {
  return price && *price ? (*price)->PremiumAmount() : 0;
}

}  // namespace

// --- the storage's sell view ---

VMStorageSell* VMStorageSell::Init(int32_t inventoryItemId) {
  const Ptr<Profile>& profile = settings->Profile();
  // An id the profile does not hold leaves item_ null. Init then returns the view unfilled, and
  // OnMarket does nothing while item_ is null.
  item_ = profile ? profile->GetInventoryItem(inventoryItemId) : nullptr;
  if (!item_) return this;
  ShowCard(blueprintCardGO.get(), improverCardGO.get(), suspensionCardGO.get(), *item_);
  // The shared selling context prices the item, as the other sell views read it.
  ViewDataSellingItem* selling = ViewDataSellingItem::GetOrAdd();
  context = selling;
  selling->Init(item_);
  if (QorRootContext* root = RootContext())
    root->SetCurrentContext(Ptr<ViewDataSellingItem>(selling));
  // Replaced by an empty price when the context has none, so the label and the SalePrice() reader
  // get an object after a completed Init.
  salePrice_ = selling->SalePrice ? selling->SalePrice : New<wire::Price>();
  if (UiText* t = salePriceLabel.get())
    UIExtensions::ShowSingleCurrency(*t, salePrice_.get(), std::nullopt, true);
  // The stored key doubles as the flag for the market button: OnMarket opens the auction only
  // while it is empty.
  unmarketableMessage_ =
      selling->UnmarketableProperty() ? selling->UnmarketableItemMessageProperty() : std::string();
  // A closed market keeps the button pressable, dimmed, to say why.
  if (UiRect* rect = buttonMarket->GameObject()->GetComponent<UiRect>())
    rect->alpha = unmarketableMessage_.empty() ? 1.0f : 0.45f;
  if (UiText* t = lockMessageLabel.get()) {
    t->GameObject()->SetActive(!unmarketableMessage_.empty());
    if (!unmarketableMessage_.empty()) t->SetText(Localize(unmarketableMessage_));
  }
  return this;
}

void VMStorageSell::OnStart() {
  DeprecatedViewModelAbstract::OnStart();
  // Cleared at the start so that a listener of OnClosed reads true only after an auction opened
  // from here has placed the item.
  ItemPlacedOnAuction = false;
}

void VMStorageSell::OnSellItem() {
  // One sale at a time: selling_ is set just before a request goes out and is not cleared again,
  // since both the answer and the failure close the view.
  if (selling_ || !context) return;
  // itemSold_ has to be set before CloseScreen, because the opener's OnClosed handler reads
  // ItemSold() to decide what to refresh.
  Callback<> sold{{this, [this] {
                     itemSold_ = true;
                     CloseScreen();
                   }}};
  // A failed sale closes the view as well, but with itemSold_ still false, so the opener treats
  // the item as kept.
  Callback<Failure> failed{{this, [this](Failure) { CloseScreen(); }}};
  ViewDataSellingItem& selling = *context;
  if (selling.PlayerCarUpgrade) {
    // An installed upgrade is sold off the car under its upgrade id, not as a stored item.
    selling_ = true;
    marketManager->SellUpgrade(
        selling.InventoryItemIDProperty(), static_cast<wire::UpgradeCategory>(selling.Category),
        static_cast<wire::UpgradeUnit>(selling.Unit),
        selling.SalePrice ? selling.SalePrice : New<wire::Price>(), sold, failed);
    return;
  }
  const Ptr<Profile>& profile = settings->Profile();
  // The item is looked up again by the context's id at the moment of the press. If it has left the
  // profile, the method returns before selling_ is set and nothing is sent.
  Ptr<wire::InventoryItem> item =
      profile ? profile->GetInventoryItem(selling.InventoryItemIDProperty()) : nullptr;
  if (!item) return;
  selling_ = true;
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  items->Add(item);
  marketManager->SellItems(items, selling.SalePrice ? selling.SalePrice : New<wire::Price>(), sold,
                           failed);
}

void VMStorageSell::OnMarket() {
  if (!item_ || !uiManager) return;
  // The button stays pressable for an unmarketable item, so the refusal has to be made here, with
  // the same key that lockMessageLabel shows.
  if (!unmarketableMessage_.empty()) {
    button_rules::ShowLockMessage(unmarketableMessage_, true);
    return;
  }
  auto* auction = uiManager->Open<VMAuctionSell>();
  if (!auction) return;
  auction->Init(context ? context->InventoryItemIDProperty() : item_->Id());
  Ref<VMAuctionSell> opened = auction;
  // Any closing of the auction closes this view too, placed or not, so the player returns straight
  // to the opener. The flag is copied first, for the opener's handler; a view that is already gone
  // counts as not placed.
  auction->OnClosed += {this, [this, opened] {
                          ItemPlacedOnAuction = opened && opened->ItemPlacedOnAuction;
                          CloseScreen();
                        }};
}

void VMStorageSell::OnShopPressed() {
  CloseScreen();
}

void VMStorageSell::OnBackPressed() {
  CloseScreen();
}

// --- the auction view ---

void VMAuctionSell::OnAwake() {
  DeprecatedViewModelAbstract::OnAwake();
  // The slider hands over floats, and the price is whole: 12.6 becomes 13. Until Init has made
  // valuePrice_ a change of the slider is ignored.
  if (UiSlider* s = priceSlider.get())
    s->changed += {this, [this](float v) {
                     if (valuePrice_) valuePrice_->SetValue(static_cast<int32_t>(std::lround(v)));
                   }};
}

VMAuctionSell* VMAuctionSell::Init(int32_t inventoryItemId) {
  const Ptr<Profile>& profile = settings->Profile();
  item_ = profile ? profile->GetInventoryItem(inventoryItemId) : nullptr;
  ItemPlacedOnAuction = false;
  // Cleared together with the result flag, so a view initialised again accepts a new put.
  ItemPlacingOnAuction = false;
  if (!item_) return this;
  ShowCard(blueprintCardGO.get(), improverCardGO.get(), suspensionCardGO.get(), *item_);
  ViewDataSellingItem* selling = ViewDataSellingItem::GetOrAdd();
  context = selling;
  selling->Init(item_);
  // Must run before the value and the slider are set up, since both take their range from minimum_
  // and maximum_.
  ComputeBounds();
  // The asking price lives in the selling context, whole gold between the bounds.
  valuePrice_ = New<ViewDataIntValue>(minimum_, minimum_, maximum_, 1.0f, "0");
  selling->ValuePrice = valuePrice_;
  // Closes the path of a price change: the slider writes the value, and the value's own change
  // redraws the price and warning texts. OnClose takes the handler off again.
  valuePrice_->ValueProperty.changed += {this, &VMAuctionSell::UpdateWarningLabel};
  if (UiSlider* s = priceSlider.get()) {
    s->min = static_cast<float>(minimum_);
    s->max = static_cast<float>(maximum_);
    s->whole_numbers = true;
    // The step is a share of the whole range that amounts to one gold: bounds of 10 and 60 give
    // 1/50, or 0.02. Equal bounds would divide by zero, so they take 1.
    s->step = maximum_ > minimum_ ? 1.0f / static_cast<float>(maximum_ - minimum_) : 1.0f;
    s->SetValue(static_cast<float>(minimum_));
  }
  // Kept for the life of the view: PutItemOnAuction shows this price in the popup, and
  // SendPendingSale sends the same one with the sale.
  marketSlotPrice_ = settings->GetPrice(MarketManager::MARKET_ADDITIONAL_SLOT_PRICE_ID);
  if (QorRootContext* root = RootContext())
    root->SetCurrentContext(Ptr<ViewDataSellingItem>(selling));
  // The value was created at the minimum before the handler was attached, so the first texts are
  // drawn by hand.
  UpdateWarningLabel();
  return this;
}

void VMAuctionSell::OnClose() {
  // The value stops reaching a view that has gone.
  if (valuePrice_) valuePrice_->ValueProperty.changed -= {this, &VMAuctionSell::UpdateWarningLabel};
  DeprecatedViewModelAbstract::OnClose();
}

// Needs item_ set. Both bounds start at 0 and stay there when the car, the config or its market
// part is missing. The market's price maps are keyed by the class and tier of the item's car, and
// the prices are read as premium amounts.
void VMAuctionSell::ComputeBounds() {
  minimum_ = maximum_ = 0;
  Ptr<Cars::Car> car = settings->Cars() ? settings->Cars()->Item(CarIdOf(*item_)) : nullptr;
  const auto& config = settings->Config() ? settings->Config()->GetThriftData() : nullptr;
  const auto& market = config ? config->Market() : nullptr;
  if (!car || !market) return;
  auto tier = New<wire::CarClassTier>();
  tier->SetCarClass(car->Class());
  tier->SetTier(car->Tier());
  // A map that lacks the class, the colour or type, or a price type leaves that bound at 0.
  auto bounds = [this](const auto* byPrice) {
    if (!byPrice || !*byPrice) return;
    minimum_ = Premium((*byPrice)->Find(wire::MarketPriceType::MIN));
    maximum_ = Premium((*byPrice)->Find(wire::MarketPriceType::MAX));
  };
  // Blueprints and improvers go through nested maps: class and tier first, then the blueprint's
  // plus points taken as its type, or the improver's type, then the minimum or maximum price.
  if (const auto& bp = item_->UpgradeBlueprint()) {
    if (const auto& prices = market->BlueprintMarketPrice())
      if (const auto* byType = prices->Find(tier); byType && *byType)
        bounds((*byType)->Find(static_cast<wire::UpgradeBlueprintType>(bp->PlusPoints())));
  } else if (const auto& improver = item_->UpgradeBlueprintImprover()) {
    if (const auto& prices = market->ImproverMarketPrice())
      if (const auto* byType = prices->Find(tier); byType && *byType)
        bounds((*byType)->Find(improver->Type()));
  } else if (const auto& suspension = item_->SuspensionTuningUpgrade()) {
    if (const auto& prices = market->SuspensionUpgradeMarketPrice()) {
      // Suspension prices sit in one flat map, so the price type is part of the key, and a full
      // key is built for each of the two bounds.
      auto key = [&](wire::MarketPriceType type) {
        auto k = New<wire::SuspensionUpgradeMarketPriceKey>();
        k->SetPriceType(type);
        k->SetTuningType(suspension->Type());
        k->SetTuningLevel(suspension->Level());
        k->SetCarClassTier(tier);
        return k;
      };
      minimum_ = Premium(prices->Find(key(wire::MarketPriceType::MIN)));
      maximum_ = Premium(prices->Find(key(wire::MarketPriceType::MAX)));
    }
  }
  // Keeps the range from turning over when just the minimum was found: 50 and 0 become 50 and 50.
  maximum_ = std::max(minimum_, maximum_);
}

// Before Init has made the value, the minimum stands in for it.
int32_t VMAuctionSell::Value() const {
  return valuePrice_ ? valuePrice_->Value() : minimum_;
}

void VMAuctionSell::UpdateWarningLabel() {
  const int32_t value = Value();
  if (UiText* t = priceLabel.get())
    UIExtensions::ShowSingleCurrency(*t, value, wire::CurrencyType::GOLD, true);
  if (UiText* t = warningLabel.get()) {
    // A value of 25 goes in as [FBB613]25[-]. The literal "{1}" is passed as an argument so that
    // it survives into the finished text, where the next step looks for it; a text without it is
    // shown as it came.
    std::string text = LocalizationExtensions::Localize("labelMarketitemWarning", "{1}",
                                                        "[FBB613]" + std::to_string(value) + "[-]");
    // The marker "{1}" stands where the gold mark goes.
    if (const size_t at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, "№");
    t->SetText(std::move(text));
  }
}

void VMAuctionSell::OnCreate() {
  PutItemOnAuction();
}

void VMAuctionSell::PutItemOnAuction() {
  // The flag is raised before anything is opened or sent, so a second press cannot start a second
  // put. The exits that leave the item unplaced and may be tried again lower it: no popup, a
  // cancelled popup, too little gold and a refusal by the server.
  if (ItemPlacingOnAuction || !item_) return;
  ItemPlacingOnAuction = true;
  if (marketManager->AuctionEmptySlotsCount() > 0) {
    // A null slot price means that the sale uses a slot the player already has.
    SendSale(nullptr);
    return;
  }
  const int32_t cost = marketSlotPrice_ ? marketSlotPrice_->PremiumAmount() : 0;
  auto* popup = uiManager ? uiManager->Open<BuySlotPopupController>() : nullptr;
  if (!popup) {
    ItemPlacingOnAuction = false;
    return;
  }
  popup->Init(Localization::Get("labelBuyMarketSlot"), cost,
              {{this,
                [this, cost] {
                  // The funds are read when the player agrees, not when the popup opens, so gold
                  // gained in between counts.
                  const Ptr<Profile>& profile = settings->Profile();
                  const int32_t premium = profile ? profile->PremiumFunds() : 0;
                  if (premium >= cost) {
                    // The sale goes once the popup has closed and this view shows again.
                    sendWithSlotWhenShown_ = true;
                    return;
                  }
                  ItemPlacingOnAuction = false;
                  // Asks for just what is lacking: a slot at 100 with 30 in hand asks for 70.
                  OpenNotEnoughPopup(true, cost - premium, {}, {{this, [this] { CloseScreen(); }}});
                }}},
              {{this, [this] { ItemPlacingOnAuction = false; }}});
  // The popup may close before or after this view counts as shown. If it is shown already the sale
  // goes from here, otherwise OnShow sends it.
  popup->OnClosed += {this, [this] {
                        if (Shown()) SendPendingSale();
                      }};
}

void VMAuctionSell::SendPendingSale() {
  if (!sendWithSlotWhenShown_) return;
  // Lowered before sending, because both OnShow and the popup's closing come here and the sale
  // must go once.
  sendWithSlotWhenShown_ = false;
  SendSale(marketSlotPrice_);
}

void VMAuctionSell::OnShow() {
  DeprecatedViewModelAbstract::OnShow();
  SendPendingSale();
}

// Reads the asking price at the time of sending, so it must run after the player has settled on a
// value. A non-null slotPrice buys the slot along with the sale.
void VMAuctionSell::SendSale(Ptr<wire::Price> slotPrice) {
  auto asking = New<wire::Price>();
  asking->SetPremiumAmount(Value());
  // A sale the server refused keeps the view as it is, and the client's error handling says
  // why; the next press puts the item up again, since nothing was placed or charged. A lost
  // answer that the link found applied is a put like any other; one it could not read may
  // have gone through, so the view takes no second put until it is opened again.
  Callback<> placed{{this, [this] {
                       ItemPlacedOnAuction = true;
                       CloseScreen();
                     }}};
  marketManager->MarketSale(item_->Id(), asking, slotPrice, placed,
                            {{this, [this, placed](Failure failure) {
                                try {
                                  // The failure is rethrown so that it can be sorted by type in
                                  // the catch clauses.
                                  if (failure) std::rethrow_exception(failure);
                                } catch (const AnswerLost& lost) {
                                  if (lost.GetOutcome() == AnswerLost::Outcome::Applied)
                                    placed.Fire();
                                } catch (const ClientServerException&) {
                                  ItemPlacingOnAuction = false;
                                } catch (...) {
                                }
                              }}});
}

void VMAuctionSell::OnBackPressed() {
  CloseScreen();
}
