// The scrolling row of the blueprints the mechanic can improve, in groups (by car, category or
// plus points, as the filter tools choose), each group opened by a caption block.
//
// A player may hold hundreds of blueprints, so layout and display are kept apart: the row is
// laid out with cheap empty placeholders, one per caption and one per blueprint, and a fixed
// pool of 4 caption blocks and 12 blueprint tiles is lent to the placeholders in view. Moves
// between the pool and the row are queued and carried out 2 a frame; what a blueprint changes
// on the car is worked out for 1 tile a frame (10 after a new layout) and kept for the life of
// the list.
//
// The last blueprint the player chose is remembered per profile until the process ends: the
// list opens on it again, scrolled so that it stands second in view. A change of grouping
// rebuilds the row and starts on its first blueprint.
//
//   co_await list->Setup(inventory);     // whole list built, BpSelected raised once
//   list->BpSelected += {this, &Owner::OnSelected};
//
// Main thread only. The list lives with the manage state's template.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "cars/garage/pool_placement_queue.h"
#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "ui/canvas/canvas_pool.h"
#include "upgrades/cards/upgrade_data_async_update.h"
#include "upgrades/model/mechanic_inventory_filter.h"
#include "wire/wire_fwd.h"

class BlueprintSmall;
class FilterBlock;
class MechanicInventory;
class MechanicScreenFilterTools;
class SceneObject;
class Settings;
class UiRect;
class UiScrollRect;
class UiToggleGroup;

class MechanicScreenManageList : public Component {
  REFLECTED;

 public:
  using BlueprintPool = CanvasPool<BlueprintSmall, Ptr<wire::InventoryItem>>;
  using BlockPool = CanvasPool<FilterBlock, MechanicInventoryFilter::FilterKey>;

  static constexpr int BlockPoolSize = 4;
  static constexpr int BlueprintPoolSize = 12;
  static constexpr int MovesPerFrame = 2;
  static constexpr int ComputationsPerFrame = 1;
  static constexpr int ComputationsAfterLayout = 10;

  struct TestSubjects {
    UiScrollRect* Scroll = nullptr;
    BlueprintPool* BlueprintPool = nullptr;
    BlockPool* BlockPool = nullptr;
  };

  MechanicScreenManageList();
  ~MechanicScreenManageList() override;

  Inject<::Settings> settings{this};

  Ref<UiScrollRect> scroll;         // its content holds the placeholders
  Ref<UiToggleGroup> toggleGroup;   // the tiles' toggles; at most one on
  Ref<SceneObject> blankBlock;      // a caption's placeholder
  Ref<SceneObject> blankGrid;       // a group's row of tile placeholders
  Ref<SceneObject> blankBlueprint;  // a tile's placeholder
  Ref<SceneObject> blockPrefab;     // a caption block (FilterBlock)
  Ref<SceneObject> poolContainer;   // parks the pooled objects not in view
  Ref<MechanicScreenFilterTools> filterTools;

  Event<const Ptr<wire::InventoryItem>&> BpSelected;
  Event<BlueprintPool*> PoolSpawned;
  // Raised on every update in which no move was pending: the row has settled.
  Event<> ParentChangeQueueIsEmpty;

  const Ptr<wire::InventoryItem>& SelectedModel() const { return selectedModel_; }
  // Every blueprint of the row in its order, across the groups.
  std::vector<Ptr<wire::InventoryItem>> Items() const;

  [[nodiscard]] Routine Setup(Ptr<MechanicInventory> inventory);
  void ApplyBlueprintToggle(bool switchedOn, BlueprintSmall* tile);
  [[nodiscard]] Routine ChangeFilter();
  // Shows the tiles in view in the simple or the advanced look.
  void UpdateViewMode();

  TestSubjects UITest() { return {scroll.get(), &blueprintPool_, &blockPool_}; }
  UiScrollRect* Scroll() const { return scroll.get(); }
  const PoolPlacementQueue& PlacementQueue() const { return poolPlacementQueue_; }
  // The tiles lent to the row now.
  std::vector<BlueprintSmall*> ShownTiles() const;

  // Forgets every remembered choice.
  static void ClearStaticCache();
  // The blueprint last chosen by each profile, for the life of the process.
  static std::unordered_map<int64_t, int32_t>& ProfileToLastSelectedBlueprint();

  void Awake() override;
  void Update() override;

 private:
  using Clock = std::chrono::steady_clock;

  [[nodiscard]] Routine SpawnPool();
  [[nodiscard]] Routine SpawnLayoutAndFinish();
  [[nodiscard]] Routine BuildBlankLayout(std::vector<MechanicInventoryFilter::FilterEntry> groups);
  void PutInLastKnownPosition();
  void UpdateBlockPool();
  void UpdateBlueprintPool();
  void PlacementStep();
  void SetUpdatesEnabled(bool enabled);
  UiRect* ContentRect() const;
  int64_t ProfileId() const;

  Ptr<MechanicInventory> inventory_;
  Ptr<wire::InventoryItem> selectedModel_;
  std::vector<MechanicInventoryFilter::FilterEntry> groups_;
  Ref<UiRect> scrollRect_;
  BlueprintPool blueprintPool_;
  BlockPool blockPool_;
  PoolPlacementQueue poolPlacementQueue_;
  UpgradeDataAsyncUpdate asyncDataUpdate_;
  std::vector<Ref<BlueprintSmall>> tiles_;
  std::vector<Ref<FilterBlock>> blocks_;
  bool updating_ = false;
};
