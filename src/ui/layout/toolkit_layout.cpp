/*
 * Arranges the children of an object in a row, a column or three fixed slots. Execute is the
 * shared frame: it fetches the child list, lets BeforeExecute measure and set a cursor, has
 * ProcessChild place each child and advance that cursor, then reports to listeners and, if asked,
 * to the parent layout. The subclasses differ in those two hooks. Child list and bounds are cached
 * between runs, and ForceExecute discards both. Local y grows upwards, so columns are filled by
 * lowering the cursor.
 */
#include "ui/layout/toolkit_layout.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "ui/binding/ui_button_qor.h"

REFLECT(ToolkitLayout, Component, FIELD(ConsiderInactive), FIELD(SortingType),
        FIELD(ChildrenProcessOrder), FIELD(pivotType), FIELD(pivot), FIELD(ExecuteOnChildrenChange),
        FIELD(CallParentLayoutOnExecuted), FIELD(UpdateWidgetTransforms), METHOD(Execute),
        METHOD(ForceExecute));
REFLECT(ToolkitLayoutFillHorizontal, ToolkitLayout, FIELD(span));
REFLECT(ToolkitLayoutFillVertical, ToolkitLayout, FIELD(span));
REFLECT(ToolkitLayoutResizeAndFillHorizontal, ToolkitLayout, FIELD(span));
REFLECT(ToolkitLayoutResizeAndFillVertical, ToolkitLayout, FIELD(span));
REFLECT(ToolkitLayoutMapEventInfo, ToolkitLayout);

