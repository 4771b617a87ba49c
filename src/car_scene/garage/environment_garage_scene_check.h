// A scene is a garage-type one while the environment manager holds a garage environment.
#pragma once

#include "render/reflection/garage_scene_check.h"

class EnvironmentGarageSceneCheck : public GarageSceneCheck {
  REFLECTED;

 public:
  bool InGarageScene() override;
};
