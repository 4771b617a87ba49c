/*
 * Keeps the tools above the list in step with two stored options and with the scroll position.
 * Each mode button stores its option first, then refreshes the labels and raises its event, so a
 * listener already reads the new value. OnNextBlock and UpdateStickyHeader both measure the
 * captions given to InitBlankBlocks against the view's left edge, one to choose how far to scroll,
 * the other to choose whose key the sticky caption shows. The captions must come in left-to-right
 * order, because the sticky search stops at the first one not yet gone.
 */
#include "upgrades/mechanic/mechanic_filter_tools.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/settings/options.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "ui/scene_extensions.h"
#include "ui/text/localization.h"
#include "upgrades/cards/filter_block.h"
#include "upgrades/model/mechanic_inventory_filter.h"

REFLECT(MechanicScreenFilterTools, Component, FIELD(filterModeText), FIELD(viewModeText),
        OPTIONAL(nextBlock), OPTIONAL(scroll), OPTIONAL(staticFilterRoot), OPTIONAL(staticFilter),
        METHOD(OnFilterModeBtn), METHOD(OnViewModeBtn), METHOD(OnNextBlock));

namespace {

// The result is the tail of a text key: mode 1 gives labelCrewMechanicManageFilter_ByCategory. A
// stored value other than 1 or 2 reads as ByCar.
const char* ModeName(int32_t mode) {
  switch (mode) {
    case 1:
      return "ByCategory";
    case 2:
      return "ByPlusPoints";
    default:
      return "ByCar";
  }
}

UiRect* RectOf(const SceneObject* object) {
  return object ? object->GetComponent<UiRect>() : nullptr;
}

// A caption this close to the left edge counts as lying on it, so rounding does not bring back the
// group before it.
constexpr float kEpsilon = 1e-4f;

}  // namespace

void MechanicScreenFilterTools::InitBlankBlocks(
    std::vector<std::pair<SceneObject*, MechanicInventoryFilter::FilterKey>> blocks) {
  blocks_.clear();
  for (auto& [block, key] : blocks)
    if (RectOf(block)) blocks_.emplace_back(block, key);
  // Forgetting the key makes the next ShowSticky dress the caption again, even when the new list
  // has the same group at its edge.
  stickyKey_ = {};
  UpdateFilterTools();
  UpdateStickyHeader();
}

void MechanicScreenFilterTools::UpdateFilterTools() {
  viewModeText->SetText(Localize(Options::IsBlueprintsAdvancedView()
                                     ? "labelCrewMechanicManageViewMode_Advanced"
                                     : "labelCrewMechanicManageViewMode_Simple"));
  filterModeText->SetText(Localize(std::string("labelCrewMechanicManageFilter_") +
                                   ModeName(Options::MechanicFilterMode())));
  if (UiButton* next = nextBlock.get()) next->SetInteractable(blocks_.size() > 1);
}

void MechanicScreenFilterTools::OnFilterModeBtn() {
  const int32_t stored = Options::MechanicFilterMode();
  // A stored value out of range counts as 0 before the step, so -1 leads to mode 1; the modulo
  // takes the last mode back to 0.
  const int32_t mode =
      stored >= 0 && stored < MechanicInventoryFilter::kFilterModeCount ? stored : 0;
  Options::SetMechanicFilterMode((mode + 1) % MechanicInventoryFilter::kFilterModeCount);
  UpdateFilterTools();
  OnFilterChanged.Fire();
}

void MechanicScreenFilterTools::OnViewModeBtn() {
  Options::SetIsBlueprintsAdvancedView(!Options::IsBlueprintsAdvancedView());
  UpdateFilterTools();
  OnViewModeChanged.Fire();
}

float MechanicScreenFilterTools::LeftInView(const SceneObject& block) const {
  UiRect* view = scroll ? RectOf(scroll->GameObject()) : nullptr;
  UiRect* rect = RectOf(&block);
  if (!view || !rect) return 0;
  // The caption's lower-left corner in the view's own units, counted from the view's left edge.
  return TransformExtensions::GetPositionInOtherObjectsCoordinates(*rect, *view).x -
         view->LocalRect().x0;
}

