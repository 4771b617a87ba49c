/*
 * Keeps bounded numbers together with their 0-to-1 share and display text, and feeds items into
 * the data contexts that bindings read. Number setters clamp first and then write value, share and
 * text, so listeners on any of the three properties follow one call. The float kind reuses the
 * share and text properties of the int kind but keeps its own value and bounds. The selection
 * context listens to a collection and, after an optional wait in frames, hands the selected item
 * to the item context beside it.
 */
#include "ui/binding/value_contexts.h"

#include <algorithm>
#include <cmath>

#include "core/extensions/mathf_utils.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "ui/binding/binding_kinds.h"
#include "ui/binding/toolkit_binding_extended.h"

REFLECT(ViewDataIntValue, BindingContext, FIELD(Minimum), FIELD(Maximum),
        FIELD(RepresentationCoefficient), FIELD(RepresentationFormat));
REFLECT(ViewDataFloatValue, ViewDataIntValue, FIELD(FloatMinimum), FIELD(FloatMaximum));
REFLECT(ToolkitItemDataContextWithGetter, ItemDataContext);
REFLECT(CollectionSelectedItemDataContext, ToolkitBindingExtended, FIELD(framesToWait));

namespace {
float Share(double value, double lo, double hi) {
  // Equal bounds give no share at all instead of a division by zero.
  if (hi == lo) return 0;
  // Worked in double, so the subtraction of wide int bounds cannot overflow: 25 between 0 and 100
  // gives 0.25.
  return static_cast<float>(std::clamp((value - lo) / (hi - lo), 0.0, 1.0));
}
}  // namespace

ViewDataIntValue::ViewDataIntValue(int value, int minimum, int maximum, float coefficient,
                                   std::string format)
    : RepresentationCoefficient(coefficient), RepresentationFormat(std::move(format)) {
  // With both bounds held to this range, Maximum - Minimum is at most 2147483647, which still fits
  // an int.
  Minimum = std::clamp(minimum, -kLimit - 1, kLimit);
  Maximum = std::clamp(maximum, -kLimit - 1, kLimit);
  SetValue(value);
}

// The coefficient scales only the text: value 3 with coefficient 0.5 is formatted as 1.5, while
// the stored value stays 3.
void ViewDataIntValue::Represent(double value) {
  ValueRepresentationProperty.Set(
      Format("{0:" + RepresentationFormat + "}", RepresentationCoefficient * value));
}

void ViewDataIntValue::SetValue(int value) {
  // Written without std::clamp, whose behaviour is undefined when the lower bound exceeds the
  // upper one.
  const int v = value < Minimum ? Minimum : std::min(value, Maximum);
  ValueProperty.Set(v);
  ValuePercent01Property.Set(Share(v, Minimum, Maximum));
  Represent(v);
}

// Keeps the share exactly as given instead of deriving it from the rounded value. With bounds 0
// and 3, a share of 0.5 stores 2 (1.5 rounded to even in the default mode) and the share stays
// 0.5.
void ViewDataIntValue::SetValuePercent01(float p) {
  p = std::clamp(p, 0.0f, 1.0f);
  ValuePercent01Property.Set(p);
  const int v = static_cast<int>(
      std::nearbyint(static_cast<float>(Minimum) + static_cast<float>(Maximum - Minimum) * p));
  ValueProperty.Set(v);
  Represent(v);
}

// Unlike SetValuePercent01, this goes through SetValue, so the share is recomputed from the
// rounded value.
void ViewDataIntValue::FromPercent01(float p) {
  SetValue(static_cast<int>(std::nearbyint(
      MathfUtils::FromRelative(p, static_cast<float>(Minimum), static_cast<float>(Maximum)))));
}

void ViewDataIntValue::FromRepresentation(float v) {
  // A zero coefficient cannot be inverted, so the input is ignored and the value stays as it was.
  if (RepresentationCoefficient == 0) return;
  SetValue(static_cast<int>(std::nearbyint(v / RepresentationCoefficient)));
}

bool ViewDataIntValue::Equals(const Object* other) const {
  auto* o = dynamic_cast<const ViewDataIntValue*>(other);
  return o && o->Value() == Value();
}

