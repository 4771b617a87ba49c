// Scenarios of the styling's ways in and its car view: the full-screen car view opened from the
// hub and from each mode and closed again, and the garage's shortcut that brings the player back
// to the car list; the factory paint list, which the hub does not offer, opened directly.
#pragma once

#include "automation/ui_test.h"

class UITestCustomization : public UITest {
  REFLECTED;

 public:
  Routine Init();
  Routine ViewCarOpenedInCustomizationMain();
  Routine ViewCarOpenedInStockPaint();
  Routine ViewCarOpenedInCustomPaint();
  Routine ViewCarOpenedInRims();
  Routine ViewCarOpenedInBodyKits();
  Routine CheckCarsListCustomizationShortcut();
  Routine FactoryPaintListPaintsTheCar();

 private:
  // Opens the car view, closes it and checks that the screen under it is back.
  Routine ViewCar();
};
