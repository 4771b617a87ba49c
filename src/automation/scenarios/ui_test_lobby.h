// Scenarios of the lobby as a player uses it: the top bar's car name and funds, where the garage
// page's tiles lead (the car dealer, customization, the player's cars with the car switch and the
// repair of a blown engine, the profile's achievements, the rankings, VIP, the help centre and the
// settings) and the way back, the locked tiles of a new player and the tile of a completed event.
#pragma once

#include <string>

#include "automation/ui_test.h"
#include "lobby/lobby_screen.h"

class UIManager;
class Settings;
class OfflineVipManager;
class MockClient;
class MockLoginManager;

class UITestLobby : public UITest {
  REFLECTED;

 public:
  Ptr<UIManager> uiManager;
  Ptr<Settings> settings;
  Ptr<MockLoginManager> loginManager;
  Ptr<OfflineVipManager> offlineVipManager;
  Ptr<MockClient> mockClient;

  // The path of the car object that the garage scene shows for that car.
  static std::string GarageCarObjPath(const std::string& carName) { return "Podium/" + carName; }

  Routine Init();
  Routine CarNameIsDisplayedCorrectlyInTheLobbyHeader();
  Routine FundsIsDisplayedCorrectlyInTheLobbyHeader();
  Routine CarsShopOpenedFromLobby();
  Routine CustomizationOpenedFromLobby();
  Routine CarsListOpenedFromLobby();
  Routine CarSwitchedWhenCarThumbnailPressedInTheList();
  Routine CarWithBlownEngineCanBeRepaired();
  Routine AchievementsScreenOpenedFromLobby();
  Routine AchievementsScreenCheck();
  Routine UpgradesMarketStorageTilesLockedAndShowsTickerInLobbyForNewPlayer();
  Routine CheckLeaderboard();
  Routine CompletedEventCanNotBeRaced();
  Routine VipInfoOpenedFromLobby();
  Routine HelpCenter();

 private:
  Routine OpenGaragePage();
  // From the garage page, the tile's screen S (in the scene it loads, unless that is empty)
  // and back to the lobby.
  template <class S>
  Routine VisitFromGaragePage(std::string tile, std::string scene) {
    co_await OpenGaragePage();
    co_await Press(tile);
    if (!scene.empty()) co_await WaitFor(New<SceneLoaded>(scene));
    co_await WaitScreenAppeared<S>();
    co_await PressBack();
    co_await WaitScreenAppeared<LobbyScreen>();
  }
  Routine OpenAchievements();
  Routine WaitGarageLoaded();
  Routine SwitchCarInTheList(std::string assetName);
};
