/*
 * Shows a long row of blueprints with a limited set of live tiles and caption blocks.
 * BuildBlankLayout makes an empty placeholder for each group and item, and the two pools lend live
 * objects to placeholders according to the scroll view. Changes of parent go through
 * poolPlacementQueue_ and further tile data through asyncDataUpdate_, both worked off in small
 * steps per frame. Setup spawns the pools, builds the layout, scrolls to the remembered blueprint
 * and only then lets Update run; ChangeFilter keeps the live objects and rebuilds the rest.
 * selectedModel_ holds the choice, since a tile may change its item at any scroll.
 */
#include "upgrades/mechanic/mechanic_screen_manage_list.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/log.h"
#include "core/settings/options.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "player/catalogue/cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "upgrades/cards/filter_block.h"
#include "upgrades/cards/inventory_item_tile.h"
#include "upgrades/cards/small_item_tiles.h"
#include "upgrades/cards/upgrade_option_tiles.h"
#include "upgrades/mechanic/mechanic_filter_tools.h"
#include "upgrades/model/mechanic_inventory.h"
#include "wire/Car.h"
#include "wire/InventoryItem.h"
#include "wire/UpgradeBlueprint.h"

REFLECT(MechanicScreenManageList, Component, FIELD(scroll), FIELD(toggleGroup), FIELD(blankBlock),
        FIELD(blankGrid), FIELD(blankBlueprint), FIELD(blockPrefab), FIELD(poolContainer),
        FIELD(filterTools));

namespace {

int64_t ElapsedMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               since)
      .count();
}

// A pooled object fills the placeholder it is lent to.
void FitInto(SceneObject& object) {
  // Set before the queued move is carried out: with stretched anchors and no margins the object
  // takes the placeholder's size as soon as it becomes its child.
  if (auto* rect = object.GetComponent<UiRect>()) {
    rect->SetAnchor(Anchor::stretch);
    rect->SetMargin({0, 0, 0, 0});
    rect->SetPos({0, 0});
  }
}

// The copy is switched on explicitly, so the template itself may stay switched off in the scene.
Ptr<SceneObject> Blank(const Ref<SceneObject>& tpl, SceneObject* parent, std::string name) {
  Ptr<SceneObject> made = Instantiate(*tpl, parent);
  made->SetName(std::move(name));
  made->SetActive(true);
  return made;
}

}  // namespace

MechanicScreenManageList::MechanicScreenManageList() = default;
MechanicScreenManageList::~MechanicScreenManageList() = default;

// Maps a profile's id to the id of its chosen blueprint. Being static, it outlives the list, so a
// reopened screen finds the choice again; it ends with the process.
std::unordered_map<int64_t, int32_t>& MechanicScreenManageList::ProfileToLastSelectedBlueprint() {
  static std::unordered_map<int64_t, int32_t> remembered;
  return remembered;
}

void MechanicScreenManageList::ClearStaticCache() {
  ProfileToLastSelectedBlueprint() = {};
}

void MechanicScreenManageList::Awake() {
  blueprintPool_ = {};
  blockPool_ = {};
  poolPlacementQueue_ = {};
  scrollRect_ = scroll->GameObject()->GetComponent<UiRect>();
  filterTools->OnFilterSnapped += {this, [this] {
                                     poolPlacementQueue_.UpdateDirection =
                                         PoolPlacementQueue::ChangeParentDirection::LeftToRight;
                                   }};
  filterTools->OnFilterChanged += {this, [this] { StartRoutine(ChangeFilter()); }};
  // Nothing runs per frame until the first list is built.
  updating_ = false;
}

UiRect* MechanicScreenManageList::ContentRect() const {
  return scroll->content.get();
}

// Without a profile the id is 0, and the remembered choice is kept under that key.
int64_t MechanicScreenManageList::ProfileId() const {
  const Ptr<::Profile>& profile = settings->Profile();
  return profile ? profile->Id() : 0;
}

// Follows the groups and the order within each. Nothing is filtered out, so a blueprint that
// stands in two groups is listed twice.
std::vector<Ptr<wire::InventoryItem>> MechanicScreenManageList::Items() const {
  std::vector<Ptr<wire::InventoryItem>> items;
  for (const auto& group : groups_)
    if (group.Items)
      for (const Ptr<wire::InventoryItem>& item : *group.Items) items.push_back(item);
  return items;
}

// Only tiles on loan are listed; a blueprint scrolled out of view may have none.
std::vector<BlueprintSmall*> MechanicScreenManageList::ShownTiles() const {
  std::vector<BlueprintSmall*> shown;
  for (const auto& loan : blueprintPool_.InUse)
    if (loan.view) shown.push_back(loan.view.get());
  return shown;
}

