// The briefings of the two race sets: the drivers battle, a daily series of races against
// prepared opponents, and the special race set. Both show the race number among the set's
// races, the distance, the opponent of the coming race, the bet and what the race pays; a
// restriction the car fails shows only the error panel. The drivers battle, once raced out
// for the day, counts down to its next activation (then reloads the events and closes) and
// offers to renew it through the crew promoter when the promoter is unlocked.
#pragma once

#include <string>

#include "career/briefings/event_briefing_base.h"

class DistanceIconsSettings;
class EventStages;
class EventTimer;
class NewRewardsView;
class OpponentView;
class Planimator;
class UiPicture;

// What both briefings share: the strips, the opponent card, the distance icon and the bet.
class RaceSetBriefing : public EventBriefingBaseV2 {
  REFLECTED;

 public:
  Ref<NewRewardsView> rewardsView;
  Ref<EventStages> eventStages;
  Ref<OpponentView> opponentView;
  Ref<SceneObject> errorPanel;
  Ref<UiText> errorText;
  Ref<UiButton> closeButton;
  Ref<UiPicture> distanceIcon;
  Ref<UiText> distanceText;
  Ref<SceneObject> betObject;
  Ref<UiText> betText;
  std::string iconsSettings = "GameplaySettings/DistanceIconsSettings";

  // The race button: the entry checks, then the race.
  void StartRace() { OnRacePressed(); }

 protected:
  // True when the restriction text took the screen: only the error panel shows.
  bool ShowRestriction();
  void UpdateStagesAndDistance();
  void UpdateOpponent();
  void ApplyAwards();
  void ShowBet(bool shown);
  DistanceIconsSettings* Icons();

 private:
  Ptr<DistanceIconsSettings> icons_;
};

class EventDriversBattleScreen : public RaceSetBriefing {
  REFLECTED;

 public:
  static constexpr const char* LabelDailyLockInfo = "lblDailyLockInfo";
  static constexpr const char* LabelDailyLockInfoLocked = "lblDailyLockInfo2";

  Ref<EventTimer> eventTimer;
  Ref<Planimator> carInfoAnimator;
  std::string unavailableState = "unavailable";
  Ref<UiButton> refreshButton;
  Ref<UiText> notActiveText;

  EventDriversBattleScreen();
  void InitBriefing() override;
  // Closes the briefing and hands over to the crew promoter, which renews the battle.
  void RefreshDriversBattle();
  void OnTimerEnded();

 protected:
  void OnClose() override;

 private:
  void InitRefreshButton(bool promoterUnlocked);
  void InitEventTimer();
  void UpdateBet();
};

class EventDuziRaceSeriesScreen : public RaceSetBriefing {
  REFLECTED;

 public:
  Ref<SceneObject> semaphore;  // the start-light mark of a race with a bet

  EventDuziRaceSeriesScreen();
  void InitBriefing() override;
  void OnRepair() override { StartRace(); }

 private:
  void UpdateBet();
};
