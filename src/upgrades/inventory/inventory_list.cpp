/*
 * Fills one row of the inventory's list from an entry and keeps its look in step with the list's
 * selection. Init stores the model, lets Fill write the texts, icon, markers and price, subscribes
 * to the nearest list above the row, and then applies the selection. Later changes arrive through
 * the list's event or OnEnable, and both end in UpdateSelection. The price code and the selection
 * code share ownColors_, the colours a row returns to when it is no longer chosen.
 */
#include "upgrades/inventory/inventory_list.h"

#include "cars/car_info_view.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "shop/market/market_manager.h"
#include "ui/layout/universal_list.h"
#include "ui/text/localization.h"
#include "upgrades/model/inventory_item_model.h"
#include "wire/Car.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/Price.h"

REFLECT(InventoryItemListElement, Component, FIELD(icon), FIELD(nameLabel), FIELD(carLabel),
        FIELD(starsLabel), FIELD(priceLabel), FIELD(selectedGO), FIELD(newGO), FIELD(markerLockGO),
        FIELD(markerLockSprite), FIELD(emptyGO), FIELD(buySlotGO), FIELD(contentGO));

namespace {

// A missing object is skipped, and one already in the wanted state is left alone, so refilling a
// row does not toggle it needlessly.
void ShowObject(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* object = o.get(); object && object->ActiveSelf() != on) object->SetActive(on);
}

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get(); t && t->Text() != text) t->SetText(text);
}

// The picture of an entry's kind.
const char* IconOf(ItemType type) {
  switch (type) {
    case ItemType::Blueprint:
      return "file-document";
    case ItemType::Reroll:
      return "dice-5";
    case ItemType::Improver:
      return "arrow-up-bold-circle";
    case ItemType::WildCard:
      return "cards";
    case ItemType::SuspensionUpgrade:
      return "wrench";
    case ItemType::BuySlot:
      return "plus-box";
    default:
      return "checkbox-blank-outline";
  }
}

}  // namespace

// --- InventoryItemListElement ---

void InventoryItemListElement::Init(const Ptr<InventoryItemModel>& model) {
  // Fill reads prices and cars through settings, so the injection has to come first.
  if (!settings) DependencyInjector::InjectObject(*this);
  model_ = model;
  Fill(model);
  // Init may run again with another model; the flag keeps the row from subscribing twice. Without
  // a list above it the flag stays false.
  if (!subscribed_) {
    if (UniversalList* list = ParentUList()) {
      subscribed_ = true;
      list->OnSelectionChange += {this, &InventoryItemListElement::UpdateSelection};
    }
  }
  // Has to follow Fill, which paints the price in its currency's colour and may show the new mark;
  // on the chosen row this puts the ink back and hides the mark.
  UpdateSelection();
}

void InventoryItemListElement::OnEnable() {
  UpdateSelection();
}

void InventoryItemListElement::OnDestroy() {
  // Uses the remembered list instead of searching the parents again during destruction.
  if (UniversalList* list = subscribed_ ? parentUniversalList_.get() : nullptr)
    list->OnSelectionChange.RemoveOwner(this);
  subscribed_ = false;
}

void InventoryItemListElement::UpdateSelection() {
  SceneObject* object = GameObject();
  // An inactive row ignores selection changes and catches up in OnEnable.
  if (!object || !object->ActiveInHierarchy()) return;
  UniversalList* list = ParentUList();
  // The match is by scene object, not by model: a chosen row that is refilled stays chosen.
  const bool selected = list && list->SelectedItemGO() == object;
  ShowObject(selectedGO, selected);
  PaintChosen(selected);
  // Only the mark is hidden here; the model's IsNew is unchanged.
  if (selected) ShowObject(newGO, false);
}

