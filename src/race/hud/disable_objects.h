#pragma once

// Hides and shows a registered set of objects at once: the race's HUD for a clean picture of
// the scene, say. Objects carrying `DisableObjectAutoRegister` register themselves as they are
// made; those registered before the utility exists wait in `ObjectsToRegister` and join its
// list when it starts. `Toggle` flips every listed object's own active state and switches
// each listed canvas group between invisible and visible. Development builds toggle it with
// F9.
//
// Lifetime: a scene singleton (`Instance()` makes it on a persistent object of its own);
// destroying it empties the waiting queue.

#include <vector>

#include "core/singleton.h"
#include "engine/runtime/reflection.h"

class CanvasGroup;
class SceneObject;

class DisableObjects : public AMonoSingleton<DisableObjects> {
  REFLECTED;

 public:
  std::vector<Ref<SceneObject>> objects;
  std::vector<Ref<CanvasGroup>> canvasGroups;

  // Objects registered while no utility exists, moved into its list when it starts.
  static std::vector<Ref<SceneObject>>& ObjectsToRegister();

  static void RegisterObject(SceneObject* object);
  void Toggle();

  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

// Registers its own object with `DisableObjects` when it is made.
class DisableObjectAutoRegister : public Component {
  REFLECTED;

 public:
  void Awake() override;
};
