#pragma once

// The full preview screen of a car in a garage-type scene: the engine start and the pedal of
// the car the scene's garage environment shows, its tuning atelier, and in the dealer's scene up
// to seven factory-paint buttons and a quarter-mile test drive, free or priced.
//
//   auto* preview = uiManager->Open<CarPreviewController>();   // over a scene showing a car
//
// The start asks to switch sound on first when it is off; once the starter has run and one
// more second has passed, the start button fades out and the pedal fades in, and it revs the
// engine while held (a key press revs it for a moment). The car's simulation steps every fixed
// step while the screen lives; its physics is on while the screen is shown. A paint picked here
// is remembered per catalogue car in `CarAssetManager::CarToCustomizationData`, for later
// previews and for the test drive. Main thread only.

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/routine.h"
#include "player/catalogue/cars.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class AbstractGarageEnvironment;
class CarAssetManager;
class CarCustomizationData;
class CarFactory;
class CarGarage;
class CarPurchaseManager;
class EnvironmentManager;
class MusicController;
class PlayerCar;
class UiButton;
class UiPicture;
class UiText;

class CarPreviewController : public ToolkitScreenController {
  REFLECTED;

 public:
  static constexpr float ENGINE_START_DELAY = 1.0f;  // s after the starter sound
  static constexpr float FADE_SECONDS = 0.3f;
  static constexpr int MAX_PAINT_BUTTONS = 7;
  static constexpr const char* PedalUpSprite = "Engine_start_pedal_bt01";
  static constexpr const char* PedalDownSprite = "Engine_start_pedal_bt02";

  Inject<::CarPurchaseManager> carPurchaseManager{this};
  Inject<::EnvironmentManager> environmentManager{this};
  Inject<::CarAssetManager> carAssetManager{this};
  Inject<::CarFactory> carFactory{this};

  // Set from the template. The sounds are clip names under "Sounds/" (empty: none).
  std::string onShownSound, onHideSound;
  Ref<UiButton> buttonAccel, buttonStart, testDriveFree, testDriveForGP;
  Ref<UiPicture> buttonAccelSprite;
  Ref<SceneObject> buttonStartLockSpriteGO, colorButtonPrefab, tuningAtelierGO;
  Ref<UiText> testDrivePriceLabel, tuningAtelierMsg;
  Ref<UiPicture> tuningAtelierLogo;

  void OnStartEnginePressed();
  void OnAccelPress();
  void OnAccelRelease();
  // The pedal's click: by pointer it has revved while held; by keys it revs for a moment.
  void OnPedalClicked();
  void OnTestDrivePressed();
  // A paint button's click: that button's variant goes on the car.
  void Paint(SceneObject* button);

  bool StartPlayed() const { return startPlayed_; }
  bool PedalShown() const;
  int Accel() const { return accel_; }
  const std::vector<Ref<SceneObject>>& PaintButtons() const { return paintButtons_; }
  int SelectedButtonIndex() const { return selectedButtonIndex_; }
  const Ptr<wire::Price>& TestDrivePrice() const { return testDrivePrice_; }

  void OnBackPressed() override;
  void Update() override;
  void FixedUpdate() override;

 protected:
  void OnStart() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void StartEngine();
  void StopSounds();
  void MakePaintButtons();
  void ShowAtelier();
  void ShowTestDrive();
  void OnTestDriveDetails(const Ptr<wire::CarDetails>& details);
  void OnEngineStarted();
  [[nodiscard]] Routine Fade(Ref<SceneObject> target, float from, float to, bool hideAtEnd);

  Ref<CarGarage> car_;
  Ptr<wire::CarCustomBuild> customBuiltCar_;
  Ptr<Cars::Car> stockCar_;
  Ptr<PlayerCar> playerCar_;
  Ptr<wire::Price> testDrivePrice_;
  Ref<MusicController> musicController_;
  Ptr<CarCustomizationData> customizationData_;
  Ref<AbstractGarageEnvironment> garageEnvironment_;
  std::vector<Ref<SceneObject>> paintButtons_;
  float startPause_ = 0;
  float keyedPedalLeft_ = 0;
  int accel_ = 0;
  int selectedButtonIndex_ = -1;
  bool startPlayed_ = false;
  bool testDrivePressed_ = false;
  bool pedalRevealed_ = false;
  bool pointerHeld_ = false;  // a pointer has held the pedal since its last click
};
