#include "upgrades/inventory/inventory_list.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "shop/market/market_manager.h"
#include "ui/text/localization.h"
#include "upgrades/model/inventory_item_model.h"
#include "wire/Car.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/Price.h"

REFLECT(InventoryItemListElement, Component, FIELD(icon), FIELD(nameLabel), FIELD(carLabel),
        FIELD(starsLabel), FIELD(priceLabel), FIELD(selectedGO), FIELD(newGO), FIELD(markerLockGO),
        FIELD(markerLockSprite), FIELD(emptyGO), FIELD(buySlotGO), FIELD(contentGO),
        METHOD(OnClick));
REFLECT(InventoryList, Component, FIELD(scroll), FIELD(content), FIELD(rowTemplate),
        FIELD(rowHeight));

namespace {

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

void InventoryItemListElement::Init(const Ptr<InventoryItemModel>& model, bool selected) {
  if (!settings) DependencyInjector::InjectObject(*this);
  model_ = model;
  ShowObject(selectedGO, selected);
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
  SetText(carLabel, car ? car->Thrift()->BrandName() + " " + car->ModelName()
                        : Localize("labelInventoryAnyCar"));
  SetText(starsLabel, InventoryItemModel::StarsText(model->GetShownStars()));
  Ptr<wire::Price> price = model->MarketItem ? model->MarketItem->Price() : nullptr;
  if (!price) price = model->GetSellPrice(*settings);
  // A lot on the market is sold, never given: one at nothing is not for sale either.
  if (model->MarketItem ? !PriceChecks::IsForSale(price.get())
                        : !PriceChecks::IsPossible(price.get())) {
    ShowNotForSale();
    return;
  }
  std::string shown;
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
  if (SceneObject* mark = group->Find("Icon")) {
    mark->SetActive(true);
    if (UiPicture* p = mark->GetComponent<UiPicture>()) p->SetPicture(premium ? "gold" : "cash");
  }
}

void InventoryItemListElement::ShowNotForSale() {
  // A price the server sent below zero is no price: the words stand alone, without a currency.
  SetText(priceLabel, PriceLabels::NotForSale());
  ShowPrice(true, false);
  SceneObject* group = priceLabel.get() ? priceLabel->GameObject()->Parent() : nullptr;
  if (SceneObject* mark = group ? group->Find("Icon") : nullptr) mark->SetActive(false);
}

// --- InventoryList ---

void InventoryList::SetEntries(std::vector<Ptr<InventoryItemModel>> entries,
                               std::vector<bool> selectable) {
  entries_ = std::move(entries);
  selectable_ = std::move(selectable);
  selectable_.resize(entries_.size(), true);
  selected_ = -1;
  first_ = -1;
  pendingScroll_ = -1;
  content->SetSize({content->Size().x, rowHeight * static_cast<float>(entries_.size())});
  content->SetPos({content->Pos().x, 0});
  scroll->StopMovement();
  dirty_ = true;
  Layout(true);
}

bool InventoryList::IsSelectable(int index) const {
  return index >= 0 && index < Count() && selectable_[static_cast<size_t>(index)];
}

Ptr<InventoryItemModel> InventoryList::SelectedModel() const {
  return selected_ >= 0 && selected_ < Count() ? entries_[static_cast<size_t>(selected_)] : nullptr;
}

void InventoryList::Select(int index) {
  selected_ = index >= 0 && index < Count() ? index : -1;
  if (selected_ >= 0) ScrollTo(selected_);
  dirty_ = true;
  Layout(true);
  OnSelectionChange.Fire();
}

void InventoryList::Step(int direction) {
  for (int i = selected_ + direction; i >= 0 && i < Count(); i += direction) {
    if (IsSelectable(i)) {
      Select(i);
      return;
    }
  }
}

float InventoryList::ViewHeight() const {
  const SceneObject* self = GameObject();
  const UiRect* rect = self ? self->GetComponent<UiRect>() : nullptr;
  return rect ? rect->LocalRect().Height() : 0;
}

void InventoryList::ScrollTo(int index) {
  UiRect* c = content.get();
  if (!c || index < 0) return;
  const float top = rowHeight * static_cast<float>(index);
  const float view = ViewHeight();
  // A list not laid out yet has no height: every row would look below the fold.
  if (view <= 0) {
    pendingScroll_ = index;
    return;
  }
  pendingScroll_ = -1;
  const float offset = -c->Pos().y;  // how far the content has moved up
  float target = offset;
  if (top < offset) target = top;
  if (top + rowHeight > offset + view) target = top + rowHeight - view;
  const float most = std::max(0.0f, rowHeight * static_cast<float>(Count()) - view);
  target = std::clamp(target, 0.0f, most);
  if (target != offset) {
    c->SetPos({c->Pos().x, -target});
    scroll->StopMovement();
  }
}

InventoryItemListElement* InventoryList::RowOf(int index) const {
  for (const Ref<InventoryItemListElement>& row : rows_)
    if (InventoryItemListElement* r = row.get();
        r && r->Index == index && r->GameObject()->ActiveSelf())
      return r;
  return nullptr;
}

InventoryItemListElement* InventoryList::MakeRow() {
  UiRect* c = content.get();
  if (!c || rowTemplate.empty()) return nullptr;
  Ptr<SceneObject> object;
  try {
    object = Resources::LoadTemplate(rowTemplate)->Instantiate(c->GameObject());
  } catch (const std::exception& e) {
    Log::Error(std::string("An inventory row could not be made: ") + e.what());
    return nullptr;
  }
  // Rows are named as every list names its elements: Element-0000, Element-0001, ...
  object->SetName(Format("Element-{0:D4}", static_cast<int>(rows_.size())));
  auto* row = object->GetComponent<InventoryItemListElement>();
  if (!row) return nullptr;
  rows_.push_back(row);
  return row;
}

void InventoryList::OnRowClicked(InventoryItemListElement* row) {
  if (!row || !IsSelectable(row->Index) || row->Index == selected_) return;
  Select(row->Index);
}

void InventoryList::Update() {
  if (pendingScroll_ >= 0 && ViewHeight() > 0) ScrollTo(pendingScroll_);
  Layout(false);
}

void InventoryList::Layout(bool force) {
  UiRect* c = content.get();
  if (!c || rowHeight <= 0) return;
  const float offset = std::max(0.0f, -c->Pos().y);
  // The height arrives with the first layout of the canvas: the rows in view follow it.
  const float view = ViewHeight();
  if (!force && !dirty_ && offset == lastOffset_ && view == lastView_) return;
  lastOffset_ = offset;
  lastView_ = view;
  dirty_ = false;
  const int first = std::max(0, static_cast<int>(std::floor(offset / rowHeight)) - 1);
  const int visible = static_cast<int>(std::ceil(view / rowHeight)) + 3;
  const int last = std::min(Count(), first + visible);
  const int needed = std::max(0, last - first);
  while (static_cast<int>(rows_.size()) < needed)
    if (!MakeRow()) break;
  for (size_t r = 0; r < rows_.size(); ++r) {
    InventoryItemListElement* row = rows_[r].get();
    if (!row) continue;
    const int index = first + static_cast<int>(r);
    const bool shown = index < last;
    if (row->GameObject()->ActiveSelf() != shown) row->GameObject()->SetActive(shown);
    if (!shown) continue;
    if (auto* rect = row->GameObject()->GetComponent<UiRect>())
      rect->SetPos({rect->Pos().x, rowHeight * static_cast<float>(index)});
    // A row is filled again only when it shows another entry or the selection moved.
    const Ptr<InventoryItemModel>& model = entries_[static_cast<size_t>(index)];
    const bool selected = index == selected_;
    const bool marked = row->selectedGO && row->selectedGO->ActiveSelf();
    if (row->Index != index || row->Model() != model || marked != selected) {
      row->Index = index;
      row->Init(model, selected);
    }
  }
  first_ = first;
}

InventoryList* InventoryItemListElement::ParentUList() {
  if (!parentLookedUp_) {
    parentLookedUp_ = true;
    for (SceneObject* o = GameObject()->Parent(); o && !parentUniversalList_; o = o->Parent())
      parentUniversalList_ = o->GetComponent<InventoryList>();
  }
  return parentUniversalList_.get();
}

void InventoryItemListElement::OnClick() {
  if (InventoryList* list = ParentUList()) list->OnRowClicked(this);
}

void InventoryItemListElement::SetVisibilities(bool empty, bool buySlot, bool /*refresh*/,
                                               bool blueprint, bool improver, bool wildCard,
                                               bool suspensionUpgrade) {
  ShowObject(emptyGO, empty);
  ShowObject(buySlotGO, buySlot);
  ShowObject(contentGO, blueprint || improver || wildCard || suspensionUpgrade);
}
