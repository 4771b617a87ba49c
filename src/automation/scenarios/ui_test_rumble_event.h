// Scenarios of the rumble event against offline mode's rumble service, which the scenarios
// tell what to answer before each step: the list of rumbles and its cards, the waiting room
// with its fee, limits and prizes, the race and its standings with the prizes and the quest
// hint, leaving a rumble that has already started, and the server calling a rumble invalid.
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
  Routine RumbleTileInfoDisplayedCorrectly();
  Routine RumbleBriefingDisplayedCorrectly();
  Routine RumblePlacePrizesDisplayedCorrectly();
  Routine RumbleRaceLeaderboardDisplayedCorrectly();
  Routine RumbleQuestDisabled();
  Routine CantLeaveRumbleWhenStatusStarted();
  Routine CheckRumbleErrors();

 protected:
  Routine OpenRumbleSet();
  Routine CheckBriefingCurrencyFill(int32_t rumbleIndex);
  Routine CheckRumbleTileFill(int32_t rumbleIndex, bool isPremium);
  // The open briefing's first three places show their shares of the bank that the given
  // number of racers (or the rumble's minimum, when more) pays in.
  Routine CheckPlacePrizes(int32_t rumbleIndex, int32_t numOfPlayers);
  Routine PressTile(int32_t index);
  Routine CheckLabel(std::string path, std::string text);
  Routine CheckLabelOn(Ref<SceneObject> object, std::string text);

  Ptr<Settings> settings;
  Ptr<OfflineRumbleEventManager> offlineRumbleEventManager;
  Ptr<wire::RumbleSet> currentSet;
};
