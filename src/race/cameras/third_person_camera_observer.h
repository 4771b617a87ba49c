#pragma once

// Passes the camera director's third-person switch on as two events that scene objects hook
// (the HUD hides), and to the camera triggers the scene names: taken, each gives its camera
// up and a trigger volume stops; released, the volumes count cars again.
//
// Lifetime: a scene component of the race scene.

#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"

class DragCameraController;

class ThirdPersonCameraObserver : public Component {
  REFLECTED;

 public:
  Ref<DragCameraController> dragCameraController;  // the scene's director when unset
  // Paths from this object of the camera triggers told of the switch.
  std::vector<std::string> triggers;
  Event<> OnThirdpersonCameraEnabled, OnThirdpersonCameraDisabled;

  void OnEnable() override;
  void OnDisable() override;

 private:
  DragCameraController* Director();
  void Toggled(bool on);
};
