#include "automation/wait_conditions.h"

#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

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
