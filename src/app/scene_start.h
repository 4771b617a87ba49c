// A scene started on its own (`--scene NAME`, a scenario or a test) plays without a server:
// its root enters offline mode with the lobby's test cars, makes the scene's own car current,
// and checks the graphics quality once its screens are open.
#pragma once

#include "ui/screens/lone_scene_start.h"

class OfflineLoneSceneStart : public LoneSceneStart {
  REFLECTED;

 public:
  void EnterOfflineMode(SceneInitializer& scene) override;
  void DetectQuality() override;
};
