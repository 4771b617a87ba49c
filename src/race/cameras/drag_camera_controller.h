#pragma once

// The race's camera director: hangs the camera anchors under the cars once they exist, so that
// the start camera chases the player's car down the strip; while the race runs it shows the
// nitro camera while the player's nitro burns (once the start camera is left behind), the
// crash camera on a crash, the opponent-pass camera and the photo-finish camera, shakes the
// cameras that shake with speed, and plays the finish moves. A developer may take a free
// third-person camera (Escape gives it back).
//
// Lifetime: a scene component of the race scene, found by the race environment.

#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/curve.h"
#include "engine/runtime/delegate.h"

class CameraBrain;
class CameraNoise;
class CameraRigOpponentPassTrigger;
class CameraRigTrigger;
class PhotoFinishTracker;
class SceneObject;
class TimelineDirector;
class VirtualCamera;
class CarRace;

class DragCameraController : public Component {
  REFLECTED;

 public:
  // Set in the scene; every trigger may be unset.
  Ref<VirtualCamera> startVirtualCamera;
  Ref<CameraRigTrigger> nitroCameraTrigger, carCrashCameraTrigger, photoFinishCameraTrigger,
      thrdPersonCameraTrigger;
  Ref<CameraRigOpponentPassTrigger> opponentPassTrigger;
  Ref<SceneObject> playerCarCameraAnchor;
  Ref<SceneObject> opponentCarCameraAnchor;
  Ref<CameraBrain> cameraRigBrain;
  Ref<PhotoFinishTracker> photoFinishTracker;
  Ref<TimelineDirector> finishAnimation, photoFinishAnimation;
  Ref<SceneObject> finishParticlesRoot, photoFinishParticlesRoot;
  std::vector<std::string> camerasWithSpeedShake;  // paths of the cameras that shake with speed
  float maxCameraShakerCarSpeed = 500;             // km/h
  AnimationCurve cameraShakerCurve = AnimationCurve::Linear(0, 0, 1, 1);
  int startCameraPriority = 1;

  Event<bool> OnThirdCameraToggled;

  // Moves the anchors under the environment's cars and shows the start camera.
  void InitAnchors();
  void Enable();
  void Disable();
  // False while the start camera is shown, or blended from.
  bool StartCameraPassed() const;
  void CheckAndActivateNitro();
  void PlayFinish();
  void PlayPhotoFinish();
  bool IsInThrdCameraControl() const;
  void EnableThirdCameraController();
  void DisableThirdCameraController();
  void ToggleThirdCameraController();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  CarRace* PlayerCarRace() const;
  void OnCameraActivated(VirtualCamera* now, VirtualCamera* before);
  void UpdateShake();
  void HideNitro();
  void ShowCrash();

  Ref<CameraNoise> activeCameraNoise_;
  Ref<Object> playerCarOwner_;
  bool enabled_ = false;
};
