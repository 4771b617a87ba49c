/*
 * Shows a long list of data items through a small set of pooled elements and scrolls it inside a
 * clipped panel. A provider supplies the count and fills elements; the base class finds the
 * indexes in the window, takes elements from the pool for them and returns the others. Draggable
 * lists move the list object and the panel's clip offset in opposite directions, then run the same
 * refresh. LateUpdate picks spring, focus or momentum for the next step, and moves are reported to
 * the scroll bar. Awake has to come first, since it settles the pool, the template and the
 * template's size.
 */
#include "ui/layout/toolkit_layout_list.h"

#include "ui/binding/toolkit_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/extensions/object_extensions.h"
#include "core/log.h"
#include "engine/binding/data_context.h"
#include "engine/input/input.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_tween.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_canvas.h"
#include "ui/animation/qor_animations.h"
#include "ui/binding/toolkit_binding_extended.h"
#include "ui/layout/toolkit_layout.h"

REFLECT(ToolkitLayoutListAbstract, Component, FIELD(elementPrefab), FIELD(poolObject),
        FIELD(ListOrientation), FIELD(InstantiationFieldPanelSizeCoefficient),
        FIELD(AllowSelection), FIELD(allowSelectWhenAnimate), FIELD(PrepareElementsInPool),
        FIELD(connectNavigationItems));
REFLECT(ToolkitLayoutListsElement, Component, FIELD(animated), FIELD(enableSelect),
        FIELD(blockReselect), FIELD(highlightSprite), METHOD(OnPress), METHOD(OnDrag),
        METHOD(EmulatePress));
REFLECT(ToolkitLayoutListDraggableAbstract, ToolkitLayoutListAbstract, FIELD(DisableDragIfFits),
        FIELD(EnableSpringAndMomentum), FIELD(SpringPaddings), FIELD(ListCenteringOnFit));
REFLECT(ToolkitLayoutListDraggable, ToolkitLayoutListDraggableAbstract, FIELD(rowsOrColumns),
        FIELD(Span));
REFLECT(ToolkitLayoutListDraggableFocusedAbstract, ToolkitLayoutListDraggableAbstract,
        FIELD(EnableFocusOnElement));
REFLECT(ToolkitLayoutListDraggableFocused, ToolkitLayoutListDraggableFocusedAbstract,
        FIELD(rowsOrColumns), FIELD(Span));
// Span is a single number here, while the grid lists take one value per axis.
REFLECT(ToolkitLayoutListResizableDraggable, ToolkitLayoutListDraggableAbstract, FIELD(Span));
REFLECT(ToolkitLayoutListScrollBar, Component, FIELD(LayoutList), FIELD(barWidget));

