/*
 * Turns slash-separated paths into live scene objects and answers the tests a scenario polls while
 * it waits. Path lookups walk down from the active roots, the active scene before the persistent
 * one, and skip everything under an inactive object. Tests by path look the object up when polled,
 * so one created later is still found. Questions about screens, input locks and the loading
 * overlay go to the one UIManager the injector resolves. The label and button conditions work
 * through their error text: an empty message means satisfied.
 */
#include "automation/wait_conditions.h"

#include "automation/ui_test.h"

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
#include "lobby/lobby_tile.h"
#include "ui/binding/toolkit_navigation.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"

namespace {

// The views point into the caller's string, which must outlive them. "TopPanel/Button-Back" gives
// two names; an empty path gives one empty name, so the result is never empty.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> names;
  while (true) {
    size_t slash = path.find('/');
    names.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return names;
}

// The first active object below `from` whose chain of names is names[at..], where `from`
// itself carries names[at - 1].
SceneObject* MatchBelow(SceneObject* from, const std::vector<std::string_view>& names, size_t at) {
  if (at == names.size()) return from;
  for (const auto& child : from->Children()) {
    if (!child || child->Name() != names[at] || !child->ActiveInHierarchy()) continue;
    // Siblings may share a name: if the rest of the path fails below one, the search goes on with
    // the next.
    if (SceneObject* found = MatchBelow(child.get(), names, at + 1)) return found;
  }
  return nullptr;
}

// The first active object at the path in the scene: the path's first name may be that of an
// object at any depth; shallower objects are tried before deeper ones.
SceneObject* FindIn(Scene* scene, const std::string& path) {
  if (!scene || path.empty()) return nullptr;
  std::vector<std::string_view> names = SplitPath(path);
  // Holds the active objects of a single depth, which makes the search breadth-first. Since
  // inactive children are not queued, nothing below them is reached either.
  std::vector<SceneObject*> level;
  for (const auto& root : scene->Roots()) {
    if (root && root->ActiveInHierarchy()) level.push_back(root.get());
  }
  while (!level.empty()) {
    std::vector<SceneObject*> next;
    for (SceneObject* object : level) {
      if (object->Name() == names[0]) {
        // A matching first name is not enough. For "B/C", a shallow B without an active child C is
        // passed over and a deeper B that has one is returned.
        if (SceneObject* found = MatchBelow(object, names, 1)) return found;
      }
      for (const auto& child : object->Children()) {
        if (child && child->ActiveInHierarchy()) next.push_back(child.get());
      }
    }
    level.swap(next);
  }
  return nullptr;
}

}  // namespace

SceneObject* FindActiveObject(const std::string& path) {
  Runtime* runtime = Runtime::Current();
  if (!runtime) return nullptr;
  // A match in the active scene wins even if the persistent scene has a shallower one.
  if (SceneObject* found = FindIn(runtime->ActiveScene(), path)) return found;
  return FindIn(runtime->PersistentScene(), path);
}

