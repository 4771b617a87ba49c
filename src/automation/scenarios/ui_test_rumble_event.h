// Scenarios of the rumble event against offline mode's rumble service, which the scenarios
// tell what to answer before each step: the list of rumbles and its cards, entering without the
// money and topping it up in the shop, the waiting room with its fee, limits, prizes and pages,
// the race and its standings with the prizes, the quest's progress and its claimed reward,
// restarting from the standings without the money, leaving a rumble that has already started,
// and the server calling a rumble invalid.
#pragma once

#include <cstdint>

#include "automation/ui_test_with_races.h"
#include "offline/races/offline_rumble_event_manager.h"

class Settings;

// The rumble service whose leave answer says the rumble has started.
class LeaveRequestRumbleEventManager : public OfflineRumbleEventManager {
  REFLECTED;

 public:
  void SendRumbleLeaveRequest(Callback<Ptr<wire::RumbleLeaveResponse>> onSuccess,
                              Callback<> onFailure) override;
};

class UITestRumbleEvent : public UITestWithRaces {
  REFLECTED;

 public:
  Routine Init();
  Routine RumbleScreenAndRumblesCountDisplayedCorrectly();
  Routine EnterRumbleNotEnoughFunds();
  Routine EnterRumbleNotEnoughPremiumFunds();
  Routine RumbleTileInfoDisplayedCorrectly();
  Routine RumbleBriefingDisplayedCorrectly();
  Routine RumblePlacePrizesDisplayedCorrectly();
  Routine RumbleRaceLeaderboardDisplayedCorrectly();
  Routine RumbleQuestProgressAndClaimReward();
  Routine RumbleQuestDisabled();
  Routine RestartGoldRumbleFromRaceLeaderboard();
  Routine RestartCashRumbleFromRaceLeaderboard();
  Routine CantLeaveRumbleWhenStatusStarted();
  Routine CheckRumbleErrors();
  Routine Check100PlayersRumble();

 protected:
  Routine OpenRumbleSet();
  Routine CheckBriefingCurrencyFill(int32_t rumbleIndex);
  Routine CheckRumbleTileFill(int32_t rumbleIndex, bool isPremium);
  // The open briefing's first three places show their shares of the bank that the given
  // number of racers (or the rumble's minimum, when more) pays in.
  Routine CheckPlacePrizes(int32_t rumbleIndex, int32_t numOfPlayers);
  Routine PressTile(int32_t index);
  // Back from the open briefing to the set, and into the briefing of the rumble at `index`,
  // whose place prizes are checked for that many racers.
  Routine SwitchBriefing(int32_t index, int32_t numOfPlayers);
  // The premium rumble (tile 0) or the cash one (tile 1), with what the twins that enter or
  // restart it without the money differ in.
  struct Currency {
    bool premium;
    int32_t tile;
    const char* shopTab;
    const char* pack;  // the shop tile bought to top the money up
  };
  static Currency Premium();
  static Currency Cash();
  // The rumble's fee set to `fee` of its currency and that money taken from the player.
  void SeedShortOf(const Currency& currency, int32_t fee);
  // The shortage screen of the currency is shown; its shop button leads to the shop, where the
  // pack is bought, and back leaves the shop.
  Routine TopUpInTheShop(Currency currency);
  Routine EnterWithoutTheMoney(Currency currency, int32_t fee);
  Routine RestartWithoutTheMoney(Currency currency, int32_t fee);
  // Presses the briefing's next-page button `numberOfTimes`, half a second apart.
  Routine PressBriefingNextPage(int32_t numberOfTimes);
  // Buys the shop tile and closes the celebration that follows.
  Routine BuyProduct(std::string productPath);
  Routine CheckLabel(std::string path, std::string text);
  Routine CheckLabelOn(Ref<SceneObject> object, std::string text);

  Ptr<Settings> settings;
  Ptr<OfflineRumbleEventManager> offlineRumbleEventManager;
  Ptr<wire::RumbleSet> currentSet;
};