namespace {
// The smallest positive float, so the test in MoveList drops a move of exactly zero and lets the
// tiniest real one through.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

bool Vertical(const ToolkitLayoutListAbstract& l) {
  return l.Orientation() == ListOrientationValue::Vertical;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Base: pool, window, refresh

void ToolkitLayoutListAbstract::Awake() {
  // The order is pool, template, template size: the template is moved under the pool, and
  // positions are later computed from the measured size.
  SceneObject* self = GameObject();
  panel_ = self->GetComponent<TkPanel>();
  bool created_pool = false;
  if (!poolObject) {
    Ptr<SceneObject> pool = SceneObject::Create("pool", self);
    TransformExtensions::ResetTransform(pool.get());
    poolObject = pool.get();
    pool_.clear();
    created_pool = true;
  }
  // The pool stays switched off, which hides the elements under it although InstantiateIntoPool
  // switches each copy on.
  poolObject->SetActive(false);
  const bool template_set = elementPrefab.get() != nullptr;
  bool moved = false;
  if (!template_set) {
    for (const auto& c : self->Children()) {
      if (c.get() && c.get() != poolObject.get() && c->GetComponent<ToolkitLayoutListsElement>()) {
        elementPrefab = c.get();
        break;
      }
    }
    // The move waits until the search loop is over, because SetParent changes the child list being
    // walked.
    if (elementPrefab) {
      elementPrefab->SetParent(poolObject.get(), false);
      moved = true;
    }
  } else if (elementPrefab->Parent() == self) {
    elementPrefab->SetParent(poolObject.get(), false);
    moved = true;
  }
  prefab_shift_and_size_ = ToolkitLayoutHelpers::GetObjectShiftAndSize(elementPrefab.get());
  CalculatedPositions.clear();
  // Children left under the list are cleared if the template was searched for, the pool was made
  // here or the template was moved out. With a given pool and a template kept elsewhere they stay.
  if (!template_set || created_pool || moved) {
    // A copy, because detaching edits the child list during the loop. Detaching before Destroy
    // also takes a child out of later scans of Children() at once.
    std::vector<Ptr<SceneObject>> children = self->Children();
    for (auto& c : children) {
      if (!c.get() || c.get() == poolObject.get()) continue;
      c->SetActive(false);
      c->SetParent(nullptr, false);
      Destroy(c.get());
    }
  }
  OnInitialized();
  if (PrepareElementsInPool > 0) StartRoutine(PrepareElements());
}

void ToolkitLayoutListAbstract::Start() {
  UpdateElementsVisibility();
}

// Fills the pool one element per frame to spread the cost. It counts idle elements, so those taken
// by the list meanwhile are made up for: with a target of 10 and 4 in use, it runs until 10 lie
// idle.
Routine ToolkitLayoutListAbstract::PrepareElements() {
  while (static_cast<int>(pool_.size()) < PrepareElementsInPool) {
    if (!InstantiateIntoPool()) co_return;
    co_await NextFrame{};
  }
}

void ToolkitLayoutListAbstract::SetUpDataProvider(IToolkitLayoutListDataProvider* provider,
                                                  bool force) {
  // With `force` the old provider counts as null, so handing in the same one again still marks the
  // elements stale.
  IToolkitLayoutListDataProvider* previous = force ? nullptr : DataProvider();
  provider_ = provider;
  provider_owner_ = provider ? provider->ProviderObject() : nullptr;
  if (provider != previous) {
    elements_data_invalid_ = true;
    OnDataProviderChanged();
  }
}

// The raw pointer is handed out only while the provider's owner is alive, so callers must expect
// null even after a provider was set.
IToolkitLayoutListDataProvider* ToolkitLayoutListAbstract::DataProvider() const {
  return provider_owner_.get() ? provider_ : nullptr;
}

bool ToolkitLayoutListAbstract::ValidCheck() const {
  IToolkitLayoutListDataProvider* p = DataProvider();
  return p && p->Ready() && poolObject && elementPrefab;
}

TkPanel* ToolkitLayoutListAbstract::Panel() const {
  return panel_.get();
}

glm::vec2 ToolkitLayoutListAbstract::VisibleSize() const {
  TkPanel* p = panel_.get();
  if (!p) return {0, 0};
  // A clip region keeps its width in z and its height in w, the reverse of a shift-and-size. The
  // soft border comes off both sides: 400 wide with softness 10 leaves 380.
  const glm::vec4 r = p->FinalClipRegion();
  return glm::vec2(r.z, r.w) - 2.0f * p->clip_softness;
}

// The centre of the window in the list's own coordinates: a list moved up to y = 300 is seen
// around y = -300.
glm::vec2 ToolkitLayoutListAbstract::CurrentListOffset() const {
  const glm::vec3 p = GameObject()->LocalPosition();
  return {-p.x, -p.y};
}

// A position is computed once per index and kept until CalculatedPositions is cleared, so a change
// of sizes or spacing has to clear it.
glm::vec3 ToolkitLayoutListAbstract::GetPositionByIndex(int index) {
  if (auto it = CalculatedPositions.find(index); it != CalculatedPositions.end()) return it->second;
  const glm::vec3 p = CalculatePosition(index);
  CalculatedPositions[index] = p;
  return p;
}

// Tests the scrolling axis alone, so the cells of one grid row get the same answer. Touching
// counts: an element whose edge lies exactly on the window's edge overlaps it.
bool ToolkitLayoutListAbstract::Overlaps(int index, const glm::vec2& lo, const glm::vec2& hi,
                                         bool only_full) {
  const glm::vec3 p = GetPositionByIndex(index);
  const glm::vec4 m = GetShiftAndSizeByIndex(index);
  const int axis = Vertical(*this) ? 1 : 0;
  const float half = (axis == 1 ? m.z : m.w) / 2;
  const float a = p[axis] - half, b = p[axis] + half;
  if (only_full) return a >= lo[axis] && b <= hi[axis];
  return b >= lo[axis] && a <= hi[axis];
}

bool ToolkitLayoutListAbstract::IsElementVisible(int index, float coefficient, bool only_full) {
  const glm::vec2 size = VisibleSize();
  const float largest = std::max(size.x, size.y);
  // Caps the coefficient so that size * k stays finite. An infinite coefficient times a zero side
  // would give NaN, which fails the comparisons in Overlaps.
  const float top =
      largest > 0 ? std::numeric_limits<float>::max() / largest : std::numeric_limits<float>::max();
  const float k = std::clamp(coefficient, 0.0f, top);
  const glm::vec2 o = CurrentListOffset();
  const glm::vec2 half = size * k / 2.0f;
  return Overlaps(index, o - half, o + half, only_full);
}

// Binary search for the first index whose far edge has reached the window; the count if none has.
// It uses the provider unchecked, so call it after ValidCheck. With rows 100 high, no gaps and a
// window from -350 to -650, row 2 ends at -300 and is passed over, while row 3 ends at -400 and is
// the answer.
int ToolkitLayoutListAbstract::FirstOverlapping(const glm::vec2& lo, const glm::vec2& hi) {
  // Along the axis positions only move one way as the index grows (down a vertical list,
  // right along a horizontal one), so "not yet reached the window" is false then true.
  const int count = DataProvider()->Count();
  const bool vertical = Vertical(*this);
  auto reached = [&](int i) {
    const glm::vec3 p = GetPositionByIndex(i);
    const glm::vec4 m = GetShiftAndSizeByIndex(i);
    return vertical ? p.y - m.z / 2 <= hi.y : p.x + m.w / 2 >= lo.x;
  };
  // Indexes below a are known to fall short of the window, those from b on are known to reach it;
  // the loop ends when the two meet.
  int a = 0, b = count;
  while (a < b) {
    const int mid = a + (b - a) / 2;
    if (reached(mid)) {
      b = mid;
    } else {
      a = mid + 1;
    }
  }
  return a;
}

// The cached window holds while the list has drifted less than one template along its axis. The
// spare part of the window has to cover that drift: a panel 400 high with coefficient 1.5 keeps
// 100 extra at each end, enough for templates up to 100 high.
bool ToolkitLayoutListAbstract::IsVisibleIndexesOffsetValid() {
  const glm::vec2 d = CurrentListOffset() - VisibleIndexesOffset();
  return Vertical(*this) ? std::abs(d.y) < prefab_shift_and_size_.z
                         : std::abs(d.x) < prefab_shift_and_size_.w;
}

void ToolkitLayoutListAbstract::CheckAndRefreshVisibleIndexes() {
  if (!ValidCheck()) return;
  const int count = DataProvider()->Count();
  if (refreshed_once_ && count == VisibleIndexesCount && IsVisibleIndexesOffsetValid()) return;
  refreshed_once_ = true;
  // The old window is kept so that UpdateElementsVisibility can tell which indexes have just come
  // into view.
  VisibleIndexesPrevious = visible_;
  VisibleIndexesCount = count;
  visibleIndexesOffset = CurrentListOffset();
  visible_.clear();
  // The window of IsElementVisible with the list's coefficient; only the indexes that can
  // reach it are tested, so a long list costs what a short one does.
  const glm::vec2 size = VisibleSize();
  const float largest = std::max(size.x, size.y);
  const float top =
      largest > 0 ? std::numeric_limits<float>::max() / largest : std::numeric_limits<float>::max();
  const float k = std::clamp(InstantiationFieldPanelSizeCoefficient, 0.0f, top);
  const glm::vec2 half = size * k / 2.0f;
  const glm::vec2 lo = visibleIndexesOffset - half, hi = visibleIndexesOffset + half;
  // The indexes in the window form one unbroken run, so the walk stops at the first miss: in the
  // example of FirstOverlapping rows 3 to 6 are kept and row 7, which starts at -700, ends it.
  // They are stored in rising order, which the binary searches over them depend on.
  for (int i = FirstOverlapping(lo, hi); i < count; ++i) {
    if (!Overlaps(i, lo, hi, false)) break;
    visible_.push_back(i);
  }
  visible_changed_ = true;
}

ToolkitLayoutListsElement* ToolkitLayoutListAbstract::InstantiateIntoPool() {
  SceneObject* prefab = elementPrefab.get();
  SceneObject* pool = poolObject.get();
  if (!prefab || !pool) return nullptr;
  Ptr<SceneObject> copy = ObjectExtensions::Instantiate(*prefab, pool);
  copy->SetActive(true);
  ToolkitLayoutListsElement* e = copy->GetComponent<ToolkitLayoutListsElement>();
  // A template without an element component still works, as the copy is given one.
  if (!e) {
    e = copy->AddComponent<ToolkitLayoutListsElement>().get();
    GetComponentWrapper::CleanCache();
  }
  pool_.emplace_back(e);
  return e;
}

ToolkitLayoutListsElement* ToolkitLayoutListAbstract::AddElement(int index) {
  // Elements that lie under the pool object but are in neither list are adopted before a new copy
  // is made. The template lives there too and has to be skipped, or it would be handed out and
  // leave nothing to copy.
  if (ValidCheck() && pool_.empty()) {
    for (const auto& c : poolObject->Children()) {
      if (!c.get() || c.get() == elementPrefab.get()) continue;
      auto* e = c->GetComponent<ToolkitLayoutListsElement>();
      if (!e) continue;
      const bool pooled =
          std::any_of(pool_.begin(), pool_.end(),
                      [e](const Ref<ToolkitLayoutListsElement>& r) { return r.get() == e; });
      const bool in_use =
          std::any_of(elements_.begin(), elements_.end(),
                      [e](const Ref<ToolkitLayoutListsElement>& r) { return r.get() == e; });
      if (!pooled && !in_use) pool_.emplace_back(e);
    }
  }
  if (pool_.empty()) InstantiateIntoPool();
  if (pool_.empty()) return nullptr;
  Ref<ToolkitLayoutListsElement> top = pool_.back();
  pool_.pop_back();
  ToolkitLayoutListsElement* e = top.get();
  // A pooled element can have been destroyed in the meantime. Its entry is already popped, so the
  // next call goes on to another one.
  if (!e) {
    Log::Warning(
        Format("ToolkitLayoutListAbstract.AddElement(int index={0}): element is NULL. "
               "pool.Count={1}. GO={2}",
               index, static_cast<int>(pool_.size()), ObjectExtensions::GetFullName(GameObject())));
    return nullptr;
  }
  // The element goes under the list before SetIndex, because SetIndex looks for its list among the
  // parents and reports the change to it.
  TransformExtensions::ResetTransform(e->GameObject(), GameObject());
  elements_.emplace_back(e);
  e->SetIndex(index);
  return e;
}

// Parenting under the switched-off pool is what hides the element. Entries whose element has been
// destroyed are dropped on the same occasion.
void ToolkitLayoutListAbstract::RemoveElement(ToolkitLayoutListsElement* e) {
  TransformExtensions::ResetTransform(e->GameObject(), poolObject.get());
  pool_.emplace_back(e);
  std::erase_if(elements_,
                [e](const Ref<ToolkitLayoutListsElement>& r) { return r.get() == e || !r; });
}

// AddElement sets an index in the middle of a refresh, where a nested refresh would be refused.
// Raising the flag is enough there, since the closing loop of the running refresh reads it.
void ToolkitLayoutListAbstract::OnElementIndexChanged() {
  if (updating_) {
    elements_data_invalid_ = true;
    CalculatedPositions.clear();
    return;
  }
  SetElementsDataInvalidAndUpdate();
}

// Returns true if a refresh was carried out, and false if nothing had changed, the list is not
// ready or a refresh is already running.
bool ToolkitLayoutListAbstract::UpdateElementsVisibility() {
  if (!ValidCheck() || updating_) return false;
  updating_ = true;
  CheckAndRefreshVisibleIndexes();
  if (!visible_changed_ && !elements_data_invalid_) {
    updating_ = false;
    return false;
  }
  IToolkitLayoutListDataProvider* provider = DataProvider();
  auto is_visible = [this](int i) {
    return std::binary_search(visible_.begin(), visible_.end(), i);
  };
  // Elements leave from a copy: RemoveElement edits the list in use.
  std::vector<Ref<ToolkitLayoutListsElement>> in_use = elements_;
  // Removal comes first so that the elements freed here can serve the indexes coming into view
  // below without new copies.
  for (const auto& r : in_use) {
    if (ToolkitLayoutListsElement* e = r.get(); e && !is_visible(e->Index())) RemoveElement(e);
  }
  if (visible_changed_) {
    for (int index : visible_) {
      ToolkitLayoutListsElement* e = GetElement(index);
      if (!e) {
        e = AddElement(index);
        if (!e) continue;
        provider->SetUpElement(e);
      }
      // An index that was already in the previous window keeps its bindings as they are; a
      // newcomer has them refreshed.
      if (!std::binary_search(VisibleIndexesPrevious.begin(), VisibleIndexesPrevious.end(),
                              index)) {
        DataBinderHelper::UpdateBindersAndBindings(e->GameObject(), false, false);
      }
    }
    if (connectNavigationItems) ConnectNavigationElements();
  }
  in_use = elements_;
  for (const auto& r : in_use) {
    ToolkitLayoutListsElement* e = r.get();
    if (!e) continue;
    // Read after the indexes are settled, because SetIndex can clear the cached positions during
    // this pass.
    e->GameObject()->SetLocalPosition(GetPositionByIndex(e->Index()));
    // An element added above can be set up a second time here, as its SetIndex may have raised the
    // flag. SetUpElement therefore has to stand repeated calls for one index.
    if (elements_data_invalid_) provider->SetUpElement(e);
  }
  updating_ = false;
  visible_changed_ = false;
  elements_data_invalid_ = false;
  return true;
}

void ToolkitLayoutListAbstract::SetElementsDataInvalidAndUpdate() {
  elements_data_invalid_ = true;
  CalculatedPositions.clear();
  UpdateElementsVisibility();
}

ToolkitLayoutListsElement* ToolkitLayoutListAbstract::GetElement(int index) const {
  for (const auto& r : elements_) {
    if (r.get() && r->Index() == index) return r.get();
  }
  return nullptr;
}

std::vector<ToolkitLayoutListsElement*> ToolkitLayoutListAbstract::Elements() const {
  std::vector<ToolkitLayoutListsElement*> out;
  for (const auto& r : elements_) {
    if (r.get()) out.push_back(r.get());
  }
  return out;
}

void ToolkitLayoutListAbstract::SelectElementInCollection(ToolkitLayoutListsElement* element) {
  // An element that has gone back to the pool keeps its old index, so the lookup among those in
  // use is what rejects it.
  if (element && GetElement(element->Index()) == element) {
    SelectElementInCollection(element->Index());
  }
}

void ToolkitLayoutListAbstract::SelectElementInCollection(int index) {
  if (!AllowSelection) return;
  if (IToolkitLayoutListDataProvider* p = DataProvider()) {
    const int count = p->Count();
    // An index out of range goes to the nearest end: with 5 items, 9 selects 4 and -1 selects 0.
    if (count > 0) p->SelectIndex(std::clamp(index, 0, count - 1));
  }
  // Ends the block begun by SetElementAnimating, so that SelectElement accepts presses on other
  // elements again.
  ElementAnimating = false;
}

void ToolkitLayoutListAbstract::SetElementAnimating() {
  if (AllowSelection) ElementAnimating = true;
}

void ToolkitLayoutListAbstract::ConnectNavigationElements() {
  // Neighbours in the order the elements were taken; the ends keep the links they had.
  const bool vertical = ListOrientation == ListOrientationValue::Vertical;
  ToolkitNavigationItem* previous = nullptr;
  for (const auto& r : elements_) {
    ToolkitLayoutListsElement* e = r.get();
    ToolkitNavigationItem* item =
        e ? e->GameObject()->GetComponentInChildren<ToolkitNavigationItem>(true) : nullptr;
    // The chain ends at the first element without a navigation item; links made up to there stay.
    if (!item) break;
    if (previous) {
      (vertical ? item->up : item->left) = previous;
      (vertical ? previous->down : previous->right) = item;
    }
    previous = item;
  }
}

// ---------------------------------------------------------------------------------------------
// Element

void ToolkitLayoutListsElement::Awake() {
  if (TkTweenAlpha* t = highlightSprite.get()) t->PlayReverse();
}

ToolkitLayoutListAbstract* ToolkitLayoutListsElement::LayoutList() {
  // Looked up again as long as the result is null, so an element asked before it stands under a
  // list can still find it later.
  if (!list_) list_ = GameObject()->GetComponentInParent<ToolkitLayoutListAbstract>();
  return list_.get();
}

ToolkitLayoutListDraggableAbstract* ToolkitLayoutListsElement::LayoutListDraggable() {
  return dynamic_cast<ToolkitLayoutListDraggableAbstract*>(LayoutList());
}

void ToolkitLayoutListsElement::SetIndex(int value) {
  value = std::max(0, value);
  auto* item = GameObject()->GetComponent<ItemDataContext>();
  // The index in the data context counts too, so a reused element whose context holds another
  // index is reported even when index_ already matches.
  const bool changed = (item && item->Index() != value) || value != index_;
  index_ = value;
  if (changed) {
    if (ToolkitLayoutListAbstract* l = LayoutList()) l->OnElementIndexChanged();
  }
  GameObject()->SetName(Format("Element-{0:D4}", value));
}

void ToolkitLayoutListsElement::SetContext(int item_index, Ptr<Object> context) {
  if (!dynamic_cast<BindingContext*>(context.get())) return;
  auto* item = GameObject()->GetComponent<ItemDataContext>();
  // A context meant for another index is dropped, since a pooled element can have been given a new
  // index in the meantime.
  if (item && item_index == index_) item->SetItem(std::move(context), item_index);
}

void ToolkitLayoutListsElement::OnPress(bool pressed) {
  if (pressed) {
    dragged_ = false;
  } else {
    // The release ends the drag, which lets spring and momentum take over. It selects the element
    // only if no drag came after the press.
    if (ToolkitLayoutListDraggableAbstract* d = LayoutListDraggable()) d->Dragging = false;
    if (!dragged_) SelectElement();
  }
  if (TkTweenAlpha* t = highlightSprite.get()) t->Play(pressed);
}

void ToolkitLayoutListsElement::OnDrag(glm::vec2 delta) {
  ToolkitLayoutListDraggableAbstract* d = LayoutListDraggable();
  // A zero delta does not count as a drag, so the press can still end as a selection.
  if (!d || (delta.x == 0 && delta.y == 0)) return;
  d->Drag(delta);
  dragged_ = true;
  if (TkTweenAlpha* t = highlightSprite.get()) t->PlayReverse();
}

// Takes the same path as a real press, so the checks in SelectElement still apply.
void ToolkitLayoutListsElement::EmulatePress() {
  OnPress(true);
  OnPress(false);
}

bool ToolkitLayoutListsElement::IsSelected() {
  ToolkitLayoutListAbstract* l = LayoutList();
  IToolkitLayoutListDataProvider* p = l ? l->DataProvider() : nullptr;
  return p && p->FocusIndex() == index_;
}

void ToolkitLayoutListsElement::SelectElement() {
  ToolkitLayoutListAbstract* l = LayoutList();
  if (!enableSelect || !l) return;
  if (l->ElementAnimating && !l->AllowSelectWhenAnimate()) return;
  if (blockReselect && IsSelected()) return;
  if (animated) {
    if (auto* a = GameObject()->GetComponent<QorAnimationAbstract>()) {
      // Selection is left to the handler given to Play. The flag goes up before Play, so even a
      // handler called straight away would find it set and clear it.
      l->SetElementAnimating();
      a->Play(true, Event<>::Handler{this, &ToolkitLayoutListsElement::SelectInCollection});
      return;
    }
  }
  SelectInCollection();
}

void ToolkitLayoutListsElement::SelectInCollection() {
  // By the time the animation calls back, the element may be under the switched-off pool again,
  // and then it must not select anything.
  if (!GameObject()->ActiveInHierarchy()) return;
  if (ToolkitLayoutListAbstract* l = LayoutList()) l->SelectElementInCollection(this);
}

// ---------------------------------------------------------------------------------------------
// Draggable lists

glm::vec2 ToolkitLayoutListDraggableAbstract::CalculateScreenCoefficients() const {
  // Pixels per toolkit unit of the canvas the list is drawn on.
  const UiCanvas* canvas = GameObject()->GetComponentInParent<UiCanvas>();
  const float s = canvas && canvas->Scale() > 0 ? canvas->Scale() : 1.0f;
  return {s, s};
}

ToolkitLayoutListDraggableAbstract::Edges ToolkitLayoutListDraggableAbstract::Geometry() {
  // Needs at least one item, as a count of 0 would make the last index -1; callers check the count
  // first. The inset edges are the window's edges drawn in by SpringPaddings: offset -500, height
  // 300 and padding 10 give a top of -360 and a bottom of -640.
  const int count = DataProvider() ? DataProvider()->Count() : 0;
  const int last = count - 1;
  const glm::vec3 p0 = GetPositionByIndex(0), pl = GetPositionByIndex(last);
  const glm::vec4 s0 = GetShiftAndSizeByIndex(0), sl = GetShiftAndSizeByIndex(last);
  const glm::vec2 o = CurrentListOffset();
  const glm::vec2 v = VisibleSize();
  Edges e;
  e.first_left = p0.x - s0.w / 2;
  e.first_top = p0.y + s0.z / 2;
  e.last_right = pl.x + sl.w / 2;
  e.last_bottom = pl.y - sl.z / 2;
  e.inset_left = o.x - v.x / 2 + SpringPaddings.x;
  e.inset_right = o.x + v.x / 2 - SpringPaddings.x;
  e.inset_top = o.y + v.y / 2 - SpringPaddings.y;
  e.inset_bottom = o.y - v.y / 2 + SpringPaddings.y;
  e.last_width = sl.w;
  e.last_height = sl.z;
  return e;
}

void ToolkitLayoutListDraggableAbstract::MoveList(float x, float y, bool no_coefficients) {
  // Without the flag the move is in screen pixels: at a canvas scale of 2, 30 pixels become 15
  // units. Further down, just the part along the list's axis is applied.
  if (!no_coefficients) {
    const glm::vec2 c = CalculateScreenCoefficients();
    x /= c.x;
    y /= c.y;
  }
  // A zero move ends here, with no refresh and no event, and it does not count as the first move.
  if (std::abs(x) < kEpsilon && std::abs(y) < kEpsilon) return;
  const bool vertical = Vertical(*this);
  const float d = vertical ? y : x;
  glm::vec3 pos = GameObject()->LocalPosition();
  (vertical ? pos.y : pos.x) += d;
  GameObject()->SetLocalPosition(pos);
  // The clip offset goes the other way by the same amount, so the window stays put while the
  // content slides under it. Changing one without the other would carry the window along with the
  // list.
  if (TkPanel* p = Panel()) {
    glm::vec2 offset = p->ClipOffset();
    (vertical ? offset.y : offset.x) -= d;
    p->SetClipOffset(offset);
  }
  UpdateElementsVisibility();
  if (DataProvider() && DataProvider()->Count() > 0) {
    const Edges e = Geometry();
    float position = 0, size = 0;
    TkPanel* p = Panel();
    const glm::vec4 region = p ? p->FinalClipRegion() : glm::vec4(0);
    if (vertical) {
      // The position is the share of the content before the inset edge, the size the share the
      // panel shows: content 1000, panel 200, scrolled by 300 without padding gives 0.3 and 0.2.
      // The position is negative while the start is pulled inside the window.
      const float content = e.first_top - e.last_bottom;
      if (content != 0) {
        position = (e.first_top - e.inset_top) / content;
        size = region.w / content;
      }
    } else {
      const float content = e.last_right - e.first_left;
      if (content != 0) {
        position = (e.inset_left - e.first_left) / content;
        size = region.z / content;
      }
    }
    OnListMoved.Fire(position, size);
  }
  // From here on spring and focus may glide; before it they jump to their goal.
  first_move_done_ = true;
}

bool ToolkitLayoutListDraggableAbstract::IsListFitInPanel() {
  const int count = DataProvider() ? DataProvider()->Count() : 0;
  if (count != last_fit_count_) {
    ListFitInPanel.reset();
    last_fit_count_ = count;
  }
  // The answer is kept until the count or the visible size changes. New element sizes trip neither
  // test, so UpdateSizes has to drop it itself.
  const glm::vec2 v = VisibleSize();
  if (ListFitInPanel && v == panel_size_) return *ListFitInPanel;
  panel_size_ = v;
  // An empty list counts as fitting, which keeps Geometry from running on it. ProcessMomentum
  // relies on this before it asks for count - 1.
  if (count <= 0) {
    ListFitInPanel = true;
    return true;
  }
  const Edges e = Geometry();
  ListFitInPanel =
      Vertical(*this) ? e.first_top - e.last_bottom <= v.y : e.last_right - e.first_left <= v.x;
  return *ListFitInPanel;
}

void ToolkitLayoutListDraggableAbstract::Drag(glm::vec2 delta) {
  if (!ValidCheck()) return;
  if (DisableDragIfFits && IsListFitInPanel()) return;
  if (glm::length(delta) < 0.1f) return;
  Dragging = true;
  MoveList(delta.x, delta.y, true);
  // Closes a quarter of the gap to the current drag speed per call, so a single jerky event has
  // limited effect: with a steady target of 80 it goes 20, 35, 46.25.
  momentum_ += (delta * MomentumCoefficient - momentum_) * 0.25f;
}

glm::vec2 ToolkitLayoutListDraggableAbstract::CalculateSpring() {
  glm::vec2 d{0, 0};
  // An empty list has nothing to pull into place.
  if (!DataProvider() || DataProvider()->Count() <= 0) return d;
  const Edges e = Geometry();
  const bool vertical = Vertical(*this);
  // A list longer than the window is pulled only when a gap has opened at one end, by exactly that
  // gap: a first top of 0 against an inset top of 20 gives a move of 20 upward.
  if (!IsListFitInPanel()) {
    if (!vertical) {
      if (e.first_left > e.inset_left) {
        d.x = e.inset_left - e.first_left;
      } else if (e.last_right < e.inset_right) {
        d.x = e.inset_right - e.last_right;
      }
    } else if (e.first_top < e.inset_top) {
      d.y = e.inset_top - e.first_top;
    } else if (e.last_bottom > e.inset_bottom) {
      d.y = e.inset_bottom - e.last_bottom;
    }
    return d;
  }
  // Alignment has some slack, so small offsets do not make the list twitch: with a last element
  // 100 high, TopLeft and BottomRight tolerate 25 units and Center 5.
  const float last = vertical ? e.last_height : e.last_width;
  switch (ListCenteringOnFit) {
    case FittedListCenterType::TopLeft: {
      const float v = vertical ? e.inset_top - e.first_top : e.inset_left - e.first_left;
      if (std::abs(v) > last / 4) (vertical ? d.y : d.x) = v;
      break;
    }
    case FittedListCenterType::BottomRight: {
      const float v = vertical ? e.inset_bottom - e.last_bottom : e.inset_right - e.last_right;
      if (std::abs(v) > last / 4) (vertical ? d.y : d.x) = v;
      break;
    }
    case FittedListCenterType::Center: {
      const float content =
          vertical ? (e.first_top + e.last_bottom) / 2 : (e.first_left + e.last_right) / 2;
      const float window =
          vertical ? (e.inset_top + e.inset_bottom) / 2 : (e.inset_left + e.inset_right) / 2;
      if (std::abs(window - content) > last / 20) (vertical ? d.y : d.x) = window - content;
      break;
    }
  }
  return d;
}

void ToolkitLayoutListDraggableAbstract::ProcessSpring(float dt) {
  if (Dragging) return;
  // Momentum is dropped, or the list would shoot off again once the spring has brought it back.
  momentum_ = {0, 0};
  const glm::vec2 d = CalculateSpring();
  TkPanel* p = Panel();
  const glm::vec4 region = p ? p->FinalClipRegion() : glm::vec4(0);
  const glm::vec4 t = PrefabShiftAndSize();
  // Goes the whole way if the list fits, has not moved yet or is close on both axes: a panel 400
  // high and a template 80 high give a limit of min(10, 4) = 4. Otherwise ever smaller steps would
  // drag out the end.
  const bool snap = IsListFitInPanel() || !FirstMoveDone() ||
                    (std::abs(d.x) < std::min(region.z / 40, t.w / 20) &&
                     std::abs(d.y) < std::min(region.w / 40, t.z / 20));
  // At dt 0.01 each frame covers a tenth of the rest: 50 away gives steps of 5, 4.5 and 4.05. The
  // clamp keeps a long frame from overshooting.
  const glm::vec2 step = snap ? d : d * std::clamp(dt * 10, 0.0f, 1.0f);
  MoveList(step.x, step.y, true);
}

void ToolkitLayoutListDraggableAbstract::ProcessMomentum(float dt) {
  if (Dragging || IsListFitInPanel()) return;
  const int count = DataProvider() ? DataProvider()->Count() : 0;
  glm::vec2 m = momentum_;
  const glm::vec3 pl = GetPositionByIndex(count - 1);
  const glm::vec4 sl = GetShiftAndSizeByIndex(count - 1);
  if (glm::length(m) > (pl.x + sl.w / 2) / 2) m *= 0.5f;
  // Loses 5% per call whatever dt is: 100, 95, 90.25. At a length of 0.1 or less the list stands
  // still.
  m *= 0.95f;
  momentum_ = m;
  if (glm::length(m) > 0.1f) MoveList(m.x * dt, m.y * dt, true);
}

void ToolkitLayoutListDraggableAbstract::OnUpdate(float delta) {
  // A longer frame is treated as 10 ms, so a hitch cannot throw the list far.
  const float dt = std::min(delta, 0.01f);
  if (Dragging || !EnableSpringAndMomentum || !ValidCheck()) return;
  if (glm::length(CalculateSpring()) > 0.01f) {
    ProcessSpring(dt);
  } else {
    ProcessMomentum(dt);
  }
}

void ToolkitLayoutListDraggableAbstract::LateUpdate() {
  if (Dragging) {
    Input* in = Input::Current();
    // A backstop for a release that does not reach the dragged element's OnPress. If Dragging
    // stayed set, spring and momentum would remain off.
    if (!in || (in->TouchCount() == 0 && !in->GetMouseButton(0))) Dragging = false;
  }
  OnUpdate(static_cast<float>(Time::deltaTime()));
}

namespace list_layout {

// Gives the centre of cell i with n columns (vertical) or n rows (horizontal). The grid is centred
// across the scrolling axis and starts at 0 along it. Vertical with i = 5, n = 3, cells 100 wide
// and 50 high, span 10: row 1, column 2, x = 50 + 220 - 160 = 110, y = -(25 + 60) = -85.
glm::vec3 GridPosition(int i, int n, float w, float h, glm::vec2 span, bool vertical) {
  n = std::max(1, n);
  const float fn = static_cast<float>(n);
  if (vertical) {
    const int row = static_cast<int>(std::floor(static_cast<float>(i) / fn));
    const int column = i - n * row;
    const float x = w / 2 + (std::abs(w) + std::abs(span.x)) * static_cast<float>(column) -
                    (w * fn + span.x * (fn - 1)) / 2;
    const float y = -(h / 2 + (std::abs(h) + std::abs(span.y)) * static_cast<float>(row));
    return {x, y, 0};
  }
  // Cells fill column by column, from the top down. With i = 5, n = 2 and the same cells: column
  // 2, row 1, x = 50 + 220 = 270, y = 55 - 25 - 60 = -30.
  const int column = static_cast<int>(std::floor(static_cast<float>(i) / fn));
  const int row = i - n * column;
  const float x = w / 2 + (std::abs(w) + std::abs(span.x)) * static_cast<float>(column);
  const float y = (h * fn + span.y * (fn - 1)) / 2 - h / 2 -
                  (std::abs(h) + std::abs(span.y)) * static_cast<float>(row);
  return {x, y, 0};
}

}  // namespace list_layout

namespace {
// A grid list's place for an element, worked out once for each index and kept in `cache`.
template <class GridList>
glm::vec3 CachedGridPosition(const GridList& list, std::unordered_map<int, glm::vec3>& cache,
                             int index) {
  // This cache is separate from CalculatedPositions, and clearing that one does not touch it. A
  // place depends on the template's size, rowsOrColumns and Span, not on the data, so a change to
  // those needs this cache emptied.
  if (auto it = cache.find(index); it != cache.end()) return it->second;
  const glm::vec4 t = list.PrefabShiftAndSize();
  const glm::vec3 p =
      list_layout::GridPosition(index, list.rowsOrColumns, t.w, t.z, list.Span, Vertical(list));
  cache[index] = p;
  return p;
}
}  // namespace

void ToolkitLayoutListDraggable::OnInitialized() {
  positionsCache.clear();
}

glm::vec3 ToolkitLayoutListDraggable::CalculatePosition(int index) {
  return CachedGridPosition(*this, positionsCache, index);
}

void ToolkitLayoutListDraggableFocusedAbstract::OnInitialized() {
  // Replaces whatever the field was set to, because SelectElementInCollection does nothing while
  // selection is off.
  AllowSelection = true;
}

void ToolkitLayoutListDraggableFocusedAbstract::Focus() {
  if (!EnableFocusOnElement) return;
  // Just a request, which FocusCheck takes up in a later update; a focus run under way is stopped.
  focus_trigger_ = true;
  focusing_ = false;
}

void ToolkitLayoutListDraggableFocusedAbstract::FocusCheck() {
  IToolkitLayoutListDataProvider* p = DataProvider();
  // The request stays pending while there is no focus index or the list fits. After that it is
  // used up, even if the element is already in full view and no run is needed.
  if (!focus_trigger_ || !p || p->FocusIndex() < 0 || IsListFitInPanel()) return;
  if (!IsElementVisible(p->FocusIndex(), 1, true)) focusing_ = true;
  focus_trigger_ = false;
}

void ToolkitLayoutListDraggableFocusedAbstract::ProcessFocus(float dt) {
  IToolkitLayoutListDataProvider* p = DataProvider();
  if (!p) return;
  const int index = p->FocusIndex();
  const glm::vec3 pos = GetPositionByIndex(index);
  const glm::vec2 o = CurrentListOffset();
  // The move that brings the element's centre to the window's centre: offset -500 and an element
  // at -750 give 250 upward.
  const glm::vec2 d = Vertical(*this) ? glm::vec2(0, o.y - pos.y) : glm::vec2(o.x - pos.x, 0);
  TkPanel* panel = Panel();
  const glm::vec4 region = panel ? panel->FinalClipRegion() : glm::vec4(0);
  const glm::vec4 t = PrefabShiftAndSize();
  // Covers the fraction dt of the remaining way per frame, so it slows as it gets near: 250 away
  // at dt 0.02 moves 5. Close to the goal, or as the list's first move, it goes there in one step.
  if (FirstMoveDone() && (std::abs(d.x) >= std::min(region.z / 20, t.w / 10) ||
                          std::abs(d.y) >= std::min(region.w / 20, t.z / 10))) {
    MoveList(d.x * dt, d.y * dt, true);
    return;
  }
  // Comes before the event, because the refresh inside MoveList is what fetches the element for an
  // index that was far away.
  MoveList(d.x, d.y, true);
  focusing_ = false;
  OnFocused.Fire(GetElement(index));
}

void ToolkitLayoutListDraggableFocusedAbstract::OnUpdate(float dt) {
  if (Dragging) {
    focusing_ = false;
    return;
  }
  if (!EnableSpringAndMomentum || !ValidCheck()) return;
  const bool spring = glm::length(CalculateSpring()) > 0.01f;
  if (FirstMoveDone()) {
    // An element near an end may not be centred without opening a gap. The spring then ends the
    // focus run, so the two do not pull against each other.
    if (spring) {
      focusing_ = false;
      ProcessSpring(dt);
      return;
    }
    FocusCheck();
    if (focusing_) {
      ProcessFocus(dt);
    } else {
      ProcessMomentum(dt);
    }
    return;
  }
  // Before the first move focus goes ahead of the spring, so a list can open with its focused
  // element in place.
  FocusCheck();
  if (IsListFitInPanel()) {
    ProcessSpring(dt);
    focusing_ = false;
  } else if (focusing_) {
    ProcessFocus(dt);
  } else if (spring) {
    ProcessSpring(dt);
  } else {
    ProcessMomentum(dt);
  }
}

void ToolkitLayoutListDraggableFocused::OnInitialized() {
  ToolkitLayoutListDraggableFocusedAbstract::OnInitialized();
  positionsCache.clear();
}

glm::vec3 ToolkitLayoutListDraggableFocused::CalculatePosition(int index) {
  return CachedGridPosition(*this, positionsCache, index);
}

// ---------------------------------------------------------------------------------------------
// Resizable list

glm::vec4 ToolkitLayoutListResizableDraggable::GetShiftAndSizeByIndex(int index) {
  // An index not measured yet counts with the template's size, so the elements after it can shift
  // once it has been measured.
  if (auto it = sizes_.find(index); it != sizes_.end()) return it->second;
  return PrefabShiftAndSize();
}

glm::vec3 ToolkitLayoutListResizableDraggable::CalculatePosition(int index) {
  const int count = DataProvider() ? DataProvider()->Count() : 0;
  float top = 0;
  glm::vec3 result{0};
  // Heights can differ, so the elements up to the index are added up and the cost grows with it.
  // Heights 100 and 60 with no shift and Span 10 put the centres at -50 and -110 - 30 = -140.
  for (int j = 0; j <= index && j < count; ++j) {
    const glm::vec4 m = GetShiftAndSizeByIndex(j);
    const float y = top - m.z / 2 - m.y;
    result = {-m.x, y, 0};
    top = y - m.z / 2 - static_cast<float>(Span);
  }
  return result;
}

bool ToolkitLayoutListResizableDraggable::IsVisibleIndexesOffsetValid() {
  // While sizes are pending the cached window counts as outdated, even if the list has not moved.
  return !need_update_sizes_ && ToolkitLayoutListAbstract::IsVisibleIndexesOffsetValid();
}

void ToolkitLayoutListResizableDraggable::UpdateSizes() {
  // Elements in use are direct children of the list, while idle ones under the pool are passed
  // over. Sizes of indexes that have scrolled away stay in the map, so the content keeps its
  // length when they leave.
  for (const auto& c : GameObject()->Children()) {
    auto* e = c.get() ? c->GetComponent<ToolkitLayoutListsElement>() : nullptr;
    if (e) sizes_[e->Index()] = ToolkitLayoutHelpers::GetObjectShiftAndSize(c.get());
  }
  DropPositions();
  DropFit();
  // The flag is cleared after the refresh, because IsVisibleIndexesOffsetValid reads it on the
  // way. A refused refresh leaves it set, and the next update tries again.
  if (UpdateElementsVisibility()) need_update_sizes_ = false;
}

void ToolkitLayoutListResizableDraggable::OnUpdate(float dt) {
  ToolkitLayoutListDraggableAbstract::OnUpdate(dt);
  if (need_update_sizes_) UpdateSizes();
}

// ---------------------------------------------------------------------------------------------
// Scroll bar

void ToolkitLayoutListScrollBar::Awake() {
  // One child survives as the bar: the given one, or else the first with a widget. The others are
  // destroyed, so nothing else can be kept directly under this object.
  std::vector<Ptr<SceneObject>> children = GameObject()->Children();
  const bool given = barWidget.get() != nullptr;
  for (auto& c : children) {
    if (!c.get()) continue;
    if (given) {
      if (c.get() != barWidget->GameObject()) Destroy(c.get());
      continue;
    }
    if (!barWidget) {
      if (TkWidget* w = c->GetComponent<TkWidget>()) {
        barWidget = w;
        continue;
      }
    }
    Destroy(c.get());
  }
  if (ToolkitLayoutListDraggableAbstract* l = LayoutList.get()) {
    l->OnListMoved += {this, &ToolkitLayoutListScrollBar::OnListMoved};
  }
}

void ToolkitLayoutListScrollBar::OnListMoved(float position, float size) {
  TkWidget* bar = barWidget.get();
  TkWidget* track = GameObject()->GetComponent<TkWidget>();
  if (!bar || !track) return;
  // Keeps the bar inside its track when the list is pulled past an end: position -0.05 with size
  // 0.2 gives 0.15 at the start, and position 0.9 with size 0.2 gives 0.1 at the end.
  if (size > 1) {
    size = 1;
    position = 0;
  } else if (position < 0) {
    size -= std::abs(position);
    position = 0;
  }
  if (size + position > 1) size = 1 - position;
  const float w = static_cast<float>(track->Width()), h = static_cast<float>(track->Height());
  ToolkitLayoutListDraggableAbstract* l = LayoutList.get();
  if (l && l->Orientation() == ListOrientationValue::Vertical) {
    // The rounded height goes into the position too, so the bar's top stays at position * h. Track
    // 200, position 0.3 and size 0.2 give a bar of 40 with its centre at 100 - 60 - 20 = 20.
    const float bar_h = std::nearbyint(size * h);
    bar->SetDimensions(static_cast<int>(w), static_cast<int>(bar_h));
    bar->GameObject()->SetLocalPosition({0, h / 2 - position * h - bar_h / 2, 0});
  } else {
    // Here the coordinate grows away from the start, so the signs are reversed: a track of 300
    // with the same values gives a bar of 60 with its centre at 30 + 90 - 150 = -30.
    const float bar_w = std::nearbyint(size * w);
    bar->SetDimensions(static_cast<int>(bar_w), static_cast<int>(h));
    bar->GameObject()->SetLocalPosition({bar_w / 2 + position * w - w / 2, 0, 0});
  }
}
