/*
 * Turns a sideways press that the selection cannot follow into a page move, in two halves. Settle
 * pins the selection on the right-most whole column; Update notices a press that left the
 * selection where it was, shifts the content, drops the selection and switches the component off.
 * The list raises its queue-empty event once the pooled tiles stand in their new places, and
 * Settle then picks a tile and switches the component on again. The halves share paging_, lastNav_
 * and lastSelectableWorldPos_.
 */
#include "upgrades/mechanic/mechanic_manage_list_navigation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/device/system_tools.h"
#include "core/extensions/mathf_utils.h"
#include "core/input/gamepad_input.h"
#include "engine/input/input.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/cards/small_item_tiles.h"

REFLECT(MechanicScreenManageListNavigation, Component);

namespace {

// The world point of a rectangle's pivot.
glm::vec2 PivotOf(const UiRect& rect) {
  const ui::Rect r = rect.WorldRect();
  return {r.x0 + rect.pivot.x * r.Width(), r.y0 + rect.pivot.y * r.Height()};
}

// A lent tile is stretched over its placeholder, so the parent's rectangle tells which slot the
// tile stands in.
UiRect* PlaceOf(const BlueprintSmall& tile) {
  SceneObject* parent = tile.GameObject()->Parent();
  return parent ? parent->GetComponent<UiRect>() : nullptr;
}

}  // namespace

void MechanicScreenManageListNavigation::Awake() {
  // A device without a touchscreen is driven by keys, which page as a pad does.
  if (!systemTools->IsGamepadPresent() && systemTools->IsTouchscreenPresent()) {
    // Returning before the subscriptions below leaves blueprintPool_ null for good, so neither
    // Update nor Settle has work to do.
    SetEnabled(false);
    return;
  }
  list_ = GameObject()->GetComponent<MechanicScreenManageList>();
  if (!list_) {
    SetEnabled(false);
    return;
  }
  list_->PoolSpawned += {this, &MechanicScreenManageListNavigation::OnPoolSpawned};
  list_->ParentChangeQueueIsEmpty += {this, &MechanicScreenManageListNavigation::Settle};
}

void MechanicScreenManageListNavigation::OnPoolSpawned(
    MechanicScreenManageList::BlueprintPool* pool) {
  // Points at a member of the list, not at a copy, so the loans read later are the current ones.
  // It must not be used after the list is gone.
  blueprintPool_ = pool;
  if (UiScrollRect* scroll = list_ ? list_->Scroll() : nullptr)
    scrollRect_ = scroll->GameObject()->GetComponent<UiRect>();
}

// The pad wins over the keys when both speak. Left and right pressed together add up to 0, which
// Update takes as no press.
glm::vec2 MechanicScreenManageListNavigation::Navigation(const CanvasInputModule& module) const {
  const glm::vec2 pad = GamepadInput::UINavigation();
  if (pad != glm::vec2{0, 0}) return pad;
  const Input* in = module.GetInput();
  if (!in) return pad;
  glm::vec2 keys{0, 0};
  if (in->GetKeyDown(Key::LeftArrow)) keys.x -= 1;
  if (in->GetKeyDown(Key::RightArrow)) keys.x += 1;
  if (in->GetKeyDown(Key::UpArrow)) keys.y += 1;
  if (in->GetKeyDown(Key::DownArrow)) keys.y -= 1;
  return keys;
}

// Compares with the toggle's object because that is what Settle hands to the input module as the
// selection.
BlueprintSmall* MechanicScreenManageListNavigation::TileOf(SceneObject* object) const {
  if (!object || !blueprintPool_) return nullptr;
  for (const auto& loan : blueprintPool_->InUse)
    if (loan.view && loan.view->Toggle() && loan.view->Toggle()->GameObject() == object)
      return loan.view.get();
  return nullptr;
}