void MechanicScreenManageList::SetUpdatesEnabled(bool enabled) {
  updating_ = enabled;
  filterTools->SetStickyHeaderEnabled(enabled);
}

Routine MechanicScreenManageList::Setup(Ptr<MechanicInventory> inventory) {
  const auto started = Clock::now();
  inventory_ = std::move(inventory);
  // Update must not lend tiles while the placeholders are still being made; the routine waits for
  // frames in between.
  SetUpdatesEnabled(false);
  co_await SpawnPool();
  co_await SpawnLayoutAndFinish();
  // Needs the placeholders in their final places, so it follows the layout. The tiles lent so far
  // suit the row's start; Update swaps them for the new position once it is switched on.
  PutInLastKnownPosition();
  filterTools->UpdateFilterTools();
  SetUpdatesEnabled(true);
  Log::Info("MANAGE BLUEPRINTS took " + std::to_string(ElapsedMs(started)) +
            "ms to load whole list");
}

// The objects are made once: on a second Setup blocks_ and tiles_ are already filled and only the
// event fires again.
Routine MechanicScreenManageList::SpawnPool() {
  const auto started = Clock::now();
  SceneObject* parking = poolContainer.get();
  // Made under the list, which is active, so that each wakes before it is parked; the parking
  // keeps them out of sight.
  SceneObject* birth = GameObject();
  if (blocks_.empty())
    for (int i = 0; i < BlockPoolSize; ++i) {
      Ptr<SceneObject> made = Blank(blockPrefab, birth, "block-" + std::to_string(i));
      made->SetParent(parking, false);
      FilterBlock* block = made->GetComponent<FilterBlock>();
      if (!block) break;
      blocks_.emplace_back(block);
      blockPool_.Available.emplace_back(block);
    }
  if (tiles_.empty())
    for (int i = 0; i < BlueprintPoolSize; ++i) {
      BlueprintSmall* tile = InventoryItemTile::Spawn<BlueprintSmall>(birth);
      if (!tile) break;
      tile->GameObject()->SetParent(parking, false);
      tile->GameObject()->SetName("bp-" + std::to_string(i));
      if (UiToggle* toggle = tile->Toggle()) {
        toggle->SetInteractable(true);
        toggle->group = toggleGroup;
        toggleGroup->Register(toggle);
        // The handler holds a reference, so a tile destroyed in the meantime arrives as null,
        // which ApplyBlueprintToggle ignores.
        Ref<BlueprintSmall> ref(tile);
        toggle->changed += {this, [this, ref](bool on) { ApplyBlueprintToggle(on, ref.get()); }};
      }
      tiles_.emplace_back(tile);
      blueprintPool_.Available.emplace_back(tile);
    }
  Log::Info("took " + std::to_string(ElapsedMs(started)) + "ms to spawn a pool of " +
            std::to_string(blockPool_.Available.size()) + "blocks and " +
            std::to_string(blueprintPool_.Available.size()) + " blueprints");
  // Fired after the pool is filled. Listeners may keep the pointer, as the navigation does, so the
  // pool has to stay the same object for the list's whole life.
  PoolSpawned.Fire(&blueprintPool_);
  co_await NextFrame{};
}

Routine MechanicScreenManageList::SpawnLayoutAndFinish() {
  // The stored number may lie outside the known modes; -1 or kFilterModeCount itself falls back to
  // mode 0.
  const int32_t stored = Options::MechanicFilterMode();
  const auto mode = static_cast<MechanicInventoryFilter::FilterMode>(
      stored >= 0 && stored < MechanicInventoryFilter::kFilterModeCount ? stored : 0);
  std::vector<MechanicInventoryFilter::FilterEntry> groups =
      inventory_ ? inventory_->FilterBlueprints(mode, *settings)
                 : std::vector<MechanicInventoryFilter::FilterEntry>{};
  co_await BuildBlankLayout(groups);
  const auto started = Clock::now();
  UiRect* content = ContentRect();
  content->SetPos({0, 0});
  selectedModel_ = nullptr;
  // The remembered id is looked up in all groups and the first match wins. If the filter leaves
  // that blueprint out, nothing matches and the first item of the first group is taken.
  const auto& remembered = ProfileToLastSelectedBlueprint();
  if (auto it = remembered.find(ProfileId()); it != remembered.end())
    for (const auto& group : groups_) {
      if (!group.Items) continue;
      for (const Ptr<wire::InventoryItem>& item : *group.Items)
        if (item && item->Id() == it->second) {
          selectedModel_ = item;
          break;
        }
      if (selectedModel_) break;
    }
  // The manage state opens only with a blueprint to work on.
  if (!selectedModel_ && !groups_.empty() && groups_.front().Items &&
      !groups_.front().Items->empty())
    selectedModel_ = (*groups_.front().Items)[0];
  // The choice is settled before the tiles are lent, because UpdateBlueprintPool marks the tile
  // that carries it. Listeners get null when no item was found.
  BpSelected.Fire(selectedModel_);
  UpdateBlockPool();
  UpdateBlueprintPool();
  asyncDataUpdate_.Update(ComputationsAfterLayout);
  PlacementStep();
  Log::Info("took " + std::to_string(ElapsedMs(started)) + "ms to update new content.");
  co_await NextFrame{};
}

