#include "upgrades/mechanic/mechanic_manage_list_navigation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/device/system_tools.h"
#include "core/extensions/mathf_utils.h"
#include "core/input/gamepad_input.h"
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

UiRect* PlaceOf(const BlueprintSmall& tile) {
  SceneObject* parent = tile.GameObject()->Parent();
  return parent ? parent->GetComponent<UiRect>() : nullptr;
}

}  // namespace

void MechanicScreenManageListNavigation::Start() {
  if (!systemTools->IsGamepadPresent()) {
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
  blueprintPool_ = pool;
  if (UiScrollRect* scroll = list_ ? list_->Scroll() : nullptr)
    scrollRect_ = scroll->GameObject()->GetComponent<UiRect>();
}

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
  if (!tile || selected != previous) return;
  const glm::vec2 nav = GamepadInput::UINavigation();
  if (nav == glm::vec2{0, 0} || std::abs(nav.x) < std::abs(nav.y)) return;
  UiScrollRect* scroll = list_->Scroll();
  UiRect* content = scroll ? scroll->content.get() : nullptr;
  if (!content) return;
  const float view = scrollRect_->WorldRect().Width();
  const float width = content->WorldRect().Width();
  const float old = content->Pos().x;
  const float target =
      std::clamp(nav.x >= 0 ? old - view : old + view, std::min(view - width, 0.0f), 0.0f);
  content->SetPos({target, content->Pos().y});
  scroll->StopMovement();
  // At the end of the row nothing moves.
  if (MathfUtils::EqualsByCustomEpsilon(target, old, 2)) return;
  if (UiRect* place = PlaceOf(*tile)) lastSelectableWorldPos_ = PivotOf(*place);
  lastNav_ = nav;
  input->SetSelected(nullptr);
  paging_ = true;
  SetEnabled(false);
}

void MechanicScreenManageListNavigation::Settle() {
  // The row settles all the time; only a page move waits for it.
  if (!paging_ || !blueprintPool_) return;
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
    toggle->explicit_navigation = false;
    shown.push_back({tile, PivotOf(*place)});
  }
  std::sort(shown.begin(), shown.end(),
            [](const Shown& a, const Shown& b) { return a.at.x > b.at.x; });
  // The right-most column keeps its selection on a sideways press, so that the page step
  // takes over.
  for (size_t i = 0; i < shown.size() && i < 2; ++i) {
    if (i == 1 && !MathfUtils::EqualsByEpsilon(shown[1].at.x, shown[0].at.x)) break;
    UiToggle* toggle = shown[i].tile->Toggle();
    toggle->explicit_navigation = true;
    toggle->nav_up = toggle->nav_down = toggle->nav_left = toggle->nav_right = nullptr;
  }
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
  lastSelectable_ = nullptr;
  SetEnabled(true);
}
