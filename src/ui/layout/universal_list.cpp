/*
 * Scrolls equal cells behind a clipping panel and, with pooling, gives objects only to items that
 * have come near the window. An item's place follows from its index, and the clip offset is kept
 * at the negated list position. Presses, drags, the wheel and the keys move the list at once or
 * start a tween, and mark a refresh as due. Update then attaches, shows and hides objects before
 * it applies spring, momentum or clamping. Moves fire OnListMoved, which redraws the scroll bar.
 */
#include "ui/layout/universal_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/extensions/mathf_utils.h"
#include "core/extensions/object_extensions.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_rect.h"
#include "ui/animation/toolkit_tweens.h"
#include "ui/ui_extensions.h"

REFLECT(UniversalList, Component, FIELD(prefabWidth), FIELD(prefabHeight), FIELD(twoRowsOrColumns),
        FIELD(scrollToItem), FIELD(scrollDuration), FIELD(usePooling), OPTIONAL(poolTransform),
        FIELD(prefab), FIELD(canSelect), FIELD(direction), FIELD(enableMomentum),
        FIELD(momentumCoeff), FIELD(momentumReduce), FIELD(enableSpring), FIELD(disableDragIfFit),
        FIELD(fittedContentAlign), FIELD(SelectionLocked));
REFLECT(UListItemBehaviour, Component, METHOD(OnPress), METHOD(OnDrag), METHOD(OnDragEnd),
        METHOD(OnScroll), METHOD(ScrollToThis));
REFLECT(UListSubcontrollerWithPressingObject, Component, FIELD(pressingGO));
REFLECT(UniversalListScrollBar, Component, FIELD(universalList), FIELD(barWidget));
REFLECT(UniversalListArea, UiEventHandler, FIELD(list));

namespace {
// The smallest positive float, so a comparison with it tells an exact zero from everything else
// and is no tolerance.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
}

// ---------------------------------------------------------------------------------------------
// Item

void UListItem::SetIndex(int index, bool two, ListDirection dir, float w, float h) {
  Index = index;
  const float a = w / 2, b = h / 2;
  const float fi = static_cast<float>(index);
  if (!two) {
    Position = dir == ListDirection::Horizontal ? glm::vec2(fi * w, 0) : glm::vec2(0, -fi * h);
  } else {
    // Two neighbours share one step along the axis: index 5 gives rc = 2, and in a horizontal list
    // it lies at (2w, -h / 2).
    const float rc = std::floor(fi / 2);
    const bool even = index % 2 == 0;
    Position = dir == ListDirection::Horizontal ? glm::vec2(rc * w, even ? b : -b)
                                                : glm::vec2(even ? a : -a, -rc * h);
  }
  Left = Position - glm::vec2(a, 0);
  Right = Position + glm::vec2(a, 0);
  Top = Position + glm::vec2(0, b);
  Bottom = Position - glm::vec2(0, b);
  if (SceneObject* o = GameObject()) o->SetLocalPosition({Position.x, Position.y, 0});
}

