// Scenarios of the crew mechanic, opened from the lobby's garage page over an offline garage of
// two cars: a blueprint made from a wild card and claimed, one drawn at random, the back key
// walking the create pages, the locked works' tickers, the rest that follows his work, and a car
// traded for its parts, and a blueprint upgraded or redrawn.
#pragma once

#include "automation/ui_test_generic_functions.h"

class PlayerCar;

class UITestMechanic : public UITestGenericFunctions {
  REFLECTED;

 public:
  Routine Init();
  Routine CreateBlueprintWithWildCard();
  Routine CreateRandomBlueprint();
  Routine BackWalksTheCreatePages();
  Routine LockedWorksExplainThemselves();
  Routine RestEndsForPremium();
  Routine TradeCarForItsParts();
  Routine UpgradeBlueprint();
  Routine RedrawBlueprintAndKeepTheProposal();

 protected:
  Routine OpenMechanic();
  // Opens the manage state over one blueprint and its improver, works on it and keeps it.
  Routine ImproveWith(bool upgrade);
  int CountBlueprints() const;
  int CountWildCards() const;
  Ptr<PlayerCar> firstCar, secondCar;
};
