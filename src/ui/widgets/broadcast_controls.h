// The control panel of live broadcasting: a start button, and while a broadcast runs a
// pulsing stream button that opens the camera, microphone and stop controls. It only shows
// and forwards; the broadcasting is the broadcast service's. Offered while the player's
// option is on, never in race scenes or the augmented-reality scene. A start the service
// answers neither way within kStartTimeout seconds counts as failed.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class ApplicationEventDispatcher;
class BroadcastManager;
class Scene;
class Settings;
class UiGraphic;

class UIBroadCastController : public Component {
  REFLECTED;

 public:
  static constexpr float kStartTimeout = 15;  // seconds of real time

  Inject<ApplicationEventDispatcher> eventDispatcher{this};
  Inject<BroadcastManager> broadcastManager{this};

  Ref<SceneObject> buttonCollider, listCollider, buttonsList, mainButton, streamButton;
  Ref<SceneObject> micOn, micOff, cameraOn, cameraOff;
  Ref<UiGraphic> streamImage;

  void StartBrodcast();
  void StreamButton();
  void StopBroadcast();
  void CameraEnable();
  void MicEnable();

  bool StartPressed() const { return startPressed_; }
  bool ControlsEnabled() const { return controlsEnabled_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void LevelLoaded(Scene* scene);
  void ActivateController();
  void ResetButton();
  void EnableBroadcastControls();
  bool InRaceOrArScene() const;
  Routine Pulse();
  Routine StartTimeout(uint64_t ticket);

  bool startPressed_ = false;
  bool isCameraEnabled_ = false;
  bool isMicEnabled_ = true;
  bool controlsEnabled_ = false;
  uint64_t startTicket_ = 0;
};
