// Scenarios of the list-style underground challenge in offline mode, with the server's setting
// choosing that family: entering without the fee leads to the not-enough-funds screen and the
// shop; with the fee the player picks a rival in the ready room, goes through the boosters and
// wins the race; and one to five prize cards are opened on the results the lobby shows.
#pragma once

#include "automation/ui_test_with_races.h"

class EnvironmentManager;
class GameEvent;
class Profile;
class Settings;

class UITestUndergroundChallenge : public UITestWithRaces {
  REFLECTED;

 public:
  Routine Init();
  Routine VerifyNotEnoughMoney();
  Routine VerifyEnoughMoney();
  Routine Verify1Prize();
  Routine Verify2Prize();
  Routine Verify3Prize();
  Routine Verify4Prize();
  Routine Verify5Prize();

 private:
  Ptr<GameEvent> UndergroundChallengeGameEvent() const;
  Routine OpenEvent();
  Routine UCPrizeVerification(int numBoxes);

  Ptr<Settings> settings;
  Ptr<::Profile> profile;
  Ptr<EnvironmentManager> env;
};
