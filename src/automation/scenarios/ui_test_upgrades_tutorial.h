// Scenarios of the upgrades tutorial: the hint that points at a freshly unlocked category and
// the install screen's two tutorial stages, from the lobby's upgrades tile to the install button,
// for a new offline player.
#pragma once

#include "automation/ui_test_with_races.h"

class Settings;

class UITestUpgradesTutorial : public UITestWithRaces {
  REFLECTED;

 public:
  Routine Init();
  Routine UpgradeTutorial();
  Routine EndTutorial();

 protected:
  // Presses the control that the running tutorial stage frames: only it takes presses then.
  Routine PressFramed(std::string path);

  Ptr<Settings> settings;
};
