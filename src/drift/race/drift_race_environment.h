#pragma once

// The drift track's side of a race scene: the drift camera, the race ambience, the optional
// tutorial decoration and the track's environment sounds (the crowds), set up and cleared
// with the race; and the drift camera, which follows the player's car from behind with one of
// a few distances the player cycles through (remembered per profile).
//
// The drift camera places its follow camera, a virtual camera of the scene's camera rig, and
// then updates the rig's brain, which shows the live virtual camera of the highest priority.
// Another virtual camera switched on over it (the tutorial's look at a ring) is blended to,
// and blended back from when it goes.
//
//   env->Init(tracker);   ...   env->Clear();

#include <vector>

#include <glm/vec3.hpp>

#include "core/injector.h"
#include "race/drag_race_environment.h"

class CameraBrain;
class CarDriftRace;
class DriftEnvironmentSound;
class DriftRaceTracker;
class RaceAmbienceSound;
class Settings;
class VirtualCamera;

// Where a follow camera sits behind the car and where it looks, metres in the car's frame.
struct DriftFollowCamera {
  glm::vec3 offset{0, 2.2f, -6};
  glm::vec3 lookAt{0, 0.9f, 2};
  float fieldOfView = 60;
};

class DriftCameraController : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Ref<Camera> camera;               // the scene's camera, which the brain places
  Ref<VirtualCamera> followCamera;  // placed behind the car each frame
  Ref<CameraBrain> brain;           // on the camera's object, updated after the follow camera
  std::vector<DriftFollowCamera> followCameras;
  float positionDamping = 6;  // 1/s
  float rotationDamping = 8;  // 1/s

  void Start() override;
  void LateUpdate() override;

  CarDriftRace* TrackingCar() const { return trackingCar_.get(); }
  // The rig cuts to the new car: the follow cameras go off, the camera's anchor is put on the
  // car, and the chosen follow camera comes on again.
  void SetTrackingCar(CarDriftRace* car);
  // The HUD's camera button: the next follow camera, kept for the next race.
  void NextCamera();
  // The follow camera of the profile's stored choice is the one shown; a stored index out of
  // range is put back to the first, which is also the one shown without a profile.
  void ActivateFollowCamera();
  // Switches the follow camera off and on; coming on again it cuts to its place at the car.
  void SetActiveForFollowCameras(bool active);
  // The anchor is the car itself: the next placement puts the camera at its place behind the
  // car at once instead of gliding there.
  void ResetCurrentCameraPosition();
  int CameraIndex() const;
  // After the car was moved: the camera jumps with it.
  void TeleportCameraToCarLocation();
  // From the end of the race: a slow orbit round the car.
  void EndRace();
  // The follow camera and the rig's blends run on while the game's time stands still.
  void SetIgnoreTimeScale(bool ignore);
  CameraBrain* Brain() const;
  // Whether the race handed over its car with its tracker and timer. A race that gives only
  // the car (a replay, the tutorial) is watched from in front while the car reverses.
  void SetSinglePlayerData(bool complete) { singlePlayerData_ = complete; }
  bool RearShot() const { return rearShot_; }

 private:
  void Place(float dt);

  Ref<CarDriftRace> trackingCar_;
  bool ended_ = false;
  bool snap_ = true;
  bool ignoreTimeScale_ = false;
  bool singlePlayerData_ = false;
  bool rearShot_ = false;
  float endAngle_ = 0;
  int index_ = 0;
};

class DriftRaceEnvironment : public RaceEnvironment {
  REFLECTED;

 public:
  Ref<DriftCameraController> driftCameraController;
  Ref<RaceAmbienceSound> ambienceSound;

  // The first drift race environment of the active scene, or null.
  static DriftRaceEnvironment* Find();

  DriftCameraController* CameraController() const { return driftCameraController.get(); }
  // The track's sounds follow the race's tracker; the race gives the camera its car itself.
  void Init(DriftRaceTracker* tracker);
  void Clear();
  void PlayIntro(Callback<> onCompleted) override;
  void SetActiveTutorialEnvironment(bool active);

 private:
  Ref<SceneObject> tutorialEnvironmentRoot_;
  std::vector<Ref<DriftEnvironmentSound>> environmentSounds_;
};
