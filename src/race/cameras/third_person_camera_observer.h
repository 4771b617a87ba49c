#pragma once

// Passes the camera director's third-person switch on as two events that scene objects hook
// (the HUD hides, trigger volumes stop while the player looks around).
//
// Lifetime: a scene component of the race scene.

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"

class DragCameraController;

class ThirdPersonCameraObserver : public Component {
  REFLECTED;

 public:
  Ref<DragCameraController> dragCameraController;  // the scene's director when unset
  Event<> OnThirdpersonCameraEnabled, OnThirdpersonCameraDisabled;

  void OnEnable() override;
  void OnDisable() override;

 private:
  DragCameraController* Director();
  void Toggled(bool on);
};
