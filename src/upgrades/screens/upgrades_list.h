// The row of the install screen: what the player could put into the category's units now.
// Per unit, in unit order: the upgrades the car owns but has not installed, and the stored
// blueprints made for this car and category. A unit's standard upgrade is not offered here;
// a car with nothing of its own for the category has an empty row. Entries are pooled and named
// "Element-0000" on; a market button closes the row. Entries stand a fixed step apart: with
// fewer than five the row is centred with the market button after its last entry and does
// not scroll; with five or more it scrolls and the button stands on its own at the right.
// After an install, a removal or a change of a blueprint the row changes in place with short
// movements (the routines below), which the screen runs one at a time. Main thread only.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/routine.h"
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
  float Height() const;
  // Moves the entry to its place in the row (newIndex steps of positionMultiplier), in 0.15 s
  // with tween, else at once.
  void ChangeIndex(int32_t newIndex, float positionMultiplier, bool tween);
  // The entry's press (its button's on_click).
  void OnClick();
  std::string DebugInfo() const;

 private:
  [[nodiscard]] Routine Flash();
};

class UpgradesListSubcontroller : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<MarketManager> inventoryManager{this};

  Ref<SceneObject> poolTransform;
  Ref<UiScrollRect> selfScrollView;
  Ref<SceneObject> list;  // the entries' parent, the scroll view's content
  Ref<SceneObject> marketButton;
  // The marks at the window's edges that say the row goes on beyond them; may be unset.
  Ref<SceneObject> scrollHintLeft, scrollHintRight;
  // Where the market button stands while the row scrolls, in the row's own frame.
  glm::vec2 marketButtonStandalonePos{0, 0};
  // Up to this many entries all stay active; beyond it those far outside the window are off.
  int32_t maxEnabledUpgradesCount = 16;
  std::string entryTemplate = "upgrades/Element-UpgradeItem";

  static constexpr float PREFAB_WIDTH = 330.0f;  // the step between entries
  static constexpr float PANEL_SHIFT = -160.0f;  // the window's centre against the row's
  static constexpr float kMoveSeconds = 0.15f;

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
  // Where a new entry of the unit goes: after the last entry of a lower unit.
  int32_t GetIndex(wire::UpgradeUnit unit) const;
  int32_t SelectedIndex() const { return selectedItemIndex_; }
  // The row's scroll offset: how far the entries stand left of their resting place.
  float ScrollOffset() const;

  // The routines of the row's changes; each ends when its movements have.
  [[nodiscard]] Routine AddNewItem(wire::UpgradeUnit unit, int32_t playerCarUpgradeId,
                                   Ptr<wire::PlayerCarUpgrade> playerCarUpgrade);
  [[nodiscard]] Routine AddNewItem(Ptr<wire::InventoryItem> inventoryItem);
  [[nodiscard]] Routine AddNewItem(Ptr<UpgradeItemDataModel> dataModel, int32_t index);
  [[nodiscard]] Routine RemoveSelectedItemAndCollapse();
  [[nodiscard]] Routine ReplaceSelectedItemWithNew(int32_t newPlayerCarUpgradeId);
  [[nodiscard]] Routine ReplaceSelectedItemWithNew(Ptr<wire::InventoryItem> inventoryItem);
  [[nodiscard]] Routine ReplaceSelectedItemWithDefault(Ref<UpgradeItemSubcontroller> old,
                                                       Ptr<UpgradeItemDataModel> dataModel);
  [[nodiscard]] Routine UpdateMarketButtonAndScrollView(bool wasCountLessFive);

  // Moves an object of the row (an entry or the market button) to a place in the row's frame
  // over seconds (at once for 0); a later move of the same object replaces it.
  void MoveTo(SceneObject* object, glm::vec2 to, float seconds);
  // Where an entry at the row's place p (x to the right, y up) stands in the entries' parent.
  glm::vec2 EntryPos(glm::vec2 p) const;
  bool Moving(const SceneObject* object) const;
  void Update() override;
  // Rebuilds every entry's model from its source, so prices and changes follow the car.
  void UpdateDataModels();

  Ptr<UpgradeItemDataModel> CreateFromPlayerCarUpgrade(wire::UpgradeUnit unit, int32_t upgradeId,
                                                       const Ptr<wire::PlayerCarUpgrade>& upgrade);
  Ptr<UpgradeItemDataModel> CreateFromInventoryItem(wire::UpgradeUnit unit,
                                                    const Ptr<wire::InventoryItem>& item);

 private:
  enum class Place { Append, Insert, Replace };
  struct Move {
    Ref<SceneObject> object;
    glm::vec2 from, to;
    float elapsed = 0, seconds = 0;
  };
  struct OffsetTween {
    float from = 0, to = 0, elapsed = 0, seconds = 0;
    bool running = false;
  };

  Ptr<PlayerCar> Car() const;
  void AddItems();
  void SortItems();
  void SetupButtonAndList();
  UpgradeItemSubcontroller* CreateAndAddSubcontroller(const Ptr<UpgradeItemDataModel>& model,
                                                      glm::vec2 position, int32_t index,
                                                      bool selected, Place place);
  void PutIntoPool(UpgradeItemSubcontroller* entry);
  void SetScrollEnabled(bool on);
  void SetScrollOffset(float s);
  void ApplyScrollOffset();
  void TweenScrollOffset(float to, float seconds);
  // Half the window's width, less the edges where the entries fade.
  float HalfWindow() const;
  // Half the width over which the window's edges fade.
  float EdgePad() const;
  void UpdateScrollHints();
  void UpdateVisibility();
  void SetListWidth();

  wire::UpgradeCategory category_ = wire::UpgradeCategory::ENGINE;
  int32_t selectedItemIndex_ = -1;
  float lastPanelClipOffsetX_ = 0;
  float scrollOffset_ = 0;
  bool resetToStart_ = false;
  std::vector<Move> moves_;
  OffsetTween offsetTween_;
  std::vector<Ref<UpgradeItemSubcontroller>> upgrades_;
  std::vector<Ref<UpgradeItemSubcontroller>> pool_;
};
