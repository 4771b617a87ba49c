// The holiday quest as a player meets it: the hidden buttons that a running holiday puts at its
// hiding places, the mechanic's trade-car view and the crew racer's screen.
// Each test starts with no quest and no progress on the profile and a holiday running from now
// on, of two points worth one premium coin; one test switches it off, one comes back to the
// mechanic's hiding place in the same session and one finds both until the award is granted.
#pragma once

#include "automation/ui_test_generic_functions.h"

class UiButton;

class UITestHolidays : public UITestGenericFunctions {
  REFLECTED;

 public:
  Routine Init();
  Routine QuestNotAvailable();
  Routine ShowsUniqueNodesInOneSession();
  Routine CompleteQuest();

 private:
  Routine NoQuestButtonFor(double seconds);
  Routine OpenMechanicHome();
  Routine OpenTradeCar();
  // The mechanic's trade-car view, from the lobby on.
  Routine OpenMechanicTradeCar();
  UiButton* TradeCarButton();
};
