// The car-view widget of the garage-type screens: takes the car the scene's garage
// environment shows, starts its engine with the start button (asking to switch sound on
// first when it is off) and revs it with the pedal, while the music is muted, and shows the
// tuning atelier that designed the car. Screens call Init once the car stands on the podium
// and NotReady while another is being placed; the car's simulation steps only while ready.
#pragma once

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "player/catalogue/cars.h"

class AbstractGarageEnvironment;
class CarAssetManager;
class CarFactory;
class CarGarage;
class EnvironmentManager;
class InputLock;
class MusicController;
class PlayerCar;
class Planimator;
class UIManager;
class UiButton;
class UiPicture;
class UiText;

class CarPreview : public Component {
  REFLECTED;

 public:
  static constexpr float ENGINE_START_DELAY = 1.0f;

  Inject<EnvironmentManager> environmentManager{this};
  Inject<CarAssetManager> carAssetManager{this};
  Inject<CarFactory> carFactory{this};
  Inject<UIManager> uiManager{this};

  // Set from the template; each may be left out.
  Ref<UiButton> buttonAccel, buttonStart;
  Ref<Planimator> soundTestPlanimator;
  Ref<SceneObject> tuningAtelierGO, shareButtonGO;
  // The template of the share picture (resource path; empty: the preview cannot share).
  std::string screenshotRootPrefab;
  Ref<UiText> tuningAtelierMsg;
  Ref<UiPicture> tuningAtelierLogo;

  void Init();
  void NotReady() { inited_ = false; }
  void ClearVariable();
  bool Ready() const { return inited_; }
  // True from the share press until the lock is released after the picture was handed over.
  bool ScreenshotInProgress() const { return sharing_; }
  bool StartPlayed() const { return startPlayed_; }

  void OnStartEnginePressed();
  // The pedal button's click: by keys, a short rev.
  void OnPedalClicked();
  void OnAccelPress();
  void OnAccelRelease();
  void OnSharePressed();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void ClearState();
  void TakeVariables();
  void SetUpView();
  void StartEngine();
  void StopSounds();
  bool PedalEnabled() const;

  Ref<CarGarage> car_;
  Ptr<Cars::Car> stockCar_;
  Ptr<PlayerCar> playerCar_;
  Ref<MusicController> musicController_;
  Ref<AbstractGarageEnvironment> garageEnvironment_;
  float startPauseTimer_ = 0;
  int accel_ = 0;
  bool startPlayed_ = false;
  bool inited_ = false;
  bool engineStarted_ = false;
  bool looked_ = false;
  bool sharing_ = false;
  void ShowShareButton();
  void AfterShare(Ptr<InputLock> lock);
};