void MechanicScreenManageListNavigation::Update() {
  if (!blueprintPool_ || !scrollRect_ || !uiManager->IsInputEnabled()) return;
  CanvasInputModule* input = uiManager->InputModule();
  if (!input) return;
  SceneObject* previous = lastSelectable_.get();
  SceneObject* selected = input->Selected();
  lastSelectable_ = selected;
  BlueprintSmall* tile = TileOf(selected);
  // A selection that differs from the last frame's was moved by ordinary navigation or has just
  // arrived, so the press is not a page step.
  if (!tile || selected != previous) return;
  const glm::vec2 nav = Navigation(*input);
  // Mostly vertical presses are left alone; an even diagonal still pages. (1, 1) goes on, (0.5, 1)
  // returns.
  if (nav == glm::vec2{0, 0} || std::abs(nav.x) < std::abs(nav.y)) return;
  UiScrollRect* scroll = list_->Scroll();
  UiRect* content = scroll ? scroll->content.get() : nullptr;
  if (!content) return;
  const float view = scrollRect_->WorldRect().Width();
  const float width = content->WorldRect().Width();
  const float old = content->Pos().x;
  // With a view of 1000 and a content of 2500 the lower bound is -1500: right presses go from 0 to
  // -1000, then to -1500 instead of -2000. A content narrower than the view gives 0 for both
  // bounds, since min keeps the lower one from rising above the upper.
  const float target =
      std::clamp(nav.x >= 0 ? old - view : old + view, std::min(view - width, 0.0f), 0.0f);
  content->SetPos({target, content->Pos().y});
  scroll->StopMovement();
  // At the end of the row nothing moves.
  if (MathfUtils::EqualsByCustomEpsilon(target, old, 2)) return;
  // Settle uses only the height of this point, which the sideways shift above does not change.
  if (UiRect* place = PlaceOf(*tile)) lastSelectableWorldPos_ = PivotOf(*place);
  lastNav_ = nav;
  // The tile may soon be lent to another blueprint, and a selection left on it would go along.
  // With the component off no second press can page; Settle comes through the list's event and
  // ends the wait.
  input->SetSelected(nullptr);
  paging_ = true;
  SetEnabled(false);
}

void MechanicScreenManageListNavigation::Settle() {
  if (!blueprintPool_) return;
  struct Shown {
    BlueprintSmall* tile;
    glm::vec2 at;
  };
  std::vector<Shown> shown;
  for (const auto& loan : blueprintPool_->InUse) {
    BlueprintSmall* tile = loan.view.get();
    UiToggle* toggle = tile ? tile->Toggle() : nullptr;
    UiRect* place = tile ? PlaceOf(*tile) : nullptr;
    if (!toggle || !place) continue;
    // Tiles are reused, so a trap set by an earlier settle is lifted before the column is worked
    // out anew.
    toggle->explicit_navigation = false;
    shown.push_back({tile, PivotOf(*place)});
  }
  std::sort(shown.begin(), shown.end(),
            [](const Shown& a, const Shown& b) { return a.at.x > b.at.x; });
  // The right-most column keeps its selection on a sideways press, so that the page step
  // takes over. A tile cut by the view's right edge is passed over by the keys, so the column
  // is the right-most one wholly in view, and the cut ones keep their selection too.
  const float right = scrollRect_ ? scrollRect_->WorldRect().x1 : 0;
  auto trap = [](BlueprintSmall& tile) {
    UiToggle* toggle = tile.Toggle();
    toggle->explicit_navigation = true;
    toggle->nav_up = toggle->nav_down = toggle->nav_left = toggle->nav_right = nullptr;
  };
  // Tiles are sorted from the right, so the cut ones come first. With the view's edge at 1000, a
  // tile ending at 1040 is trapped and passed over, while one ending at 1000.5 counts as whole.
  size_t column = 0;
  while (column < shown.size() && scrollRect_ &&
         PlaceOf(*shown[column].tile)->WorldRect().x1 > right + 1) {
    trap(*shown[column].tile);
    ++column;
  }
  // When each shown tile is cut, the right-most one starts the column. With no tiles the loop
  // below does not run.
  if (column == shown.size()) column = 0;
  // At most two tiles, one above the other, make up the column.
  for (size_t i = column; i < shown.size() && i < column + 2; ++i) {
    if (i > column && !MathfUtils::EqualsByEpsilon(shown[i].at.x, shown[column].at.x)) break;
    trap(*shown[i].tile);
  }
  // The row settles on every frame without moves; only a page move waits for it to choose.
  if (!paging_) return;
  // After a step to the right the smallest x wins, after a step to the left the largest: of tiles
  // at 100, 300 and 500 on the old line, right picks 100 and left picks 500. If no tile stands on
  // that line, nothing is selected, but paging still ends.
  const Shown* bound = nullptr;
  for (const Shown& s : shown) {
    if (!MathfUtils::EqualsByEpsilon(s.at.y, lastSelectableWorldPos_.y)) continue;
    const bool better = !bound || (lastNav_.x >= 0 ? s.at.x < bound->at.x : s.at.x > bound->at.x);
    if (better) bound = &s;
  }
  if (bound)
    if (CanvasInputModule* input = uiManager->InputModule())
      input->SetSelected(bound->tile->Toggle()->GameObject());
  paging_ = false;
  // With no previous selection the next Update sees a change and returns, so the press that paged
  // cannot page again at once.
  lastSelectable_ = nullptr;
  SetEnabled(true);
}
