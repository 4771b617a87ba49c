#pragma once

// The race's camera director: hangs the camera anchors under the cars once they exist, so that
// the start camera chases the player's car down the strip, and switches the start camera on
// and off with the race.
//
// Lifetime: a scene component of the race scene, found by the race environment.

#include "engine/runtime/component.h"

class CameraBrain;
class SceneObject;
class VirtualCamera;

class DragCameraController : public Component {
  REFLECTED;

 public:
  // Set in the scene.
  Ref<VirtualCamera> startVirtualCamera;
  Ref<SceneObject> playerCarCameraAnchor;
  Ref<SceneObject> opponentCarCameraAnchor;
  Ref<CameraBrain> cameraRigBrain;
  int startCameraPriority = 1;

  // Moves the anchors under the environment's cars and shows the start camera.
  void InitAnchors();
  void Enable();
  void Disable();
  // False while the start camera is shown, or blended from.
  bool StartCameraPassed() const;
};
