// Scenarios of the ticker: a message, queued achievement levels and achievements, car likes
// with a team message, and the level ticker after a profile update from the server, each read
// from the ticker's label in the lobby.
#pragma once

#include "automation/ui_test.h"
#include "engine/runtime/object.h"

class ResponseHandler;
class Settings;
class TickersManager;
class UIManager;

class UITestTickers : public UITest {
  REFLECTED;

 public:
  // The lobby, and a count of the tickers that close from here on.
  Routine Init();
  Routine MessageTickerShown();
  Routine MultipleAchievementLevelTickersShown();
  Routine MultipleAchievementTickersShown();
  Routine CarLikesAndTeamsTickersShown();
  Routine AchievementLevelTickerDisplayedCorrectlyAfterUpdateInLobby();

 protected:
  // Waits until one more ticker has closed.
  Routine WaitForNewTicker();
  Routine WaitShown();
  Routine WaitGone();

  Ptr<TickersManager> tickersManager;
  Ptr<Settings> settings;
  Ptr<ResponseHandler> responseHandler;
  Ptr<UIManager> uiManager;
  int numberOfTickersShown = 0;
};
