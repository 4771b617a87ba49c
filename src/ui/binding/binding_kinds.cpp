/*
 * Carries values between bound properties and toolkit widgets: visibility, activity, text,
 * pictures, colours, anchors, sliders and number entry. A binding either looks its property up in
 * Bind with OnChange as the handler or is handed the value in ApplyNewValue; it writes the value
 * to its target and may then refresh layouts and other bindings, inner ones before outer ones. The
 * kinds that also write back to the model hold a flag during their own write, so that the change
 * it raises does not return to the view. Target paths are relative to the binding's own object and
 * are resolved when it wakes or binds.
 */
#include "ui/binding/binding_kinds.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/extensions/mathf_utils.h"
#include "core/extensions/object_extensions.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/toolkit/tk_grid.h"
#include "engine/ui/toolkit/tk_input.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_slider.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/toolkit/tk_table.h"
#include "engine/ui/toolkit/tk_tween.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_pictures.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_resources.h"
#include "player/settings.h"
#include "ui/binding/label_effects.h"
#include "ui/binding/ui_button_qor.h"
#include "ui/binding/value_contexts.h"
#include "ui/layout/toolkit_layout.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization_extensions.h"

// The names registered here are the keys that component data is written with, odd spellings
// included, so renaming a field also means changing the data that sets it.
REFLECT(ToolkitBindingWithCenterers, ToolkitBindingExtended, FIELD(UpdateChildrenLayouts),
        FIELD(IsChildrenLayoutsUpdateForce), FIELD(UpdateSelfLayout),
        FIELD(IsSelfLayoutUpdateForce), FIELD(UpdateParentLayout), FIELD(IsParentLayoutUpdateForce),
        FIELD(allowUpdateSubBindings), FIELD(AllowUpdateCenterers));
REFLECT(ToolkitVisibilityIntBinding, ToolkitBindingExtended, FIELD(Reference), FIELD(inverted));
REFLECT(ToolkitVisibilityStringBinding, ToolkitBindingExtended, FIELD(Reference), FIELD(inverted));
REFLECT(PanelTweenVisibilityBoolBinding, ToolkitBindingExtended, FIELD(inverted), FIELD(duration),
        FIELD(tweener));
REFLECT(UIRectVisibilityBoolBinding, ToolkitBindingExtended, FIELD(propertyPath),
        FIELD(lockPropertyPath), FIELD(lockPropertyInverted), FIELD(targets));
REFLECT(ChildActivityBinding, ToolkitBindingWithCenterers, FIELD(target), FIELD(inverted),
        FIELD(updateTargetsBindings), FIELD(updateTargetsBindingsRecoursively));
REFLECT(ChildActivityIntBinding, ToolkitBindingWithCenterers, FIELD(target),
        FIELD(compareCondition), FIELD(referenceInt), FIELD(inverted));
REFLECT(ChildActivityEnumBinding, ToolkitBindingWithCenterers, FIELD(objectPaths));
REFLECT(ChildrenActivityBoolBinding, ToolkitBindingExtended, FIELD(UpdateChildrenLayouts),
        FIELD(UpdateSelfLayout), FIELD(UpdateParentLayout), FIELD(inverted),
        FIELD(targetsTruePaths), FIELD(targetsFalsePaths), FIELD(updateTargetsBindings),
        FIELD(updateTargetsBindingsRecoursively));
REFLECT(ChildrenActivityBoolsListBinding, ToolkitBindingExtended, FIELD(bindings));
REFLECT(EnableOnlyChildByNameBinding, ToolkitBindingWithCenterers, FIELD(updateTargetsBindings),
        FIELD(updateTargetsBindingsRecoursively));
REFLECT(ComponentEnableBinding, ToolkitBindingExtended, FIELD(target), FIELD(inverted));
REFLECT(ToolkitTextBindingExtended, ToolkitBindingWithCenterers, FIELD(UpdateQorLabelChangeCase),
        FIELD(prefixNoL10n), FIELD(prefixLocKey), FIELD(postfixLocKey), FIELD(postfixNoL10n),
        FIELD(stringFormatLocKey), FIELD(localizeValue));
REFLECT(ToolkitTextBinder, ToolkitBindingExtended, FIELD(PropertyPath), FIELD(UseContextsCache),
        FIELD(UpdateQorLabelChangeCase), FIELD(UpdateChildrenLayouts), FIELD(UpdateSelfLayout),
        FIELD(UpdateParentLayout));
REFLECT(ToolkitLocalizedTextBinding, ToolkitBindingWithCenterers, FIELD(UpdateQorLabelChangeCase),
        FIELD(localizationKey), FIELD(dataPathes));
REFLECT(TimeLeftTimestampBinding, ToolkitBindingWithCenterers, FIELD(onZeroReachCommandPath));
REFLECT(SpriteNameBinding, ToolkitBindingExtended, FIELD(setSpriteAlpha), FIELD(AutoAspect),
        FIELD(ForceSetSpriteSize), FIELD(spriteSizeCoefficient));
REFLECT(WidgetColorsListBinding, ToolkitBindingExtended, FIELD(colors));
REFLECT(WidgetColorAndDepthBinding, ToolkitBindingExtended, FIELD(colorTrue), FIELD(depthTrue),
        FIELD(colorFalse), FIELD(depthFalse));
REFLECT(Widget3VerticalColorsListBinding, ToolkitBindingExtended, FIELD(colors));
REFLECT(SliderValueBinding, ToolkitBindingExtended);
REFLECT(NoBindingButtonEnableBinding, ToolkitBindingExtended, FIELD(inverted),
        FIELD(pathLockMessage));
REFLECT(BindingCommandCaller, Component, FIELD(commandPath), METHOD(CallCommand));
REFLECT(ValueInputOnClickBinding, ToolkitBindingExtended, METHOD(OnListenerClick));
REFLECT(ToolkitSliderBinding, ToolkitBindingExtended, FIELD(Min), FIELD(Max), FIELD(MinPath),
        FIELD(MaxPath), FIELD(Direction), FIELD(InitialValue));
REFLECT(ToolkitLocalPositionFromCameraPositionBinding, ToolkitBindingExtended, FIELD(mul),
        FIELD(add), FIELD(Direction), FIELD(InitialValue));
REFLECT(SimpleSliderButtonBinding, ToolkitBindingExtended, FIELD(backgroundWidget), FIELD(minimum),
        FIELD(maximum), METHOD(OnPress), METHOD(OnDrag));
REFLECT(AnchorRelativeBinding, ToolkitBindingExtended, FIELD(Side), FIELD(Min), FIELD(Max));
REFLECT(AutoAnchor, Component, FIELD(topAnchor), FIELD(bottomAnchor), FIELD(leftAnchor),
        FIELD(rightAnchor), FIELD(anchorTo), FIELD(anchorOn), METHOD(ExecuteAnchor));

