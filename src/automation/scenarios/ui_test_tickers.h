// Scenarios of the ticker: a message, queued achievement levels and achievements, car likes
// with a team message, and the level ticker after a profile update from the server, each read
// from the ticker's label in the lobby.
#pragma once

#include "automation/scenarios/ui_test_career.h"

class UITestTickers : public UITestCareer {
  REFLECTED;

 public:
  Routine MessageTickerShown();
  Routine MultipleAchievementLevelTickersShown();
  Routine MultipleAchievementTickersShown();
  Routine CarLikesAndTeamsTickersShown();
  Routine AchievementLevelTickerDisplayedCorrectlyAfterUpdateInLobby();

 protected:
  Routine Init();
  Routine WaitShown();
  Routine WaitGone();
  Routine WaitForNewTicker();
  void AssertLabel(const std::string& expected);

  int numberOfTickersShown_ = 0;
};
