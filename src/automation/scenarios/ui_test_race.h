// A training race through the real drag-race scene in offline mode: the scene brings up its race
// and cars, a race driven on the perfect shifts ends and its prize popups and result screen are
// gone through, and an end request refused by the server's verification shows the error and
// leads back to the lobby.
#pragma once

#include "automation/ui_test_with_races.h"

class ApplicationEventDispatcher;
class EnvironmentManager;
class GameEventManager;
class Settings;
class UIManager;

class UITestRace : public UITestWithRaces {
  REFLECTED;

 public:
  class VerificationFailedGameEventMagnager;

  Ptr<EnvironmentManager> env;
  Ptr<Settings> settings;
  Ptr<GameEventManager> gameEventManager;
  Ptr<ApplicationEventDispatcher> applicationEventDispatcher;
  Ptr<UIManager> uiManager;

  Routine Init();
  Routine ValidateRaceParameters();
  Routine RunRace();
  Routine LobbyOpenedAfterRaceVerificationFailed();

 private:
  // Seeds the current car's training event and loads its race; with a test car, the player
  // races it against the same model over a mile.
  Routine StartTrainingRace(bool withTestCar);
};
