#include "automation/wait_conditions.h"

#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_camera.h"
#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/toolkit/tk_toggle.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "ui/binding/toolkit_navigation.h"
#include "ui/canvas_input_module.h"

namespace {

SceneObject* FindIn(Scene* scene, const std::string& path) {
  if (!scene) return nullptr;
  SceneObject* found = scene->Find(path);
  return found && found->ActiveInHierarchy() ? found : nullptr;
}

}  // namespace

SceneObject* FindActiveObject(const std::string& path) {
  Runtime* runtime = Runtime::Current();
  if (!runtime) return nullptr;
  if (SceneObject* found = FindIn(runtime->ActiveScene(), path)) return found;
  return FindIn(runtime->PersistentScene(), path);
}

bool ObjectAppeared::Satisfied() {
  SceneObject* found = FindActiveObject(path_);
  found_ = found;
  return found != nullptr;
}

SceneObject* ObjectAppeared::Found() const {
  return found_.get();
}

UIManager& CurrentUIManager() {
  return *DependencyInjector::Resolve<UIManager>();
}

bool SceneLoaded::Satisfied() {
  Runtime* runtime = Runtime::Current();
  if (!runtime || !runtime->ActiveScene() || runtime->ActiveScene()->Name() != scene_) return false;
  return !CurrentUIManager().IsLoadingShown();
}

std::string LabelTextAppeared::GetErrorMessage() const {
  Runtime* runtime = Runtime::Current();
  SceneObject* object = nullptr;
  if (runtime) {
    for (Scene* scene : {runtime->ActiveScene(), runtime->PersistentScene()}) {
      if (scene && (object = scene->Find(path_))) break;
    }
  }
  if (!object) return "Label object " + path_ + " does not exist";
  if (!object->ActiveInHierarchy()) return "Label object " + path_ + " is inactive";
  std::string text;
  if (auto* label = object->GetComponent<TkLabel>()) {
    text = label->Text();
  } else if (auto* canvasText = object->GetComponent<UiText>()) {
    text = canvasText->Text();
  } else {
    return "Label object " + path_ + " has no Text attached";
  }
  std::string plain = text;
  for (size_t at; (at = plain.find("[00]")) != std::string::npos;) plain.erase(at, 4);
  if (plain == expected_) return {};
  return "Label " + path_ + "\n text expected: " + expected_ + ",\n actual: " + text;
}

bool SceneLoadedStartsWith::Satisfied() {
  Runtime* runtime = Runtime::Current();
  if (!runtime || !runtime->ActiveScene() || runtime->ActiveScene()->Name().rfind(prefix_, 0) != 0)
    return false;
  CurrentUIManager().Init();
  return !CurrentUIManager().IsLoadingShown();
}

bool Toggled::Satisfied() {
  Runtime* runtime = Runtime::Current();
  if (!runtime) return false;
  for (Scene* scene : {runtime->ActiveScene(), runtime->PersistentScene()}) {
    if (!scene) continue;
    for (const auto& root : scene->Roots()) {
      if (!root || !root->ActiveInHierarchy()) continue;
      for (TkToggle* toggle : root->GetComponentsInChildren<TkToggle>()) {
        if (toggle->GameObject()->Name() == name_) return toggle->Value() == on_;
      }
    }
  }
  return false;
}

bool ObjectVisible::Satisfied() {
  if (!found_) found_ = FindActiveObject(path_);
  if (!found_) return !visible_;
  return found_->ActiveInHierarchy() == visible_;
}

std::string ButtonAccessible::ToString() const {
  std::string message = GetAccessibilityMessage();
  if (!message.empty()) return message;
  return "Button " + (button_ ? button_->Name() : std::string()) + " is accessible";
}

std::string ButtonAccessible::GetAccessibilityMessage() const {
  SceneObject* button = button_.get();
  if (!button) return "Button  not found";
  const std::string& name = button->Name();
  auto* selectable = button->GetComponent<UiSelectable>();
  if (!button->GetComponent<ToolkitNavigationItem>() &&
      !button->GetComponent<ToolkitButtonTrigger>() && !selectable &&
      !button->GetComponent<UiEventTrigger>())
    return name + " has no Gamepad navigation";
  UIManager& ui = CurrentUIManager();
  if (!ui.IsInputEnabled()) return "UI events disabled, cant press " + name;
  if (selectable) {
    ui.Init();
    CanvasInputModule* input = ui.InputModule();
    if (input && !input->IsRaycastable(button)) return "Can not raycast to selectable " + name;
  }
  if (!button->GetComponent<TkWidget>()) return {};
  if (!UIManager::IsToolkitInputEnabled()) return "Toolkit events disabled, cant press " + name;
  auto* collider = button->GetComponent<TkCollider>();
  if (!collider || !collider->Enabled()) return "Collider not found " + name;
  TkCollider* hit = TkCamera::Raycast(collider->ScreenCenter());
  if (!hit) return "Can not raycast to collider " + name;
  if (hit == collider) return {};
  return "Collider " + name + " is covered by another collider " + hit->GameObject()->Name();
}