void InventoryItemListElement::NoteOwnColors() {
  // Colours are recorded once, while the list is still empty. This must happen before the first
  // repaint, or the ink would be stored as a row's own colour and never give way.
  if (ownColors_.empty()) {
    SceneObject* price = priceLabel.get() ? priceLabel->GameObject()->Parent() : nullptr;
    SceneObject* mark = price ? price->Find("Icon") : nullptr;
    for (UiGraphic* g :
         {static_cast<UiGraphic*>(icon.get()), static_cast<UiGraphic*>(nameLabel.get()),
          static_cast<UiGraphic*>(carLabel.get()), static_cast<UiGraphic*>(starsLabel.get()),
          static_cast<UiGraphic*>(priceLabel.get()),
          static_cast<UiGraphic*>(mark ? mark->GetComponent<UiPicture>() : nullptr)})
      if (g) ownColors_.emplace_back(g, g->Color());
  }
}

void InventoryItemListElement::PaintChosen(bool chosen) {
  // Comes before any SetColor, so that the colours noted are the unchosen ones.
  NoteOwnColors();
  UiColor ink;
  if (!UiColor::Parse("ink", ink)) return;
  for (auto& [graphic, own] : ownColors_)
    if (UiGraphic* g = graphic.get(); g && g->Color() != (chosen ? ink : own))
      g->SetColor(chosen ? ink : own);
}

void InventoryItemListElement::Fill(const Ptr<InventoryItemModel>& model) {
  // A null model counts as empty, and each later test checks empty first, so the model is not
  // dereferenced when null.
  const bool empty = !model || model->IsEmpty();
  const bool buySlot = model && model->IsBuySlot();
  SetVisibilities(empty, buySlot, false, !empty && !buySlot && model->IsBlueprint(),
                  !empty && !buySlot && (model->IsImprover() || model->IsReroll()),
                  !empty && !buySlot && model->IsWildCard(),
                  !empty && !buySlot && model->IsSuspensionUpgrade());
  ShowObject(newGO, model && model->IsNew);
  ShowLockMarker(model.get());
  icon->picture = IconOf(model ? model->Type : ItemType::Empty);
  if (empty) {
    // Hides the price group; the name, car and star labels keep their earlier texts.
    ShowPrice(false, true);
    return;
  }
  if (buySlot) {
    const Ptr<wire::Price> price = model->GetSellPrice(*settings);
    SetText(nameLabel, Localize("labelInventoryBuySlot"));
    if (!PriceChecks::IsPossible(price.get())) {
      ShowNotForSale();
      return;
    }
    SetText(priceLabel, std::to_string(price ? price->PremiumAmount() : 0));
    ShowPrice(true, true);
    return;
  }
  const wire::InventoryItem* item =
      model->InventoryItem
          ? model->InventoryItem.get()
          : (model->MarketItem ? model->MarketItem->InventoryItem().get() : nullptr);
  SetText(nameLabel, item ? MarketManager::GetInventoryItemName(*item) : std::string());
  Ptr<Cars::Car> car = settings->Cars() ? settings->Cars()->Item(model->GetCarId()) : nullptr;
  SetText(carLabel, car ? CarInfoView::BrandText(*car) + " " + car->ModelName()
                        : Localize("labelInventoryAnyCar"));
  SetText(starsLabel, InventoryItemModel::StarsText(model->GetShownStars()));
  // The lot's own price wins; the sell price stands in when there is no lot or the lot has no
  // price.
  Ptr<wire::Price> price = model->MarketItem ? model->MarketItem->Price() : nullptr;
  if (!price) price = model->GetSellPrice(*settings);
  // A lot on the market is sold, never given: one at nothing is not for sale either.
  if (model->MarketItem ? !PriceChecks::IsForSale(price.get())
                        : !PriceChecks::IsPossible(price.get())) {
    ShowNotForSale();
    return;
  }
  std::string shown;
  // Premium funds take precedence: 5 premium with 2000 in funds shows "5" in gold, while 0 premium
  // with 2000 shows "2000" in cash. With both at zero the text stays empty and the group is
  // hidden.
  const bool premium = price && price->PremiumAmount() > 0;
  if (premium)
    shown = std::to_string(price->PremiumAmount());
  else if (price && price->Amount() > 0)
    shown = std::to_string(price->Amount());
  SetText(priceLabel, shown);
  // An item without a price shows none, and a price in funds shows the funds' note.
  ShowPrice(!shown.empty(), premium);
}