ViewDataFloatValue::ViewDataFloatValue(float value, float minimum, float maximum, float coefficient,
                                       std::string format)
    : ViewDataIntValue(0, -kLimit - 1, kLimit, coefficient, std::move(format)) {
  FloatMinimum = std::clamp(minimum, -kFloatLimit, kFloatLimit);
  FloatMaximum = std::clamp(maximum, -kFloatLimit, kFloatLimit);
  SetFloatValue(value);
}

void ViewDataFloatValue::SetFloatValue(float value) {
  // A NaN fails both comparisons and is stored as NaN.
  const float v = value < FloatMinimum ? FloatMinimum : std::min(value, FloatMaximum);
  FloatValueProperty.Set(v);
  ValuePercent01Property.Set(Share(v, FloatMinimum, FloatMaximum));
  Represent(v);
}

void ViewDataFloatValue::FromPercent01(float p) {
  SetFloatValue(MathfUtils::FromRelative(p, FloatMinimum, FloatMaximum));
}

void ViewDataFloatValue::FromRepresentation(float v) {
  if (RepresentationCoefficient == 0) return;
  SetFloatValue(v / RepresentationCoefficient);
}

bool ViewDataFloatValue::Equals(const Object* other) const {
  auto* o = dynamic_cast<const ViewDataFloatValue*>(other);
  if (!o) return false;
  const float a = FloatValue(), b = o->FloatValue();
  // NaN never equals itself, so two NaN values are matched explicitly.
  return a == b || (std::isnan(a) && std::isnan(b));
}

// ---------------------------------------------------------------------------------------------

void ToolkitItemDataContextWithGetter::Awake() {
  ItemDataContext::Awake();
  item_changed += {this, &ToolkitItemDataContextWithGetter::OnContextSetted};
}

void ToolkitItemDataContextWithGetter::OnContextSetted(int) {
  DataBinderHelper::UpdateBinders(GameObject(), false, false);
  OnContextUpdated.Fire(Context());
}

void CollectionSelectedItemDataContext::Awake() {
  // The item context on this object is the one being filled, so the collection path has to be
  // resolved from a context further up.
  ExcludeThisWhenSearchContext = true;
}

void CollectionSelectedItemDataContext::Bind() {
  CollectionBase* c = FindCollection(GetPath());
  collection_ = c;
  if (!c) return;
  c->selection_changed += {this, &CollectionSelectedItemDataContext::OnChange};
  c->refreshed += {this, &CollectionSelectedItemDataContext::OnChange};
  c->items_cleared += {this, &CollectionSelectedItemDataContext::OnChange};
}

// Detaches from the remembered collection rather than looking the path up again, since the path
// may lead elsewhere by now.
void CollectionSelectedItemDataContext::Unbind() {
  if (CollectionBase* c = collection_.get()) {
    c->selection_changed.RemoveOwner(this);
    c->refreshed.RemoveOwner(this);
    c->items_cleared.RemoveOwner(this);
  }
  collection_.reset();
}

void CollectionSelectedItemDataContext::OnChange() {
  // Setting the item re-binds the bindings on this object too; this one takes its context
  // from above and has nothing new to show then.
  if (setting_ || !IsActiveAndEnabled()) return;
  StartRoutine(ShowSelected());
}

Routine CollectionSelectedItemDataContext::ShowSelected() {
  SceneObject* o = GameObject();
  UIRectVisibilityHelper::SetVisibility(o, false, false);
  for (int i = 0; i < framesToWait; ++i) co_await NextFrame{};
  // Shown again before the checks below, so an object without an item context does not stay
  // hidden.
  UIRectVisibilityHelper::SetVisibility(o, true, false);
  auto* item = o->GetComponent<ItemDataContext>();
  if (!item) co_return;
  // Read after the wait, so the selection current at this moment is used. With no collection or no
  // selection, a null item is set.
  CollectionBase* c = collection_.get();
  const int index = c ? c->SelectedIndex() : -1;
  Object* selected = c && index >= 0 ? c->ItemObject(index) : nullptr;
  setting_ = true;
  item->SetItem(Ptr<Object>(selected), index);
  setting_ = false;
}
