// Scenarios of drift suspension tuning: the categories' suspension entry while it is locked, the
// tuning screen with no upgrades, with new upgrades waiting in every category and with every
// category fully upgraded, installing from the upgrade popup or through its market shortcut, and
// the sliders with save, reset and stock, and the test drive. They seed the profile and the offline
// suspension service and drive the real screens in the garage scene.
#pragma once

#include <string>

#include "automation/ui_test_generic_functions.h"

class OfflineSuspensionManager;

class UITestSuspensionTuning : public UITestGenericFunctions {
  REFLECTED;

 public:
  Routine Init();
  Routine SuspensionLocked();
  Routine Empty();
  Routine UpgradeCategory();
  Routine MarketShortcut();
  Routine TuneSuspension();
  Routine Testdrive();
  Routine SuspensionTutorialCanBeCompleted();

 protected:
  // No suspension upgrade stored, and none made when the screen opens.
  void EmptyInventory();
  // Every category fully upgraded on the current car.
  void MaxUpgradeCurrentCar();
  // The suspension tutorial due at the next lobby: the content freshly unlocked, the gifted lock
  // kit in the storage, the tutorial not yet shown.
  void UnlockSuspension();
  Routine CompleteSuspensionTutorial();
  Routine LoadScreen();
  Routine TopPanelActive(bool saveActive, bool resetActive, bool stockActive);
  Routine SlidersActive(bool active);
  Routine HeaderStarsEnabled(int stars);
  Routine UpgradeMarkersActive(int activeMarkers);
  static std::string Slider(int index);
  // The first slider, once shown, set to its maximum.
  Routine MaxFirstSlider();

  Ref<OfflineSuspensionManager> suspensionManager;
};
