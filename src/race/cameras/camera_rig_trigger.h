#pragma once

// Race cameras that take over and give back the picture. A trigger owns one virtual camera:
// switching it on gives the camera back its designed priority (and the top among equals),
// switching it off gives it priority 0; the brain shows the camera of the highest priority.
// - CameraRigColliderTrigger: switched by the player car's camera collider driving through
//   the trigger's volume (or only in the last gear);
// - FinishTrigger: the finish camera, which a photo finish keeps off;
// - CameraRigOpponentPassTrigger: on while the cars are close and one is much faster.
//
// Lifetime: scene components of the race scene.

#include <optional>

#include "car_scene/racing_car.h"
#include "engine/physics/collider.h"
#include "engine/runtime/component.h"

class BoxCollider;
class DragCameraController;
class PhotoFinishTracker;
class VirtualCamera;

class CameraRigTrigger : public Component {
  REFLECTED;

 public:
  Ref<VirtualCamera> virtualCamera;  // set in the scene; the object's own camera when unset
  bool ignore3rdCamera = false;

  int DefaultPriority() const { return defaultPriority_; }
  bool IsActive() const { return isActive_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  virtual void OnActivate();
  virtual void OnDeactivate();
  virtual void OnThirdCameraControllEnabled();

 protected:
  VirtualCamera* Camera() const;
  int defaultPriority_ = 0;
  bool isActive_ = false;
};

class CameraRigColliderTrigger : public CameraRigTrigger, public CollisionReceiver {
  REFLECTED;

 public:
  static constexpr const char* CAR_COLLIDER_TAG = "CameraRigCameraCollider";

  bool shouldDisableAfterExit = true;
  bool activateOnlyAtLastGear = false;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  // The race cars move themselves, so the volume also looks for the player car's camera
  // collider each frame; an entry is counted once, however it is found.
  void Update() override;
  void OnThirdCameraControllEnabled() override;
  void OnThirdCameraControllDisabled();
  // Whether the player car's camera collider, turned as the car is, overlaps `volume` seen from
  // above; none when the race has no player car with that collider.
  static std::optional<bool> PlayerCarOverlaps(const BoxCollider& volume);

 protected:
  virtual void OnCarEntered();
  static bool IsCarCollider(const Collider& other);
  void Entered();
  void Left();
  bool inside_ = false;
};

class FinishTrigger : public CameraRigColliderTrigger {
  REFLECTED;

 public:
  Ref<PhotoFinishTracker> photoFinishTracker;

 protected:
  void OnCarEntered() override;
};

class CameraRigOpponentPassTrigger : public CameraRigTrigger {
  REFLECTED;

 public:
  float distanceDifference = 20;  // m
  float speedDifference = 10;     // km/h

  void Enable(DragCameraController* controller, RacingCar* playerCar, RacingCar* opponentCar);
  void Update() override;

 private:
  Ref<DragCameraController> controller_;
  RacingCarRef playerCar_, opponentCar_;
  bool isCameraActive_ = false;
};
