// What a scene started on its own (without the game's start-up) does around its screens: enter
// offline mode with the scene's `offlineCar` before they open, and detect the graphics quality
// after. An abstract service: the creation table names the start-up's answer, and a test puts
// its own in with DependencyInjector::ReplaceComponent. Main thread only.
#pragma once

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class SceneInitializer;

class LoneSceneStart : public Object {
  REFLECTED;

 public:
  virtual void EnterOfflineMode(SceneInitializer& scene) = 0;
  virtual void DetectQuality() = 0;
};
