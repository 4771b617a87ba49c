// One row of the storage and market list: the item's picture, name, car, stars and price with
// its marks, or a free slot, or the entry that buys one. The rows are the elements of the
// screen's UniversalList, made as they near its window and filled each time one is switched on:
//
//   list->AddElement(true, model, {this, [](UListItem* item) {
//     item->GameObject()->GetComponent<InventoryItemListElement>()->Init(model);
//   }});
//
// A row stands on the white plate of a selected row, its texts and marks in ink, while it is
// its list's selected item. Main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/ui/ui_color.h"

class InventoryItemModel;
class Settings;
class UiGraphic;
class UiPicture;
class UiText;
class UniversalList;

class InventoryItemListElement : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};

  // Set from the template; all may be left out.
  Ref<UiPicture> icon;
  Ref<UiText> nameLabel, carLabel, starsLabel, priceLabel;
  Ref<SceneObject> selectedGO, newGO, emptyGO, buySlotGO, contentGO;
  // The mark of a locked item: the cart while it is on the market, the used mark while an
  // improvement or a redraw holds it.
  Ref<SceneObject> markerLockGO;
  Ref<UiPicture> markerLockSprite;

  // Shows the entry; the first call starts following the list's selection.
  void Init(const Ptr<InventoryItemModel>& model);
  // The white plate shows exactly while this row is the list's selected item, with the row's
  // picture, texts and price mark in ink; a selected row's new mark goes.
  void UpdateSelection();
  // Shows the parts of the row as flagged; the refresh entry has no part of its own, and the
  // blueprint, improver, wild-card and suspension kinds share the row's content.
  void SetVisibilities(bool empty, bool buySlot, bool refresh, bool blueprint, bool improver,
                       bool wildCard, bool suspensionUpgrade);
  // The list the row is in, looked up once among its parents; null outside one.
  UniversalList* ParentUList();
  const Ptr<InventoryItemModel>& Model() const { return model_; }

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Fill(const Ptr<InventoryItemModel>& model);
  void ShowLockMarker(const InventoryItemModel* model);
  // The price and its mark: gold for premium funds, the note for funds.
  void ShowNotForSale();
  void ShowPrice(bool shown, bool premium);
  // Ink on the white plate while chosen, the row's own colours after.
  void PaintChosen(bool chosen);
  // Notes the row's own colours the first time.
  void NoteOwnColors();
  std::vector<std::pair<Ref<UiGraphic>, UiColor>> ownColors_;
  Ref<UniversalList> parentUniversalList_;
  bool parentLookedUp_ = false;
  bool subscribed_ = false;
  Ptr<InventoryItemModel> model_;
};
