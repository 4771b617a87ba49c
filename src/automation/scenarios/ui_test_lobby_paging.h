// Scenarios of the lobby's paged scroll: the navigation bar glides the pages to the garage and
// back, the lobby snaps on arrival, and a hub button reaches a page beyond the garage.
#pragma once

#include "automation/scenarios/ui_test_career.h"

class UITestLobbyPaging : public UITestCareer {
  REFLECTED;

 public:
  Routine NavigationBarGlidesBetweenPages();
};
