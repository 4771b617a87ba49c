#pragma once

// The race scene's environment: what the designers placed (start points, the finish checker,
// the intro) and where the race publishes its cars, player controller and statistics for the
// scene's other components. One per race scene.

#include <vector>

#include "car_scene/racing_car.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"

class SceneObject;
class AudioSource;
class Camera;
class EnvironmentSound;
class EnvironmentSoundGroup;
class CameraRigIntro;
class ScreenFade;
class DragCameraController;
class DragPlayerController;
class FinishCheckerOnTick;
class FullPlayerStatistics;
class PhotoFinishTracker;

class RaceEnvironment : public Component {
  REFLECTED;

 public:
  // Plays the race intro and calls back when it has completed.
  virtual void PlayIntro(Callback<> onCompleted);
  void Awake() override;

  Ref<CameraRigIntro> intro;  // may be unset: no fly-over
  Ref<Camera> mainCamera;     // may be unset: no screen fade
  RacingCarRef PlayerCar;
  // The screen fade on the main camera, found when the scene is made; may be null.
  Ref<::ScreenFade> ScreenFade;
};

class CarUnderglowLightProbesApplier;
class DragRaceEnvironment : public RaceEnvironment {
  REFLECTED;

 public:
  Ref<SceneObject> startPoint;
  Ref<SceneObject> startPointOpponent;
  Ref<FinishCheckerOnTick> finishChecker;
  Ref<PhotoFinishTracker> photoFinishTracker;
  Ref<DragCameraController> cameraController;  // may be unset: the cameras stay as placed
  Ref<CarUnderglowLightProbesApplier> carUnderglowLightProbesApplier;  // may be unset

  RacingCarRef OpponentCar;
  Ref<DragPlayerController> PlayerController;
  Ref<FullPlayerStatistics> PlayerStatistics;

  // The first drag race environment of the active scene, or null.
  static DragRaceEnvironment* Find();

  void Start() override;
  void Update() override;
  void InitCameraControllerAnchors();
  void EnableCameraControllers();
  void DisableCameraControllers();
  void PlayFinishAnim();
  // Disables the camera director and destroys the scene's environment sounds.
  void ClearRaceScene();
  // Tints the light probes under each car with its underglow (none without one). A scene
  // without its own applier gets one over its probe group, the lanes split at z = 0.
  void ApplyLightprobes();
  bool IsPhotoFinish() const;
  float StartX() const;
  float StartXOpponent() const;
  bool EndMusicInitialized() const { return endMusicInitialized_; }

 private:
  bool endMusicInitialized_ = false;
  // Found when the scene starts: the sounds to stop and the sources to silence at the end.
  Ref<EnvironmentSoundGroup> environmentSoundGroup_;
  std::vector<Ref<EnvironmentSound>> environmentSounds_;
  std::vector<Ref<AudioSource>> muteAtRaceEnd_;
};
