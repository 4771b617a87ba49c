// Scenarios of a blueprint's own screen, opened with the manage button of the engine upgrade
// screen over an offline profile that holds blueprints and improvers for its cars: with the
// mechanic locked, an analysis that fails, finds nothing or finds a blueprint that is claimed,
// the sale to the game and on the market, a redraw and an upgrade with their redo, an upgrade
// while the mechanic rests, and the work prices that show only when the work costs something.
#pragma once

#include "automation/ui_test_generic_functions.h"
#include "upgrades/mechanic/manage_blueprint_screen.h"

class OfflineMechanicManager;

class UITestUpgradesManagePrint : public UITestGenericFunctions {
  REFLECTED;

 public:
  Routine Init();
  Routine LockedMechanic();
  Routine AnalysePrint();
  Routine SellPrint();
  Routine TradePrint();
  Routine Redraw();
  Routine Upgrade();
  Routine CooldownUpgrade();
  Routine ModifyPrices();

  void LockMechanic();
  Routine OpenManageScreen(int elemIndex);

 private:
  ManageBlueprintScreen::TestSubjects TakeControls();
  Routine ImproveAndRedo(bool upgrade);
  // On the manage screen: an analysis run, and its result's button (named `result` in the
  // failure) pressed once it takes presses.
  Routine AnalyseAndTakeResult(std::string result);

  Ref<OfflineMechanicManager> mechanic;
  ManageBlueprintScreen::TestSubjects controls;
};
