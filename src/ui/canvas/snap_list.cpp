/*
 * Runs a scrolling list of tiles that switches tiles outside the view off, brings a chosen tile to
 * an edge or the centre, and ends a fling on a tile's edge. Align lets the layout place the tiles
 * once and then freezes those places, on which the visibility pass and the snaps rely. The end of
 * a drag schedules a snap; Update waits for the fling to slow, CalculateScrollSnap chooses the
 * target and WatchSnap stops the content there. The navigation components link the tiles' controls
 * and scroll when a press leaves the selection unchanged. A last component keeps a toggle's choice
 * while its tile is switched off and on.
 */
#include "ui/canvas/snap_list.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <glm/geometric.hpp>

#include "core/extensions/object_extensions.h"
#include "core/injector.h"
#include "core/input/gamepad_input.h"
#include "core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "ui/animation/tweens.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"

namespace {

float Length(glm::vec2 v) {
  return glm::length(v);
}

bool NearZero(float v) {
  return std::abs(v) < 1e-5f;
}

// A tile's box on the canvas, from its placement in the content: a switched-off tile keeps its
// place there, though the canvas no longer lays it out.
ui::Rect TileBox(const UiRect& content, const UiRect& tile) {
  ui::Rect r = tile.LocalRect();
  // A rect inside a tile (a row of a block) is placed in its own parent's units.
  const UiRect* frame = &content;
  // Only the direct parent is looked at: when it is not the content and has a rectangle, that
  // rectangle's transform is used in place of the content's.
  SceneObject* parent = tile.GameObject() ? tile.GameObject()->Parent() : nullptr;
  if (parent && parent != content.GameObject())
    if (const UiRect* p = parent->GetComponent<UiRect>()) frame = p;
  if (frame != &content) {
    const glm::vec2 a = frame->ToCanvas().Apply({r.x0, r.y0});
    const glm::vec2 b = frame->ToCanvas().Apply({r.x1, r.y1});
    // The corners are sorted again because a transform may mirror an axis, and callers count on x0
    // <= x1 and y0 <= y1.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  if (tile.ignore_layout) {
    // Placed by the alignment at an offset from the content's corner; the canvas does not
    // update a switched-off tile's rectangle, so it is worked out from that offset.
    const ui::Rect c = content.LocalRect();
    // With the content's corner at (10, 20), an offset of (100, 0) and a size of (50, 40), the box
    // is (110, 20) to (160, 60).
    r = {c.x0 + tile.Pos().x, c.y0 + tile.Pos().y, c.x0 + tile.Pos().x + tile.Size().x,
         c.y0 + tile.Pos().y + tile.Size().y};
  }
  const glm::vec2 a = content.ToCanvas().Apply({r.x0, r.y0});
  const glm::vec2 b = content.ToCanvas().Apply({r.x1, r.y1});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// A null rectangle, or one that is on no canvas, is passed over.
void Relayout(UiRect* rect) {
  if (UiCanvas* canvas = rect ? rect->Canvas() : nullptr) canvas->Rebuild();
}

}  // namespace

UiRect* SnapList::ContentRoot() const {
  return scroll ? scroll->content.get() : nullptr;
}

// The view's rectangle is looked up on first use and kept from then on.
UiRect* SnapList::Rect() {
  if (!scroll_rect_ && scroll) scroll_rect_ = scroll->GameObject()->GetComponent<UiRect>();
  return scroll_rect_.get();
}

// This follows the layout, while ScrollAxis follows the scroll rectangle's flags; without a layout
// the list counts as a column.
bool SnapList::IsHorizontal() const {
  return layout && layout->kind == LayoutKind::row;
}

// Used as a multiplier that blanks the other component of a vector. Vertical wins when the scroll
// rectangle allows both directions, and x is the answer without one.
glm::vec2 SnapList::ScrollAxis() const {
  return scroll && scroll->vertical ? glm::vec2(0, 1) : glm::vec2(1, 0);
}

UiRect* SnapList::Child(int index) const {
  UiRect* content = ContentRoot();
  if (!content || index < 0 || index >= content->GameObject()->ChildCount()) return nullptr;
  SceneObject* o = content->GameObject()->Children()[static_cast<size_t>(index)].get();
  return o ? o->GetComponent<UiRect>() : nullptr;
}

void SnapList::InitComponents() {
  // The setup must run once only: a second subscription would handle each drag event twice. Both
  // Align and Select come through here, so either may be the first call.
  if (initialized_) return;
  initialized_ = true;
  DependencyInjector::InjectObject(*this);
  if (!scroll) scroll = GetComponent<UiScrollRect>();
  if (!scroll) return;
  Rect();
  // Kept because a snap overrides the deceleration while it glides; a new drag and the end of the
  // snap put this value back.
  initial_deceleration_ = scroll->deceleration;
  scroll->dragged += {this, &SnapList::OnScrollDragged};
  if (!layout) {
    UiRect* content = ContentRoot();
    layout = content ? content->GameObject()->GetComponent<UiLayout>() : nullptr;
    Log::Info(std::string("Layout component automatically found ") + (layout ? "True" : "False"));
    // The content's layout fits the content's size too: it is the size fitter as well.
    Log::Info(std::string("Fitter component automatically found ") +
              (layout && layout->fit != LayoutFit::none ? "True" : "False"));
  }
}

void SnapList::Start() {
  if (layout && layout->Enabled()) Align(true);
}

void SnapList::OnDestroy() {
  if (scroll) scroll->dragged.RemoveOwner(this);
}

// Turns a canvas point into the view's own units, in which content offsets are measured. Without a
// view the point comes back unchanged.
glm::vec2 SnapList::ToView(glm::vec2 canvasPoint) {
  UiRect* view = Rect();
  return view ? view->ToCanvas().Inverse().Apply(canvasPoint) : canvasPoint;
}

// ---------------------------------------------------------------------------------------------
// Alignment

void SnapList::Align(bool keepTheSamePos) {
  InitComponents();
  UiRect* content = ContentRoot();
  if (!content || content->GameObject()->ChildCount() == 0) return;
  UiCanvas* canvas = content->Canvas();
  auto firstOrigin = [&]() {
    UiRect* first = Child(0);
    if (!first) return glm::vec2(0);
    const ui::Rect box = TileBox(*content, *first);
    return ToView({box.x0, box.y0});
  };
  // Must be measured before any tile is touched, as it is the reference for keeping the list
  // visually in place at the end.
  const glm::vec2 before = firstOrigin();
  // The layout places the tiles once; between alignments it stays off, so switching far tiles
  // off moves nothing.
  for (const Ptr<SceneObject>& child : content->GameObject()->Children()) {
    if (!child) continue;
    // Switched-off tiles would be left out of the layout pass, so they all come on first;
    // UpdateVisibility switches the far ones off again below.
    child->SetActive(true);
    // A tile placed by an earlier alignment goes back to the layout, which places it anew.
    if (UiRect* r = child->GetComponent<UiRect>(); r && r->ignore_layout) {
      r->ignore_layout = false;
      r->SetPos({0, 0});
    }
  }
  if (layout) layout->SetEnabled(true);
  if (canvas) canvas->Rebuild();
  // The content's size and the tiles' rectangles are read while the layout is still in force, and
  // written back as fixed values after it is off. Mixing the two steps would let an already moved
  // tile affect the reading of the next.
  const ui::Rect box = content->LocalRect();
  std::vector<std::pair<Ref<UiRect>, ui::Rect>> placed;
  for (const Ptr<SceneObject>& child : content->GameObject()->Children()) {
    if (UiRect* r = child ? child->GetComponent<UiRect>() : nullptr)
      placed.emplace_back(r, r->LocalRect());
  }
  if (layout) layout->SetEnabled(false);
  content->SetSize(box.Size());
  for (auto& [r, at] : placed) {
    r->ignore_layout = true;
    r->SetAnchor(Anchor::top_left);
    r->SetSize(at.Size());
    // Rectangles share their parent's frame: the tile's place is its offset from the content's.
    r->SetPos({at.x0 - box.x0, at.y0 - box.y0});
  }
  if (canvas) canvas->Rebuild();
  if (keepTheSamePos) {
    const glm::vec2 after = firstOrigin();
    // If the first tile began at -200 before and begins at -150 now, the content moves by -50
    // along the scroll axis, so the user sees no jump. Without keepTheSamePos the content's
    // position is left alone.
    content->SetPos(content->Pos() + (before - after) * ScrollAxis());
    if (canvas) canvas->Rebuild();
  }
  UpdateVisibility();
  // The speed below which a fling turns into a snap is four times the first tile's side per
  // second: 400 units per second for a tile 100 wide.
  if (UiRect* first = Child(0)) min_scroll_speed_ = first->LocalRect().Size() * ScrollAxis() * 4.0f;
  // Fired last, so listeners such as the key navigation find the tiles placed and the far ones
  // already off.
  Aligned.Fire(this);
}

void SnapList::RemoveContent() {
  if (UiRect* content = ContentRoot()) TransformExtensions::DestroyChildren(content->GameObject());
  // Fires even when there was no content to empty.
  ContentRemoved.Fire(this);
}

void SnapList::UpdateVisibility() {
  UiRect* content = ContentRoot();
  UiRect* mask = elementVisibilityMask ? elementVisibilityMask.get() : Rect();
  if (!content || !mask) return;
  // The boxes compared below come from canvas transforms, so a content position set just before
  // must be laid out first.
  Relayout(content);
  const glm::vec2 axis = ScrollAxis();
  const ui::Rect m = mask->WorldRect();
  for (const Ptr<SceneObject>& child : content->GameObject()->Children()) {
    UiRect* r = child ? child->GetComponent<UiRect>() : nullptr;
    if (!r) continue;
    const ui::Rect t = TileBox(*content, *r);
    const glm::vec2 distance = (t.Center() - m.Center()) * axis;
    const glm::vec2 reach =
        (m.Size() + t.Size() * static_cast<float>(ElemBoundsScale())) * 0.5f * axis;
    // A tile shows while the centres are closer than half the mask plus half the scaled tile,
    // measured along the scroll axis alone. With a mask of 300, a tile of 100 and a scale of 3 the
    // reach is 300: a tile 290 away is on, one exactly 300 away is off.
    const bool visible = Length(distance) < Length(reach);
    if (child->ActiveSelf() != visible) child->SetActive(visible);
  }
}

// ---------------------------------------------------------------------------------------------
// Selection

bool SnapList::ContentIsSmaller() {
  // Equal sides count as smaller too, since there is then nothing to scroll. A missing content or
  // view gives true as well, which makes Select and CalculateScrollSnap leave early.
  UiRect* content = ContentRoot();
  UiRect* view = Rect();
  if (!content || !view) return true;
  const bool across = IsHorizontal();
  const float viewSide = across ? view->LocalRect().Width() : view->LocalRect().Height();
  const float contentSide = across ? content->Size().x : content->Size().y;
  return viewSide >= contentSide;
}

glm::vec2 SnapList::ClampToBounds(glm::vec2 position) {
  UiRect* content = ContentRoot();
  UiRect* view = Rect();
  if (!content || !view) return position;
  // Content positions run from 0 (its start at the view's start) to -(content - view).
  const glm::vec2 range = glm::max(content->Size() - view->LocalRect().Size(), glm::vec2(0));
  // For a content of 1000 in a view of 300 the range is -700 to 0, so -900 becomes -700 and 50
  // becomes 0. A content smaller than the view is held at 0. The component across the scroll is
  // not changed.
  const glm::vec2 axis = ScrollAxis();
  for (int a = 0; a < 2; ++a)
    if (axis[a] != 0) position[a] = std::clamp(position[a], -range[a], 0.0f);
  return position;
}

// Moves the content so that the point of the tile at `anchor` meets the same relative point of the
// view: (0, 0) joins the near corners, (1, 1) the far ones. `done` fires on each path: at once
// when there is nothing to move, otherwise after the move or the animation.
void SnapList::Select(UiRect* tile, glm::vec2 anchor, SelectType type, Callback<SnapList*> done) {
  InitComponents();
  UiRect* content = ContentRoot();
  UiRect* view = Rect();
  if (!tile || !content || !view || ContentIsSmaller()) {
    done.Fire(this);
    return;
  }
  // Leftover momentum would carry the content away from the place set below.
  scroll->StopMovement();
  Relayout(content);
  const ui::Rect t = TileBox(*content, *tile), v = view->WorldRect();
  auto point = [anchor](const ui::Rect& r) {
    return glm::vec2(r.x0 + (r.x1 - r.x0) * anchor.x, r.y0 + (r.y1 - r.y0) * anchor.y);
  };
  // In a view of 300 with the anchor at 1, a tile reaching from 350 to 450 gives 300 - 450 = -150,
  // so the content moves back by 150. The clamp that follows may stop it short near either end of
  // the list.
  const glm::vec2 offset = (ToView(point(v)) - ToView(point(t))) * ScrollAxis();
  const glm::vec2 target = ClampToBounds(content->Pos() + offset);
  // RunAnimation without an animation assigned falls through to the immediate move.
  if (type == SelectType::RunAnimation && selectAnim) {
    // While the animation runs, the list has to be enabled so that Update refreshes the visibility
    // of passing tiles, and the scroll rectangle is off so that it does not move the content as
    // well. Both states are remembered and put back when the animation finishes.
    const bool listEnabled = Enabled(), scrollEnabled = scroll->Enabled();
    SetEnabled(true);
    scroll->SetEnabled(false);
    const float side = IsHorizontal() ? view->LocalRect().Width() : view->LocalRect().Height();
    // The time grows with the distance up to one view side: 150 units in a view of 300 take half
    // of fullWidthMoveTime, and 900 units take the whole of it, not three times as long.
    const float share =
        side > 0 ? std::clamp(Length((target - content->Pos()) * ScrollAxis()) / side, 0.0f, 1.0f)
                 : 0.0f;
    selectAnim->Init(content, content->Pos(), target, fullWidthMoveTime * share);
    selectAnim->Play({{this, [this, listEnabled, scrollEnabled, done] {
                         SetEnabled(listEnabled);
                         if (scroll) scroll->SetEnabled(scrollEnabled);
                         UpdateVisibility();
                         done.Fire(this);
                       }}});
    return;
  }
  content->SetPos(target);
  if (UiCanvas* canvas = content->Canvas()) canvas->Rebuild();
  UpdateVisibility();
  done.Fire(this);
}

void SnapList::SnapTo(UiRect* tile, SnapAlignment alignment, SelectType type,
                      Callback<SnapList*> done) {
  switch (alignment) {
    case SnapAlignment::MinBound:
      return SnapToMinBound(tile, type, std::move(done));
    case SnapAlignment::Center:
      return SnapCenter(tile, type, std::move(done));
    case SnapAlignment::MaxBound:
      return SnapToMaxBound(tile, type, std::move(done));
  }
  // Reached by a value outside the enumeration, such as a bad number cast to it.
  throw std::out_of_range("alignment " + std::to_string(static_cast<int32_t>(alignment)));
}

void SnapList::SnapToMinBound(UiRect* tile, SelectType type, Callback<SnapList*> done) {
  Select(tile, {0, 0}, type, std::move(done));
}
void SnapList::SnapCenter(UiRect* tile, SelectType type, Callback<SnapList*> done) {
  Select(tile, {0.5f, 0.5f}, type, std::move(done));
}
void SnapList::SnapToMaxBound(UiRect* tile, SelectType type, Callback<SnapList*> done) {
  Select(tile, {1, 1}, type, std::move(done));
}
// In the three versions by index, an index outside the children becomes a null tile, for which
// Select moves nothing and just fires `done`.
void SnapList::SnapToMinBound(int childIndex, SelectType type, Callback<SnapList*> done) {
  SnapToMinBound(Child(childIndex), type, std::move(done));
}
void SnapList::SnapCenter(int childIndex, SelectType type, Callback<SnapList*> done) {
  SnapCenter(Child(childIndex), type, std::move(done));
}
void SnapList::SnapToMaxBound(int childIndex, SelectType type, Callback<SnapList*> done) {
  SnapToMaxBound(Child(childIndex), type, std::move(done));
}

// ---------------------------------------------------------------------------------------------
// Dragging and the drag snap

void SnapList::OnScrollDragged(UiEventKind kind) {
  if (kind == UiEventKind::BeginDrag) {
    // A new drag takes over from a pending or running snap. The deceleration must go back here,
    // because a snap cut short would otherwise leave its constant-speed setting on the user's next
    // fling.
    is_scrolling_ = true;
    schedule_snap_ = false;
    snap_target_.reset();
    if (scroll) scroll->deceleration = initial_deceleration_;
  } else if (kind == UiEventKind::EndDrag) {
    is_scrolling_ = false;
    // The snap is only scheduled, as the content may still be flying; Update starts it once the
    // speed has dropped far enough.
    schedule_snap_ = true;
  }
}

void SnapList::Update() {
  UiRect* content = ContentRoot();
  if (!scroll || !content || content->GameObject()->ChildCount() == 0) return;
  const glm::vec2 velocity = scroll->Velocity();
  // The wheel moves the content without a drag and without momentum.
  const Input* in = Input::Current();
  const bool wheel = in && std::abs(in->GetAxisRaw(kWheelAxis)) > 1e-5f;
  // UpdateVisibility rebuilds the canvas, so it is run when something may have moved the content
  // and not on each idle frame.
  if (wheel || is_scrolling_ || Length(velocity) > 1e-5f) UpdateVisibility();
  if (Length(velocity) <= Length(min_scroll_speed_) && schedule_snap_) {
    CalculateScrollSnap();
    UpdateVisibility();
  }
  // Also runs in the frame in which the target was chosen, so a target already within one step is
  // reached at once.
  if (snap_target_) WatchSnap();
  // An animated Select moves the content without scroll velocity, so the check above does not
  // notice it.
  if (selectAnim && selectAnim->Playing()) UpdateVisibility();
}

void SnapList::CalculateScrollSnap() {
  // Cleared before the early returns, so one drag leads to one attempt, whether or not a target
  // comes of it.
  schedule_snap_ = false;
  if (ContentIsSmaller()) return;
  UiRect* content = ContentRoot();
  UiRect* view = Rect();
  const bool across = IsHorizontal();
  const int a = across ? 0 : 1;
  Relayout(content);
  const ui::Rect c = content->WorldRect(), v = view->WorldRect();
  const float cMin = across ? c.x0 : c.y0, cMax = across ? c.x1 : c.y1;
  const float vMin = across ? v.x0 : v.y0, vMax = across ? v.x1 : v.y1;
  // Overscrolled: the scroll rectangle springs back by itself.
  if (cMax < vMax || cMin > vMin) return;
  const float speed = scroll->Velocity()[a];
  // The sign of the speed decides which edge to snap to, so content at rest along the axis stays
  // where it is.
  if (NearZero(speed)) return;
  const glm::vec2 viewSize = view->LocalRect().Size();
  const float viewLo = 0, viewHi = viewSize[a];
  // Each tile is widened by half the gap on both sides, so neighbours meet with no hole between
  // them: a gap of 20 adds 10 to each edge.
  const float pad = (layout ? layout->gap : 0) / 2;
  const glm::vec2 origin = ToView({v.x0, v.y0});
  // Stays 0 when no tile qualifies, which makes the content's present position, clamped, the
  // target.
  float offset = 0;
  // Tiles in increasing position along the axis (canvas y grows downward, so child order).
  for (const Ptr<SceneObject>& child : content->GameObject()->Children()) {
    UiRect* r = child ? child->GetComponent<UiRect>() : nullptr;
    if (!r) continue;
    const ui::Rect t = TileBox(*content, *r);
    const float lo = ToView({t.x0, t.y0})[a] - origin[a] - pad;
    const float hi = ToView({t.x1, t.y1})[a] - origin[a] + pad;
    const float side = hi - lo;
    // Moving toward the later tiles (the content's position falling) ends on a tile's far edge
    // past the view's end; the other way on a tile's near edge just before the view's start.
    if (speed < 0) {
      // In a view of 300, a widened tile from 250 to 360 is the first to pass the end. The offset
      // is 60, and lowering the content's position by 60 brings the tile's far edge to 300.
      if (hi > viewHi) {
        offset = hi - viewHi;
        break;
      }
    } else if (viewLo - lo < side) {
      // The condition holds for the first tile whose far edge lies past the view's start. A
      // widened tile from -40 to 70 gives 40 < 110 and the offset -40, so the content moves
      // forward by 40 and the tile begins at the view's start.
      offset = lo - viewLo;
      break;
    }
  }
  glm::vec2 shift{0};
  shift[a] = offset;
  // The half gaps at the outer tiles can put the target slightly beyond the content's range, hence
  // the clamp.
  snap_target_ = ClampToBounds(content->Pos() - shift);
  glm::vec2 glide = scroll->Velocity() * ScrollAxis();
  // Update comes here with the fling at or below the minimum speed, so a slower glide is raised to
  // it in the same direction; otherwise the last stretch would crawl.
  if (Length(glide) < Length(min_scroll_speed_))
    glide = min_scroll_speed_ * (glide[a] < 0 ? -1.0f : 1.0f);
  // Toward the target, whatever the fling's remaining direction.
  const float toward = (*snap_target_)[a] - content->Pos()[a];
  if (!NearZero(toward) && (toward < 0) != (glide[a] < 0)) glide = -glide;
  scroll->SetVelocity(glide);
  scroll->deceleration = 1;  // constant speed until the target
}

// Expects a set target, a scroll rectangle and a content, which Update has checked.
void SnapList::WatchSnap() {
  UiRect* content = ContentRoot();
  const int a = IsHorizontal() ? 0 : 1;
  const float step = std::abs(scroll->Velocity()[a] * static_cast<float>(Time::deltaTime()));
  const float left = std::abs((*snap_target_)[a] - content->Pos()[a]);
  // Compares this frame's travel with the way left: at 400 units per second and 0.02 s the step is
  // 8, so with 6 left the content is put on the target and not past it. A velocity of zero ends
  // the snap too, or it would wait forever for content that no longer moves.
  if (step >= left || NearZero(scroll->Velocity()[a])) {
    scroll->StopMovement();
    scroll->deceleration = initial_deceleration_;
    content->SetPos(*snap_target_);
    snap_target_.reset();
  }
  UpdateVisibility();
}

REFLECT(SnapList, Component, FIELD(selectAnim), FIELD(fullWidthMoveTime), OPTIONAL(scroll),
        FIELD(numOfVisibleElemsOutOfScroll), OPTIONAL(layout), OPTIONAL(elementVisibilityMask));

// ---------------------------------------------------------------------------------------------
// Key and pad navigation

void SnapListGamepadNavigation::Start() {
  if (!list) list = GetComponent<SnapList>();
  if (!list) return;
  list->Aligned += {this, &SnapListGamepadNavigation::OnAligned};
  list->ContentRemoved += {this, &SnapListGamepadNavigation::OnContentRemoved};
  // Covers a list that was aligned before this component subscribed, whose event it has missed.
  Link();
}

void SnapListGamepadNavigation::OnDestroy() {
  if (!list) return;
  list->Aligned.RemoveOwner(this);
  list->ContentRemoved.RemoveOwner(this);
}

void SnapListGamepadNavigation::OnAligned(SnapList*) {
  Link();
}

void SnapListGamepadNavigation::OnContentRemoved(SnapList*) {
  // Nothing is linked yet because the old tiles are going; the next Align, or a change in the
  // shown tiles, does it.
  should_update_navigation_ = true;
}

void SnapListGamepadNavigation::UpdateNavigation() {
  customNavigation = true;
  // Link does nothing without both flags, so they have to be set before the call.
  should_update_navigation_ = true;
  Link();
}

namespace {

// Searches depth first, an object before its children, and skips the whole branch under a
// switched-off object.
UiSelectable* FirstActiveSelectable(SceneObject& o) {
  if (!o.ActiveSelf()) return nullptr;
  if (auto* s = o.GetComponent<UiSelectable>(); s && s->Enabled()) return s;
  for (const Ptr<SceneObject>& child : o.Children())
    if (child)
      if (UiSelectable* s = FirstActiveSelectable(*child)) return s;
  return nullptr;
}

}  // namespace

namespace {

// The tile's active controls other than its first, in child order.
void OtherActiveSelectables(SceneObject& o, const UiSelectable* first,
                            std::vector<UiSelectable*>& out) {
  if (!o.ActiveSelf()) return;
  // Controls without a rectangle are left out, as the links are chosen by the centres of
  // rectangles.
  if (auto* s = o.GetComponent<UiSelectable>();
      s && s->Enabled() && s != first && o.GetComponent<UiRect>())
    out.push_back(s);
  for (const Ptr<SceneObject>& child : o.Children())
    if (child) OtherActiveSelectables(*child, first, out);
}

// The control's object must have a rectangle; it is used without a check.
glm::vec2 CentreOf(const UiSelectable* s) {
  return s->GameObject()->GetComponent<UiRect>()->WorldRect().Center();
}

// Links each tile's first active control to the ones before and after it, by where they are.
// A tile's other controls (a good's info button above its price) lead along the list too, to
// the control of the tile beside that is nearest across it, so that the keys walk the whole
// strip from any row of it.
bool LinkInOrder(UiRect* content, bool horizontal) {
  // False means nothing was linked, so the callers keep their request open and can try again when
  // more tiles are there.
  if (!content || content->GameObject()->ChildCount() < 2) return false;
  std::vector<UiSelectable*> controls;
  std::vector<std::vector<UiSelectable*>> tiles;  // every active control, by tile
  for (const Ptr<SceneObject>& tile : content->GameObject()->Children())
    if (tile)
      if (UiSelectable* s = FirstActiveSelectable(*tile)) {
        controls.push_back(s);
        // Each tile's list begins with its first control, which is why the second pass below
        // starts at index 1.
        tiles.push_back({s});
        OtherActiveSelectables(*tile, s, tiles.back());
      }
  if (controls.size() < 2) return false;
  for (size_t i = 0; i < controls.size(); ++i) {
    UiSelectable* s = controls[i];
    // Along the list the links below; across it (up from a row of tiles to the buttons above
    // it) the nearest control that way, or a keyboard could never leave the list.
    s->explicit_navigation = false;
    s->nav_up = s->nav_down = s->nav_left = s->nav_right = nullptr;
    const glm::vec2 at = CentreOf(s);
    for (size_t j : {i - 1, i + 1}) {
      if (j >= controls.size()) continue;  // also catches i - 1 at 0
      UiSelectable* n = controls[j];
      const glm::vec2 there = CentreOf(n);
      // Across the list a neighbour is linked only where it lies more that way than along:
      // down from a strip's button is not the next tile's button beside it, a little lower.
      const float dx = std::abs(there.x - at.x), dy = std::abs(there.y - at.y);
      // In a row, a neighbour 120 to the right and 10 lower becomes the right link alone; in a
      // column the roles of the axes are swapped.
      const bool sideways = horizontal || dx > dy;
      const bool upright = !horizontal || dy >= dx;
      // Canvas y grows downward.
      if (sideways && there.x < at.x) s->nav_left = n->GameObject();
      if (sideways && there.x > at.x) s->nav_right = n->GameObject();
      if (upright && there.y > at.y) s->nav_down = n->GameObject();
      if (upright && there.y < at.y) s->nav_up = n->GameObject();
    }
  }
  for (size_t i = 0; i < tiles.size(); ++i) {
    for (size_t k = 1; k < tiles[i].size(); ++k) {
      UiSelectable* s = tiles[i][k];
      s->explicit_navigation = false;
      Ref<SceneObject>& before = horizontal ? s->nav_left : s->nav_up;
      Ref<SceneObject>& after = horizontal ? s->nav_right : s->nav_down;
      // Only the two links along the list are reset; those across it keep their values. At the
      // first and last tile the outer link stays null.
      before = after = nullptr;
      const glm::vec2 at = CentreOf(s);
      auto nearestAcross = [&](const std::vector<UiSelectable*>& tile) -> SceneObject* {
        UiSelectable* best = nullptr;
        float bestGap = 0;
        for (UiSelectable* n : tile) {
          const glm::vec2 there = CentreOf(n);
          const float gap = std::abs(horizontal ? there.y - at.y : there.x - at.x);
          // The strict comparison lets the earlier control win a tie. In a row, for a control at y
          // 40 and neighbours at y 45 and 100, the gaps are 5 and 60 and the first is taken.
          if (!best || gap < bestGap) best = n, bestGap = gap;
        }
        return best ? best->GameObject() : nullptr;
      };
      if (i > 0) before = nearestAcross(tiles[i - 1]);
      if (i + 1 < tiles.size()) after = nearestAcross(tiles[i + 1]);
    }
  }
  return true;
}

}  // namespace

void SnapListGamepadNavigation::Link() {
  if (!list || !should_update_navigation_ || !customNavigation) return;
  // The request is cleared only when links were made, so an attempt on an empty or single-tile
  // list is repeated later.
  if (LinkInOrder(list->ContentRoot(), list->IsHorizontal())) should_update_navigation_ = false;
}

void SnapListGamepadNavigation::Update() {
  // The list keeps only the tiles near its view active, and links only active ones: once it
  // brings others near, they are linked too, so the keys walk on to the list's far end.
  if (UiRect* content = list ? list->ContentRoot() : nullptr) {
    std::vector<bool> shown;
    for (const Ptr<SceneObject>& tile : content->GameObject()->Children())
      shown.push_back(tile && tile->ActiveSelf());
    // A different number of tiles counts as a change too, since the vectors then differ in length.
    if (shown != shown_tiles_) {
      shown_tiles_ = std::move(shown);
      should_update_navigation_ = true;
      Link();
    }
  }
  UIManager* ui = DependencyInjector::Resolve<UIManager>().get();
  // A list on a screen under a popup stays where it is while the keys move on the popup.
  if (!list || !ui || !ui->IsInputEnabled() || !CanvasInputModule::KeysReach(GameObject())) return;
  const glm::vec2 nav = GamepadInput::UINavigation();
  const glm::vec2 axis =
      list->Scroll() && list->Scroll()->vertical ? glm::vec2(0, 1) : glm::vec2(1, 0);
  if (nav == glm::vec2(0) || glm::length(nav * axis) == 0) return;
  // Read before the field is overwritten below, as the rule needs the selection of the previous
  // press.
  SceneObject* previous = last_selectable_.get();
  CanvasInputModule* input = ui->InputModule();
  SceneObject* selected = input ? input->Selected() : nullptr;
  last_selectable_ = selected;
  // A press along the list that left the selection where it was had no neighbour to go to, so the
  // list scrolls instead. If the selection changed, it is only remembered.
  if (!selected || selected != previous) return;
  UiRect* content = list->ContentRoot();
  SceneObject* tile = selected;
  // Climbs from the selected control to the content's direct child that holds it; a selection
  // outside the content runs out of parents and ends with null.
  while (tile && tile->Parent() != (content ? content->GameObject() : nullptr))
    tile = tile->Parent();
  if (!tile) return;
  UiRect* tileRect = tile->GetComponent<UiRect>();
  const float along = list->IsHorizontal() ? nav.x : -nav.y;  // pad y is up
  // Going forward puts the tile at the view's start, which leaves room for later tiles after it;
  // going back puts it at the view's end. Tiles switched on by this are linked when Update next
  // compares the shown ones.
  if (along > 0)
    list->SnapToMinBound(tileRect, SnapList::SelectType::SnapImmediate);
  else
    list->SnapToMaxBound(tileRect, SnapList::SelectType::SnapImmediate);
  OnGamepadListScroll.Fire(selected->GetComponent<UiSelectable>());
}

REFLECT(SnapListGamepadNavigation, Component, OPTIONAL(list), FIELD(customNavigation));

void ScrollRectGamepadNavigation::Start() {
  if (!scroll) scroll = GetComponent<UiScrollRect>();
}

// Links the controls immediately. Update in this component does not relink, so a change of tiles
// needs another call.
void ScrollRectGamepadNavigation::UpdateNavigation() {
  customNavigation = true;
  should_update_navigation_ = true;
  if (scroll && LinkInOrder(scroll->content.get(), scroll->horizontal))
    should_update_navigation_ = false;
}

void ScrollRectGamepadNavigation::Update() {
  UIManager* ui = DependencyInjector::Resolve<UIManager>().get();
  if (!scroll || !ui || !ui->IsInputEnabled() || !CanvasInputModule::KeysReach(GameObject()))
    return;
  const glm::vec2 nav = GamepadInput::UINavigation();
  if (nav == glm::vec2(0) || glm::length(nav) == 0) return;
  SceneObject* previous = last_selectable_.get();
  CanvasInputModule* input = ui->InputModule();
  SceneObject* selected = input ? input->Selected() : nullptr;
  last_selectable_ = selected;
  if (!selected || selected != previous) return;
  UiRect* rect = selected->GetComponent<UiRect>();
  if (!rect) return;
  const float along = scroll->horizontal ? nav.x : -nav.y;  // pad y is up
  // The selected control itself is aligned, not the tile around it as in SnapList's navigation.
  SnapRectToBound(*scroll, *rect, along > 0 ? glm::vec2(0) : glm::vec2(1));
  OnGamepadListScroll.Fire(selected->GetComponent<UiSelectable>());
}

// The immediate form of Select for a plain scroll rectangle: no animation and no switching of
// tiles. The rectangle may lie at any depth in the content, since its place is read on the canvas.
void SnapRectToBound(UiScrollRect& scroll, UiRect& rect, glm::vec2 anchor) {
  UiRect* content = scroll.content.get();
  UiRect* view = scroll.GameObject()->GetComponent<UiRect>();
  if (!content || !view) return;
  Relayout(content);
  const ui::Rect t = rect.WorldRect(), v = view->WorldRect();
  auto point = [anchor](const ui::Rect& r) {
    return glm::vec2(r.x0 + (r.x1 - r.x0) * anchor.x, r.y0 + (r.y1 - r.y0) * anchor.y);
  };
  const ui::Affine to_view = view->ToCanvas().Inverse();
  // Horizontal wins here when both directions are allowed, unlike in SnapList::ScrollAxis.
  const glm::vec2 axis = scroll.horizontal ? glm::vec2(1, 0) : glm::vec2(0, 1);
  const glm::vec2 offset = (to_view.Apply(point(v)) - to_view.Apply(point(t))) * axis;
  const glm::vec2 range = glm::max(content->Size() - view->LocalRect().Size(), glm::vec2(0));
  glm::vec2 target = content->Pos() + offset;
  for (int a = 0; a < 2; ++a)
    if (axis[a] != 0) target[a] = std::clamp(target[a], -range[a], 0.0f);
  scroll.StopMovement();
  content->SetPos(target);
}

REFLECT(ScrollRectGamepadNavigation, Component, FIELD(scroll), FIELD(customNavigation));

// ---------------------------------------------------------------------------------------------
// Toggles in tiles

std::vector<std::pair<Ref<UiToggleGroup>, Ref<UiToggle>>>&
ToggleSnapListWorkaround::ActiveToggles() {
  // Shared by all instances, with one entry per group for the toggle last switched on in it. It
  // outlives the tiles' switching off, which is what lets OnEnable restore the choice.
  static std::vector<std::pair<Ref<UiToggleGroup>, Ref<UiToggle>>> active;
  return active;
}

void ToggleSnapListWorkaround::Awake() {
  t_ = GetComponent<UiToggle>();
  if (t_) t_->changed += {this, &ToggleSnapListWorkaround::OnChanged};
}

void ToggleSnapListWorkaround::OnChanged(bool on) {
  UiToggle* t = t_.get();
  // Switching off leaves the entry alone; it is replaced when another toggle of the group comes
  // on.
  if (!on || !t || !t->group) return;
  auto& active = ActiveToggles();
  // Entries whose group or toggle no longer exists are dropped before the search.
  std::erase_if(active, [](const auto& e) { return !e.first || !e.second; });
  for (auto& [group, toggle] : active) {
    if (group.get() == t->group.get()) {
      toggle = t;
      return;
    }
  }
  active.emplace_back(t->group.get(), t);
}

void ToggleSnapListWorkaround::OnEnable() {
  UiToggle* t = t_.get();
  if (!t || !t->group) return;
  // Only the toggle remembered for its group is lit again, so a tile coming back does not revive a
  // choice that has since moved to another tile.
  for (const auto& [group, toggle] : ActiveToggles())
    if (group.get() == t->group.get() && toggle.get() == t) t->SetIsOnSilently(true);
}

void ToggleSnapListWorkaround::OnDisable() {
  UiToggle* t = t_.get();
  UiToggleGroup* group = t ? t->group.get() : nullptr;
  // A toggle that is off, or has no group, has nothing to hand over.
  if (!t || !group || !t->IsOn()) return;
  group->Unregister(t);
  group->Register(t);
  const bool allow = group->allow_switch_off;
  // The group is allowed to have no lit toggle just for the next call, and its own setting is put
  // back straight after.
  group->allow_switch_off = true;
  t->SetIsOnSilently(false);
  group->allow_switch_off = allow;
}

void ToggleSnapListWorkaround::OnDestroy() {
  auto& active = ActiveToggles();
  for (auto it = active.begin(); it != active.end(); ++it) {
    if (it->second.get() == t_.get()) {
      // Erasing invalidates the iterator, so the loop has to end here.
      active.erase(it);
      break;
    }
  }
}

REFLECT(ToggleSnapListWorkaround, Component);
