// The tools above the mechanic's blueprint list: the grouping (by car, category or plus points,
// cycled by one button and stored in the options), the simple or advanced look of the tiles
// (stored too), the button that snaps the list to its next group, and the sticky caption that
// always says which group the view's left edge is in. A change of grouping raises
// OnFilterChanged; the list rebuilds itself and hands over its group captions again.
//
// The scroll view, the next-group button and the sticky caption may be unset; without the
// scroll view there is nothing to snap or follow. Main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "upgrades/model/mechanic_inventory_filter.h"

class FilterBlock;
class SceneObject;
class UiButton;
class UiRect;
class UiScrollRect;
class UiText;

class MechanicScreenFilterTools : public Component {
  REFLECTED;

 public:
  Ref<UiText> filterModeText, viewModeText;
  Ref<UiButton> nextBlock;
  Ref<UiScrollRect> scroll;       // the list's view; its content holds the group captions
  Ref<UiRect> staticFilterRoot;   // the sticky caption, moved along the view's left edge
  Ref<FilterBlock> staticFilter;  // on it, dressed as the caption of the group it stands for

  Event<> OnFilterChanged, OnViewModeChanged, OnFilterSnapped;

  // The list's group captions with their groups' keys, in the row's order, left to right.
  void InitBlankBlocks(
      std::vector<std::pair<SceneObject*, MechanicInventoryFilter::FilterKey>> blocks);
  // The sticky caption follows the scroll only while this is on (the list turns it off while
  // it is being built or animated).
  void SetStickyHeaderEnabled(bool enabled) { stickyEnabled_ = enabled; }
  void UpdateFilterTools();
  void OnFilterModeBtn();
  void OnViewModeBtn();
  void OnNextBlock();
  void UpdateStickyHeader();
  // The group the sticky caption shows, no key while it is hidden.
  MechanicInventoryFilter::FilterKey StickyKey() const;

  void Update() override;

 private:
  // The left edge of a caption, from the view's left edge (units).
  float LeftInView(const SceneObject& block) const;

  void ShowSticky(float x, const MechanicInventoryFilter::FilterKey& key);

  std::vector<std::pair<Ref<SceneObject>, MechanicInventoryFilter::FilterKey>> blocks_;
  MechanicInventoryFilter::FilterKey stickyKey_;
  bool stickyEnabled_ = true;
};
