// The scrolling column of the storage and market: one row per entry, however many there are.
// Only the rows in view (and one more at each end) exist as objects; they are taken from a
// small pool as the column scrolls and filled again for the entry they now show, so a list of
// thousands opens and scrolls as fast as a list of ten. One entry is selected; a click on a
// row, or up and down on the keys, selects another.
//
//   list->SetEntries(models);         // rows come back at the top, nothing selected
//   list->Select(0);                  // fires OnSelectionChange
//
// The rows are made from `rowTemplate`, whose root carries an InventoryItemListElement. The
// list sits on the object of a UiScrollRect whose content is `content`. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"

class InventoryItemModel;
class Settings;
class UiButton;
class UiPicture;
class UiRect;
class UiScrollRect;
class UiText;

// One row: the item's picture, name, car, stars, price and its marks.
class InventoryList;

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

  void Init(const Ptr<InventoryItemModel>& model, bool selected);
  // The row's press (its button's on_click): the list above it selects it.
  void OnClick();
  // Shows the parts of the row as flagged; the refresh entry has no part of its own, and the
  // blueprint, improver, wild-card and suspension kinds share the row's content.
  void SetVisibilities(bool empty, bool buySlot, bool refresh, bool blueprint, bool improver,
                       bool wildCard, bool suspensionUpgrade);
  // The list the row is in, looked up once among its parents; null outside one.
  InventoryList* ParentUList();
  const Ptr<InventoryItemModel>& Model() const { return model_; }
  int Index = -1;

 private:
  void ShowLockMarker(const InventoryItemModel* model);
  Ref<InventoryList> parentUniversalList_;
  bool parentLookedUp_ = false;
  // The price and its mark: gold for premium funds, the note for funds.
  void ShowNotForSale();
  void ShowPrice(bool shown, bool premium);
  Ptr<InventoryItemModel> model_;
};

class InventoryList : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiScrollRect> scroll;
  Ref<UiRect> content;
  std::string rowTemplate;
  float rowHeight = 128;  // units from one row's top to the next

  Event<> OnSelectionChange;

  // Replaces the entries; `selectable` (when given) tells which may be chosen.
  void SetEntries(std::vector<Ptr<InventoryItemModel>> entries, std::vector<bool> selectable = {});
  void Clear() { SetEntries({}); }
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::vector<Ptr<InventoryItemModel>>& Entries() const { return entries_; }
  bool IsSelectable(int index) const;
  // Selects and brings into view; -1 selects nothing. Fires OnSelectionChange.
  void Select(int index);
  int SelectedIndex() const { return selected_; }
  Ptr<InventoryItemModel> SelectedModel() const;
  // Moves the selection to the next selectable entry below (+1) or above (-1).
  void Step(int direction);
  // The row that shows the entry now, or null when it is out of view.
  InventoryItemListElement* RowOf(int index) const;
  // How many row objects exist; stays small whatever the count.
  int RowObjectCount() const { return static_cast<int>(rows_.size()); }
  void ScrollTo(int index);
  // A press on a shown row: it becomes the selection when it may be chosen.
  void OnRowClicked(InventoryItemListElement* row);

  void Update() override;

 private:
  void Layout(bool force);
  InventoryItemListElement* MakeRow();

  float ViewHeight() const;

  std::vector<Ptr<InventoryItemModel>> entries_;
  std::vector<bool> selectable_;
  std::vector<Ref<InventoryItemListElement>> rows_;
  int selected_ = -1;
  int first_ = -1;          // the first entry the rows showed at the last layout
  int pendingScroll_ = -1;  // brought into view once the list has its height
  float lastOffset_ = -1;
  float lastView_ = -1;
  bool dirty_ = true;
};
