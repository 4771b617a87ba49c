// Scenarios of opening a prize box in offline mode: a won box is opened from the lobby, each
// tap on the chest shows the next reward and the opener closes after the last, the rewards paid
// into the account; a spin of the lucky wheel's prize box slot leads to the same opener.
#pragma once

#include "automation/ui_test.h"

class Settings;

class UITestPrizeBox : public UITest {
  REFLECTED;

 public:
  Routine Init();
  Routine OpenAWonBox();
  Routine PickASpecialPrize();

 private:
  Ptr<Settings> settings_;
};