namespace {

bool IsTop(TkPivot p) {
  return p == TkPivot::TopLeft || p == TkPivot::Top || p == TkPivot::TopRight;
}
bool IsBottom(TkPivot p) {
  return p == TkPivot::BottomLeft || p == TkPivot::Bottom || p == TkPivot::BottomRight;
}
bool IsLeft(TkPivot p) {
  return p == TkPivot::TopLeft || p == TkPivot::Left || p == TkPivot::BottomLeft;
}
bool IsRight(TkPivot p) {
  return p == TkPivot::TopRight || p == TkPivot::Right || p == TkPivot::BottomRight;
}
bool IsValid(TkPivot p) {
  // The nine pivots are numbered 0 to 8; a value cast from elsewhere may lie outside them.
  return static_cast<int>(p) >= 0 && static_cast<int>(p) <= 8;
}
float Trunc(float v) {
  return std::trunc(v);
}

std::string Point(glm::vec2 p) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(2);
  s << "(" << p.x << ", " << p.y << ")";
  return s.str();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Bounds

ToolkitLayoutBounds::ToolkitLayoutBounds(glm::vec2 centre, glm::vec2 sz, float paddings) {
  Build(centre, sz, paddings);
}

// Places the rectangle so that its pivot lies on the local origin: TopLeft with size 200 x 100
// gives the centre (100, -50) and puts the top left corner at (0, 0) when there is no padding.
ToolkitLayoutBounds::ToolkitLayoutBounds(TkPivot pivot, glm::vec2 sz, float paddings) {
  glm::vec2 c = IsValid(pivot) ? ToolkitLayoutHelpers::PivotShift(pivot, sz.x, sz.y) : center;
  Build(c, sz, paddings);
}

// Paddings pull the edge points inwards but leave `center` and `size` as given: a 200 x 100
// rectangle round the origin with padding 10 has topLeft (-90, 40) and still reports 200 x 100.
void ToolkitLayoutBounds::Build(glm::vec2 c, glm::vec2 sz, float p) {
  center = c;
  size = sz;
  const float lx = c.x - sz.x / 2 + p, rx = c.x + sz.x / 2 - p;
  const float ty = c.y + sz.y / 2 - p, by = c.y - sz.y / 2 + p;
  topLeft = {lx, ty};
  top = {c.x, ty};
  topRight = {rx, ty};
  left = {lx, c.y};
  right = {rx, c.y};
  bottomLeft = {lx, by};
  bottom = {c.x, by};
  bottomRight = {rx, by};
}

// LayoutBounds takes a zero rectangle to mean "not measured yet", so an object without size is
// measured again on each call.
bool ToolkitLayoutBounds::IsZero() const {
  return center == glm::vec2(0) && size == glm::vec2(0);
}

// Starts from the unpadded size, so the new paddings replace the old ones and do not add to them.
ToolkitLayoutBounds ToolkitLayoutBounds::CloneWidthPaddings(float paddings) const {
  return ToolkitLayoutBounds(center, size, paddings);
}

// Center falls to the default branch along with unknown values; it is the one point that paddings
// do not move.
glm::vec2 ToolkitLayoutBounds::ByPivot(TkPivot p) const {
  switch (p) {
    case TkPivot::TopLeft:
      return topLeft;
    case TkPivot::Top:
      return top;
    case TkPivot::TopRight:
      return topRight;
    case TkPivot::Left:
      return left;
    case TkPivot::Right:
      return right;
    case TkPivot::BottomLeft:
      return bottomLeft;
    case TkPivot::Bottom:
      return bottom;
    case TkPivot::BottomRight:
      return bottomRight;
    default:
      return center;
  }
}

std::string ToolkitLayoutBounds::ToString() const {
  std::string s =
      "ToolkitLayoutBounds( Center = " + Point(center) + ", Size = " + Point(size) + "):\n";
  const std::pair<const char*, glm::vec2> rows[] = {
      {"TopLeft", topLeft},   {"Top", top},
      {"TopRight", topRight}, {"Left", left},
      {"Right", right},       {"BottomLeft", bottomLeft},
      {"Bottom", bottom},     {"BottomRight", bottomRight}};
  for (const auto& [name, p] : rows) s += std::string("    ") + name + ": " + Point(p) + "\n";
  return s;
}

// ---------------------------------------------------------------------------------------------
// Measures

void ToolkitLayoutChildrenSizes::Set(const std::vector<Ref<SceneObject>>& children, int spacing,
                                     bool consider_inactive) {
  // Three children 50 wide with spacing 10 give size.x 150, inner 150 + 2 * 10 = 170 (gaps between
  // them), all 150 + 4 * 10 = 190 (the outer margins too), and a largest width with paddings of 50
  // + 20 = 70.
  paddings = spacing;
  size = glm::vec2(0);
  MaxSizeNoPaddings = glm::vec2(0);
  for (const auto& ref : children) {
    SceneObject* c = ref.get();
    if (!c || (!consider_inactive && !c->ActiveInHierarchy())) continue;
    const glm::vec4 m = ToolkitLayoutHelpers::GetObjectShiftAndSize(c);
    // The measure holds height in z and width in w, hence the swapped order.
    size += glm::vec2(m.w, m.z);
    MaxSizeNoPaddings = glm::max(MaxSizeNoPaddings, glm::vec2(m.w, m.z));
  }
  const float n = static_cast<float>(children.size());
  const float p = static_cast<float>(spacing);
  SizeNoPaddings = size;
  SizeInnerPaddings = {Trunc(size.x) + p * (n - 1), Trunc(size.y) + p * (n - 1)};
  SizeAllPaddings = {Trunc(size.x) + p * (n + 1), Trunc(size.y) + p * (n + 1)};
  MaxSizeWithPaddings = {Trunc(MaxSizeNoPaddings.x) + 2 * p, Trunc(MaxSizeNoPaddings.y) + 2 * p};
}

namespace ToolkitLayoutHelpers {

// Returns the vector from the pivot to the centre of a w x h rectangle: for Top it is (0, -h / 2),
// as the centre lies below the upper edge.
glm::vec2 PivotShift(TkPivot pivot, float w, float h) {
  switch (pivot) {
    case TkPivot::TopLeft:
      return {w / 2, -h / 2};
    case TkPivot::Top:
      return {0, -h / 2};
    case TkPivot::TopRight:
      return {-w / 2, -h / 2};
    case TkPivot::Left:
      return {w / 2, 0};
    case TkPivot::Right:
      return {-w / 2, 0};
    case TkPivot::BottomLeft:
      return {w / 2, h / 2};
    case TkPivot::Bottom:
      return {0, h / 2};
    case TkPivot::BottomRight:
      return {-w / 2, h / 2};
    default:
      return {0, 0};
  }
}

// The result packs shift x, shift y, height, width. A missing widget or an unknown pivot gives
// zeros, and the layouts then treat the child as a point at its own origin.
glm::vec4 GetShiftAndSizeFromWidget(const SceneObject* child) {
  const TkWidget* w = child ? child->GetComponent<TkWidget>() : nullptr;
  if (!w || !IsValid(w->Pivot())) return glm::vec4(0);
  const float width = static_cast<float>(w->Width()), height = static_cast<float>(w->Height());
  const glm::vec2 s = PivotShift(w->Pivot(), width, height);
  return {s.x, s.y, height, width};
}

// A collider's centre is already an offset from the object's origin, so it serves as the shift
// directly.
glm::vec4 GetShiftAndSizeFromCollider(const SceneObject* child) {
  const TkCollider* c = child ? child->GetComponent<TkCollider>() : nullptr;
  if (!c) return glm::vec4(0);
  return {c->center.x, c->center.y, c->size.y, c->size.x};
}

// A widget takes precedence over a collider, even when its pivot is unknown and its measure comes
// out as zeros.
glm::vec4 GetObjectShiftAndSize(const SceneObject* child) {
  if (!child) return glm::vec4(0);
  if (child->GetComponent<TkWidget>()) return GetShiftAndSizeFromWidget(child);
  return GetShiftAndSizeFromCollider(child);
}

const ToolkitLayoutChildrenSizes& GetChildrenSizes(const std::vector<Ref<SceneObject>>& children,
                                                   int spacing, bool consider_inactive) {
  // One object is shared by all callers: the returned reference holds these figures only until the
  // next call, so read what you need before measuring again.
  static ToolkitLayoutChildrenSizes shared;
  shared.Set(children, spacing, consider_inactive);
  return shared;
}

// Subtracting the shift brings the visible centre, not the pivot, onto the point: a 40 x 20 child
// with a TopLeft pivot has shift (20, -10) and goes to (-20, 10) to be centred on the origin.
// Local z is reset to 0.
void PlaceCentre(SceneObject* child, const glm::vec4& m, glm::vec2 point) {
  if (child) child->SetLocalPosition({point.x - m.x, point.y - m.y, 0});
}

}  // namespace ToolkitLayoutHelpers

// ---------------------------------------------------------------------------------------------
// Base

TkWidget* ToolkitLayout::Widget() {
  // Cached once found; while there is none, the lookup is repeated, so a widget added later is
  // still picked up.
  if (!widget_) widget_ = GameObject()->GetComponent<TkWidget>();
  return widget_.get();
}

TkPanel* ToolkitLayout::Panel() {
  if (!panel_) panel_ = GameObject()->GetComponent<TkPanel>();
  return panel_.get();
}

// Outside Manual, the widget's own pivot decides, then the centre for a panel; the `pivot` field
// is the last resort for an object with neither.
TkPivot ToolkitLayout::Pivot() {
  if (pivotType == LayoutPivotType::Manual) return pivot;
  if (TkWidget* w = Widget()) return w->Pivot();
  if (Panel()) return TkPivot::Center;
  return pivot;
}

const ToolkitLayoutBounds& ToolkitLayout::LayoutBounds() {
  // Measured once and kept, so a plain Execute goes on using the old rectangle after the widget or
  // panel changes size; ForceExecute clears it.
  if (!layout_bounds_.IsZero()) return layout_bounds_;
  if (TkWidget* w = Widget()) {
    layout_bounds_ = ToolkitLayoutBounds(
        w->Pivot(), {static_cast<float>(w->Width()), static_cast<float>(w->Height())}, 0);
  } else if (TkPanel* p = Panel()) {
    // The region is read as centre x, centre y, width, height. The soft border is taken off both
    // sides: a width of 400 with softness 10 leaves 380.
    const glm::vec4 r = p->FinalClipRegion();
    layout_bounds_ =
        ToolkitLayoutBounds(glm::vec2(r.x, r.y), glm::vec2(r.z, r.w) - 2.0f * p->clip_softness, 0);
  }
  return layout_bounds_;
}

ToolkitLayout* ToolkitLayout::ParentLayout() {
  if (parent_layout_) return parent_layout_.get();
  // The search begins at the parent object, so that this layout cannot find itself.
  SceneObject* parent = GameObject()->Parent();
  if (ToolkitLayout* l = parent ? parent->GetComponentInParent<ToolkitLayout>() : nullptr) {
    parent_layout_ = l;
  }
  return parent_layout_.get();
}

void ToolkitLayout::SetChildrenChanged(bool v) {
  children_changed_ = v;
  // Clearing the flag does not make the layout ready again; a completed Execute does that.
  if (v) ready_ = false;
}

void ToolkitLayout::FillChildrenBuffer() {
  // Appends to the buffer, so the caller has to empty it first.
  for (const auto& c : GameObject()->Children()) {
    if (!c.get()) continue;
    if (!ConsiderInactive && !c->ActiveSelf()) continue;
    ChildrenBuffer.emplace_back(c.get());
  }
  // Names compare character by character, so "item10" comes before "item2"; pad the numbers if
  // their order matters. Equal names may come out in either order. Other sorting types keep the
  // scene order.
  if (SortingType == ChildrenSortingType::Alphabetical) {
    std::sort(
        ChildrenBuffer.begin(), ChildrenBuffer.end(),
        [](const Ref<SceneObject>& a, const Ref<SceneObject>& b) { return a->Name() < b->Name(); });
  }
}

const std::vector<Ref<SceneObject>>& ToolkitLayout::GetChildren() {
  // The cached list is reused while the number of eligible children matches and none has been
  // destroyed. A reorder, or a swap that keeps the number, is not noticed: call
  // SetChildrenChanged(true) or ForceExecute after one.
  if (!children_changed_) {
    size_t count = 0;
    for (const auto& c : GameObject()->Children()) {
      if (c.get() && (ConsiderInactive || c->ActiveInHierarchy())) ++count;
    }
    bool all_alive = std::all_of(ChildrenBuffer.begin(), ChildrenBuffer.end(),
                                 [](const Ref<SceneObject>& r) { return r.get() != nullptr; });
    if (count == ChildrenBuffer.size() && all_alive) return ChildrenBuffer;
  }
  ChildrenBuffer.clear();
  FillChildrenBuffer();
  children_changed_ = false;
  return ChildrenBuffer;
}

void ToolkitLayout::Execute() {
  // Placing a child can lead back here through OnChildChange; the nested call is dropped so that
  // it does not reset the cursor in the middle of a pass.
  if (in_progress_) return;
  in_progress_ = true;
  const std::vector<Ref<SceneObject>>& children = GetChildren();
  BeforeExecute(children);
  const int n = static_cast<int>(children.size());
  auto process = [&](int i) {
    // A callback may have refilled the buffer; read it afresh.
    if (i >= static_cast<int>(children.size())) return;
    SceneObject* child = children[i].get();
    if (!child) return;
    ProcessChild(i, child);
    if (UpdateWidgetTransforms) {
      if (auto* w = child->GetComponent<TkWidget>()) w->MarkAsChanged();
    }
    if (ExecuteOnChildrenChange) ListenChild(child);
  };
  // The order decides who gets the cursor first: with EndToStart, children A, B, C in a horizontal
  // fill stand as C, B, A from the left. The index handed to ProcessChild remains the position in
  // the buffer.
  if (ChildrenProcessOrder == ProcessOrder::StartToEnd) {
    for (int i = 0; i < n; ++i) process(i);
  } else if (ChildrenProcessOrder == ProcessOrder::EndToStart) {
    for (int i = n - 1; i >= 0; --i) process(i);
  }
  // Released before the hooks and events below, so that they can run the layout again.
  in_progress_ = false;
  AfterExecute(children);
  // Set before OnExecuted fires, so listeners already find the layout ready.
  ready_ = true;
  OnExecuted.Fire();
  // The parent hears of it last, once the children here have their final places.
  if (CallParentLayoutOnExecuted) {
    if (ToolkitLayout* parent = ParentLayout()) parent->OnSubLayoutExecuted(this);
  }
}

void ToolkitLayout::ForceExecute() {
  ready_ = false;
  // With the flag set, GetChildren skips its comparison and reads the children anew, which also
  // picks up a changed order.
  children_changed_ = true;
  ChildrenBuffer.clear();
  layout_bounds_ = ToolkitLayoutBounds();
  Execute();
}

void ToolkitLayout::DestroyChildren() {
  if (!GameObject()->Children().empty()) {
    // Detaching a child alters the parent's own list, so the loop runs over a copy.
    std::vector<Ptr<SceneObject>> all = GameObject()->Children();
    for (auto& c : all) {
      if (!c.get()) continue;
      c->SetActive(false);
      // Detached before being destroyed, so that a GetChildren call straight afterwards does not
      // count it.
      c->SetParent(nullptr, false);
      Destroy(c.get());
    }
  }
  ChildrenBuffer.clear();
}

void ToolkitLayout::ListenChild(SceneObject* child) {
  if (!child) return;
  // Execute calls this for its children on each run; the search keeps a child from being listed
  // twice, which is why UnlistenChild can stop at the first match.
  for (const auto& c : children_on_change_) {
    if (c.get() == child) return;
  }
  children_on_change_.emplace_back(child);
}

void ToolkitLayout::UnlistenChild(SceneObject* child) {
  auto it = std::find_if(children_on_change_.begin(), children_on_change_.end(),
                         [child](const Ref<SceneObject>& r) { return r.get() == child; });
  if (it != children_on_change_.end()) children_on_change_.erase(it);
}

void ToolkitLayout::ClearChildrenListening() {
  while (!children_on_change_.empty()) children_on_change_.erase(children_on_change_.begin());
}

// ---------------------------------------------------------------------------------------------
// Fill layouts

void ToolkitLayoutFillHorizontal::BeforeExecute(const std::vector<Ref<SceneObject>>& children) {
  // The cursor is the left edge of the next child, starting from the bounds' pivot point inset by
  // `span`. Middle pivots step back half the row and right ones the whole row: three children 50
  // wide with span 10 make a row of 170, so a centred row starts at -85 and the children's centres
  // fall at -60, 0 and 60.
  const TkPivot p = Pivot();
  const glm::vec2 a = LayoutBounds().CloneWidthPaddings(span).ByPivot(p);
  const auto& s = ToolkitLayoutHelpers::GetChildrenSizes(children, span, ConsiderInactive);
  cursor_ = {a.x, a.y, 0};
  if (p == TkPivot::Top || p == TkPivot::Center || p == TkPivot::Bottom) {
    cursor_.x = a.x - s.SizeInnerPaddings.x / 2;
  } else if (IsRight(p)) {
    cursor_.x = a.x - s.SizeInnerPaddings.x;
  }
  // Fraction of a child's height from the anchor line to its centre: with a top pivot children
  // hang below the line, with a bottom pivot they stand on it.
  children_y_shift_ = IsTop(p) ? -0.5f : IsBottom(p) ? 0.5f : 0.0f;
}

void ToolkitLayoutFillHorizontal::ProcessChild(int, SceneObject* child) {
  const glm::vec4 m = ToolkitLayoutHelpers::GetObjectShiftAndSize(child);
  // Relies on the cursor set by BeforeExecute. Half the width leads from the left edge to the
  // centre, and the shift from there to the pivot, so children with different pivots still line
  // up.
  child->SetLocalPosition(
      {cursor_.x + m.w / 2 - m.x, cursor_.y + m.z * children_y_shift_ - m.y, 0});
  // A child without a measure adds no width but still takes up a span.
  cursor_.x += m.w + span;
}

// Changes caused by the layout's own pass end at the in-progress check in Execute.
void ToolkitLayoutFillHorizontal::OnChildChange() {
  if (ExecuteOnChildrenChange) Execute();
}

void ToolkitLayoutFillVertical::SetSpan(int value) {
  span = value;
  // A plain Execute would also read the new span; forcing it measures the bounds and collects the
  // children again as well.
  ForceExecute();
}

void ToolkitLayoutFillVertical::BeforeExecute(const std::vector<Ref<SceneObject>>& children) {
  const TkPivot p = Pivot();
  const glm::vec2 a = LayoutBounds().CloneWidthPaddings(span).ByPivot(p);
  const auto& s = ToolkitLayoutHelpers::GetChildrenSizes(children, span, ConsiderInactive);
  // The cursor is the top edge of the next child. A bottom pivot lifts it by the whole column:
  // three children 40 high with span 5 start 130 above the line, and the last one's lower edge
  // lands on it.
  cursor_ = {a.x, a.y, 0};
  if (p == TkPivot::Left || p == TkPivot::Center || p == TkPivot::Right) {
    cursor_.y = a.y + s.SizeInnerPaddings.y / 2;
  } else if (IsBottom(p)) {
    cursor_.y = a.y + s.SizeInnerPaddings.y;
  }
  // Fraction of a child's width from the anchor line to its centre, so that left-pivoted columns
  // share a left edge and right-pivoted ones a right edge.
  children_x_shift_ = IsLeft(p) ? 0.5f : IsRight(p) ? -0.5f : 0.0f;
}

void ToolkitLayoutFillVertical::ProcessChild(int, SceneObject* child) {
  const glm::vec4 m = ToolkitLayoutHelpers::GetObjectShiftAndSize(child);
  child->SetLocalPosition(
      {cursor_.x + m.w * children_x_shift_ - m.x, cursor_.y - m.z / 2 - m.y, 0});
  // The cursor goes down by the height and the gap, as y grows upwards.
  cursor_.y -= m.z + span;
}

void ToolkitLayoutFillVertical::OnChildChange() {
  if (ExecuteOnChildrenChange) Execute();
}

void ToolkitLayoutResizeAndFillHorizontal::BeforeExecute(
    const std::vector<Ref<SceneObject>>& children) {
  const auto& s = ToolkitLayoutHelpers::GetChildrenSizes(children, span, ConsiderInactive);
  if (TkWidget* w = Widget()) {
    // The widget is fitted to the row: three children of 50 x 30 with span 10 need 150 + 4 * 10 =
    // 190 in width and 30 + 2 * 10 = 50 in height.
    w->SetDimensions(static_cast<int>(Trunc(s.SizeAllPaddings.x)),
                     static_cast<int>(Trunc(s.MaxSizeWithPaddings.y)));
  }
  const glm::vec2 l = LayoutBounds().CloneWidthPaddings(span).left;
  cursor_ = {l.x, l.y, 0};
}

void ToolkitLayoutResizeAndFillHorizontal::ProcessChild(int, SceneObject* child) {
  const glm::vec4 m = ToolkitLayoutHelpers::GetObjectShiftAndSize(child);
  child->SetLocalPosition({cursor_.x + m.w / 2 - m.x, cursor_.y, 0});
  cursor_.x += m.w + span;
}

void ToolkitLayoutResizeAndFillHorizontal::OnChildChange() {
  if (ExecuteOnChildrenChange) Execute();
}

void ToolkitLayoutResizeAndFillVertical::BeforeExecute(
    const std::vector<Ref<SceneObject>>& children) {
  const auto& s = ToolkitLayoutHelpers::GetChildrenSizes(children, span, ConsiderInactive);
  if (TkWidget* w = Widget()) {
    // The same fit turned upright: three children of 50 x 30 with span 10 need 50 + 20 = 70 in
    // width and 90 + 40 = 130 in height.
    w->SetDimensions(static_cast<int>(Trunc(s.MaxSizeWithPaddings.x)),
                     static_cast<int>(Trunc(s.SizeAllPaddings.y)));
  }
  const glm::vec2 t = LayoutBounds().CloneWidthPaddings(span).top;
  cursor_ = {t.x, t.y, 0};
}

void ToolkitLayoutResizeAndFillVertical::ProcessChild(int, SceneObject* child) {
  const glm::vec4 m = ToolkitLayoutHelpers::GetObjectShiftAndSize(child);
  child->SetLocalPosition({cursor_.x, cursor_.y - m.z / 2 - m.y, 0});
  cursor_.y -= m.z + span;
}

void ToolkitLayoutResizeAndFillVertical::OnChildChange() {
  if (ExecuteOnChildrenChange) Execute();
}

// ---------------------------------------------------------------------------------------------
// Three slots

void ToolkitLayoutMapEventInfo::BeforeExecute(const std::vector<Ref<SceneObject>>& children) {
  // All three slots are placed here and not in ProcessChild, because the middle one depends on the
  // other two. `upper` and `lower` bound the gap left for it and start at the edges of the bounds,
  // so an absent slot takes no room.
  self_bounds_ = LayoutBounds().CloneWidthPaddings(0);
  float upper = self_bounds_.top.y;
  float lower = self_bounds_.bottom.y;
  const size_t n = children.size();
  if (n >= 1 && children[0].get()) {
    SceneObject* c = children[0].get();
    const glm::vec4 m = ToolkitLayoutHelpers::GetObjectShiftAndSize(c);
    const float y = self_bounds_.top.y - m.z / 2 - m.y;
    c->SetLocalPosition({self_bounds_.top.x - m.x, y, 0});
    upper = y - m.z / 2;
  }
  // The bottom slot comes before the middle one, which needs `lower`.
  if (n >= 3 && children[2].get()) {
    SceneObject* c = children[2].get();
    TkWidget* w = c->GetComponent<TkWidget>();
    // A button or an anchored widget is positioned by its anchors; `lower` then stays at the
    // bottom of the bounds.
    if (c->GetComponent<UIButtonQor>()) {
      if (w) w->UpdateAnchors();
    } else if (w && w->anchored) {
      w->UpdateAnchors();
    } else {
      const glm::vec4 m = ToolkitLayoutHelpers::GetObjectShiftAndSize(c);
      const float y = self_bounds_.bottom.y + m.z / 2 - m.y;
      c->SetLocalPosition({self_bounds_.bottom.x - m.x, y, 0});
      lower = y + m.z / 2;
    }
  }
  if (n >= 2 && children[1].get()) {
    SceneObject* c = children[1].get();
    const glm::vec4 m = ToolkitLayoutHelpers::GetObjectShiftAndSize(c);
    // With centred pivots, bounds from 100 down to -100, a top child 40 high and a bottom one 20
    // high, the gap runs from 60 to -80 and the middle child goes to -10.
    c->SetLocalPosition({self_bounds_.center.x - m.x, (upper + lower) / 2 - m.y, 0});
  }
}

void ToolkitLayoutMapEventInfo::ProcessChild(int index, SceneObject* child) {
  // There are three slots, so children from the fourth on are switched off.
  if (index > 2) child->SetActive(false);
}
