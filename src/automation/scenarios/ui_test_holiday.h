// The holiday race as a player reaches it: from the hub's More events to the tile that closes
// the page's row, and on to the race's briefing; the top bar's back leads to the lobby again.
#pragma once

#include "automation/ui_test_generic_functions.h"

class UITestHoliday : public UITestGenericFunctions {
  REFLECTED;

 public:
  Routine OpenHolidayBriefingFromMoreEvents();
};