bool ObjectAppeared::Satisfied() {
  // Made with an object, the condition never searches. Made with a path, each test searches anew
  // and overwrites found_, so Found() reflects the latest test and is null after a failed one.
  if (byObject_) return found_ && found_->ActiveInHierarchy();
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

Ptr<WaitCondition> InputEnabled() {
  return New<BoolCondition>(
      [] { return DependencyInjector::Resolve<UIManager>()->IsInputEnabled(); });
}

Ptr<WaitCondition> CanvasLabelIs(const std::string& path, const std::string& text) {
  // Path and text are captured by copy, because the predicate is tested long after this call has
  // returned.
  return New<Predicate>("Label(" + path + ", " + text + ")", [path, text] {
    SceneObject* o = FindActiveObject(path);
    UiText* label = o ? o->GetComponent<UiText>() : nullptr;
    return label && label->Text() == text;
  });
}

Ptr<WaitCondition> UpgradesTileOpen() {
  return New<Predicate>("the upgrades tile is open", [] {
    // Looked up on every test; a missing tile, or one without a LobbyTile, counts as not open.
    SceneObject* tile = UITest::FindUIElement("Tile-Upgrades");
    auto* lobbyTile = tile ? tile->GetComponent<LobbyTile>() : nullptr;
    return lobbyTile && !lobbyTile->IsLocked();
  });
}

bool ScreenOpen(const TypeInfo& type) {
  return CurrentUIManager().GetScreen(type) != nullptr;
}

bool ScreenShown(const TypeInfo& type) {
  ScreenController* screen = CurrentUIManager().GetScreen(type);
  return screen && screen->Shown();
}

std::vector<SceneObject*> ActiveScreenObjects() {
  std::vector<SceneObject*> objects;
  for (const auto& ref : CurrentUIManager().Screens()) {
    ScreenController* screen = ref.get();
    if (screen && screen->GameObject() && screen->GameObject()->ActiveInHierarchy())
      objects.push_back(screen->GameObject());
  }
  return objects;
}

bool SceneLoaded::Satisfied() {
  Runtime* runtime = Runtime::Current();
  // The name is compared first, so the screen manager is not asked until the wanted scene is
  // active.
  if (!runtime || !runtime->ActiveScene() || runtime->ActiveScene()->Name() != scene_) return false;
  return !CurrentUIManager().IsLoadingShown();
}

std::string LabelTextAppeared::GetErrorMessage() const {
  // The path starts at any depth, as a press's does; a full path that names an inactive
  // object says so.
  SceneObject* object = FindActiveObject(path_);
  if (Runtime* runtime = Runtime::Current(); !object && runtime) {
    // FindActiveObject returns active objects only, so the "is inactive" message below can come
    // only from this second search.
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
  // Strips every marker: "[00]12[00]5" is compared as "125". The expected text is not stripped, so
  // one that contains "[00]" can never match. The message shows the label's raw text.
  for (size_t at; (at = plain.find("[00]")) != std::string::npos;) plain.erase(at, 4);
  if (plain == expected_) return {};
  return "Label " + path_ + "\n text expected: " + expected_ + ",\n actual: " + text;
}

bool SceneLoadedStartsWith::Satisfied() {
  Runtime* runtime = Runtime::Current();
  // rfind with position 0 tests only the start of the name, which makes it a prefix check; an
  // empty prefix accepts every scene.
  if (!runtime || !runtime->ActiveScene() || runtime->ActiveScene()->Name().rfind(prefix_, 0) != 0)
    return false;
  // Runs on each test while the name matches, so Init has to bear repeated calls.
  CurrentUIManager().Init();
  return !CurrentUIManager().IsLoadingShown();
}

std::vector<SceneObject*> ActiveRoots() {
  std::vector<SceneObject*> roots;
  Runtime* runtime = Runtime::Current();
  if (!runtime) return roots;
  for (Scene* scene : {runtime->ActiveScene(), runtime->PersistentScene()}) {
    if (!scene) continue;
    for (const auto& root : scene->Roots())
      if (root && root->ActiveInHierarchy()) roots.push_back(root.get());
  }
  return roots;
}

bool Toggled::Satisfied() {
  for (SceneObject* root : ActiveRoots()) {
    for (TkToggle* toggle : root->GetComponentsInChildren<TkToggle>()) {
      // The first toggle of that name decides; later ones with the same name are not looked at.
      if (toggle->GameObject()->Name() == name_) return toggle->Value() == on_;
    }
  }
  return false;
}

bool ObjectVisible::Satisfied() {
  // The path is searched only while no object is held. Once found, the object is kept, so its
  // later deactivation is seen as hidden; if it is destroyed, the search starts again.
  if (!found_ && !path_.empty()) found_ = FindActiveObject(path_);
  if (!found_) return !visible_;
  return found_->ActiveInHierarchy() == visible_;
}

std::string ButtonAccessible::ToString() const {
  // Runs the checks again, so the text tells the state at the time of the message, not at the last
  // test.
  std::string message = GetAccessibilityMessage();
  if (!message.empty()) return message;
  return "Button " + (button_ ? button_->Name() : std::string()) + " is accessible";
}

// The checks run from the general to the particular and the first that fails gives the message:
// the object exists, is some kind of control, input is unlocked, and nothing blocks the pointer.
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
  if (!ui.IsInputEnabled()) {
    // Names the code that took each lock still held (debug builds keep it).
    std::string takers;
    for (const auto& [lock, where] : ui.DebugLocks()) takers += "; locked at " + where;
    return "UI events disabled, cant press " + name + takers;
  }
  if (selectable) {
    ui.Init();
    CanvasInputModule* input = ui.InputModule();
    // Only selectables get the canvas raycast, and without an input module this check is skipped.
    if (input && !input->IsRaycastable(button)) return "Can not raycast to selectable " + name;
  }
  // An object without a toolkit widget is done here; the collider checks below apply to toolkit
  // controls only.
  if (!button->GetComponent<TkWidget>()) return {};
  if (!UIManager::IsToolkitInputEnabled()) return "Toolkit events disabled, cant press " + name;
  auto* collider = button->GetComponent<TkCollider>();
  if (!collider || !collider->Enabled()) return "Collider not found " + name;
  // Only the collider's centre is probed: a control covered at its edge still passes, one covered
  // in the middle does not.
  TkCollider* hit = TkCamera::Raycast(collider->ScreenCenter());
  if (!hit) return "Can not raycast to collider " + name;
  if (hit == collider) return {};
  return "Collider " + name + " is covered by another collider " + hit->GameObject()->Name();
}
