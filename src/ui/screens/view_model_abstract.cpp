/*
 * Carries a view-model screen from creation to its first refresh and resolves names that bindings
 * ask it for. Creation empties the shared lookup caches, then the start step raises the
 * initialized flag, which re-reads the active bindings and notifies the buttons below the screen.
 * Name lookups go to the reflected methods for commands and to the members context for everything
 * else, giving null when the name or the kind of member does not match.
 */
#include "ui/screens/view_model_abstract.h"

#include "core/extensions/object_extensions.h"
#include "engine/binding/binding_base.h"
#include "engine/binding/data_context.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "ui/binding/qor_root_context.h"
#include "ui/binding/static_binding.h"
#include "ui/binding/toolkit_binding_extended.h"
#include "ui/binding/toolkit_navigation.h"
#include "ui/binding/ui_button_qor.h"

REFLECT(ToolkitScreenController, ScreenController);
REFLECT(DeprecatedViewModelAbstract, ToolkitScreenController, PROPERTY(Initialized));
REFLECT(ViewModelWithContextAbstract, DeprecatedViewModelAbstract);

void ToolkitScreenController::GamepadNavigationShown() {
  ScreenController::GamepadNavigationShown();
  if (ToolkitNavigationRoot* root = ToolkitNavigationRoot::Instance()) root->UpdateNavigation(this);
}

void ToolkitScreenController::GamepadNavigationHidden() {
  ScreenController::GamepadNavigationHidden();
  if (ToolkitNavigationRoot* root = ToolkitNavigationRoot::Instance()) root->UpdateNavigation(this);
}

// One event shared by all view models, built on the first call, so a listener can subscribe before
// any screen exists.
Event<DeprecatedViewModelAbstract*>& DeprecatedViewModelAbstract::OnGamepadCheckReady() {
  static Event<DeprecatedViewModelAbstract*> event;
  return event;
}

void DeprecatedViewModelAbstract::CreationStep() {
  StaticBindingAbstract::ClearCache();
  GetComponentWrapper::CleanCache();
  ToolkitScreenController::CreationStep();
}

QorRootContext* DeprecatedViewModelAbstract::RootContext() {
  if (!rootContext_) rootContext_ = QorRootContext::FindInScenes();
  return rootContext_.get();
}

void DeprecatedViewModelAbstract::StartStep() {
  ScreenController::StartStep();
  SetInitialized(true);
}

// Only a change from false to true refreshes; repeating true does nothing, while false followed by
// true refreshes again. The flag is stored first, so bindings that read it during the refresh
// already see the new value.
void DeprecatedViewModelAbstract::SetInitialized(bool value) {
  bool rising = !initialized_ && value;
  initialized_ = value;
  if (!rising || !IsActiveAndEnabled()) return;
  // Bindings and buttons look at their paths again now that the screen is ready.
  UpdateBindings();
  // Passing true includes buttons on inactive objects, unlike the bindings above, which are
  // skipped while inactive.
  for (UIButtonQor* b : GameObject()->GetComponentsInChildren<UIButtonQor>(true)) {
    b->FireOnChange();
  }
}

void DeprecatedViewModelAbstract::FireGamepadCheckReady() {
  if (Shown() && initialized_) OnGamepadCheckReady().Fire(this);
}

// Names may repeat with different argument counts; the first method matching both wins.
const MethodInfo* DeprecatedViewModelAbstract::FindCommand(std::string_view name, int arity) const {
  for (const MethodInfo& m : Type().Methods()) {
    if (m.name == name && m.arity == arity) return &m;
  }
  return nullptr;
}

CollectionBase* DeprecatedViewModelAbstract::FindCollection(std::string_view name) const {
  return dynamic_cast<CollectionBase*>(members_->FindMember(name));
}

VariableContext* DeprecatedViewModelAbstract::FindVariableContext(std::string_view name) const {
  return dynamic_cast<VariableContext*>(members_->FindMember(name));
}

// Splits at the first dot only: "shop.price" looks up "price" in the context held by "shop", while
// "shop.price.value" asks that context for a single member named "price.value".
PropertyBase* DeprecatedViewModelAbstract::FindPropertyBase(std::string_view path) const {
  auto dot = path.find('.');
  if (dot == std::string_view::npos) {
    return dynamic_cast<PropertyBase*>(members_->FindMember(path));
  }
  VariableContext* head = FindVariableContext(path.substr(0, dot));
  // Null when the variable context is absent, holds nothing, or holds an object that is not a
  // binding context.
  auto* held = head ? dynamic_cast<BindingContext*>(head->Get()) : nullptr;
  if (!held) return nullptr;
  // One level of nesting is what the screens use; deeper paths go through data contexts.
  return dynamic_cast<PropertyBase*>(held->FindMember(path.substr(dot + 1)));
}

void DeprecatedViewModelAbstract::UpdateBindings() {
  SceneObject* o = GameObject();
  if (!o) return;
  for (BindingBase* b : o->GetComponentsInChildren<BindingBase>(true)) {
    if (b->IsActiveAndEnabled()) b->UpdateBinding();
  }
}

void DeprecatedViewModelAbstract::UnbindAll() {
  SceneObject* o = GameObject();
  if (!o) return;
  for (ToolkitBindingExtended* b : o->GetComponentsInChildren<ToolkitBindingExtended>(true)) {
    b->ForceUnbind();
  }
}

DataContext* ViewModelWithContextAbstract::ItemDataContext() const {
  return GetComponent<DataContext>();
}

Object* ViewModelWithContextAbstract::Context() const {
  DataContext* d = ItemDataContext();
  return d ? d->Context() : nullptr;
}

void ViewModelWithContextAbstract::SetContext(Ptr<Object> context) {
  DataContext* d = ItemDataContext();
  // Added on the first call only; later calls reuse the same data context and replace what it
  // holds.
  if (!d) d = GameObject()->AddComponent<DataContext>().get();
  d->SetContext(std::move(context));
}
