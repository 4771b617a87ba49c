/*
 * Collects scene objects and flips their visibility together. Registration goes to the live
 * utility's list or, before there is one, to a static queue that Start empties into that list.
 */
#include "race/hud/disable_objects.h"

#include "engine/input/input.h"
#include "race/race_constants.h"
#include "ui/canvas/canvas_group.h"

REFLECT(DisableObjects, Component, METHOD(Toggle));
REFLECT(DisableObjectAutoRegister, Component);

std::vector<Ref<SceneObject>>& DisableObjects::ObjectsToRegister() {
  static std::vector<Ref<SceneObject>> queue;
  return queue;
}

void DisableObjects::RegisterObject(SceneObject* object) {
  if (!object) return;
  // InstanceExists is asked first because Instance() would create the utility just to register an
  // object.
  auto& list = InstanceExists() ? Instance()->objects : ObjectsToRegister();
  // Objects of scenes that are gone leave no trace, race after race.
  std::erase_if(list, [](const Ref<SceneObject>& o) { return !o.get(); });
  list.emplace_back(object);
}

void DisableObjects::Start() {
  auto& queue = ObjectsToRegister();
  for (auto& object : queue) objects.push_back(std::move(object));
  queue.clear();
}

void DisableObjects::Toggle() {
  for (const auto& ref : objects) {
    if (SceneObject* o = ref.get()) o->SetActive(!o->ActiveSelf());
  }
  for (const auto& ref : canvasGroups) {
    // A partly faded group goes to 0 and then to 1: its earlier alpha, say 0.4, is not restored.
    if (CanvasGroup* group = ref.get()) group->SetAlpha(group->Alpha() == 0 ? 1.0f : 0.0f);
  }
}

void DisableObjects::Update() {
  if (!RaceRules::kDevelopmentBuild) return;
  Input* input = Input::Current();
  if (input && input->GetKeyDown(Key::F9)) Toggle();
}

void DisableObjects::OnDestroy() {
  ObjectsToRegister().clear();
}

void DisableObjectAutoRegister::Awake() {
  DisableObjects::RegisterObject(GameObject());
}
