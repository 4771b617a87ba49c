// Scenarios of the market's scrolling list: the offline market filled with a chosen number of
// lots, the list opened from the lobby's market tile and watched while it settles. The list is
// a single column: it stays at the top while its rows fit, opens at the top when they do not,
// springs back when pulled past either end and is carried to the far end by the momentum of a
// short drag.
#pragma once

#include <string>

#include "automation/ui_test.h"

class OfflineMarketManager;
class SceneObject;
class UniversalList;

class UITestUniversalList : public UITest {
  REFLECTED;

 public:
  Routine Init();
  Routine ListCenteredInInventoryWhenFitted();
  Routine ListAlignedLeftInInventory();
  Routine ListSpringTestInInventory();
  Routine ListMomentumTestInInventory();

 protected:
  Routine OpenInventory(int count);
  Routine CloseInventory();
  // Presses the row and drags it by `dy` (pixel units, up negative) in one frame, then lets go.
  Routine DragElement(SceneObject* row, float dy);
  // Drags the list from where it stands to its end.
  Routine ScrollListToEnd();
  // Waits until the list stands within a unit of `position` (its top or end position) or
  // `budget` seconds of game time are spent (four scroll durations when 0). The scenario goes
  // on either way; a list that did not settle is logged.
  Routine WaitForVerticalShift(float position, double budget = 0);

  // The market's list, the row that shows an entry (a failed check when none does), and the
  // list's positions at its top and at its end.
  UniversalList* List() const;
  SceneObject* Row(int index);
  float TopPosition() const;
  float BottomPosition() const;
  float VisibleHeight() const;

  Ptr<OfflineMarketManager> offlineMarketManager;
};