namespace {

// Reads the named entries of a map node into plain fields.
template <class T>
bool Read(const DataNode& n, std::string_view key, T& out, ParseContext& ctx) {
  // A missing key counts as success and leaves the field at its default; only a value that is
  // present and does not parse makes the read fail.
  const DataNode* v = n.Find(key);
  return !v || FieldTraits<T>::Parse(*v, out, ctx);
}

// Unlike Read this cannot fail: a missing or non-scalar node leaves the string as it was, and the
// && chains that call it simply go on.
bool ReadString(const DataNode& n, std::string_view key, std::string& out) {
  if (const DataNode* v = n.Find(key); v && v->IsScalar()) out = v->scalar;
  return true;
}

// An empty path gives null, not the starting object, so an unset path never makes a binding act on
// its own object by accident.
SceneObject* Below(SceneObject* from, const std::string& path) {
  return from && !path.empty() ? from->Find(path) : nullptr;
}

// Re-binds the library bindings on and (recursively) below an object, then its binders.
void RebindTargets(SceneObject* o, bool recursively) {
  if (!o || !o->ActiveInHierarchy()) return;
  // The list is complete before the first update runs, so bindings that switch objects on or off
  // do not disturb the search. Each one is checked again in the loop, because an earlier update
  // may have disabled it.
  std::vector<BindingBase*> found =
      recursively ? o->GetComponentsInChildren<BindingBase>(true) : o->GetComponents<BindingBase>();
  for (BindingBase* b : found) {
    if (b->IsActiveAndEnabled()) b->UpdateBinding();
  }
  DataBinderHelper::UpdateBinders(o, !recursively, false);
}

void RunLayout(ToolkitLayout* l, bool force) {
  if (!l) return;
  if (force) {
    l->ForceExecute();
  } else {
    l->Execute();
  }
}

}  // namespace

void ResolveTargets(SceneObject* from, const std::vector<std::string>& paths,
                    std::vector<Ref<SceneObject>>& out) {
  // A list already filled by code wins over the paths, and a second call changes nothing. Each
  // path gets a slot even when nothing is found under it, so the indexes of both lists agree;
  // ChildActivityEnumBinding picks its objects by that index.
  if (!out.empty() || paths.empty()) return;
  for (const auto& p : paths) out.emplace_back(Below(from, p));
}

// ---------------------------------------------------------------------------------------------
// Rectangle visibility

namespace UIRectVisibilityHelper {

// Hides by alpha and leaves the objects active, so their components go on running and their layout
// places stay taken.
void SetVisibility(SceneObject* rect, bool visible, bool recursively) {
  if (!rect || ObjectExtensions::IsNull(rect)) return;
  const float a = visible ? 1.0f : 0.0f;
  auto set = [a](SceneObject* o) {
    if (auto* w = o->GetComponent<TkWidget>()) w->SetAlpha(a);
    if (auto* p = o->GetComponent<TkPanel>()) p->SetAlpha(a);
  };
  if (!recursively) {
    set(rect);
    return;
  }
  std::vector<SceneObject*> stack{rect};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // An inactive object is passed over with everything below it, since its children are never
    // pushed. The non-recursive call above makes no such check and sets the one object in either
    // case.
    if (!o->ActiveInHierarchy()) continue;
    set(o);
    for (const auto& c : o->Children()) {
      if (c.get()) stack.push_back(c.get());
    }
  }
}

// A widget answers with its final alpha. An object without one multiplies the alphas of the panels
// on it and above it: 0.5 under a panel at 0 gives 0, so hidden; with no panel at all the product
// stays 1, so visible.
bool GetVisibility(SceneObject* rect) {
  if (!rect) return false;
  if (auto* w = rect->GetComponent<TkWidget>()) return w->FinalAlpha() > 0;
  float a = 1;
  for (SceneObject* o = rect; o; o = o->Parent()) {
    if (auto* p = o->GetComponent<TkPanel>()) a *= p->Alpha();
  }
  return a > 0;
}

Routine SetVisibilityRoutine(Ref<SceneObject> rect, int frames, bool visible, bool recursively) {
  // With frames = 2 the alpha changes after two frame waits. The object is held as a Ref meanwhile
  // and read only after the last wait; SetVisibility returns at once if it is null by then.
  for (int waited = 0; waited < frames; ++waited) co_await NextFrame{};
  SetVisibility(rect.get(), visible, recursively);
}

}  // namespace UIRectVisibilityHelper

bool RectVisibilityBindingConfig::ParseData(const DataNode& n, RectVisibilityBindingConfig& out,
                                            ParseContext& ctx) {
  // The chain stops at the first field that fails to parse. The target is kept only as a path
  // here, as there is no object to search from until Bind.
  return Read(n, "Inverted", out.Inverted, ctx) && ReadString(n, "Target", out.TargetPath) &&
         Read(n, "ApplyVisibilityRecoursively", out.ApplyVisibilityRecoursively, ctx) &&
         Read(n, "UpdateBindings", out.UpdateBindings, ctx) &&
         Read(n, "UpdateBindingsRecoursively", out.UpdateBindingsRecoursively, ctx) &&
         Read(n, "ApplyingVisibleFramesDelay", out.ApplyingVisibleFramesDelay, ctx) &&
         Read(n, "ApplyingInvisibleFramesDelay", out.ApplyingInvisibleFramesDelay, ctx);
}

void UIRectVisibilityBoolBinding::Bind() {
  if (!CanBind() || binded_) return;
  for (auto& t : targets) {
    if (!t.Target) t.Target = Below(GameObject(), t.TargetPath);
  }
  // Both look-ups share one handler, so a change of either the main value or the lock works out
  // all targets again.
  Handler h{this, &UIRectVisibilityBoolBinding::OnChange};
  if (!lockPropertyPath.empty()) {
    StaticPropertyBinding::FindUnknownTypeProperty(GameObject(), lockPropertyPath, lock_, h);
  }
  StaticPropertyBinding::FindUnknownTypeProperty(GameObject(), propertyPath, property_, h);
  // Without a lock path the main property is enough; with one, both have to be found. Until then
  // the binding stays unbound, OnChange does nothing and a later Bind may try again.
  if (property_.Valid() && (lockPropertyPath.empty() || lock_.Valid())) binded_ = true;
}

void UIRectVisibilityBoolBinding::Unbind() {
  if (!binded_) return;
  property_.Clear();
  lock_.Clear();
  binded_ = false;
}

