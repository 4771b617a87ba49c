// An event briefing: the screen after an event tile, naming the event, showing what it asks
// and pays, and holding the race button. The base finds the current car's event and model of
// the briefing's type, prepares the event when it opens (a cached answer younger than five
// minutes skips the request), enables the race button by the model, makes the race-entry
// checks in their order and loads the race scene. When the preparation fails the briefing
// shows its content, and the race button asks again. Subclasses give the type and fill their
// content in InitBriefing.
//
// Three flavours share that flow. `EventBriefingBase` hides its content while the event is
// being prepared; `EventBriefingBaseNew` keeps it shown under the loading mark;
// `EventBriefingBaseV2` takes its event type from its template, has no content block, closes
// when there is no model of its type and lets its race button ask `TryStartRace`.
#pragma once

#include <optional>
#include <vector>

#include "ui/screens/screen_controller.h"
#include "ui/text/date_utils.h"
#include "wire/CarClassTier.h"
#include "wire/EventType.h"

class CrewManager;
class GameEvent;
class GameEventManager;
class GameEventModel;
class PlayerCar;
class UiButton;
class UiPicture;
class UiText;

class EventBriefingBase : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<::GameEventManager> gameEventManager{this};
  Inject<::CrewManager> crewManager{this};

  Ref<SceneObject> loadingGO, contentGO;
  Ref<UiText> eventNameLabel;
  Ref<UiButton> buttonRace;

  Ptr<::GameEvent> GameEvent;
  Ptr<GameEventModel> EventModel;
  int64_t LastTimerUpdate = -1;
  bool NeedUpdateTimer = false;

  virtual wire::EventType EventType() const = 0;
  // Fills the content once the event is prepared.
  virtual void InitBriefing() = 0;
  // Runs after the engine was repaired from the race button.
  virtual void OnRepair() {}
  // The race button: the entry checks, then ProcessRace.
  virtual void OnRacePressed();

  void SetRaceButtonEnabled(bool enabled);
  void SetRaceButtonActivity(bool active);
  bool RaceButtonEnabled() const;
  void ProcessRace();
  void OnEventPrepared();
  // The loading mark while the event is prepared, and the content once it is.
  virtual void ActivateLoadingState();
  virtual void DeactivateLoadingState();

  void OnBackPressed() override;

 protected:
  void OnStart() override;
  void OnShow() override;
  // The start step; the team screens run it again when they return.
  void OpenEvent();
  // The race-entry checks up to the opponent's car model, in their order: false when one
  // stopped the press (after its message or screen).
  bool PassesRaceEntryChecks();
  static void ShowTickerText(const std::string& text);

  // Whether the content stays shown while the event is prepared.
  bool contentShownWhileLoading_ = false;
  // Asks the service to prepare the event, with the loading mark up until it calls back.
  void RequestPrepare();
  // A press of the race button after a failed preparation asks again; the press goes on once
  // the event is prepared.
  void RetryPrepare();
  // The answer the rivals came with is gone: the alert says the synchronisation was lost, and
  // once it closes the event is prepared again.
  void ReportPrepareLost();

 private:
  // A preparation was asked for and came back without an answer to race with.
  bool prepareAsked_ = false;
  bool prepareFailed_ = false;
};

// The briefing base of the animated canvas screens: the content, when there is one, stays
// shown while the event is prepared.
class EventBriefingBaseNew : public EventBriefingBase {
  REFLECTED;

 public:
  EventBriefingBaseNew();
};

class GameEventModel;

// The briefing base of the newer event screens: the event type is set on the template, the
// model must be of the class the screen reads (`ModelType`), and the race button asks
// TryStartRace before ProcessRace.
class EventBriefingBaseV2 : public EventBriefingBase {
  REFLECTED;

 public:
  wire::EventType eventType = wire::EventType::TRAINING;

  wire::EventType EventType() const final { return eventType; }
  // The model class the screen reads; a model of another class is refused.
  virtual const TypeInfo& ModelType() const;

  // The current car's event of the type and its first unlocked model.
  void InitEvent();
  // No model closes the screen; a model that needs no request, or has a fresh answer, goes on
  // to the prepared step; any other is prepared.
  void TryPrepareEvent();
  void PrepareEvent();
  // The race-entry checks: true when the caller may start the race (ProcessRace).
  virtual bool TryStartRace();
  void OnRacePressed() override;
  void ActivateLoadingState() override;
  void DeactivateLoadingState() override;

 protected:
  void OnStart() override;
};

// Briefings whose event needs a particular car: when the current car does not suit, a button
// changes to a suitable owned car, or opens the car dealer when there is none.
class EventBriefingWithCarRestrictionsBase : public EventBriefingBase {
  REFLECTED;

 public:
  Ref<UiButton> changeCarButton, carDealerButton;
  bool HasSuitableCar = false;
  bool CurCarIsSuitable = false;
  Ptr<PlayerCar> SuitableCar;

  // Sets the dealer's filter for this event (nothing here).
  virtual void SetShopFilter() {}
  virtual void CheckCurrentCarByRestrictions();
  void UpdateAdditionalBtns();
  void OnChangeCar();
  void OnCarDealer();
};

// The same over the animated canvas flavour: the content stays shown while loading.
class EventBriefingWithCarRestrictionsBaseNew : public EventBriefingWithCarRestrictionsBase {
  REFLECTED;

