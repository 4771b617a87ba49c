// The suspension tuning screen of the current car: the car stands on the garage podium with its
// physics running and its front wheels at full lock, so every slider move shows on it at once.
// It reuses the gearbox screen's frame and footer; its state lives in the suspension service.
// Back with unsaved changes asks whether to save them; it always ends on the upgrade categories.
// Main thread only.
#pragma once

#include <string>

#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "ui/screens/screen_controller.h"
#include "wire/SuspensionTuningParameter.h"
#include "wire/SuspensionTuningType.h"

class CarFactory;
class CarGarage;
class EnvironmentManager;
class SuspensionManager;
class SuspensionTuningPanel;
class SuspensionTuningTutorialController;
class SuspensionUpgradePopup;
class TuningScreenSkeleton;

class SuspensionTuningScreen : public ScreenController {
  REFLECTED;

 public:
  static constexpr float TUTORIAL_START_DELAY = 1.0f;
  static constexpr const char* SUSPENSION_TUNING_SLIDERS_PATH =
      "upgrades/tuning/Element-Suspension-Sliders";
  static constexpr const char* SUSPENSION_TUNING_POPUP_PATH =
      "upgrades/tuning/Element-Suspension-Popup";
  static constexpr const char* SUSPENSION_TUNING_TUTORIAL_PATH =
      "upgrades/tuning/SuspensionTutorial";

  Inject<EnvironmentManager> environmentManager{this};
  Inject<SuspensionManager> suspensionManager{this};
  Inject<CarFactory> carFactory{this};

  Ref<SceneObject> contentRoot;  // the frame's parent; the screen's own object when unset

  SuspensionTuningPanel* Panel() const;
  // Present only while the upgrade popup is open.
  SuspensionUpgradePopup* UpgradePopup() const;
  // Present only while the suspension tutorial runs.
  SuspensionTuningTutorialController* Tutorial() const;
  TuningScreenSkeleton* Skeleton() const;
  // The garage car's steering input: 1 at full lock.
  float Steer() const;

  void OnBackPressed() override;
  void FixedUpdate() override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;
  void OnHide() override;
  void OnClose() override;
  void SampleStart() override {}
  void AnimateShow(Callback<> done) override { done.Fire(); }
  void AnimateHide(Callback<> done) override { done.Fire(); }

 private:
  void LoadPanel();
  void OnParameterChanged(wire::SuspensionTuningParameter parameter, int32_t value);
  void OnTuningSet();
  void OnUpgradeCategory(wire::SuspensionTuningType type, UiColor color);
  // Back from the upgrade popup to the panel; the popup goes once the panel is shown.
  void ShowMainFromUpgrade(Callback<> onDone = {});
  void OnUpgradeInstalled(wire::SuspensionTuningType type);
  [[nodiscard]] Routine AnimateInstalled(wire::SuspensionTuningType type);
  [[nodiscard]] Routine StartTutorial();
  void OnCategoryChanged(wire::SuspensionTuningType type);
  void OnTutorialFinished();
  void UpdateTopPanel();
  void HideFooterButtons();

  void ApplyTuning();
  void FullLock(float steer = 1);
  CarGarage* GarageCar() const;
  void Close();

  Ref<TuningScreenSkeleton> skeleton_;
  Ref<SuspensionTuningPanel> slidersPanel_;
  Ref<SuspensionUpgradePopup> upgradePopup_;
  Ref<SuspensionTuningTutorialController> tutorialController_;
  // The popup's way in and out and an install's animation hold the screen's input lock.
  bool popupMoving_ = false, installing_ = false;
  bool showTutorial_ = false;
  bool physicsOn_ = false;
};
