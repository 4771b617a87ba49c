// The row of the install screen: what the player could put into the category's units now.
// Per unit, in unit order: the upgrades the car owns but has not installed, the stored
// blueprints made for this car and category, and, for a unit with none of these and nothing
// installed, the unit's standard upgrade at its price. Entries are pooled and named
// "Element-0000" on; a market button closes the row. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/wire_fwd.h"

class MarketManager;
class PlayerCar;
class Settings;
class UiScrollRect;
class UiText;
class UpgradeItemDataModel;
class UpgradesListSubcontroller;

// One entry: the small blueprint card, its selection frame, the "new" mark and the spinner
// that turns while it is being installed.
class UpgradeItemSubcontroller : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> blueprintParentGO;
  Ref<SceneObject> selectionWidget;
  Ref<SceneObject> installingAnimation;
  Ref<SceneObject> markNewWidget;
  Ref<UiText> debugLabel;  // may be unset

  int32_t Index = 0;
  Ptr<UpgradeItemDataModel> DataModel;

  void Init(int32_t index, Ptr<UpgradeItemDataModel> data, bool selected);
  void UpdateDataModel(Ptr<UpgradeItemDataModel> data);
  void UpdateView();
  void AnimateInstall(bool install);
  bool Installing() const;
  void SetSelected(bool selected);
  // The entry's press (its button's on_click).
  void OnClick();
  std::string DebugInfo() const;
};

class UpgradesListSubcontroller : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<MarketManager> inventoryManager{this};

  Ref<SceneObject> poolTransform;
  Ref<UiScrollRect> selfScrollView;
  Ref<SceneObject> list;  // the entries' parent, the scroll view's content
  std::string entryTemplate = "upgrades/Element-UpgradeItem";

  Event<> OnElementSelected;
  Event<> OnElementMarkedAsNewSelected;

  void Init(wire::UpgradeCategory category);
  void Clear();
  UpgradeItemSubcontroller* SelectedUpgradeSubcontroller() const;
  UpgradeItemSubcontroller* FirstUpgradeSubcontroller() const;
  const std::vector<Ref<UpgradeItemSubcontroller>>& Entries() const { return upgrades_; }
  void SetSelectionNone();
  UpgradeItemSubcontroller* SetSelectionSilent(wire::UpgradeUnit unit, int32_t inventoryItemId,
                                               UpgradeItemSubcontroller* entry);
  UpgradeItemSubcontroller* SetSelectionSilent(int32_t inventoryItemId, bool scroll);
  void SelectElement(UpgradeItemSubcontroller* entry, bool silent);
  void SelectElementById(int32_t inventoryItemId, bool silent);
  UpgradeItemSubcontroller* SelectElement(wire::UpgradeUnit unit, bool scroll, bool silent);
  void ScrollToItem(UpgradeItemSubcontroller* entry);
  void ScrollToUnit(wire::UpgradeUnit unit);
  int32_t CountForUnit(wire::UpgradeUnit unit) const;
  // Rebuilds every entry's model from its source, so prices and changes follow the car.
  void UpdateDataModels();

  Ptr<UpgradeItemDataModel> CreateFromPlayerCarUpgrade(wire::UpgradeUnit unit, int32_t upgradeId,
                                                       const Ptr<wire::PlayerCarUpgrade>& upgrade);
  Ptr<UpgradeItemDataModel> CreateFromInventoryItem(wire::UpgradeUnit unit,
                                                    const Ptr<wire::InventoryItem>& item);

 private:
  Ptr<PlayerCar> Car() const;
  void AddItems();
  void SortItems();
  void Renumber();
  UpgradeItemSubcontroller* CreateAndAdd(const Ptr<UpgradeItemDataModel>& model);

  wire::UpgradeCategory category_ = wire::UpgradeCategory::ENGINE;
  int32_t selectedItemIndex_ = -1;
  std::vector<Ref<UpgradeItemSubcontroller>> upgrades_;
  std::vector<Ref<UpgradeItemSubcontroller>> pool_;
};