void MechanicScreenFilterTools::OnNextBlock() {
  UiScrollRect* view = scroll.get();
  UiRect* viewRect = view ? RectOf(view->GameObject()) : nullptr;
  UiRect* content = view ? view->content.get() : nullptr;
  if (blocks_.size() < 2 || !viewRect || !content) return;
  // The nearest caption right of the view's left edge, or the first once the end is reached.
  float smallest = std::numeric_limits<float>::max();
  float nearest = 0;
  bool found = false;
  for (const auto& [block, caption] : blocks_) {
    if (!block) continue;
    const float x = LeftInView(*block);
    smallest = std::min(smallest, x);
    // Captions left of the edge or less than 5 units right of it count as reached; otherwise a
    // second press would stay on the caption just snapped to. With captions at -300, 0, 280 and
    // 560, smallest is -300 and nearest becomes 280.
    if (std::abs(x) < 0.1f || x < 5) continue;
    if (!found || std::abs(x) < std::abs(nearest)) {
      nearest = x;
      found = true;
    }
  }
  const ui::Rect viewBox = viewRect->WorldRect();
  const ui::Rect contentBox = content->WorldRect();
  const float contentEnd = contentBox.x1 - viewBox.x0;
  // The end counts as reached within 5 units: a view 800 wide with the content ending at 803 is
  // there, and the next press wraps to the first caption.
  const bool atEnd = contentEnd < viewBox.Width() || std::abs(contentEnd - viewBox.Width()) < 5;
  const float shift = !found || atEnd ? smallest : nearest;
  // Left by the shift, but never past the content's end.
  const float room = std::max(0.0f, contentBox.x1 - viewBox.x1);
  // Only a move onwards is limited: a shift of 280 with 120 of content left moves 120. A negative
  // shift, back to the first caption, passes whole.
  const float move = shift > 0 ? std::min(shift, room) : shift;
  view->MoveRelative({-move, 0});
  view->StopMovement();
  OnFilterSnapped.Fire();
  // Called directly because Update skips it while following is switched off.
  UpdateStickyHeader();
}

void MechanicScreenFilterTools::Update() {
  if (stickyEnabled_) UpdateStickyHeader();
}

MechanicInventoryFilter::FilterKey MechanicScreenFilterTools::StickyKey() const {
  UiRect* root = staticFilterRoot.get();
  return root && root->GameObject()->ActiveSelf() ? stickyKey_
                                                  : MechanicInventoryFilter::FilterKey{};
}

// The caller must have checked that the root is set. The position changes on every call, but the
// block is dressed only when the key differs, as this can run each frame.
void MechanicScreenFilterTools::ShowSticky(float x, const MechanicInventoryFilter::FilterKey& key) {
  UiRect* root = staticFilterRoot.get();
  root->GameObject()->SetActive(true);
  root->SetPos({x, root->Pos().y});
  if (key == stickyKey_) return;
  stickyKey_ = key;
  if (FilterBlock* block = staticFilter.get()) block->Init(key);
}

void MechanicScreenFilterTools::UpdateStickyHeader() {
  UiRect* root = staticFilterRoot.get();
  if (!root || !scroll || blocks_.empty()) {
    if (root) root->GameObject()->SetActive(false);
    return;
  }
  size_t first = blocks_.size();
  for (size_t i = 0; i < blocks_.size(); ++i) {
    UiRect* rect = RectOf(blocks_[i].first.get());
    // Looks for the first caption whose right edge is still inside the view, so one cut by the
    // left edge counts too.
    if (rect && rect->WorldRect().x1 - RectOf(scroll->GameObject())->WorldRect().x0 > 0) {
      first = i;
      break;
    }
  }
  if (first == blocks_.size()) {
    // Every caption has gone out to the left: the last group fills the view.
    ShowSticky(0, stickyKey_.IsValid() ? stickyKey_ : blocks_.back().second);
    return;
  }
  const float d = LeftInView(*blocks_[first].first);
  // Nothing lies left of the first caption, so there is no group to name yet.
  if (first == 0 && d > 0) {
    root->GameObject()->SetActive(false);
    return;
  }
  if (std::abs(d) < kEpsilon || d < 0) {
    ShowSticky(0, blocks_[first].second);
    return;
  }
  // The group left of the caption coming in; that caption pushes the sticky one out.
  const float width = root->WorldRect().Width();
  // With a sticky caption 200 wide, an incoming caption at 150 puts it at -50, so the two just
  // touch; at 260 it stays at 0.
  ShowSticky(d > width ? 0 : d - width, blocks_[first - 1].second);
}
