#pragma once

// The root component of every scene. It makes sure the persistent UI exists, names the
// screens the scene starts with, and, when a scene is started on its own without the
// game's start-up, puts the game in offline mode and opens the scene's own screen.

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "ui/screens/scene_test_car.h"

class TypeInfo;

class SceneInitializer : public Component {
  REFLECTED;

 public:
  // Set in the scene.
  std::string defaultScreenPrefab;  // class name of the screen the scene opens first
  bool forceLoadDefaultScreen = false;
  // The car put in the garage, and made current, when the scene enters offline mode itself.
  SceneTestPlayerCar offlineCar;

  // True once a scene root has run its start step.
  static inline bool AppStartInitialized = false;
  // Set by the start-up when it has already entered offline mode itself.
  static inline bool OfflineModeEntered = false;

  // The scene root of the active scene, or null.
  static SceneInitializer* Current();
  // The frame-rate meter "ui/dev/FpsMeter" over the UI, once a process; only builds
  // configured with STREVO_FPS_METER make one, so no other build shows a counter.
  static void CreateFpsMeter();

  // The screens to open when the scene starts; an unknown class name is logged and left out.
  virtual std::vector<const TypeInfo*> DefaultScreenPrefabs() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  virtual void SceneInitialized() {}
};