Routine MechanicScreenManageList::BuildBlankLayout(
    std::vector<MechanicInventoryFilter::FilterEntry> groups) {
  const auto started = Clock::now();
  groups_ = std::move(groups);
  SceneObject* content = ContentRect()->GameObject();
  std::vector<std::pair<SceneObject*, MechanicInventoryFilter::FilterKey>> captions;
  int tiles = 0;
  for (size_t g = 0; g < groups_.size(); ++g) {
    const auto& group = groups_[g];
    // Caption and grid are added in turn as children of the content, block-0, grid-0, block-1,
    // grid-1, so each caption stands before its own items.
    Ptr<SceneObject> block = Blank(blankBlock, content, "block-" + std::to_string(g));
    if (auto* rect = block->GetComponent<UiRect>()) blockPool_.AddPlaceholder(rect, group.Key);
    captions.emplace_back(block.get(), group.Key);
    Ptr<SceneObject> grid = Blank(blankGrid, content, "grid-" + std::to_string(g));
    // A group without items keeps its caption and an empty grid.
    if (!group.Items) continue;
    for (const Ptr<wire::InventoryItem>& item : *group.Items) {
      // The number runs on across groups: groups of 3 and 2 items give bp-0 to bp-2 and then bp-3
      // and bp-4.
      Ptr<SceneObject> place = Blank(blankBlueprint, grid.get(), "bp-" + std::to_string(tiles++));
      if (auto* rect = place->GetComponent<UiRect>()) blueprintPool_.AddPlaceholder(rect, item);
    }
  }
  filterTools->InitBlankBlocks(std::move(captions));
  // The placeholders must stand where the layout puts them before the pools look at them.
  if (UiCanvas* canvas = content->GetComponentInParent<UiCanvas>()) canvas->Rebuild();
  Log::Info("took " + std::to_string(ElapsedMs(started)) + "ms to load empty rects. block = " +
            std::to_string(groups_.size()) + " \t spawned bps=" + std::to_string(tiles));
  co_await NextFrame{};
}

// The pools queue their moves before PlacementStep, so a tile lent in this frame can reach its
// placeholder in the same frame if the step's limit allows.
void MechanicScreenManageList::Update() {
  if (!updating_) return;
  UpdateBlockPool();
  UpdateBlueprintPool();
  asyncDataUpdate_.Update(ComputationsPerFrame);
  PlacementStep();
}

// The event needs a queue that was empty before the step and still is after it. When a step
// carries out the last 3 moves, wasEmpty is false and the event waits for the next step, and then
// only if nothing new was queued. After that it fires on each quiet step, so a listener must bear
// repeated calls.
void MechanicScreenManageList::PlacementStep() {
  const bool wasEmpty = poolPlacementQueue_.IsEmpty();
  poolPlacementQueue_.UpdateParentChange(MovesPerFrame);
  if (wasEmpty && poolPlacementQueue_.IsEmpty()) ParentChangeQueueIsEmpty.Fire();
}

void MechanicScreenManageList::UpdateBlockPool() {
  const auto& changes = blockPool_.Update(*scrollRect_);
  for (const auto& [placeholder, block, key] : changes.ReleasedLive) {
    if (!block || !placeholder) continue;
    // The block gets its caption before it is moved, so it does not arrive showing the group it
    // had before.
    block->Init(key);
    FitInto(*block->GameObject());
    poolPlacementQueue_.Queue(block->GameObject(), placeholder->GameObject());
  }
  for (FilterBlock* block : changes.ReturnedToPool)
    if (block) poolPlacementQueue_.Queue(block->GameObject(), poolContainer.get());
}

