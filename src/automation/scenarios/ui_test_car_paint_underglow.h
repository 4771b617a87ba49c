// Scenarios of the underglow on the custom paint screen of the offline player's car: a colour
// bought, an installed underglow removed and bought, and what the removal button offers after a
// reset with and without an underglow on the car.
#pragma once

#include "automation/ui_test.h"

class CustomizationManager;

class UITestCarPaintUnderglow : public UITest {
  REFLECTED;

 public:
  Routine Init();
  Routine BuyUnderglow();
  Routine DeleteUnderglow();
  Routine DeleteAndResetButtonsUnderglowInstalled();
  Routine DeleteAndResetButtonsUnderglowNotInstalled();

 private:
  // The current car wears a red underglow before the scene is loaded.
  void SeedRedUnderglow();
  Routine OpenUnderglowTab();
  Routine BuyAndComeBack();
  // The hue and saturation bars moved as a drag would leave them.
  static void SetColorPickerSliders(float value);
  bool DeleteEnabled() const;

  Ptr<CustomizationManager> customizationManager;
};
