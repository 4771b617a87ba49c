// Scenarios of the lobby as a player uses it: the top bar's car name and funds, where the garage
// page's tiles lead (the car dealer, customization, the player's cars and the repair of a blown
// engine, the rankings and the help centre) and the way back, and the tile of a completed event.
#pragma once

#include "automation/ui_test.h"

class UIManager;

class UITestLobby : public UITest {
  REFLECTED;

 public:
  Ptr<UIManager> uiManager;

  Routine Init();
  Routine CarNameIsDisplayedCorrectlyInTheLobbyHeader();
  Routine FundsIsDisplayedCorrectlyInTheLobbyHeader();
  Routine CarsShopOpenedFromLobby();
  Routine CustomizationOpenedFromLobby();
  Routine CarsListOpenedFromLobby();
  Routine CarWithBlownEngineCanBeRepaired();
  Routine CheckLeaderboard();
  Routine CompletedEventCanNotBeRaced();
  Routine HelpCenter();

 private:
  Routine OpenGaragePage();
};
