// Scenarios of offline mode itself: the world every other scenario starts from.
#pragma once

#include "automation/ui_test.h"

class UITestOfflineMode : public UITest {
  REFLECTED;

 public:
  // The offline root, its one stock car with physics and the offline player with that car.
  Routine OfflineWorldIsBuilt();
  // A scene started in offline mode shows its objects.
  Routine SceneShowsItsObjects();
  // The lobby opens in offline mode with nothing broken on the way.
  Routine LobbyOpensOffline();
  // Entering again restarts the world: ids count from 0 and nothing of the last one is kept.
  Routine EveryTestStartsFromAFreshWorld();
};