SceneObject* UListItem::GameObject() const {
  UListItemBehaviour* b = ItemBehaviour.get();
  // The object is reached through the behaviour, so null means that the item has no object yet or
  // has lost it.
  return b ? b->GameObject() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Geometry

glm::vec2 UniversalList::WindowSize() const {
  TkPanel* p = panel_.get();
  if (!p) return {0, 0};
  const glm::vec4 r = p->FinalClipRegion();
  // The soft borders are taken off both sides: a region 600 high with a softness of 10 leaves a
  // window of 580.
  return glm::vec2(r.z, r.w) - 2.0f * p->clip_softness;
}

SceneObject* UniversalList::Prefab() const {
  return prefab.get();
}

TkPanel* UniversalList::Panel() const {
  return panel_.get();
}

glm::vec2 UniversalList::ClipOffset() const {
  TkPanel* p = panel_.get();
  return p ? p->ClipOffset() : glm::vec2(0);
}

glm::vec2 UniversalList::ListPosition() const {
  const glm::vec3 p = GameObject()->LocalPosition();
  return {p.x, p.y};
}

glm::vec2 UniversalList::ContentSize() const {
  const float n = static_cast<float>(Count());
  return {prefabWidth * n, prefabHeight * n};
}

glm::vec2 UniversalList::PanelMinMax() const {
  return direction == ListDirection::Vertical ? glm::vec2(panel_min_.y, panel_max_.y)
                                              : glm::vec2(panel_min_.x, panel_max_.x);
}

void UniversalList::UpdatePanelMinMaxPositions() {
  const bool vertical = direction == ListDirection::Vertical;
  const float w = vertical ? WindowSize().y : WindowSize().x;
  const float p = vertical ? prefabHeight : prefabWidth;
  const int n = Count();
  // With two rows or columns an odd last item still takes a full step: 5 items of 100 are 300
  // long.
  const float c =
      twoRowsOrColumns ? p * std::ceil(static_cast<float>(n) / 2) : p * static_cast<float>(n);
  content_fit_ = c <= w;
  if (vertical) {
    if (!content_fit_) {
      // These are list positions, not offsets. Ten cells of 100 in a window of 500 give 200 to
      // 700: at 200 the first item's top meets the window's top, and at 700 the last item's bottom
      // meets its bottom.
      panel_min_.y = w / 2 - p / 2;
      panel_max_.y = c - w / 2 - p / 2;
    } else {
      // A list that fits has a single allowed position. Three cells of 100 in a window of 500 rest
      // at 200 when aligned to the top, at 100 when centred and at 0 when aligned to the bottom.
      float v = w / 2 - p / 2;
      if (fittedContentAlign == FittedContentAlign::Center) v = c / 2 - p / 2;
      if (fittedContentAlign == FittedContentAlign::RightBottom) v = c - p / 2 - w / 2;
      panel_min_.y = panel_max_.y = v;
    }
  } else {
    if (!content_fit_) {
      // A horizontal list runs to the right, so its positions are negative and the start is the
      // larger bound: ten cells of 100 in a window of 500 give -700 to -200.
      panel_max_.x = p / 2 - w / 2;
      panel_min_.x = w / 2 + p / 2 - c;
    } else if (fittedContentAlign == FittedContentAlign::Center) {
      panel_min_.x = panel_max_.x = p / 2 - c / 2;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Moving

void UniversalList::SetXY(float x, float y) {
  const glm::vec2 pos = ListPosition();
  // Stopping on an unchanged position lets Update clamp every frame without firing OnListMoved
  // each time.
  if (std::abs(x - pos.x) < kEpsilon && std::abs(y - pos.y) < kEpsilon) return;
  GameObject()->SetLocalPosition({x, y, GameObject()->LocalPosition().z});
  // Position and clip offset must change together; with only one of them moved, the window itself
  // would drift or the content would not scroll.
  if (TkPanel* p = panel_.get()) p->SetClipOffset({-x, -y});
  OnListMoved.Fire();
}

void UniversalList::AddXShift(float shift) {
  if (std::abs(shift) < kEpsilon) return;
  glm::vec3 pos = GameObject()->LocalPosition();
  pos.x += shift;
  GameObject()->SetLocalPosition(pos);
  if (TkPanel* p = panel_.get()) p->SetClipOffset(p->ClipOffset() - glm::vec2(shift, 0));
  OnListMoved.Fire();
}

void UniversalList::AddYShift(float shift) {
  if (std::abs(shift) < kEpsilon) return;
  glm::vec3 pos = GameObject()->LocalPosition();
  pos.y += shift;
  GameObject()->SetLocalPosition(pos);
  if (TkPanel* p = panel_.get()) p->SetClipOffset(p->ClipOffset() - glm::vec2(0, shift));
  OnListMoved.Fire();
}

void UniversalList::MoveList(float x, float y) {
  if (disableDragIfFit && content_fit_) return;
  // The other axis is ignored, so a caller may pass the same amount for both, as ApplyMomentum
  // does.
  if (direction == ListDirection::Vertical) {
    AddYShift(y);
  } else {
    AddXShift(x);
  }
  refresh_due_ = true;
}

void UniversalList::OnItemDragged(glm::vec2 delta) {
  if (disableDragIfFit && content_fit_) return;
  // The squared length is compared, so steps shorter than 0.1 units are dropped and the momentum
  // of the last longer step stays.
  if (delta.x * delta.x + delta.y * delta.y < 0.01f) return;
  MoveList(delta.x, delta.y);
  // Each step replaces the momentum instead of adding to it, so the last step before the release
  // sets the speed of the glide.
  momentum_ = momentumCoeff * (direction == ListDirection::Vertical ? delta.y : delta.x);
  momentum_active_ = momentum_ != 0;
}

void UniversalList::OnItemScrolled(float steps) {
  if (steps == 0 || (disableDragIfFit && content_fit_)) return;
  // A notch away from the player shows earlier items: toward the start of the list.
  const float shift = steps * kWheelStep;
  const bool vertical = direction == ListDirection::Vertical;
  const glm::vec2 pos = ListPosition();
  const int axis = vertical ? 1 : 0;
  // The bounds are put in order because std::clamp needs its low limit at or below its high one.
  const float lo = std::min(panel_min_[axis], panel_max_[axis]);
  const float hi = std::max(panel_min_[axis], panel_max_[axis]);
  const float now = pos[axis];
  const float to = std::clamp(vertical ? now - shift : now + shift, lo, hi);
  // A glide still running would carry the list on from where the wheel puts it.
  momentum_active_ = false;
  MoveList(vertical ? 0 : to - now, vertical ? to - now : 0);
}

// ---------------------------------------------------------------------------------------------
// Items

UListItem* UniversalList::AddElement(bool selectable, Ptr<Object> custom_data,
                                     Callback<UListItem*> on_item_go_activated) {
  auto item = New<UListItem>();
  item->Selectable = selectable;
  if (custom_data) item->CustomData = std::move(custom_data);
  if (on_item_go_activated) item->OnGOActivated = std::move(on_item_go_activated);
  // Count() is read before the item is added, so it is the new item's index.
  ApplyCell(item.get(), Count());
  items_.push_back(item);
  // Without pooling the object is made now; with it the item waits until a refresh finds it near
  // the window.
  if (!usePooling) AttachObject(item.get());
  refresh_due_ = true;
  return item.get();
}

void UniversalList::ApplyCell(UListItem* item, int index) {
  item->SetIndex(index, twoRowsOrColumns, direction, prefabWidth, prefabHeight);
}

void UniversalList::AttachObject(UListItem* item) {
  Ptr<SceneObject> object;
  // Pooled objects may have been destroyed meanwhile, so empty references are thrown away until a
  // living object turns up.
  while (usePooling && !pool_.empty() && !object) {
    object = Ptr<SceneObject>(pool_.back().get());
    pool_.pop_back();
  }
  if (!object) {
    if (!prefab) return;
    object = Instantiate(*prefab, GameObject());
  }
  // The object starts inactive so that the next refresh that finds it visible turns it on and
  // fires OnGOActivated, for reused objects as well as new ones.
  object->SetActive(false);
  TransformExtensions::ResetTransform(object.get(), GameObject());
  UListItemBehaviour* behaviour = object->GetComponent<UListItemBehaviour>();
  if (!behaviour) behaviour = object->AddComponent<UListItemBehaviour>().get();
  behaviour->Init(this, item);
  item->ItemBehaviour = behaviour;
  const auto it = std::find_if(items_.begin(), items_.end(),
                               [item](const Ptr<UListItem>& p) { return p.get() == item; });
  // The cell is applied again because SetIndex had no object to move before the behaviour was
  // bound. The place in items_ is preferred to the stored index, which lags behind after a removal
  // until the next refresh.
  ApplyCell(item, it == items_.end() ? item->Index : static_cast<int>(it - items_.begin()));
  object->SetName(Format("Element-{0:D4}", item->Index));
}

void UniversalList::RemoveElement(int index) {
  if (index < 0 || index >= Count()) return;
  // This reference keeps the item alive after the erase, since its object is still to be put away.
  Ptr<UListItem> item = items_[static_cast<size_t>(index)];
  items_.erase(items_.begin() + index);
  if (SceneObject* o = item->GameObject()) {
    if (usePooling) {
      pool_.emplace_back(o);
      SceneObject* parent = poolTransform ? poolTransform.get() : GameObject();
      TransformExtensions::ResetTransform(o, parent);
      o->SetActive(false);
    } else {
      Destroy(o);
    }
  }
  // The link is cut because a pooled object will later serve another item, and this one must not
  // answer with it.
  item->ItemBehaviour = nullptr;
  refresh_due_ = true;
}

void UniversalList::Clear() {
  // Going from the end means that an erase never shifts an item still to be removed.
  for (int i = Count() - 1; i >= 0; --i) RemoveElement(i);
  selected_ = nullptr;
  momentum_active_ = false;
  content_fit_ = true;
  momentum_ = 0;
  Dragging = false;
  if (TweenPanelOffset* t = tween_.get()) {
    t->SetEnabled(false);
    Destroy(t);
  }
  tween_ = nullptr;
  last_update_offset_ = glm::vec2(0);
  last_panel_size_ = glm::vec2(0);
  refresh_due_ = false;
  ForceAlign();
}

UListItem* UniversalList::Item(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

SceneObject* UniversalList::SelectedItemGO() const {
  return selected_ ? selected_->GameObject() : nullptr;
}

int UniversalList::SelectedIndex() const {
  // RemoveElement leaves selected_ alone, so the search can fail for an item that has left the
  // list; the answer is then -1.
  if (!selected_) return -1;
  for (int i = 0; i < Count(); ++i) {
    if (items_[static_cast<size_t>(i)].get() == selected_.get()) return i;
  }
  return -1;
}

void UniversalList::SelectByIndex(int index) {
  // An index outside the list throws here, while Item answers null for it.
  OnItemClicked(items_.at(static_cast<size_t>(index)).get());
}

bool UniversalList::IsItemSelectable(int index) const {
  return index >= 0 && index < Count() && items_[static_cast<size_t>(index)]->Selectable;
}

void UniversalList::OnItemClicked(UListItem* item) {
  if (!item) return;
  // A handler may remove the item from the list, so a reference is held until the method ends.
  Ptr<UListItem> keep(item);
  OnItemClick.Fire(item);
  // OnItemClick has fired by now even for a locked list or an unselectable item; only selection
  // and scrolling are held back.
  if (SelectionLocked || !item->Selectable) return;
  if (canSelect) {
    const bool changed = selected_.get() != item;
    selected_ = keep;
    // Clicking the selected item again fires no selection change, but it can still scroll the list
    // to it.
    if (changed) OnSelectionChange.Fire();
  }
  if (scrollToItem) ScrollToItem(item);
}

void UniversalList::OnItemClicked(SceneObject* object) {
  for (const auto& item : items_) {
    if (object && item->GameObject() == object) {
      OnItemClicked(item.get());
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void UniversalList::ScrollToItem(UListItem* item) {
  if (!item || (disableDragIfFit && content_fit_)) return;
  TkPanel* p = panel_.get();
  if (!p) return;
  const glm::vec2 o = p->ClipOffset();
  bool has_target = false;
  glm::vec2 target{0, 0};
  const float fi = static_cast<float>(item->Index);
  if (direction == ListDirection::Vertical) {
    const float h = (p->FinalClipRegion().w - p->clip_softness.y) / 2;
    // A vertical list scrolls once the item's middle has left the window; a horizontal one does so
    // as soon as an edge has.
    if (item->Position.y < o.y - h) {
      // Brings the item's lower edge to the window's lower edge. In a single column with h = 250
      // and cells of 100, index 7 gives 250 - 750 = -500, and the window then ends at -750, where
      // the item does.
      const float y = h - prefabHeight * (fi + 0.5f);
      if (y < o.y) target = {0, y}, has_target = true;
    } else if (item->Position.y > o.y + h) {
      const float y = -h - prefabHeight * (fi - 0.5f);
      if (y > o.y) target = {0, y}, has_target = true;
    }
  } else {
    const float half = WindowSize().x / 2;
    if (item->Right.x > o.x + half) {
      // Moves by just the part that sticks out: a right edge at 650 against a window edge at 600
      // shifts the offset by 50.
      target = {o.x + (item->Right.x - (o.x + half)), 0};
      has_target = true;
    } else if (item->Left.x < o.x - half) {
      target = {o.x - ((o.x - half) - item->Left.x), 0};
      has_target = true;
    }
  }
  if (has_target) tween_ = TweenPanelOffset::Begin(p, scrollDuration, target);
  refresh_due_ = true;
}

void UniversalList::ScrollToItem(int index) {
  ScrollToItem(items_.at(static_cast<size_t>(index)).get());
}

void UniversalList::ScrollToItem(SceneObject* object) {
  for (const auto& item : items_) {
    if (object && item->GameObject() == object) {
      ScrollToItem(item.get());
      return;
    }
  }
}

void UniversalList::ForceAlign() {
  UpdatePanelMinMaxPositions();
  const glm::vec2 pos = ListPosition();
  // The inner max keeps the high limit from falling below the low one, which std::clamp does not
  // allow.
  SetXY(std::clamp(pos.x, panel_min_.x, std::max(panel_min_.x, panel_max_.x)),
        std::clamp(pos.y, panel_min_.y, std::max(panel_min_.y, panel_max_.y)));
  refresh_due_ = true;
}

void UniversalList::ForceSetToItem(int index) {
  if (index < 0 || index >= Count()) return;
  Dragging = false;
  momentum_ = 0;
  momentum_active_ = false;
  UpdatePanelMinMaxPositions();
  refresh_due_ = true;
  // The items must hold the positions of their current indexes before one is read below, and the
  // refresh does nothing unless the flag is set first.
  UpdateItemIndexesAndBehaviours();
  // The negated position would put the item in the middle of the window, but the bounds win near
  // the ends: in a vertical list of 100-unit cells with bounds 200 to 700, item 1 asks for 100 and
  // gets 200.
  glm::vec2 pos = -items_[static_cast<size_t>(index)]->Position;
  for (int axis = 0; axis < 2; ++axis) {
    if (pos[axis] < panel_min_[axis]) pos[axis] = panel_min_[axis];
    if (pos[axis] > panel_max_[axis]) pos[axis] = panel_max_[axis];
  }
  SetXY(pos.x, pos.y);
  // The jump brings other items near the window, and the refresh above may have cleared the flag.
  refresh_due_ = true;
}

bool UniversalList::IsItemVisible(int index, float size_modifier) const {
  if (index < 0 || index >= Count()) return false;
  const UListItem& item = *items_[static_cast<size_t>(index)];
  // The whole cell must lie inside the scaled window. With a modifier of 2 a window of 500 counts
  // as 1000, so cells reaching up to 250 past either edge still pass.
  const glm::vec2 half = WindowSize() * size_modifier / 2.0f;
  const glm::vec2 o = ClipOffset();
  if (direction == ListDirection::Vertical) {
    return item.Top.y <= o.y + half.y && item.Bottom.y >= o.y - half.y;
  }
  return item.Left.x >= o.x - half.x && item.Right.x <= o.x + half.x;
}

bool UniversalList::IsItemBeforeCenter(int index) const {
  // An index outside the list counts as lying before the centre.
  if (index < 0 || index >= Count()) return true;
  const UListItem& item = *items_[static_cast<size_t>(index)];
  const glm::vec2 o = ClipOffset();
  return direction == ListDirection::Vertical ? item.Position.y >= o.y : item.Position.x <= o.x;
}

// ---------------------------------------------------------------------------------------------
// Frame

bool UniversalList::TweenRunning() const {
  const TweenPanelOffset* t = tween_.get();
  return t && t->Enabled();
}

void UniversalList::UpdateItemIndexesAndBehaviours() {
  if (!refresh_due_) return;
  // Update compares the offset with this one to find out when the list has moved far enough for
  // another refresh.
  last_update_offset_ = ClipOffset();
  bool changed = false;
  // Callbacks may add or remove items; walk by index against the live list.
  for (int i = 0; i < Count(); ++i) {
    // Held by reference, as the activation callback may remove this very item.
    Ptr<UListItem> item = items_[static_cast<size_t>(i)];
    ApplyCell(item.get(), i);
    // The doubled window is the margin that gets objects ready before they scroll into view.
    const bool visible = IsItemVisible(i, 2);
    SceneObject* o = item->GameObject();
    if (visible && !o) {
      AttachObject(item.get());
      o = item->GameObject();
    }
    if (!o) continue;
    if (visible && !o->ActiveSelf()) {
      o->SetActive(true);
      item->FireOnGOActivated();
      changed = true;
    } else if (!visible && o->ActiveSelf() && !Dragging) {
      // Hiding waits for the end of a drag, so the object that reports the drag stays active even
      // when pulled far out. A hidden object stays attached to its item; it goes to the pool when
      // the item is removed.
      o->SetActive(false);
      changed = true;
    }
  }
  // The flag falls after a pass that changed nothing, and not during a drag or a tween, when the
  // window may still be moving.
  if (!changed && !Dragging && !TweenRunning()) refresh_due_ = false;
}

void UniversalList::Spring() {
  // An emptied list has no first and last item to spring to, whatever the stored bounds say.
  if (items_.empty()) return;
  const UListItem& first = *items_.front();
  const UListItem& last = *items_.back();
  const glm::vec2 o = ClipOffset();
  const glm::vec2 half = WindowSize() / 2.0f;
  glm::vec2 target = o;
  bool needed = false;
  if (direction == ListDirection::Vertical) {
    const float top = o.y + half.y, bottom = o.y - half.y;
    if (first.Top.y < top) {
      // The target is the offset at which the first item's top meets the window's top. With a
      // window of 500, an offset of 30 and a first top at 50, the window's top is at 280, so the
      // target is 30 - 230 = -200.
      target.y -= top - first.Top.y;
      needed = true;
    } else if (last.Bottom.y > bottom) {
      target.y += last.Bottom.y - bottom;
      needed = true;
    }
  } else {
    const float left = o.x - half.x, right = o.x + half.x;
    if (first.Left.x > left) {
      target.x += first.Left.x - left;
      needed = true;
    } else if (last.Right.x < right) {
      target.x -= right - last.Right.x;
      needed = true;
    }
  }
  if (!needed) return;
  tween_ = TweenPanelOffset::Begin(panel_.get(), scrollDuration, target);
  // The glide ends here, or it would keep pushing the list against the tween.
  momentum_active_ = false;
}

void UniversalList::ApplyMomentum() {
  MoveList(momentum_, momentum_);
  const float step = momentumReduce * static_cast<float>(Time::deltaTime());
  // Momentum shrinks by momentumReduce per second, and crossing zero ends the glide instead of
  // turning it round: with a reduction of 60 and a frame of 0.02 seconds, 1 becomes -0.2 and the
  // list stops.
  if (momentum_ > 0) {
    momentum_ -= step;
    if (momentum_ < 0) momentum_active_ = false;
  } else {
    momentum_ += step;
    if (momentum_ > 0) momentum_active_ = false;
  }
}

void UniversalList::Awake() {
  panel_ = GameObject()->GetComponent<TkPanel>();
  if (usePooling && !poolTransform) {
    SceneObject* pool = nullptr;
    // A child named "pool" is used when there is one, the last if there are several; otherwise an
    // empty holder is made.
    for (const auto& c : GameObject()->Children()) {
      if (c.get() && c->Name() == "pool") pool = c.get();
    }
    if (!pool) {
      Ptr<SceneObject> made = SceneObject::Create("pool", GameObject());
      TransformExtensions::ResetTransform(made.get());
      pool = made.get();
    }
    poolTransform = pool;
  }
  // The holder is inactive, so whatever is parked under it stays hidden whatever its own state.
  if (SceneObject* pool = poolTransform.get()) pool->SetActive(false);
  UpdatePanelMinMaxPositions();
  GameObject()->SetLocalPosition({0, 0, GameObject()->LocalPosition().z});
  if (TkPanel* p = panel_.get()) p->SetClipOffset({0, 0});
}

// The keys move a selection of their own over the canvas, and reach only what a press would:
// an item scrolled out of the window cannot be stepped to. So when the keys land on an item (or
// on a control inside one), the list scrolls until that item stands whole in the window and
// the middles of the items before and after it lie inside too, ready for the next arrow.
void UniversalList::FollowKeySelection() {
  UiEventSystem* events = UiEventSystem::Current();
  SceneObject* selected = events ? events->Selected() : nullptr;
  // Only a change of selection is followed, so a player can drag or wheel the list away from the
  // selected item without being pulled back.
  if (selected == followed_.get()) return;
  // Climbs to the direct child of the list, so a control inside an item counts as that item. An
  // object outside the list climbs to null and gives -1.
  auto indexOf = [this](SceneObject* object) {
    while (object && object->Parent() != GameObject()) object = object->Parent();
    for (int i = 0; object && i < Count(); ++i)
      if (items_[static_cast<size_t>(i)]->GameObject() == object) return i;
    return -1;
  };
  // Read before followed_ is overwritten, because the direction of the keys is worked out from it.
  const int previous = indexOf(followed_.get());
  followed_ = selected;
  int index = indexOf(selected);
  if (index < 0) return;
  // An item that cannot be selected only holds a place: the keys go on past it, the way they
  // came, to the next item that can be (or back where they were when there is none).
  if (keysPassUnselectable && !items_[static_cast<size_t>(index)]->Selectable) {
    // Coming from outside the list, previous is -1 and the walk goes forward.
    const int way = previous > index ? -1 : 1;
    int next = index;
    while (next >= 0 && next < Count() && !items_[static_cast<size_t>(next)]->Selectable)
      next += way;
    if (next < 0 || next >= Count()) next = previous;
    if (next < 0) return;
    // An item far away may have no active object yet, so the list jumps and refreshes before the
    // selection is handed over.
    ForceSetToItem(next);
    UpdateItemIndexesAndBehaviours();
    SceneObject* landing = items_[static_cast<size_t>(next)]->GameObject();
    if (!landing || !landing->ActiveSelf()) return;
    events->SetSelected(landing);
    followed_ = nullptr;
    // The nested call does the rest of the work for the landing item, including the room for its
    // neighbours.
    FollowKeySelection();
    return;
  }
  if (disableDragIfFit && content_fit_) return;
  TkPanel* p = panel_.get();
  if (index < 0 || !p) return;
  const bool vertical = direction == ListDirection::Vertical;
  const int axis = vertical ? 1 : 0;
  // With two rows or columns the neighbour along the axis is two indexes away.
  const int step = twoRowsOrColumns ? 2 : 1;
  const float cell = vertical ? prefabHeight : prefabWidth;
  const float half = WindowSize()[axis] / 2;
  const UListItem& item = *items_[static_cast<size_t>(index)];
  const float centre = item.Position[axis];
  // Along the axis toward the list's start and toward its end; a vertical list runs down (y
  // falls), a horizontal one to the right.
  const float sign = vertical ? -1.0f : 1.0f;
  // At either end of the list there is no neighbour, so the item's own edge stands in for the
  // neighbour's middle.
  const float before = index - step >= 0 ? centre - sign * cell : centre - sign * cell / 2;
  const float after = index + step < Count() ? centre + sign * cell : centre + sign * cell / 2;
  constexpr float kInside = 1;
  // The window around offset o holds [o - half, o + half] on the axis, less what covers its
  // edges: a vertical list's start is its high side, a horizontal one's its low side.
  const float coveredLow = vertical ? KeyCoveredEdges.y : KeyCoveredEdges.x;
  const float coveredHigh = vertical ? KeyCoveredEdges.x : KeyCoveredEdges.y;
  // lo and hi are the offsets that keep both points inside. In a vertical list with half = 250,
  // cells of 100, nothing covered and index 5, the points are -400 and -600, giving -649 to -351;
  // an offset of -200 then moves to -351, and the window reaches down to -601.
  float lo = std::max(before, after) - half + coveredHigh + kInside;
  float hi = std::min(before, after) + half - coveredLow - kInside;
  const float o = ClipOffset()[axis];
  // Clamping the present offset gives the shortest scroll, or none when the item already stands
  // well. In a window too small for both points lo exceeds hi, so they are put in order first.
  float target = std::clamp(o, std::min(lo, hi), std::max(lo, hi));
  // Never past the list's own bounds (the offset is the negative of the position).
  const float first = -std::max(panel_min_[axis], panel_max_[axis]);
  const float last = -std::min(panel_min_[axis], panel_max_[axis]);
  target = std::clamp(target, first, last);
  if (std::abs(target - o) < 0.5f) return;
  glm::vec2 to = ClipOffset();
  to[axis] = target;
  momentum_active_ = false;
  tween_ = TweenPanelOffset::Begin(p, scrollDuration, to);
  refresh_due_ = true;
}

void UniversalList::Update() {
  // The keys come first so that a refresh they ask for is carried out in this same frame.
  FollowKeySelection();
  const glm::vec2 size = WindowSize();
  if (std::abs(size.x - last_panel_size_.x) >= kEpsilon ||
      std::abs(size.y - last_panel_size_.y) >= kEpsilon) {
    // Here the bounds follow a new window size only; after items are added or removed, ForceAlign
    // or ForceSetToItem brings them up to date.
    UpdatePanelMinMaxPositions();
    refresh_due_ = true;
    last_panel_size_ = size;
  }
  UpdateItemIndexesAndBehaviours();
  // Nothing pulls the list back during a drag, so it can be drawn past its ends and returns after
  // the release.
  if (Dragging) return;
  if (enableSpring && !content_fit_) Spring();
  if (enableMomentum && momentum_active_ && !content_fit_) ApplyMomentum();
  if (!enableSpring || content_fit_) {
    const glm::vec2 pos = ListPosition();
    glm::vec2 clamped = pos;
    for (int axis = 0; axis < 2; ++axis) {
      if (clamped[axis] < panel_min_[axis]) clamped[axis] = panel_min_[axis];
      if (clamped[axis] > panel_max_[axis]) clamped[axis] = panel_max_[axis];
    }
    SetXY(clamped.x, clamped.y);
  }
  // The tween is handed the panel and not the list, so its moves do not pass through SetXY; the
  // distance from the last refreshed offset reveals them.
  if (glm::length(ClipOffset() - last_update_offset_) > 1) {
    refresh_due_ = true;
    OnListMoved.Fire();
  }
}

// ---------------------------------------------------------------------------------------------
// Item behaviour

void UListItemBehaviour::Init(UniversalList* list, UListItem* item) {
  list_ = list;
  item_ = item;
  pressing_ = GameObject()->GetComponent<UListSubcontrollerWithPressingObject>();
  // A reused object may still show the pressed state of its former item.
  if (auto* p = pressing_.get()) p->SetPressed(false);
  // Init runs again each time a pooled object gets a new item, so the listener is added just once.
  if (!listening_) {
    listening_ =
        UIExtensions::ListenClick(*GameObject(), {this, &UListItemBehaviour::OnButtonClicked});
  }
}

void UListItemBehaviour::OnButtonClicked() {
  // A pointer's click comes in the frame of its release, which has clicked already.
  if (released_frame_ == Time::frameCount()) return;
  // A click without a pointer plays a full press and release, which clears dragged_ and takes the
  // same path to the list.
  OnPress(true);
  OnPress(false);
  // The release above stamped this frame; taking the stamp back leaves only real releases to block
  // a click.
  released_frame_ = -1;
}

void UListItemBehaviour::OnDragEnd() {
  if (UniversalList* l = list_.get()) l->Dragging = false;
}

void UListItemBehaviour::OnScroll(float steps) {
  if (UniversalList* l = list_.get()) l->OnItemScrolled(steps);
}

void UListItemBehaviour::ScrollToThis() {
  if (UniversalList* l = list_.get()) l->ScrollToItem(GameObject());
}

void UListItemBehaviour::OnPress(bool pressed) {
  UniversalList* l = list_.get();
  if (pressed) {
    dragged_ = false;
    if (auto* p = pressing_.get()) p->SetPressed(true);
    return;
  }
  released_frame_ = Time::frameCount();
  // A release that ends a drag is not a click; dragged_ holds until the next press clears it.
  if (l && !dragged_) l->OnItemClicked(GameObject());
  if (l) l->Dragging = false;
  if (auto* p = pressing_.get()) p->SetPressed(false);
}

void UListItemBehaviour::OnDrag(glm::vec2 delta) {
  UniversalList* l = list_.get();
  if (!l) return;
  // Raised even when the list ignores the step, and held until the release or OnDragEnd; Update
  // applies no spring, momentum or clamping meanwhile.
  l->Dragging = true;
  dragged_ = true;
  l->OnItemDragged(delta);
}

void UListSubcontrollerWithPressingObject::SetPressed(bool value) {
  if (SceneObject* o = pressingGO.get()) o->SetActive(value);
  OnPressed(value);
}

// ---------------------------------------------------------------------------------------------
// Scroll bar

TkWidget* UniversalListScrollBar::Widget() const {
  return GameObject()->GetComponent<TkWidget>();
}

void UniversalListScrollBar::Start() {
  std::vector<Ptr<SceneObject>> children = GameObject()->Children();
  bool found = barWidget.get() != nullptr;
  for (auto& c : children) {
    if (!c.get()) continue;
    // Without a preset bar, the first child with a widget becomes it. From then on this branch
    // destroys the other children, so at most one remains on the track.
    if (barWidget) {
      if (c.get() != barWidget->GameObject()) Destroy(c.get());
      continue;
    }
    if (!found) {
      if (TkWidget* w = c->GetComponent<TkWidget>()) {
        barWidget = w;
        continue;
      }
    }
    Destroy(c.get());
  }
  if (UniversalList* l = universalList.get())
    l->OnListMoved += {this, &UniversalListScrollBar::Draw};
  // Drawn once now, as the list may not move for a while.
  Draw();
}

void UniversalListScrollBar::Draw() {
  TkWidget* bar = barWidget.get();
  TkWidget* track = Widget();
  UniversalList* l = universalList.get();
  if (!bar) return;
  const float s = track ? static_cast<float>(track->Width()) : 0;
  const float h = track ? static_cast<float>(track->Height()) : 0;
  // These values, a bar as long as the track and centred on it, remain for a list that fits, is
  // vertical or has no content.
  float length = s, x = 0;
  if (l && l->Direction() == ListDirection::Horizontal && !l->ContentFitInPanel() &&
      l->ContentSize().x > 0) {
    const glm::vec2 mm = l->PanelMinMax();
    const float lo = std::min(mm.x, mm.y), hi = std::max(mm.x, mm.y);
    // Negating the position and the bounds turns them into offsets, which grow toward the end of a
    // horizontal list.
    const float f = MathfUtils::ToPercent(-l->GameObject()->LocalPosition().x, -hi, -lo);
    TkPanel* p = l->Panel();
    const float window = p ? p->FinalClipRegion().z - 2 * p->clip_softness.x : 0;
    // The bar takes the window's share of the content: 500 of 1000 on a track of 400 gives 200. At
    // f = 0 its centre is at 100 - 200 = -100, which puts its left end on the track's left end at
    // -200.
    length = std::nearbyint(window / l->ContentSize().x * s);
    x = length / 2 + f * (s - length) - s / 2;
  }
  bar->SetDimensions(static_cast<int>(length), static_cast<int>(h));
  bar->GameObject()->SetLocalPosition({x, 0, 0});
}

// ---------------------------------------------------------------------------------------------
// Area

bool UniversalListArea::Handles(UiEventKind kind) const {
  switch (kind) {
    case UiEventKind::Drag:
    case UiEventKind::EndDrag:
    case UiEventKind::Scroll:
      return true;
    default:
      return false;
  }
}

void UniversalListArea::OnEvent(UiEventKind kind, UiPointer& pointer) {
  UniversalList* l = list.get();
  if (!l) return;
  switch (kind) {
    case UiEventKind::Drag: {
      // Pixels to toolkit units, y up, as an item's own collider reports a drag.
      UiRect* r = GameObject()->GetComponent<UiRect>();
      UiCanvas* canvas = r ? r->Canvas() : nullptr;
      // Without a canvas the scale is 1; with a scale of 2, a move of (10, 6) pixels drags the
      // list by (5, -3).
      const float scale = canvas ? canvas->Scale() : 1.0f;
      l->Dragging = true;
      l->OnItemDragged({pointer.delta.x / scale, -pointer.delta.y / scale});
      break;
    }
    case UiEventKind::EndDrag:
      // Must follow every drag, since Update returns early while the flag is up.
      l->Dragging = false;
      break;
    case UiEventKind::Scroll:
      l->OnItemScrolled(pointer.scroll.y);
      break;
    default:
      break;
  }
}
