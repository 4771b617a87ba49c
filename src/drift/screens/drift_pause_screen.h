#pragma once

// The drift race's pause: resume, restart, the lobby, suspension tuning and the help pages,
// with the player's control scheme (the steering and the throttle control) and control values
// (automatic steering, traction control and the four multipliers) changed on the spot and
// stored at once. The race says which buttons show and
// closes its pause when the screen closes.

#include <functional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "ui/screens/screen_controller.h"
#include "ui/widgets/numeric_string.h"
#include "wire/DriftHudControl.h"

class DriftControlManager;
class DriftRaceTimer;
class GrooveManager;
class UiSlider;
class UiText;
class UiToggle;
namespace wire {
class DriftControlsConfig;
}

class DriftPauseScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<GrooveManager> grooveManager{this};
  Inject<DriftControlManager> controlManager{this};

  // A scheme toggle: on exactly when the stored configuration places its control.
  struct DriftControlToggle {
    Ref<UiToggle> toggle;
    wire::DriftHudControl control;
  };

  // Set from the template.
  Ref<SceneObject> lobbyBtn, tuningBtn, restartBtn, helpshiftBtn, controlEditorBtn;
  Ref<UiToggle> autoSteering;
  // The steering schemes, then the throttle schemes.
  Ref<UiToggle> arrowsScheme, wheelScheme, steeringSliderScheme, tiltScheme;
  Ref<UiToggle> pedalScheme, accelerationSliderScheme, autoAccelerationScheme;
  Ref<UiSlider> tractionControlSlider, sensitivityMultSlider, gravityMultSlider, accelUpSlider,
      accelDownSlider;
  Ref<UiText> tractionControlLabel, sensitivityMultLabel, gravityMultLabel, accelUpLabel,
      accelDownLabel;

  // `timer` may be null; without `onRestart` the restart button is hidden.
  void Init(const DriftRaceTimer* timer, bool timeFrozen, bool allowLobby, bool allowTuning,
            bool allowControlEditor, bool showHelp, std::function<void()> onRestart);

  // Closes the screen unless the race is about to end.
  void Resume();
  void Restart();
  void ReturnToLobby();
  void ReturnToTuning();
  // The control editor, unless the race is about to end.
  void OnConstructor();
  void HelpShift();
  void AutoSteering(bool on);
  void TractionControlLevel();
  void SensitivityMultiplyer();
  void GravityMultiplyer();
  void AccelUpMultiplyer();
  void AccelDownMultiplyer();

  void OnBackPressed() override;
  bool HasRestart() const { return static_cast<bool>(onRestart_); }
  std::vector<DriftControlToggle> SteeringSchemes() const;
  std::vector<DriftControlToggle> AccelSchemes() const;

 protected:
  void OnAwake() override;
  void OnShow() override;
  void GamepadNavigationShown() override;

 private:
  bool MayLeavePause(float minimumSecondsLeft) const;
  // Closes the screen, then runs `then` once the race's pause has been released.
  void Leave(std::function<void()> then);
  void LoadControlValues();
  // Sets every scheme toggle from the stored configuration, without reacting to it.
  void UpdateSchemeToggles();
  void OnSchemeToggled(wire::DriftHudControl control, bool steering, bool on);
  void StoreConfig();
  wire::DriftControlsConfig* Config() const;
  void Multiplier(UiSlider* slider, UiText* label, NumericString& formatter,
                  void (wire::DriftControlsConfig::*set)(double));

  const DriftRaceTimer* raceTimer_ = nullptr;
  bool timeFrozen_ = false;
  bool needToUpdateSelectedControls_ = false;
  bool leaving_ = false;
  std::function<void()> onRestart_;
  NumericString tcSliderStr_{"0", ""};
  NumericString sensSliderStr_{"0", "0"}, gravitySliderStr_{"0", "0"}, accelUpStr_{"0", "0"},
      accelDownStr_{"0", "0"};
};