void UIRectVisibilityBoolBinding::OnChange() {
  if (!binded_) return;
  // Drops delayed switches left from the previous change; otherwise a hide that is still waiting
  // could land after a newer show and leave the target in the old state.
  StopAllRoutines();
  const bool a = property_.ToBool(), b = lock_.ToBool();
  for (const auto& t : targets) {
    SceneObject* target = t.Target.get();
    if (!target || !target->ActiveInHierarchy()) continue;
    // The lock comes first: unless it equals lockPropertyInverted the target is hidden whatever
    // the main value is. With lockPropertyInverted false, a = true and Inverted = false, the
    // target shows while b is false and hides once b is true.
    const bool visible = b == lockPropertyInverted && a != t.Inverted;
    const int delay = visible ? t.ApplyingVisibleFramesDelay : t.ApplyingInvisibleFramesDelay;
    if (delay < 1) {
      UIRectVisibilityHelper::SetVisibility(target, visible, t.ApplyVisibilityRecoursively);
    } else {
      StartRoutine(UIRectVisibilityHelper::SetVisibilityRoutine(target, delay, visible,
                                                                t.ApplyVisibilityRecoursively));
    }
  }
  // A second loop, so that all immediate switches are done before any binding is refreshed.
  // Targets with a delay are refreshed now too, before their alpha changes.
  for (const auto& t : targets) {
    if (t.UpdateBindings && t.Target) {
      DataBinderHelper::UpdateBindersAndBindings(t.Target.get(), false,
                                                 !t.UpdateBindingsRecoursively);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Layout refresh

void ToolkitBindingWithCenterers::OnDisable() {
  StopAllRoutines();
}

const std::vector<Ref<ToolkitLayout>>& ToolkitBindingWithCenterers::ChildrenLayouts() {
  // The hierarchy is searched on first use and the result kept while children_collected_ is set,
  // so a layout added below the object after that is not in the list.
  if (!children_collected_) {
    for (ToolkitLayout* l : GameObject()->GetComponentsInChildren<ToolkitLayout>(true))
      children_layouts_.emplace_back(l);
    children_collected_ = true;
  }
  return children_layouts_;
}

// Refreshes what a new value may have resized, from the inside out: grid and table, layouts below,
// the object's own layout, then the nearest one above. An outer layout measures its content, so
// running it earlier would give it old sizes.
void ToolkitBindingWithCenterers::UpdateEnvironment() {
  if (!IsActiveAndEnabled()) return;
  SceneObject* o = GameObject();
  if (AllowUpdateCenterers) {
    if (auto* grid = o->GetComponent<TkGrid>()) {
      grid->SetEnabled(true);
      grid->Reposition();
    }
    if (auto* table = o->GetComponent<TkTable>()) {
      table->SetEnabled(true);
      table->Reposition();
    }
  }
  if (UpdateChildrenLayouts) {
    for (const auto& l : ChildrenLayouts()) RunLayout(l.get(), IsChildrenLayoutsUpdateForce);
  }
  if (UpdateSelfLayout) RunLayout(o->GetComponent<ToolkitLayout>(), IsSelfLayoutUpdateForce);
  if (UpdateParentLayout) {
    SceneObject* parent = o->Parent();
    // The search starts at the parent, so the object's own layout is not taken for the outer one.
    // A root object has no parent and passes null, which RunLayout ignores.
    RunLayout(parent ? parent->GetComponentInParent<ToolkitLayout>() : nullptr,
              IsParentLayoutUpdateForce);
  }
  if (allowUpdateSubBindings) {
    for (BindingBase* b : o->GetComponentsInChildren<BindingBase>(true)) {
      // Bindings on this very object are left out, this one among them: updating it from here
      // could lead straight back into UpdateEnvironment without end.
      if (b->GameObject() != o && b->IsActiveAndEnabled()) b->UpdateBinding();
    }
  }
}

void ToolkitBindingWithCenterers::ReverseUpdateAllSubLayouts() {
  std::vector<ToolkitLayout*> all = GameObject()->GetComponentsInChildren<ToolkitLayout>(true);
  // Runs the list from its end, so if the search lists parents before children, the inner layouts
  // are done before the outer ones that measure them. The object's own layout is left to the
  // caller.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if ((*it)->GameObject() != GameObject()) (*it)->Execute();
  }
}

// ---------------------------------------------------------------------------------------------
// Visibility

bool ToolkitVisibilityBindingBase::ObjectVisible(SceneObject* object) const {
  // For null it gives this binding's own state. Otherwise all visibility bindings on the object
  // have to be visible, and then the nearest ancestor that has one is asked the same question, and
  // so on upwards. One hidden binding anywhere on the way to the root therefore hides the object,
  // even when its own binding and its parent's are both visible.
  if (!object) return visible_;
  for (const auto& c : object->Components()) {
    if (auto* v = dynamic_cast<ToolkitVisibilityBindingBase*>(c.get()); v && !v->Visible()) {
      return false;
    }
  }
  for (SceneObject* o = object->Parent(); o; o = o->Parent()) {
    for (const auto& c : o->Components()) {
      if (auto* v = dynamic_cast<ToolkitVisibilityBindingBase*>(c.get()))
        return v->ObjectVisible(o);
    }
  }
  return true;
}

void ToolkitVisibilityBindingBase::SetVisible(SceneObject* object, bool visible) {
  // The state is stored before the activity check, so an inactive object still remembers it, and
  // ObjectVisible calls from other bindings see it although no widget is switched now.
  visible_ = visible;
  if (!object || !object->ActiveSelf() || !object->ActiveInHierarchy()) return;
  // Switch the widgets of the object and below; a child with a visibility binding of its own
  // works out its own.
  std::vector<SceneObject*> stack{object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    bool own = o == object;
    if (!own) {
      for (const auto& c : o->Components()) {
        if (dynamic_cast<ToolkitVisibilityBindingBase*>(c.get())) own = true;
      }
    }
    // Each object in the subtree is asked separately instead of being given `visible`: switching
    // this binding on must not show a child that another binding still hides.
    const bool show = ObjectVisible(o);
    for (TkWidget* w : o->GetComponents<TkWidget>()) w->SetEnabled(show);
    for (const auto& c : o->Children()) {
      if (c.get()) stack.push_back(c.get());
    }
  }
}

void PanelTweenVisibilityBoolBinding::ApplyNewValue(const bool& value) {
  const bool target = value != inverted;
  // The goal has changed, so the tween towards the old one is stopped and dropped. It is disabled
  // as well as destroyed, so that it no longer drives the alpha even if destruction comes later.
  if (target != needs_to_be_) {
    if (TkTweenAlpha* t = tweener.get()) {
      t->SetEnabled(false);
      Destroy(t);
    }
    tweener = nullptr;
  }
  needs_to_be_ = target;
  // The same goal while its tween is still running: it is left to finish, since starting again on
  // each repeated value would stretch the fade.
  if (TkTweenAlpha* t = tweener.get(); t && t->Enabled()) return;
  tweener = TkTweenAlpha::Begin(GameObject(), duration, target ? 1.0f : 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Activity

void ChildActivityBinding::ApplyNewValue(const bool& v) {
  SceneObject* t = target.get();
  if (!t) return;
  // Comparing with `inverted` flips the value only when the flag is set: true with inverted = true
  // gives false, and false gives true. The other bindings here use the same form.
  t->SetActive(v != inverted);
  // The target gets its activity first, so its bindings are refreshed in the state it will stay
  // in; layouts follow last, when those bindings have set their contents.
  if (updateTargetsBindings) {
    DataBinderHelper::UpdateBindersAndBindings(t, false, !updateTargetsBindingsRecoursively);
  }
  UpdateEnvironment();
}

void ChildActivityIntBinding::ApplyNewValue(const int& v) {
  if (SceneObject* t = target.get()) {
    t->SetActive(CompareByCondition(compareCondition, v, referenceInt) != inverted);
  }
  // Runs even when there is no target, unlike in ChildActivityBinding, so this binding can also
  // serve just to refresh layouts on a change of value.
  UpdateEnvironment();
}

void ChildActivityEnumBinding::Bind() {
  ResolveTargets(GameObject(), objectPaths, objects);
  const int depth = ContextDepth(Path());
  DataContext* ctx = BindingBase::FindContext(depth == -2 ? 0 : depth);
  if (!ctx) {
    Log::Warning("ChildActivityEnumBinding.Bind - context is null");
    return;
  }
  values_ = ctx->FindProperty<std::vector<int>>(Path(), this);
  if (auto* p = values_.get()) p->changed += {this, &ChildActivityEnumBinding::OnChange};
}

void ChildActivityEnumBinding::OnChange() {
  // Starts with every object off, so a missing or empty list switches them all off. Values count
  // from 1: with three objects, {1, 3, 7} turns on the first and third, and 7 is ignored, as 0 or
  // a negative value would be. Duplicates do no harm.
  std::vector<bool> on(objects.size(), false);
  if (auto* p = values_.get()) {
    for (int k : (*p)()) {
      if (k >= 1 && k <= static_cast<int>(objects.size())) on[static_cast<size_t>(k - 1)] = true;
    }
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    if (SceneObject* o = objects[i].get()) o->SetActive(on[i]);
  }
  UpdateEnvironment();
}

void ChildrenActivityBoolBinding::Awake() {
  ResolveTargets(GameObject(), targetsTruePaths, targetsTrue);
  ResolveTargets(GameObject(), targetsFalsePaths, targetsFalse);
  // No value is known yet, so both sets are switched off; neither state shows until the property
  // reports.
  Apply(std::nullopt);
}

void ChildrenActivityBoolBinding::Bind() {
  if (!CanBind() || binded_) return;
  property_ = StaticPropertyBinding::FindProperty<bool>(GameObject(), Path());
  Property<bool>* p = property_.get();
  // With no property found binded_ stays false, so another Bind call can look again.
  if (!p) return;
  p->changed += {this, &ChildrenActivityBoolBinding::OnChange};
  binded_ = true;
}

void ChildrenActivityBoolBinding::Unbind() {
  if (!binded_) return;
  UnbindProperty(property_);
  binded_ = false;
}

void ChildrenActivityBoolBinding::OnChange() {
  Property<bool>* p = property_.get();
  if (!binded_ || !p) {
    Apply(std::nullopt);
    return;
  }
  Apply((*p)() != inverted);
}

// Takes three states: true shows the first set, false the second, and an empty optional hides
// both, since each test needs a value to be there.
void ChildrenActivityBoolBinding::Apply(std::optional<bool> v) {
  // Raised before the enabled check, so that a change that arrives while the binding is disabled
  // still gets its refresh pass in Update later.
  need_update_ = true;
  if (!IsActiveAndEnabled()) return;
  for (const auto& t : targetsTrue) {
    if (SceneObject* o = t.get()) o->SetActive(v && *v);
  }
  for (const auto& t : targetsFalse) {
    if (SceneObject* o = t.get()) o->SetActive(v && !*v);
  }
}

// Does the costly part of Apply once, however many changes came since the last Update. Bindings go
// before layouts, because they may change the texts and sizes that the layouts measure.
void ChildrenActivityBoolBinding::Update() {
  if (!need_update_) return;
  if (updateTargetsBindings) {
    for (const auto& t : targetsTrue) RebindTargets(t.get(), updateTargetsBindingsRecoursively);
    for (const auto& t : targetsFalse) RebindTargets(t.get(), updateTargetsBindingsRecoursively);
  }
  SceneObject* o = GameObject();
  if (UpdateChildrenLayouts) {
    for (ToolkitLayout* l : o->GetComponentsInChildren<ToolkitLayout>(true)) {
      // The search also returns the object's own layout; it is left out here because
      // UpdateSelfLayout decides about it separately, after the inner ones.
      if (l->GameObject() != o) l->ForceExecute();
    }
  }
  if (UpdateSelfLayout) RunLayout(o->GetComponent<ToolkitLayout>(), true);
  if (UpdateParentLayout && o->Parent()) {
    RunLayout(o->Parent()->GetComponentInParent<ToolkitLayout>(), true);
  }
  need_update_ = false;
}

bool DataBindingPair::ParseData(const DataNode& n, DataBindingPair& out, ParseContext& ctx) {
  return ReadString(n, "BindingPath", out.BindingPath) &&
         ReadString(n, "ActivityTarget", out.ActivityTargetPath) &&
         Read(n, "Inverted", out.Inverted, ctx);
}

void DataBindingPair::SetActivity() const {
  if (SceneObject* o = ActivityTarget.get()) o->SetActive(Property->ToBool() != Inverted);
}

void ChildrenActivityBoolsListBinding::Bind() {
  if (!CanBind() || binded_) return;
  for (auto& pair : bindings) {
    if (!pair.ActivityTarget) pair.ActivityTarget = Below(GameObject(), pair.ActivityTargetPath);
    // All pairs share one handler, so a change of one value sets the activity of every target
    // again. The binding counts as bound whatever the look-ups find, so one missing path does not
    // hold back the other pairs.
    StaticPropertyBinding::FindUnknownTypeProperty(
        GameObject(), pair.BindingPath, *pair.Property,
        Handler{this, &ChildrenActivityBoolsListBinding::OnChange});
  }
  binded_ = true;
}

void ChildrenActivityBoolsListBinding::Unbind() {
  if (!binded_) return;
  for (auto& pair : bindings) pair.Property->Clear();
  binded_ = false;
}

void ChildrenActivityBoolsListBinding::OnChange() {
  for (const auto& pair : bindings) pair.SetActivity();
}

void EnableOnlyChildByNameBinding::ApplyNewValue(const std::string& v) {
  // A repeated name is ignored, so a child switched by other code in the meantime keeps that state
  // until a different name arrives.
  if (previous_ && *previous_ == v) return;
  previous_ = v;
  to_update_.clear();
  for (const auto& c : GameObject()->Children()) {
    if (!c.get()) continue;
    // Every direct child with exactly this name is switched on and the others off; a name that
    // matches nothing leaves them all off.
    const bool on = c->Name() == v;
    c->SetActive(on);
    if (on && updateTargetsBindings) to_update_.emplace_back(c.get());
  }
  UpdateEnvironment();
  need_update_ = true;
}

// Re-binding waits until the frame's updates are over. If the name changed several times before
// that, to_update_ holds only the children of the last name, as each change clears it.
void EnableOnlyChildByNameBinding::LateUpdate() {
  if (!need_update_) return;
  for (const auto& c : to_update_) RebindTargets(c.get(), updateTargetsBindingsRecoursively);
  need_update_ = false;
}

void ComponentEnableBinding::Bind() {
  if (!CanBind() || binded_) return;
  StaticPropertyBinding::FindUnknownTypeProperty(GameObject(), Path(), property_,
                                                 Handler{this, &ComponentEnableBinding::OnChange});
  binded_ = property_.Valid();
}

void ComponentEnableBinding::Unbind() {
  if (!binded_) return;
  property_.Clear();
  binded_ = false;
}

void ComponentEnableBinding::OnChange() {
  if (!binded_) return;
  // Every component of this engine is a script component or a collider: each can be enabled.
  if (Component* c = target.get()) c->SetEnabled(property_.ToBool() != inverted);
}

// ---------------------------------------------------------------------------------------------
// Text

namespace {
// Serves both text bindings. An object may have an input, a label, both or neither, and the case
// change comes last because it has to work on the new text.
template <class B>
void ShowText(B* b, const std::string& text) {
  if (TkInput* in = b->Input()) in->SetValue(text);
  if (TkLabel* l = b->Label()) l->SetText(text);
  if (b->UpdateQorLabelChangeCase) {
    if (auto* c = b->GameObject()->template GetComponent<QorLabelChangeCase>()) c->Apply();
  }
}
}  // namespace

std::string ToolkitTextBindingExtended::Prefix() const {
  std::string s = prefixNoL10n;
  if (!prefixLocKey.empty()) s += Localize(prefixLocKey);
  return s;
}

// Mirrors Prefix: there the plain text comes before the localized one, here after it, so the plain
// parts always stand outermost. With "(" and ")" as plain parts the result is "(", localized
// prefix, value, localized postfix, ")".
std::string ToolkitTextBindingExtended::Postfix() const {
  std::string s;
  if (!postfixLocKey.empty()) s += Localize(postfixLocKey);
  return s + postfixNoL10n;
}

std::string ToolkitTextBindingExtended::ValueText() const {
  if (!property_) return {};
  std::string v = property_->ToString();
  return localizeValue ? Localize(v) : v;
}

void ToolkitTextBindingExtended::Bind() {
  property_ = StaticPropertyBinding::FindUnknownTypeProperty(
      GameObject(), Path(), Handler{this, &ToolkitTextBindingExtended::OnChange});
}

void ToolkitTextBindingExtended::Unbind() {
  if (property_) property_->Clear();
  property_.reset();
}

void ToolkitTextBindingExtended::OnChange() {
  // Without a property ValueText is empty, and the prefix and postfix still show.
  ShowText(this, Prefix() + ValueText() + Postfix());
  UpdateEnvironment();
}

void ToolkitTextBinder::Bind() {
  if (!CanBind() || binded_) return;
  StaticPropertyBinding::FindUnknownTypeProperty(GameObject(), PropertyPath, property_,
                                                 Handler{this, &ToolkitTextBinder::OnChange},
                                                 UseContextsCache);
  binded_ = property_.Valid();
}

void ToolkitTextBinder::Unbind() {
  if (!binded_) return;
  property_.Clear();
  binded_ = false;
}

void ToolkitTextBinder::OnChange() {
  if (!binded_) return;
  if (TkLabel* l = Label()) l->SetText(property_.ToString());
  SceneObject* o = GameObject();
  // The case is changed before the layouts run, so that they measure the text as it shows.
  if (UpdateQorLabelChangeCase) {
    // Looked up on the first change and then held; an object without the component is searched
    // again on each change.
    if (!LabelChangeCaseComponent) LabelChangeCaseComponent = o->GetComponent<QorLabelChangeCase>();
    if (QorLabelChangeCase* c = LabelChangeCaseComponent.get()) c->Apply();
  }
  if (UpdateChildrenLayouts) {
    for (ToolkitLayout* l : o->GetComponentsInChildren<ToolkitLayout>(true)) {
      if (l->GameObject() != o) l->ForceExecute();
    }
  }
  if (UpdateSelfLayout) RunLayout(o->GetComponent<ToolkitLayout>(), true);
  if (UpdateParentLayout && o->Parent()) {
    RunLayout(o->Parent()->GetComponentInParent<ToolkitLayout>(), true);
  }
}

void ToolkitLocalizedTextBinding::Bind() {
  // An empty path still gets a holder, so that the arguments keep their places: with three paths
  // and the second one empty, the third value remains the third argument of the localized format.
  // The list is only appended to here, so Unbind has to clear it before another Bind.
  for (const auto& path : dataPathes) {
    auto holder = path.empty() ? std::make_unique<UnknownTypeProperty>()
                               : StaticPropertyBinding::FindUnknownTypeProperty(
                                     GameObject(), path,
                                     Handler{this, &ToolkitLocalizedTextBinding::OnChange});
    properties_.push_back(std::move(holder));
  }
}

void ToolkitLocalizedTextBinding::Unbind() {
  for (auto& p : properties_) p->Clear();
  properties_.clear();
}

void ToolkitLocalizedTextBinding::OnChange() {
  std::vector<FormatArg> args;
  std::string joined;
  for (const auto& p : properties_) {
    const std::string text = p->ToString();
    joined += text;
    args.emplace_back(Value(text));
  }
  // Without a key the values are simply joined in path order, "3" and "/5" giving "3/5". With a
  // key the same texts become the format's arguments, in the same order and already turned into
  // text.
  const std::string text = localizationKey.empty() ? joined
                                                   : LocalizationExtensions::LocalizeArgs(
                                                         localizationKey, args.data(), args.size());
  ShowText(this, text);
  UpdateEnvironment();
}

void TimeLeftTimestampBinding::Bind() {
  // Bound without a handler: the text depends on the server clock as well as on the property, so
  // Update reads both each time.
  property_ = FindProperty<int>(GetPath());
  if (!onZeroReachCommandPath.empty()) on_zero_ = FindCommand(onZeroReachCommandPath);
}

void TimeLeftTimestampBinding::Update() {
  Property<int>* p = property_.get();
  TkLabel* label = Label();
  if (!p || !label) return;
  const int t = (*p)();
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  const int64_t now = settings ? settings->CurrentServerTimestamp() : 0;
  label->SetText(DateUtils::GetTimeLeft(t, static_cast<int32_t>(now), DateUtils::TimeFormat::DHMS));
  UpdateEnvironment();
  // With t = 100 the command does not run at 99 but does at 100. A timestamp of 0 or less counts
  // as not set and never runs it.
  if (Command* c = on_zero_.get(); c && t > 0 && now >= t) c->Execute();
}

// ---------------------------------------------------------------------------------------------
// Pictures and colours

void SpriteNameBinding::Awake() {
  if (TkSprite* s = Sprite()) {
    s->SetEnabled(true);
    // Read before any name is applied, because ApplyNewValue may resize the sprite and the
    // designed height could not be found again afterwards.
    design_height_ = static_cast<float>(s->Height());
  }
}

void SpriteNameBinding::ApplyNewValue(const std::string& name) {
  TkSprite* s = Sprite();
  // A name that arrives while the binding is disabled is not applied; the sprite keeps its
  // picture.
  if (!IsActiveAndEnabled() || !s) return;
  if (name.empty()) {
    if (setSpriteAlpha) s->SetAlpha(0);
    s->SetSpriteName("");
    return;
  }
  if (setSpriteAlpha) s->SetAlpha(1);
  s->SetSpriteName(name);
  if (!AutoAspect) return;
  UiResources* res = UiResources::Current();
  const float aspect = res ? res->Pictures().Aspect(s->PictureName()) : 0;
  // No resources or no known aspect: the new name stays set, but the size is left alone.
  if (aspect <= 0) return;
  // Pictures are drawn at any size, so the height the sprite was designed with stands for the
  // picture's own; taking the current height would grow the sprite on every new name.
  const float h = (design_height_ > 0 ? design_height_ : static_cast<float>(s->Height())) *
                  spriteSizeCoefficient;
  const float w = h * aspect;
  // With a designed height of 40, a coefficient of 1.5 and an aspect of 2, h is 60 and w is 120.
  // The side that leads is the only one written: height 60 or width 120, the other following from
  // aspect_ratio. A free sprite has no such link and gets 120 by 60. In the default rounding mode
  // nearbyint takes halves to the even number, so 62.5 gives 62.
  switch (s->keep_aspect) {
    case TkAspect::based_on_height:
      s->aspect_ratio = aspect;
      if (ForceSetSpriteSize) s->SetDimensions(s->Width(), static_cast<int>(std::nearbyint(h)));
      break;
    case TkAspect::based_on_width:
      s->aspect_ratio = aspect;
      if (ForceSetSpriteSize) s->SetDimensions(static_cast<int>(std::nearbyint(w)), s->Height());
      break;
    case TkAspect::free:
      if (ForceSetSpriteSize) {
        s->SetDimensions(static_cast<int>(std::nearbyint(w)), static_cast<int>(std::nearbyint(h)));
      }
      break;
  }
}

void WidgetColorsListBinding::ApplyNewValue(const int& v) {
  TkWidget* w = Widget();
  // An index outside the list leaves the colour as it was, so a negative value can stand for "no
  // change".
  if (w && v >= 0 && v < static_cast<int>(colors.size()))
    w->SetColor(colors[static_cast<size_t>(v)]);
}

void WidgetColorAndDepthBinding::ApplyNewValue(const bool& v) {
  if (TkWidget* w = Widget()) {
    w->SetColor(v ? colorTrue : colorFalse);
    w->SetDepth(v ? depthTrue : depthFalse);
  }
}

bool Data3VerticalColors::ParseData(const DataNode& n, Data3VerticalColors& out,
                                    ParseContext& ctx) {
  return Read(n, "colorOne", out.colorOne, ctx) && Read(n, "colorTwo", out.colorTwo, ctx) &&
         Read(n, "colorThree", out.colorThree, ctx);
}

void Data3VerticalColors::ApplyToWidget(TkWidget* w) const {
  if (!w) return;
  // Forces the three-colour mode, so the widget needs no gradient set up beforehand.
  w->SetGradient(TkGradient::vertical3, colorTwo, colorThree);
  w->SetColor(colorOne);
}

void Widget3VerticalColorsListBinding::ApplyNewValue(const int& v) {
  TkWidget* w = Widget();
  if (!w || v < 0 || v >= static_cast<int>(colors.size())) return;
  const Data3VerticalColors& c = colors[static_cast<size_t>(v)];
  w->SetColor(c.colorOne);
  // Passes the widget's present gradient mode back in, unlike ApplyToWidget, so only the colours
  // change and the mode chosen on the widget stays.
  w->SetGradient(w->gradient, c.colorTwo, c.colorThree);
}

// ---------------------------------------------------------------------------------------------
// Input and anchors

void SliderValueBinding::ApplyNewValue(const float& v) {
  if (TkSlider* s = Slider()) s->SetValue(v);
}

void NoBindingButtonEnableBinding::Bind() {
  if (!CanBind()) return;
  enabled_ = StaticPropertyBinding::FindProperty<bool>(GameObject(), Path());
  if (!pathLockMessage.empty()) {
    message_ = StaticPropertyBinding::FindProperty<std::string>(GameObject(), pathLockMessage);
  }
  // Only the enabled value has a handler. The message is read at the moment that value changes, so
  // whoever sets both should set the message first.
  if (auto* p = enabled_.get()) p->changed += {this, &NoBindingButtonEnableBinding::OnChange};
}

void NoBindingButtonEnableBinding::Unbind() {
  UnbindProperty(enabled_);
  UnbindProperty(message_);
}

void NoBindingButtonEnableBinding::OnChange() {
  if (!IsActiveAndEnabled()) return;
  auto* button = GameObject()->GetComponent<NoBindingButton>();
  if (!button) return;
  Property<bool>* p = enabled_.get();
  // Without a bound value the button stays locked, inverted or not.
  const bool on = p && ((*p)() != inverted);
  std::optional<std::string> message;
  if (Property<std::string>* m = message_.get()) message = (*m)();
  // The message stays an empty optional when no message property is bound, which the button can
  // tell apart from a bound message that is an empty string.
  button->SetEnabled(on, std::move(message));
}

void BindingCommandCaller::CallCommand() {
  if (commandPath.empty()) return;
  // The contexts around the object are tried first; the screen controller is asked only when that
  // reports failure, so a command in a context hides one of the same path in the controller.
  if (!StaticCommandBinding::FindAndExecuteCommand(GameObject(), nullptr, commandPath, false)) {
    StaticCommandBinding::FindAndExecuteScreenControllerCommand(GameObject(), commandPath);
  }
}

void AnchorRelativeBinding::ApplyNewValue(const float& v) {
  // Maps 0..1 onto the range between Min and Max, each clamped to 0..1 first. With Min 0.2 and Max
  // 0.8 a value of 0.25 gives 0.2 + 0.25 * 0.6 = 0.35; with the two swapped it runs backwards and
  // gives 0.65.
  const float lo = std::clamp(Min, 0.0f, 1.0f), hi = std::clamp(Max, 0.0f, 1.0f);
  const float a = lo + std::clamp(v, 0.0f, 1.0f) * (hi - lo);
  // The property then holds the mapped value, without telling anyone.
  if (Property<float>* p = held_.get()) p->SetSilently(a);
  TkWidget* w = Widget();
  if (!w) return;
  glm::vec2* side = Side == AnchorSide::Left    ? &w->left_anchor
                    : Side == AnchorSide::Right ? &w->right_anchor
                    : Side == AnchorSide::Top   ? &w->top_anchor
                                                : &w->bottom_anchor;
  // Only the relative part of the anchor moves; y holds the absolute offset, as
  // AnchorSimpleConfig::SetTo writes it, and stays as designed.
  side->x = a;
  w->MarkAsChanged();
}

bool AnchorSimpleConfig::ParseData(const DataNode& n, AnchorSimpleConfig& out, ParseContext& ctx) {
  return Read(n, "Relative", out.Relative, ctx) && Read(n, "Absolute", out.Absolute, ctx);
}

bool AnchorSimpleConfig::SetTo(TkWidget& widget, glm::vec2& side) const {
  // Refuses a widget without an anchor target, so the target has to be assigned before any side is
  // set.
  if (!widget.anchor_target) return false;
  side = {Relative, static_cast<float>(Absolute)};
  return true;
}

void AnchorSimpleConfig::GetFrom(const glm::vec2& side) {
  Relative = side.x;
  // The cast cuts towards zero: an offset of 2.9 becomes 2 and -2.9 becomes -2.
  Absolute = static_cast<int>(side.y);
}

void AutoAnchor::DoAnchor() {
  SceneObject* o = GameObject();
  TkWidget* w = o->GetComponent<TkWidget>();
  SceneObject* target = nullptr;
  if (anchorTo == AnchorTargetType::Widget) {
    // The search begins at the parent, since one that began here could return this widget as its
    // own anchor target.
    if (SceneObject* p = o->Parent()) {
      if (auto* pw = p->GetComponentInParent<TkWidget>()) target = pw->GameObject();
    }
  } else if (auto* panel = o->GetComponentInParent<TkPanel>()) {
    target = panel->GameObject();
  }
  if (!w || !target) return;
  w->anchored = true;
  // Has to come before the four SetTo calls, which change nothing while the widget has no target.
  w->anchor_target = target;
  topAnchor.SetTo(*w, w->top_anchor);
  bottomAnchor.SetTo(*w, w->bottom_anchor);
  leftAnchor.SetTo(*w, w->left_anchor);
  rightAnchor.SetTo(*w, w->right_anchor);
  // Only the Update mode keeps the widget following its target; in the other modes the toolkit
  // re-anchors it just on enabling.
  w->anchor_update =
      anchorOn == AnchorOn::Update ? TkAnchorUpdate::on_update : TkAnchorUpdate::on_enable;
  // Anchored after its enabling (on start, a first update, an outside call) the widget would
  // wait for the next enabling to move: it takes its place after this frame's layout.
  w->ResetAnchors();
  w->MarkAsChanged();
}

void AutoAnchor::ExecuteAnchor() {
  if (anchorOn == AnchorOn::ExternalCall) DoAnchor();
}

void AutoAnchor::Awake() {
  if (anchorOn == AnchorOn::Awake) DoAnchor();
}

void AutoAnchor::Start() {
  if (anchorOn == AnchorOn::Start) DoAnchor();
}

void AutoAnchor::OnEnable() {
  // Armed again on each enabling, so FirstUpdate anchors in the first Update after every enabling
  // and not just once in the component's life.
  first_update_ = true;
  if (anchorOn == AnchorOn::Enable) DoAnchor();
}

void AutoAnchor::Update() {
  if ((anchorOn == AnchorOn::FirstUpdate && first_update_) || anchorOn == AnchorOn::Update) {
    DoAnchor();
  }
  first_update_ = false;
}

// ---------------------------------------------------------------------------------------------
// Sliders

void ToolkitSliderBinding::Bind() {
  Handler h{this, &ToolkitSliderBinding::OnChange};
  number_ = FindProperty<float>(GetPath(), h);
  min_ = MinPath.empty() ? nullptr : FindProperty<float>(MinPath, h);
  max_ = MaxPath.empty() ? nullptr : FindProperty<float>(MaxPath, h);
  // A float context is an integer one too; the second look-up only repeats the warning when
  // the path holds neither.
  ViewDataIntValue* ctx = FindSubContext<ViewDataIntValue>(GetPath());
  if (!ctx) ctx = FindSubContext<ViewDataFloatValue>(GetPath());
  IntValueContext = ctx;
  if (ctx) ctx->ValuePercent01Property.changed += h;
  percent_ = ctx ? &ctx->ValuePercent01Property : nullptr;
}

void ToolkitSliderBinding::Unbind() {
  UnbindProperty(number_);
  UnbindProperty(min_);
  UnbindProperty(max_);
  UnbindProperty(percent_);
}

void ToolkitSliderBinding::OnChange() {
  TkSlider* s = Slider();
  // applying_ is set while this binding itself writes, so changes raised by its own writes end
  // here and cannot go round between slider and model.
  if (!s || applying_ || Direction == BindingDirection::ViewToModel) return;
  // When the view supplies the first value, the model's is held back until the slider's has been
  // taken; otherwise it would overwrite the very position that should be read.
  if (InitialValue == BindingInitialValue::FromView && !view_taken_) return;
  applying_ = true;
  auto apply = [&](float v) {
    if (Property<float>* lo = min_.get()) Min = (*lo)();
    if (Property<float>* hi = max_.get()) Max = (*hi)();
    // A value of 30 between 20 and 70 puts the slider at 10 / 50 = 0.2. Equal bounds would divide
    // by zero, so they give 0.
    const float share = Max != Min ? (v - Min) / (Max - Min) : 0;
    s->SetValue(share);
    // Read back from the slider instead of keeping `share`, as the slider may hold a slightly
    // different value; Update would then take the difference for a move by the player.
    last_seen_ = s->Value();
  };
  if (Property<float>* p = number_.get()) apply((*p)());
  // Applied after the plain number, so the percentage decides the position when both were found.
  if (Property<float>* p = percent_.get()) apply((*p)());
  applying_ = false;
}

void ToolkitSliderBinding::SetNumericValue(float v) {
  last_seen_ = v;
  // Both writes may raise their changed events at once. OnChange ignores them while the flag is
  // set, so the slider is not moved under the player's finger.
  applying_ = true;
  if (Property<float>* p = number_.get()) p->Set(v);
  if (ViewDataIntValue* ctx = IntValueContext.get()) ctx->SetValuePercent01(v);
  applying_ = false;
}

void ToolkitSliderBinding::Start() {
  ToolkitBindingExtended::Start();
  // The slider's starting value goes to the model just once; if Update has already sent a value,
  // there is nothing left to do.
  if (InitialValue != BindingInitialValue::FromView || view_taken_) return;
  TkSlider* s = Slider();
  if (!s) return;
  view_taken_ = true;
  SetCustomBoundsNumericValue(s->Value());
}

void ToolkitSliderBinding::Update() {
  TkSlider* s = Slider();
  if (!s || Direction == BindingDirection::ModelToView) return;
  const float v = s->Value();
  if (v == last_seen_) return;
  // From here on OnChange also accepts values from the model when the initial value was to come
  // from the view.
  view_taken_ = true;
  SetCustomBoundsNumericValue(v);
}

namespace {

// The canvas box of the object's canvas, and where a child's local position counts from.
bool CanvasFrame(SceneObject& o, ui::Rect& canvas, glm::vec2& origin) {
  UiRect* r = o.GetComponent<UiRect>();
  UiCanvas* c = r ? r->Canvas() : nullptr;
  UiRect* root = c ? c->GetComponent<UiRect>() : nullptr;
  if (!root) return false;
  // Brings the layout up to date before any rectangle is read; without it the positions could date
  // from before the last change.
  c->Rebuild();
  canvas = root->WorldRect();
  origin = canvas.Center();
  if (UiRect* parent = r->ParentRect()) {
    const ui::Rect p = parent->WorldRect();
    // Without a parent rectangle positions count from the canvas centre. Otherwise they count from
    // a point inside the parent given as a share of its size: a parent from (100, 50) of size 200
    // by 100 with a share of (0.5, 0.5) gives (200, 100).
    origin = glm::vec2(p.x0, p.y0) + tk::ChildOrigin(o.Parent()) * p.Size();
  }
  // Callers divide by the canvas size, so an empty canvas is reported as failure.
  return canvas.Width() > 0 && canvas.Height() > 0;
}

// A factor of practically zero is replaced by 1, so an axis whose `mul` is 0 is only shifted by
// `add` and not divided by zero. Negative factors pass through.
float Divisor(float m) {
  return std::fabs(m) <= std::numeric_limits<float>::min() ? 1 : m;
}

}  // namespace

glm::vec3 ToolkitLocalPositionFromCameraPositionBinding::GetValue() {
  ui::Rect canvas;
  glm::vec2 origin;
  SceneObject* o = GameObject();
  // Without a usable canvas the last value is returned, so once a value has been written Update
  // sees no movement and writes nothing.
  if (!CanvasFrame(*o, canvas, origin)) return last_;
  const glm::vec3 local = o->LocalPosition();
  const glm::vec2 at = origin + glm::vec2(local.x, -local.y);
  // Canvas y grows downwards while local y and the result grow upwards, hence the two sign
  // changes. On a canvas from (0, 0) to (800, 600) the point (200, 150) gives x = 0.25 and y =
  // (600 - 150) / 600 = 0.75.
  const glm::vec3 p{(at.x - canvas.x0) / canvas.Width(), (canvas.y1 - at.y) / canvas.Height(), 0};
  return {(p.x - add.x) / Divisor(mul.x), (p.y - add.y) / Divisor(mul.y),
          (p.z - add.z) / Divisor(mul.z)};
}

void ToolkitLocalPositionFromCameraPositionBinding::SetValue(glm::vec3 v) {
  ui::Rect canvas;
  glm::vec2 origin;
  SceneObject* o = GameObject();
  if (!CanvasFrame(*o, canvas, origin)) return;
  // Turns shares of the canvas into canvas coordinates, with y counted from the bottom edge: on a
  // canvas 600 high from 0, v.y = 0.75 lands at 600 - 450 = 150.
  const glm::vec2 w{canvas.x0 + v.x * canvas.Width(), canvas.y1 - v.y * canvas.Height()};
  const glm::vec2 placed = w * glm::vec2(mul) + glm::vec2(add);
  const glm::vec2 local = placed - origin;
  // A widget is moved through its own setter and not behind its back; a plain object has just its
  // local position.
  if (auto* widget = o->GetComponent<TkWidget>()) {
    widget->SetLocalPosition({local.x, -local.y, 0});
  } else {
    o->SetLocalPosition({local.x, -local.y, 0});
  }
}

void ToolkitLocalPositionFromCameraPositionBinding::Bind() {
  property_ = FindProperty<glm::vec3>(
      GetPath(), Handler{this, &ToolkitLocalPositionFromCameraPositionBinding::OnChange});
}

void ToolkitLocalPositionFromCameraPositionBinding::OnChange() {
  Property<glm::vec3>* p = property_.get();
  if (!p || applying_) return;
  if (Direction == BindingDirection::ViewToModel) return;
  if (InitialValue == BindingInitialValue::FromView && !viewWritten_) return;
  last_ = (*p)();
  SetValue(last_);
}

void ToolkitLocalPositionFromCameraPositionBinding::Update() {
  if (Direction == BindingDirection::ModelToView) return;
  Property<glm::vec3>* p = property_.get();
  if (!p) return;
  const glm::vec3 v = GetValue();
  const glm::vec3 d = v - last_;
  // The limit is on the squared distance, so moves shorter than 0.00001 are taken for rounding
  // noise. The first value is written in any case, because viewWritten_ is still false.
  if (viewWritten_ && glm::dot(d, d) < 1e-10f) return;
  last_ = v;
  viewWritten_ = true;
  applying_ = true;
  p->Set(v);
  applying_ = false;
}

bool SimpleSliderButtonBinding::WidgetRect(glm::vec4& out) {
  // Works out the track, as x, y, width and height, on the first call that has a background
  // widget, and reuses it while rect_done_ is set. A bar 200 wide centred on 0 with minimum 0.1
  // and maximum 0.9 gives x = -100 + 20 = -80 and a width of 160, so the track runs from -80 to
  // 80.
  if (!rect_done_ && backgroundWidget) {
    TkWidget* bar = backgroundWidget.get();
    const glm::vec2 c = bar->CenterOffset();
    const float w = static_cast<float>(bar->Width()), h = static_cast<float>(bar->Height());
    const float l = c.x - w / 2, b = c.y - h / 2;
    rect_ = {l + w * minimum, b, w * std::clamp(maximum - minimum, 0.0f, 1.0f), h};
    rect_done_ = true;
  }
  out = rect_;
  return rect_done_;
}

float SimpleSliderButtonBinding::WidgetHalfWidth() {
  TkWidget* w = GameObject()->GetComponent<TkWidget>();
  return w ? static_cast<float>(w->Width()) / 2 : 0;
}

void SimpleSliderButtonBinding::Bind() {
  auto* ctx = FindSubContext<ViewDataIntValue>(GetPath());
  sliderValueContext = ctx;
  if (ctx) ctx->ValuePercent01Property.changed += {this, &SimpleSliderButtonBinding::OnChange};
  // Called directly so that the button takes its place at once; without a context it goes to the
  // position for 0.
  OnChange();
}

void SimpleSliderButtonBinding::Unbind() {
  // The context may outlive this binding, so the handler is taken off before the reference is
  // dropped.
  if (ViewDataIntValue* ctx = sliderValueContext.get())
    ctx->ValuePercent01Property.changed.RemoveOwner(this);
  sliderValueContext = nullptr;
}

void SimpleSliderButtonBinding::OnChange() {
  if (ignore_changes_) return;
  ViewDataIntValue* ctx = sliderValueContext.get();
  Apply(ctx ? ctx->ValuePercent01() : 0);
}

void SimpleSliderButtonBinding::Apply(float p) {
  glm::vec4 r;
  if (!WidgetRect(r)) return;
  glm::vec3 pos = GameObject()->LocalPosition();
  pos.x = MathfUtils::FromRelative(p, r.x, r.x + r.z) - WidgetHalfWidth();
  GameObject()->SetLocalPosition(pos);
}

void SimpleSliderButtonBinding::OnDrag(glm::vec2 delta) {
  glm::vec4 r;
  ViewDataIntValue* ctx = sliderValueContext.get();
  // A purely vertical drag changes nothing, and neither does one without a track or a context to
  // write to.
  if (std::abs(delta.x) <= std::numeric_limits<float>::epsilon() || !WidgetRect(r) || !ctx) return;
  glm::vec3 pos = GameObject()->LocalPosition();
  pos.x = std::clamp(pos.x + delta.x, r.x, r.x + r.z);
  GameObject()->SetLocalPosition(pos);
  // On a track from -80 to 80, a position of 40 gives 120 / 160 = 0.75. A track without width
  // gives 0 in place of a division by zero.
  const float p = r.z > 0 ? std::clamp((pos.x - r.x) / r.z, 0.0f, 1.0f) : 0;
  ctx->FromPercent01(p);
}

// ---------------------------------------------------------------------------------------------
// Number entry

ScreenKeyboard* ValueInputOnClickBinding::Keyboard() const {
  return keyboard_.get();
}

void ValueInputOnClickBinding::Bind() {
  value = FindSubContext<ViewDataIntValue>(GetPath());
}

void ValueInputOnClickBinding::Unbind() {
  value = nullptr;
}

void ValueInputOnClickBinding::OnListenerClick() {
  ViewDataIntValue* ctx = value.get();
  if (!ctx) return;
  ::Input* in = ::Input::Current();
  if (!in) return;
  keyboard_ = in->OpenScreenKeyboard(ctx->ValueRepresentation(), ScreenKeyboardKind::NumberPad);
  // Remembers the opening text, so Update filters only after the player has edited it.
  previous_ = keyboard_ ? keyboard_->text : std::string();
  input_started_ = true;
}

void ValueInputOnClickBinding::Update() {
  if (!input_started_) return;
  ScreenKeyboard* k = keyboard_.get();
  std::string text = "0";
  if (k && k->Visible()) {
    if (k->text != previous_) {
      // Only digits survive an edit, so "1a2" becomes "12" and a minus sign is lost. The filtered
      // text is stored as previous_ too, and the next Update does not filter it again.
      std::string digits;
      for (char c : k->text) {
        if (c >= '0' && c <= '9') digits += c;
      }
      k->text = digits;
      previous_ = digits;
    }
    return;
  }
  input_started_ = false;
  // A cancelled entry (escape, back) keeps the value the player had.
  const bool cancelled = k && k->status == ScreenKeyboardStatus::Canceled;
  // The text is copied and the status read before keyboard_ is cleared, since `k` must not be used
  // once the reference is gone.
  if (k) text = k->text;
  keyboard_ = nullptr;
  if (cancelled) return;
  int typed = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), typed);
  // Text that is empty or does not fit an int counts as 0, not as the largest number:
  // "99999999999" is out of range and ends as 0.
  if (ec != std::errc() || p != text.data() + text.size()) typed = 0;
  // The result is held within the context's bounds, so 500 with a Maximum of 99 stores 99.
  // std::clamp needs Minimum to be no greater than Maximum.
  if (ViewDataIntValue* ctx = value.get())
    ctx->SetValue(std::clamp(typed, ctx->Minimum, ctx->Maximum));
}
