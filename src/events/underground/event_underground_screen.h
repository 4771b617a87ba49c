// The underground challenge's entry screen, opened from its lobby tile: the player's car, the
// challenge's cash prize, the colours of blueprints and prize cards its stages pay, and one of
// three state views. Not started, the player picks the distance (quarter or half mile) and the
// race button goes on to the car screen; started, the continue button goes to the opponents
// (preparing first when the prepare answer has gone stale); completed, the claim button opens
// the reward screen. Each hand-over closes this screen and opens the next once it has closed.
//
// Lifetime: the chosen distance lives on the event (`GameEvent::ManualDistance`), so it
// survives leaving the screen; a distance change clears the event's answers and runs the
// screen's start again, preparing anew. Main thread only.
#pragma once

#include <string>

#include "career/briefings/event_briefing_base.h"
#include "wire/Distance.h"

class DistanceIconsSettings;
class DistanceRanges;
class OpponentView;
class Planimator;
class RewardsViewSettings;
class UiPicture;

// The not-started view: the distance toggles, the entry condition, the fee, the races and the
// losses allowed.
class NotStartedUndergroundView : public Component {
  REFLECTED;

 public:
  static constexpr const char* MaxRaceLabel = "labelUnChallRaceCounter";
  static constexpr const char* LabelOpponentNotFound = "labelOpponentNotFound";
  static constexpr const char* LabelRequirement = "labelUCreqBrief";

  Ref<DistanceRanges> distanceRanges;
  Ref<Planimator> animator;
  std::string raceableState = "raceable", notRaceableState = "not_raceable";
  Ref<UiText> conditionLabel, priceLabel, racesLabel, lossesLabel;
  Event<> EventDistanceChanged;

  // Selects the model's distance and stores it on the event without a change being raised.
  void Init(const Ptr<GameEventModel>& model, GameEventManager* manager,
            const Ptr<::GameEvent>& event);
  void Show(bool raceable);
  void UpdateView();
  // The entry condition: the record time the chosen distance asks for, or "no rival".
  std::string GetDescription() const;
  void ChangeEventDistance(wire::Distance distance);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Subscribe(bool on);
  void CreateRanges();
  Ptr<GameEventModel> model_;
  Ref<GameEventManager> manager_;
  Ptr<::GameEvent> event_;
  bool subscribed_ = false;
  bool rangesCreated_ = false;
};

// The started and completed views: the distance's picture and the races; the started one also
// the attempts left.
class UndergroundStateView : public Component {
  REFLECTED;

 public:
  static constexpr const char* LabelUnChallRaceCounter = "labelUnChallRaceCounter";

  Ref<Planimator> animator;
  std::string showState = "show";
  Ref<UiPicture> distanceIcon;
  Ref<UiText> racesLabel, triesLabel;
  Ref<SceneObject> triesObject;

  void Show();
  void UpdateView(const GameEventModel& model);
  // Without a races figure the completed view reads "Race -/-".
  virtual std::string RacesText(const GameEventModel& model) const;
  virtual bool ShowsTries() const { return true; }

 private:
  Ptr<DistanceIconsSettings> icons_;
};

class ResumeUndergroundView : public UndergroundStateView {
  REFLECTED;
};

class CompletedUndergroundView : public UndergroundStateView {
  REFLECTED;

 public:
  std::string RacesText(const GameEventModel& model) const override;
  bool ShowsTries() const override { return false; }
};

class EventUndergroundScreen : public EventBriefingBaseV2 {
  REFLECTED;

 public:
  Ref<NotStartedUndergroundView> _notStartedUnderground;
  Ref<ResumeUndergroundView> _resumeUnderground;
  Ref<CompletedUndergroundView> _completedUnderground;
  Ref<OpponentView> _carInfo;
  Ref<UiText> _cashPrizeLabel;
  Ref<SceneObject> consumable;
  Ref<UiPicture> consumablePrize;
  Ref<SceneObject> undergroundReward;
  Ref<SceneObject> whiteBlueprint, blueBlueprint, yellowBlueprint, blackBlueprint;
  Ref<UiText> whiteTxtCount, blueTxtCount, yellowTxtCount, blackTxtCount;
  Ref<UiButton> _continueEventButton, _claimPrizeButton, _closeButton;

  EventUndergroundScreen();
  UiButton* ContinueButton() const { return _continueEventButton.get(); }
  // True unless the challenge is started and its prepare answer offers an opponent.
  bool IsEventNotPrepare() const;
  void InitBriefing() override;
  void UpdateView();
  void EnterToEvent();
  void ContinueEvent();
  void ClaimEventPrize();
  void Close() { OnBackPressed(); }
  // The race button enters the challenge: the car screen, not the race.
  void OnRacePressed() override { EnterToEvent(); }

 protected:
  // The handlers below are owned by the screen and go with it.
  void OnAwake() override;

 private:
  void HandleNotStartedState();
  void LinkDistancesToFooter(DistanceRanges* ranges);
  void StartKeysOnTheWayOn();
  void HandleStartedState();
  void HandleCompletedState();
  void UpdatePrizes();
  void Restart();
  // Closes this screen, then opens the one `open` names once it has closed.
  void HandOver(void (*open)());
  Ptr<RewardsViewSettings> rewards_;
};
