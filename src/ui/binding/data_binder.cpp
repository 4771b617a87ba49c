/*
 * Maps the engine's hooks to Bind and Unbind according to the BindOn flags, and calls the matching
 * On... step afterwards, so a subclass acts on a binding that is already up to date. Layout
 * requests take a separate path: they only raise a flag, which LateUpdate turns into one run of
 * the chosen layouts, however many requests the frame brought.
 */
#include "ui/binding/data_binder.h"

#include "core/extensions/object_extensions.h"
#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "ui/binding/toolkit_binding_extended.h"
#include "ui/layout/toolkit_layout.h"
#include "ui/screens/view_model_abstract.h"

REFLECT(DataBinder, QuickGettersBehaviour, FIELD(BindOn), FIELD(LayoutsUpdate));

void DataBinder::UpdateBinding() {
  Unbind();
}

bool DataBinder::CanBind() {
  if (!IsActiveAndEnabled()) return false;
  if (binded_) return false;
  DeprecatedViewModelAbstract* model = ViewModel();
  return !model || model->Initialized();
}

namespace {

// Re-binds the first binder on `object` or below it; the binder's own object is never its own
// sub-binding.
void UpdateBindingsIn(SceneObject* object, bool exclude, const SceneObject* own) {
  DataBinderHelper::UpdateBinders(object, true, exclude || object == own);
}

}  // namespace

void DataBinder::UpdateSubBindings(const std::vector<SceneObject*>* objects) {
  // A null list means the binder's own subtree, while an empty list re-binds nothing.
  if (!objects) {
    UpdateBindingsIn(GameObject(), true, GameObject());
    return;
  }
  for (SceneObject* object : *objects) UpdateBindingsIn(object, false, GameObject());
}

void DataBinder::Awake() {
  DependencyInjector::InjectObject(*this);
  if (Has(BindingEvents::Awake)) Bind();
  OnAwake();
}

void DataBinder::OnEnable() {
  if (Has(BindingEvents::Enabled)) {
    Bind();
  } else if (Has(BindingEvents::Disabled)) {
    Unbind();
  }
  OnEnabled();
}

void DataBinder::OnDisable() {
  if (Has(BindingEvents::Disabled)) {
    Bind();
  } else if (Has(BindingEvents::Enabled)) {
    Unbind();
  }
  OnDisabled();
}

void DataBinder::Start() {
  if (Has(BindingEvents::Start)) Bind();
  OnStart();
}

void DataBinder::Update() {
  // Called each frame, so a binder that was refused because its view model was not initialized
  // gets another try.
  if (Has(BindingEvents::Update)) Bind();
  OnUpdate(static_cast<float>(Time::deltaTime()));
}

void DataBinder::LateUpdate() {
  if (!updateLayouts_) return;
  DoUpdateLayouts();
  // Cleared after the run, so a request made while the layouts execute does not cause a second
  // rebuild.
  updateLayouts_ = false;
}

void DataBinder::OnDestroy() {
  Unbind();
  SetEnabled(false);
}

void DataBinder::DoUpdateLayouts() {
  if (CheckIsNullGameObject() || !IsActiveAndEnabled()) return;
  auto run = [](ToolkitLayout* layout) {
    if (layout) layout->ForceExecute();
  };
  // The flags combine: 5 runs the own layout and then the first children's.
  if (LayoutsUpdate & LayoutUpdateVariants::Self) run(SelfLayout());
  if (LayoutsUpdate & LayoutUpdateVariants::Parent) run(ParentLayout());
  if (LayoutsUpdate & LayoutUpdateVariants::FirstChildren) run(FirstChildrenLayouts());
  if (LayoutsUpdate & LayoutUpdateVariants::AllChildren)
    for (ToolkitLayout* layout : AllChildrenLayouts()) run(layout);
}
