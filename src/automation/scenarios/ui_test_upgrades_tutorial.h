// Scenarios of the upgrades tutorial: the hint that points at a freshly unlocked category and
// the install screen's two tutorial stages, from the lobby's upgrades tile to the install button,
// for a new offline player; nitro installed on a street compact car and a career race driven
// with it, the nitro hand of the race's HUD put out of sight; and the lobby's first-upgrade
// tutorial.
#pragma once

#include <initializer_list>

#include "automation/ui_test_with_races.h"
#include "wire/TutorialType.h"

class Settings;

class UITestUpgradesTutorial : public UITestWithRaces {
  REFLECTED;

 public:
  Routine Init();
  Routine UpgradeTutorial();
  // The first-upgrade tutorial of the lobby: the garage page, then its upgrades tile.
  Routine UpgradeCarTutorial();
  Routine CheckNitroTutorHand();
  Routine EndTutorial();
  // In a drag race scene: the race driven on perfect shifts, nitro fired in fourth gear.
  Routine RunRaceWithNitroCheck();

 protected:
  // Presses the control that the running tutorial stage frames: only it takes presses then.
  Routine PressFramed(std::string path);

  Ptr<Settings> settings;
};
