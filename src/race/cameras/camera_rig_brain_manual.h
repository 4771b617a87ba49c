#pragma once

// Drives the race camera's brain itself, once a frame after everything has moved, so that the
// brain never updates on its own in a different order.
//
// Lifetime: a component beside the CameraBrain on the race's main camera.

#include "engine/runtime/component.h"

class CameraBrain;

class CameraRigBrainManual : public Component {
  REFLECTED;

 public:
  void Awake() override;
  void LateUpdate() override;

 private:
  Ref<CameraBrain> brain_;
};