void InventoryItemListElement::ShowLockMarker(const InventoryItemModel* model) {
  const bool locked = model && !model->IsEmpty() && !model->IsBuySlot() && model->IsAnyLock();
  ShowObject(markerLockGO, locked);
  if (!locked) return;
  // The cart in black while the item is on the market, else the used mark in white.
  markerLockSprite->SetPicture(model->LockMarket ? "sprites/Main/Icon-Cart"
                                                 : "sprites/Main/upgrades-used-marker");
  markerLockSprite->SetColor(model->LockMarket ? UiColor{0x000000FF} : UiColor{0xFFFFFFFF});
}

void InventoryItemListElement::ShowPrice(bool shown, bool premium) {
  SceneObject* group = priceLabel.get() ? priceLabel->GameObject()->Parent() : nullptr;
  if (!group) return;
  if (group->ActiveSelf() != shown) group->SetActive(shown);
  SceneObject* mark = group->Find("Icon");
  if (mark) {
    // Switched on every time because ShowNotForSale may have hidden it on an earlier fill.
    mark->SetActive(true);
    if (UiPicture* p = mark->GetComponent<UiPicture>()) p->SetPicture(premium ? "gold" : "cash");
  }
  // Gold means premium funds: an amount in funds wears the funds' own colour. The row's own
  // colours follow, so that the chosen row's ink gives way to the currency's.
  UiColor colour;
  if (!UiColor::Parse(premium ? "gold" : "cash", colour)) return;
  NoteOwnColors();
  for (UiGraphic* g : {static_cast<UiGraphic*>(priceLabel.get()),
                       static_cast<UiGraphic*>(mark ? mark->GetComponent<UiPicture>() : nullptr)}) {
    if (!g) continue;
    // Replaces the remembered colour as well as the drawn one; otherwise PaintChosen would bring
    // back the former currency's colour on deselection.
    for (auto& [graphic, own] : ownColors_)
      if (graphic.get() == g) own = colour;
    g->SetColor(colour);
  }
}

void InventoryItemListElement::ShowNotForSale() {
  // A price the server sent below zero is no price: the words stand alone, without a currency.
  SetText(priceLabel, PriceLabels::NotForSale());
  // ShowPrice turns the currency icon on, so the icon can only be hidden after this call.
  ShowPrice(true, false);
  SceneObject* group = priceLabel.get() ? priceLabel->GameObject()->Parent() : nullptr;
  if (SceneObject* mark = group ? group->Find("Icon") : nullptr) mark->SetActive(false);
}

UniversalList* InventoryItemListElement::ParentUList() {
  // The search runs once and even a failed result is kept, so the row must already sit under its
  // list when this is first called. The nearest list wins.
  if (!parentLookedUp_) {
    parentLookedUp_ = true;
    for (SceneObject* o = GameObject()->Parent(); o && !parentUniversalList_; o = o->Parent())
      parentUniversalList_ = o->GetComponent<UniversalList>();
  }
  return parentUniversalList_.get();
}

void InventoryItemListElement::SetVisibilities(bool empty, bool buySlot, bool /*refresh*/,
                                               bool blueprint, bool improver, bool wildCard,
                                               bool suspensionUpgrade) {
  ShowObject(emptyGO, empty);
  ShowObject(buySlotGO, buySlot);
  // An entry that is none of these four kinds leaves the content off.
  ShowObject(contentGO, blueprint || improver || wildCard || suspensionUpgrade);
}
