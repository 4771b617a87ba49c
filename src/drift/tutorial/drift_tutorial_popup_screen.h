#pragma once

// The drift tutorial's big popup: a stage's welcome, its end and the times-up notice, with one
// button that closes it (and the back key); the drift marker shows at one chosen step. Whoever
// opens it follows its closing (`OnClosed`).

#include <string>

#include "drift/tutorial/drift_tutorial_steps.h"
#include "ui/screens/screen_controller.h"

class UiText;

class DriftTutorialPopupScreen : public ScreenController {
  REFLECTED;

 public:
  Ref<UiText> bigPopupText;
  Ref<SceneObject> retryButton, driftMarkerGo;
  TutorialSequence showMarkerStep = TutorialSequence::Stage1_1_BigPopupWelcome;

  // The step's own text; the marker only at `showMarkerStep`.
  void Init(TutorialSequence step);
  // The text of a key.
  void Init(const std::string& key);
  void Retry();
  void OnBackPressed() override { Retry(); }
  const std::string& TextShown() const { return text_; }

 protected:
  void OnAwake() override;
  void GamepadNavigationShown() override;

 private:
  std::string text_;
};