void MechanicScreenManageList::UpdateBlueprintPool() {
  UiToggleGroup& group = *toggleGroup;
  // While tiles change their items, the chosen blueprint may have no tile at all, so the group has
  // to accept that no toggle is on. The rule is put back once the lent tiles are set.
  group.allow_switch_off = true;
  const auto& changes = blueprintPool_.Update(*scrollRect_);
  for (const auto& [placeholder, tile, item] : changes.ReleasedLive) {
    if (!tile || !placeholder) continue;
    tile->Init_NoAffection(item);
    if (inventory_) tile->ShowModificationMarkers(*inventory_);
    // Switched silently, since this only shows the existing choice and is no press by the player.
    // The test for a null item matters when nothing is chosen: null would equal a null
    // selectedModel_ and mark an empty tile.
    if (UiToggle* toggle = tile->Toggle())
      UIExtensions::SwitchSilently(*toggle, item && item == selectedModel_);
    tile->ShowSelected(item && item == selectedModel_);
    // The rest of the tile's data follows later, a limited amount per call, so a fast scroll does
    // not do it all in one frame.
    asyncDataUpdate_.Push(tile);
    FitInto(*tile->GameObject());
    poolPlacementQueue_.Queue(tile->GameObject(), placeholder->GameObject());
  }
  group.allow_switch_off = false;
  for (BlueprintSmall* tile : changes.ReturnedToPool)
    if (tile) poolPlacementQueue_.Queue(tile->GameObject(), poolContainer.get());
}

void MechanicScreenManageList::ApplyBlueprintToggle(bool switchedOn, BlueprintSmall* tile) {
  // Only a switch to a new blueprint counts. The old tile going off and a repeated press on the
  // chosen one both end here, so BpSelected fires once per change.
  if (!switchedOn || !tile || !tile->Item || tile->Item == selectedModel_) return;
  selectedModel_ = tile->Item;
  for (BlueprintSmall* shown : ShownTiles()) shown->ShowSelected(shown->Item == selectedModel_);
  BpSelected.Fire(selectedModel_);
  // Only a choice made on a tile is remembered; the first item taken by default when a layout is
  // built is not.
  ProfileToLastSelectedBlueprint()[ProfileId()] = selectedModel_->Id();
}

void MechanicScreenManageList::PutInLastKnownPosition() {
  const auto& remembered = ProfileToLastSelectedBlueprint();
  auto it = remembered.find(ProfileId());
  if (it == remembered.end()) return;
  // Searches the placeholders and not the tiles, because a blueprint far along the row has a
  // placeholder but perhaps no tile.
  const auto& placeholders = blueprintPool_.SpawnedPlaceholders;
  auto at = std::find_if(placeholders.begin(), placeholders.end(), [&](const auto& p) {
    return p.rect && p.data && p.data->Id() == it->second;
  });
  if (at == placeholders.end()) return;
  const ui::Rect view = scrollRect_->WorldRect();
  const ui::Rect place = at->rect->WorldRect();
  // The pivot's place in the view, counted from the view's left edge.
  const float p = place.x0 + at->rect->pivot.x * place.Width() - view.x0;
  // Moves the tile's pivot to a point left of the view's middle. With a view 1000 wide and a tile
  // 285 wide that point is 500 - 100 = 400; a pivot now at 1400 gives an offset of -1000, and the
  // content moves left by that much.
  const float offset = 0.5f * view.Width() + place.Width() / -2.85f - p;
  Log::Info("offset to put last know blueprint at second place is " + std::to_string(offset));
  UiRect* content = ContentRect();
  content->SetPos({content->Pos().x + offset, content->Pos().y});
}

Routine MechanicScreenManageList::ChangeFilter() {
  // Forgotten before the rebuild, so the new filter starts with its first blueprint chosen and the
  // row at its beginning.
  ProfileToLastSelectedBlueprint().erase(ProfileId());
  SetUpdatesEnabled(false);
  SceneObject* parking = poolContainer.get();
  // Lent blocks and tiles are parked directly and not through the queue: they are children of the
  // placeholders destroyed below and would be destroyed with them.
  for (FilterBlock* block : blockPool_.ClearSpawned().ReturnedToPool)
    if (block) block->GameObject()->SetParent(parking, false);
  for (BlueprintSmall* tile : blueprintPool_.ClearSpawned().ReturnedToPool)
    if (tile) tile->GameObject()->SetParent(parking, false);
  // Waiting moves may still name placeholders that are about to go.
  poolPlacementQueue_.Clear();
  SceneObject* content = ContentRect()->GameObject();
  // Counts down, so the indexes still to come hold even if a child leaves the list at once.
  for (int i = content->ChildCount() - 1; i >= 0; --i) Destroy(content->Child(i));
  ContentRect()->SetPos({0, ContentRect()->Pos().y});
  co_await NextFrame{};
  poolPlacementQueue_.UpdateDirection = PoolPlacementQueue::ChangeParentDirection::LeftToRight;
  co_await SpawnLayoutAndFinish();
  // Update stays off until the new placeholders are laid out and the first tiles lent.
  SetUpdatesEnabled(true);
}

// Goes through parked tiles as well as lent ones, so a tile lent later already shows the current
// mode.
void MechanicScreenManageList::UpdateViewMode() {
  for (const Ref<BlueprintSmall>& tile : tiles_)
    if (tile) tile->UpdateViewMode();
}
