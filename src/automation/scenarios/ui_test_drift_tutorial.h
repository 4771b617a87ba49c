// The drift tutorial's stages as a player meets them: loaded from the screen manager, started
// from the stage's popup, and its first prompts answered through the tutorial's own buttons.
#pragma once

#include "automation/ui_test.h"

class OfflineSettings;
class SuspensionManager;
class UIManager;

class UITestDriftTutorial : public UITest {
  REFLECTED;

 public:
  Ptr<UIManager> uiManager;
  Ptr<OfflineSettings> settings;
  Ptr<SuspensionManager> suspensionManager;

  Routine Init();
  // Stage 1: the welcome popup starts the race; the throttle and steering prompts are taken by
  // pressing their highlighted controls, the bonus ring's prompt by its skip button, and the
  // stage goes on to the drive towards the ring.
  Routine TestStage1();
  // Stage 2: the pedal and the arrows are held as each prompt asks, through both turns, until
  // the stage ends on its popup.
  Routine TestStage2();

  // Stage 3: a drift offer put into the profile first; the accelerator held through the
  // prompts, the total shown against the target, and the offer after the tutorial's end.
  Routine TestStage3();

 private:
  void SeedDriftOffer();
  // The free drive of stage 3, steered as a player would, up to the stage's end popup.
  Routine DriveToTheTarget();
  // The stage loaded from the screen manager and started from its popup, up to its HUD.
  Routine LoadStage(int stage);
};
