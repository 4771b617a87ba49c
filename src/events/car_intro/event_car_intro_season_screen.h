#pragma once
// The car introduction's briefing: one new catalogue car, the only one that may race the event,
// over stages of several races against one recorded rival each. The screen shows the needed car,
// the stage strip and the races left in the stage; with that car and a raceable event, the
// rival of the coming race, what the race pays, the stage's reward and the player's world rank;
// without it, the way to an owned car of that model or to the dealer. The countdown to the
// event's end, like back, leaves for the lobby.
//
//   uiManager->Open<EventCarIntroSeasonScreen>();   // from the tile, or after a race of it
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "career/briefings/event_briefing_base.h"

class EventStages;
class EventTimer;
class GameCarIntroEventModel;
class GameEventOpponentModel;
class NewRewardsView;
class OpponentView;
class Planimator;
class SpriteManager;
class TickersManager;

// What the available panel and the car introduction's standings are opened with.
class RaceCarIntroPopupConfig : public Object {
 public:
  Ptr<GameCarIntroEventModel> EventModel;
  Ptr<wire::CarIntroStats> CarIntroStats;
  Ptr<GameEventOpponentModel> CurrentOpponent;
  std::string ModelName;
  bool ForceCloseIfEventExpired = false;
  bool PlayOpponentsAnimation = false;
  bool PlaySkippedCrossAnimation = false;
  bool Winner = false;
  int32_t PreviousRaceNum = -1;
  float WinTimeDifference = 0;  // seconds
  int32_t CurrentStage = 0;     // 0-based
};

// The stage's reward: one small item (a wild card, a blueprint or coupons).
class StageCarIntroRewards : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> rewardsParent, itemTemplate;  // the template holds an EventItemView

  void CreateWildCard(SpriteManager& sprites, const wire::WildCard& card);
  void CreateBlueprint(SpriteManager& sprites, const wire::UpgradeBlueprint& blueprint);
  void CreateCoupon(SpriteManager& sprites, const wire::PrizeCoupon& coupon);
  void Clear();

 private:
  void Add(const std::string& picture, int32_t count);
};

class AvailableCarIntro : public Component {
  REFLECTED;

 public:
  static constexpr const char* LabelNoRecords = "labelNoRecords";
  Ref<OpponentView> opponentView;
  Ref<NewRewardsView> opponentRewards;
  Ref<StageCarIntroRewards> stageRewards;
  Ref<UiText> worldRankText;

  void Init(const Ptr<RaceCarIntroPopupConfig>& config, Settings& settings, TickersManager* tickers,
            SpriteManager& sprites);
  // The stage whose last race has this index: its position in the stage list, when any.
  static std::optional<int32_t> FindStageByRaceNumber(const List<int32_t>* stageNumbers,
                                                      int32_t race);

 private:
  void InitWorldRank();
  void InitStageRewards(SpriteManager& sprites);
  Ptr<RaceCarIntroPopupConfig> config_;
};

class EventCarIntroSeasonScreen : public EventBriefingBaseV2 {
  REFLECTED;

 public:
  static constexpr const char* labelRaceNumberKey = "labelTEstage";
  static constexpr int32_t StartedStage = 1;

  Inject<::TickersManager> tickersManager{this};
  Ref<EventTimer> eventTimer;
  Ref<OpponentView> carView;  // the car the event needs
  Ref<AvailableCarIntro> availablePanel;
  Ref<EventStages> eventStages;
  Ref<Planimator> carInfoAnimator;  // optional: plays the available and completed states
  std::string availableState = "available", completedState = "completed";
  Ref<UiButton> closeButton, leaderboardButton, carDealerButton, changeCarButton;
  Ref<UiText> racesText;

  EventCarIntroSeasonScreen();
  const TypeInfo& ModelType() const override;
  void InitBriefing() override;
  void OnBackPressed() override;
  void OnTimerEnded();
  void StartRace();
  void OpenLeaderboard();
  void OpenCarDealer();
  void ChangeCar();

  // The race's place in its stage: the stage's first race index and its number of races.
  static int32_t FirstRaceOfStage(const List<int32_t>* stageNumbers, int32_t stage);
  static int32_t GetTotalStageRaces(const List<int32_t>* stageNumbers, int32_t stage);
  // The rival of race `CurrentRace` of the current stage, or null.
  Ptr<GameEventOpponentModel> GetOpponent() const;
  // `CurrentRace` counted from the first race of the stage.
  int32_t GetCurrentRace(int32_t stage) const;

 protected:
  // Shown, it presents a newly introduced car once
  // (`PopupsManager::ShowCarIntroPresentationPopup`).
  void OnShow() override;
  void OnClose() override;

 private:
  int32_t CurrentStage() const;
  // The first owned car of the event's car model, or null.
  Ptr<PlayerCar> GetPlayerCarForEvent() const;
  void OverrideEventName();
  void UpdateStage(const GameCarIntroEventModel& model);
  void UpdateRacesLeft(const GameCarIntroEventModel& model);
  // The race press once the event holds fresh rivals.
  void StartPreparedRace();
  bool TryOpenAvailableCarInfo();
  void OpenAvailableCarInfo();
  // Plays a state of the car-info animator where a player sees it: at once on a shown screen,
  // once the screen's own fade-in has ended otherwise.
  void PlayCarInfoState(const std::string& state);
  void InitAvailableState();
  void InitEventTimer();
  Ptr<PlayerCar> fittingCar_;
  std::optional<int32_t> eventCarId_;
  bool preparing_ = false;           // a press asked for fresh rivals and waits for them
  std::string pendingCarInfoState_;  // the car-info state that waits for the fade-in to end
};
