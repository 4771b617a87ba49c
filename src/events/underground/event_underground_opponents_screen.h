// The race room of a running underground challenge: the stage strip with what each stage pays,
// the races and attempts left, the four prepared opponents as cards and, once one is picked,
// the panel with both cars and the boosters. The race button makes the race-start checks in
// their order (engine, lost sync, the prepare's error, a blocking restriction, raceable),
// records the opponent and the boosters on the event and loads the race scene.
//
// Lifetime: opened by the car screen after the fee was paid, by the entry screen's continue
// button and by the race scene after a race while the challenge runs. Which four games each
// event showed last is kept for the program's life (`UndergroundChallengeRules::GameEventCache`),
// so a card whose opponent the server replaced since plays its leaving and showing animations.
// The race button works once per screen. Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "career/briefings/event_briefing_base.h"
#include "engine/ui/ui_color.h"
#include "wire/CarBooster.h"
#include "wire/PrizeCardType.h"

class DistanceIconsSettings;
class FullPlayerStatistics;
class GameEventOpponentModel;
class OpponentView;
class Planimator;
class TutorialsManager;
class UiGraphic;
class UndergroundBooster;
class UndergroundBoosters;

// The colours of a stage tile's states and the pictures of the blueprint colours; a settings
// asset ("GameplaySettings/EventUndergroundStageSettings").
class EventUndergroundStageSettings : public Object {
  REFLECTED;

 public:
  UiColor NotPassedColor{0x6670BEFF}, PassedColor{0x2FD17AFF}, CurrentColor{0xD4FF2AFF};
  std::string whiteBlueprint, blueBlueprint, yellowBlueprint, blackBlueprint;

  // Blue for 1 plus point, yellow for 2, black for 3, white for any other.
  const std::string& GetBlueprint(int32_t plusPoints) const;
  const std::string& GetCard(wire::PrizeCardType card) const;
  static Ptr<EventUndergroundStageSettings> Load();
};

// One stage of the strip: its cash and the colour of the blueprint or card it pays.
class EventUndergroundStage : public Component {
  REFLECTED;

 public:
  Ref<UiGraphic> stageImage;  // the mark, coloured by the stage's state
  Ref<UiPicture> rewardImage;
  Ref<UiText> cashLabel;

  void Init(const wire::Prize* prize);
  void SetPassedState();
  void SetCurrentState();
  void SetNotPassedState();

 private:
  EventUndergroundStageSettings* Settings();
  Ptr<EventUndergroundStageSettings> settings_;
};

// What the screen and the tutorial may read of an opponent card.
class IUndergroundOpponentReadOnly {
 public:
  virtual ~IUndergroundOpponentReadOnly() = default;
  virtual GameEventOpponentModel* Model() const = 0;
  virtual const std::vector<wire::CarBooster>& BoosterTypes() const = 0;
  virtual int32_t Index() const = 0;
};

class UndergroundOpponent : public Component, public IUndergroundOpponentReadOnly {
  REFLECTED;

 public:
  Ref<OpponentView> opponentView;
  std::vector<std::string> boosterPaths;  // in data `boosters`: one icon per booster kind
  Ref<Planimator> animator;
  std::string showState = "show", hideState = "hide";
  Ref<UiButton> selectButton;
  Ref<SceneObject> selectedMark;  // shown while the card's rival is the picked one
  Event<UndergroundOpponent*> Selected;

  void Init(const Ptr<GameEventOpponentModel>& model, std::vector<wire::CarBooster> boosters,
            int32_t index);
  void Show();
  void Hide(Callback<> onHidden);
  void Select() { Selected.Fire(this); }
  void SetSelected(bool selected);

  GameEventOpponentModel* Model() const override;
  const std::vector<wire::CarBooster>& BoosterTypes() const override { return boosters_; }
  int32_t Index() const override { return index_; }

 private:
  const std::vector<Ref<UndergroundBooster>>& Icons();
  Ptr<GameEventOpponentModel> model_;
  std::vector<wire::CarBooster> boosters_;
  int32_t index_ = 0;
  bool resolved_ = false;
  std::vector<Ref<UndergroundBooster>> icons_;
};

// The picked opponent beside the player, and the boosters panel.
class UndergroundSelectedOpponentView : public Component {
  REFLECTED;

 public:
  Ref<OpponentView> playerView, opponentView;
  Ref<UndergroundBoosters> boosters;
  Ref<Planimator> animator;
  std::string showState = "show";

  void UpdateView(::Settings& settings, const UndergroundOpponent& opponent);
  void Show();
  std::vector<wire::CarBooster> GetActivatedPlayerBoosters() const;
  std::vector<wire::CarBooster> GetAvailablePlayerBoosters() const;
};

class EventUndergroundOpponentsScreen : public EventBriefingBaseV2 {
  REFLECTED;

 public:
  static constexpr const char* LabelUnChallRaceCounter = "labelUnChallRaceCounter";
  static constexpr const char* ButtonLabelGarageLabel = "buttonLabelGarage";
  static constexpr const char* ButtonNegativeLabel = "labelNo";
  static constexpr const char* CarEngineBlownMessageKey = "CAR_ENGINE_BLOWN";
  static constexpr const char* SyncLostMessageKey = "SYNCHRONIZATION_LOST";
  static constexpr int MaxOpponents = 4;

  Inject<TutorialsManager> tutorialsManager{this};

  Ref<UndergroundSelectedOpponentView> _selectedOpponentView;
  std::vector<std::string> stagePaths;     // in data `_stages`, in stage order
  std::vector<std::string> opponentPaths;  // in data `_opponentsView`, in opponent order
  Ref<UiPicture> _distanceIcon;
  Ref<UiText> _racesLeftLabel, _triesLeftLabel;
  Ref<UiButton> _raceButton;

  EventUndergroundOpponentsScreen();
  void InitBriefing() override;
  void SelectOpponent(UndergroundOpponent* opponent);
  void Race();
  void UpdatePlayerStatsAfterRace(FullPlayerStatistics* stats);
  void OnBackPressed() override;
  void OnRacePressed() override { Race(); }

  // For the tutorial.
  UndergroundOpponent* OpponentView();
  const std::vector<Ref<UndergroundOpponent>>& OpponentViews();
  int32_t CurrentRace() const;
  const std::vector<Ref<EventUndergroundStage>>& Stages();
  UndergroundOpponent* LastSelectedOpponent() const { return _lastSelectedOpponent.get(); }
  bool RacePressed() const { return _race; }

 protected:
  void OnAwake() override;

 private:
  void InitStages();
  void InitOpponents();
  void LinkKeys();
  void SetOpponent(size_t index);
  void LeaveToLobby();

  Ptr<DistanceIconsSettings> icons_;
  bool stagesResolved_ = false, opponentsResolved_ = false;
  std::vector<Ref<EventUndergroundStage>> _stages;
  std::vector<Ref<UndergroundOpponent>> _opponentsView;
  Ref<UndergroundOpponent> _lastSelectedOpponent;
  Ref<FullPlayerStatistics> playerStats_;
  bool _race = false;
};