 public:
  EventBriefingWithCarRestrictionsBaseNew();
};

// The training event: a street-tier compact sports or street racer car against one opponent.
class EventBriefingTrainingController : public EventBriefingWithCarRestrictionsBase {
  REFLECTED;

 public:
  EventBriefingTrainingController();

  Ref<SceneObject> eventRestrictedGO, eventNormalGO;
  Ref<UiText> distanceSprite;  // the distance's name
  Ref<UiText> yourBestTimeLabel;
  Ref<SceneObject> opponentRect;
  Ref<UiText> opponentNameLabel, opponentTeamLabel;
  Ref<SceneObject> opponentCard;  // an OpponentView, for the car and its class
  Ref<SceneObject> rewardsView;   // a RewardsView
  std::vector<Ptr<wire::CarClassTier>> restrictedCarClassTiers;

  wire::EventType EventType() const override { return wire::EventType::TRAINING; }
  void InitBriefing() override;
  void CheckCurrentCarByRestrictions() override;
  void SetShopFilter() override;

  // The first owned car of a training class that the crew racer is not using.
  Ptr<PlayerCar> FindSuitableCar() const;
};

// What the two leaderboard briefings share: the distance, the countdown to the event's next
// activation, and the normal, restricted and finished blocks by the model's state.
class EventBriefingLeaderboardBase : public EventBriefingBase {
  REFLECTED;

 public:
  Ref<UiButton> buttonCarsDealer, buttonLeaderboard;
  Ref<UiText> distanceSprite;  // the distance's name
  Ref<SceneObject> timeLeftGO;
  Ref<UiText> timeLeftLabel;
  Ref<SceneObject> titleFinishedGO;
  // Each block carries its view (WeeklyEventBriefingNormalSubview and the others), which fills
  // it from the model when it shows.
  Ref<SceneObject> blockNormal, blockRestricted, blockFinished;
  std::optional<int64_t> nextActivationTime;  // Unix seconds

  void InitBriefing() override;
  void UpdateTimeLeft();
  void OnCarDealerPressed();
  void OnLeaderboardPressed();
  void Update() override;

 protected:
  // The countdown's step in seconds: 60 for the league, 1 for the short-term event.
  virtual int64_t TimerStep() const = 0;
  virtual DateUtils::TimeFormat TimerFormat() const = 0;
  // The short-term briefing hides its race button until the event is raceable.
  virtual bool HidesRaceButton() const = 0;
  virtual void InitSpecific() {}

 private:
  void InitBlocks(bool finished, bool raceable);
  bool closing_ = false;
};

class EventBriefingShortTermLeaderboardController : public EventBriefingLeaderboardBase {
  REFLECTED;

 public:
  Ref<SceneObject> rainSprite;
  wire::EventType EventType() const override { return wire::EventType::SHORT_TERM_LEADERBOARD; }

  void GoToShortTermLeaderboardFilteredShop() { OnCarDealerPressed(); }
  void OpenShortTermLeaderboard() { OnLeaderboardPressed(); }

 protected:
  int64_t TimerStep() const override { return 1; }
  DateUtils::TimeFormat TimerFormat() const override { return DateUtils::TimeFormat::DHMS; }
  bool HidesRaceButton() const override { return true; }
  void InitSpecific() override;
  void OnShow() override;
};

class EventBriefingLeagueLeaderboardController : public EventBriefingLeaderboardBase {
  REFLECTED;

 public:
  Ref<UiText> groupNumberLabel, leagueNameLabel;
  Ref<UiPicture> leagueLogo;
  wire::EventType EventType() const override { return wire::EventType::LEAGUE_LEADERBOARD; }

 protected:
  int64_t TimerStep() const override { return 60; }
  DateUtils::TimeFormat TimerFormat() const override { return DateUtils::TimeFormat::DHM; }
  bool HidesRaceButton() const override { return false; }
  void InitSpecific() override;
  void OnShow() override;
};

class TeamEventInfoHandler;
class TeamEventInfoModel;

// The team tournament: whether the team is registered and the day has started, the day's
// numbers, and the countdown to the next day, which reloads the events and closes the briefing.
class EventBriefingTeamTournamentController : public EventBriefingBase {
  REFLECTED;

 public:
  Ref<SceneObject> serverInProgressObject, normalStateObject, buttonEventsLocked;
  Ref<SceneObject> AssignedObject, NotAssignedObject;
  Ref<SceneObject> assignedStartedObject, assignedNotStartedObject, notAssignedStartedObject,
      notAssignedNotStartedObject;
  Ref<SceneObject> assignableText1, assignableText2, notAssignableText1, notAssignableText2;
  std::vector<std::string> timerLabelPaths;      // in data `timerLabels`
  std::vector<std::string> distanceSpritePaths;  // in data `distanceSprites`
  Ref<UiText> restRacesLabel, currentDayLabel, teamMembersLabel, teamsLabel, participantsLabel,
      pointsCollectedLabel;
  Ref<TeamEventInfoHandler> teamEventInfo;  // what the tournament asks for, and its opponents
  Ref<UiButton> eventsStartedButton;

  wire::EventType EventType() const override { return wire::EventType::TEAM_TOURNAMENT; }
  TeamEventInfoModel* TeamEvent() const;
  void InitBriefing() override;
  void TeamEvents();
  void TeamEventStats();
  void Update() override;

 private:
  void UpdateTimer();
  bool closing_ = false;
};
