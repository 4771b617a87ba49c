#include "automation/ui_test_generic_functions.h"

#include "core/injector.h"
#include "core/object_extensions.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_selectable.h"
#include "offline/offline_settings.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/canvas_input_module.h"
#include "ui/planimator.h"
#include "ui/ui_manager.h"

REFLECT(UITestGenericFunctions, UITestWithRaces);

namespace {

bool Raycastable(SceneObject* object) {
  CanvasInputModule* module = DependencyInjector::Resolve<UIManager>()->InputModule();
  return module && object && module->IsRaycastable(object);
}

const char* Bool(bool b) {
  return b ? "True" : "False";
}

}  // namespace

Routine UITestGenericFunctions::Init() {
  DependencyInjector::InjectObject(*this);
  settings = dynamic_cast<OfflineSettings*>(DependencyInjector::Resolve<Settings>().get());
  uiManager = DependencyInjector::Resolve<UIManager>();
  co_return;
}

Routine UITestGenericFunctions::WaitRaycastable(std::string objectName, bool visible,
                                                std::source_location where) {
  SceneObject* root = FindActiveObject("UI");
  if (!root) Fail("There is no UI root to find " + objectName + " in", where);
  SceneObject* object = TransformExtensions::FindRecursive(root, objectName);
  if (!object) Fail("There is no " + objectName + " below the UI root", where);
  co_await WaitRaycastable(object, visible, where);
}

Routine UITestGenericFunctions::WaitRaycastable(SceneObject* object, bool visible,
                                                std::source_location where) {
  Ref<SceneObject> target = object;
  std::string description = ObjectExtensions::GetFullName(object, "/", false) +
                            "\t was expected to be visible " + Bool(visible) +
                            " but found otherwise. \t " + Where(where);
  co_await WaitFor(
      New<Predicate>(description,
                     [target, visible] { return Raycastable(target.get()) == visible; }),
      where);
}

void UITestGenericFunctions::AssertVisible(SceneObject* object, bool visible,
                                           std::source_location where) {
  const bool answer = Raycastable(object);
  if (answer == visible) return;
  Fail("Assert Visible: " + (object ? object->Name() : std::string("NULL")) + " is visible " +
           Bool(answer) + ". expected otherwise. \n Trace: ",
       where);
}

Routine UITestGenericFunctions::WaitPlanimatorState(Planimator* planimator, std::string state,
                                                    std::source_location where) {
  Ref<Planimator> animator = planimator;
  std::string description = Format(
      "Wait Planiamtor State failed. Expected state:{0} \t actual state {1} \t full object name "
      "{2}",
      state, animator ? animator->CurrentStateName() : std::string(),
      ObjectExtensions::GetFullName(animator ? animator->GameObject() : nullptr, "/", false));
  co_await WaitFor(New<Predicate>(description,
                                  [animator, state] {
                                    return animator && animator->CurrentStateName() == state;
                                  }),
                   where);
}

Routine UITestGenericFunctions::CheckInteractable(std::string name, bool interactable,
                                                  std::source_location where) {
  co_await WaitFor(New<ObjectAppeared>(name), where);
  SceneObject* object = FindActiveObject(name);
  Ref<UiSelectable> control = object ? object->GetComponent<UiSelectable>() : nullptr;
  if (!control) Fail("No selectable control at " + name, where);
  co_await WaitFor(
      New<Predicate>(
          std::string("Interactable(") + name + ") == " + Bool(interactable),
          [control, interactable] { return control && control->Interactable() == interactable; }),
      where);
}
