#pragma once

// A drag race against one opponent who replays a recorded run: builds both cars, plays the
// intro, hands control to the player, starts the countdown at the first accelerator press,
// drives the opponent through its AI controller, keeps both racers' statistics and runs the
// shared end of the race (race details, result delay, the mode's end request, the win
// animation, the prizes and the result screens). It sends nothing itself: each mode adds its
// requests. Also the shared steps of the reaction start of races with a traffic light.

#include "race/modes/drag_race.h"
#include "race/results/race_rewards.h"

#include <optional>
#include <string>
#include <utility>

class RaceRewardsScreenController;
class WinRaceScreenController;
class AiController;
class FullStatistics;
namespace wire {
class OpponentGame;
class PlayerCarModifications;
class RaceResult;
}  // namespace wire

class TwoCarRace : public DragRace {
  REFLECTED;

 public:
  static constexpr float ENGINE_STALLED_DELAY = 3.0f;

  Ptr<MaintenanceCalculator> maintenance = New<MaintenanceCalculator>();
  Ref<FullStatistics> OpponentStatistics;
  Ptr<::PlayerCar> OpponentCar;
  RacingCarRef RaceCarOpponent;
  Ref<::AiController> AiController;
  Ptr<wire::OpponentGame> OpponentGame;
  std::string Token;
  int CrashCost = 0;
  int PreviousRaceNum = 0;

  // Modes call these.
  void PrepareRaceAsync();
  // The player's correct finish fills the race details and reports the race's end; modes that
  // send the end to the server do it on every finish (ReportsRaceEnd).
  void ReportFinishWithEvent(RacingCar* car, float time);
  void FinishRace(float time);
  void OnRaceEndSuccess(const Ptr<wire::PlayerCarModifications>& modifications, bool realtime,
                        const Ptr<wire::RaceResult>& result);
  void ShowResultsScreen();
  // The result screen of this event type, filled with both racers.
  void ShowResultScreen(wire::EventType type, bool carBoosters, bool checkRecord);
  void ShowNewResultScreen(bool carBoosters, bool checkRecord, bool hasContinueButton);
  // The older result and rewards screens of team, rumble and drift events.
  void ShowOldResultScreen(wire::EventType type, bool carBoosters, bool checkRecord);
  float GetResultScreenDelay() const;
  // The result screens once the player's car has come to rest, or after the result delay
  // while it still rolls.
  void ShowResultScreenWithDelay();
  // Reaction start.
  void InitReactionPlayerController(bool launchEnabled);
  void ReactionPlayerStart();
  // From the green light on: the reaction timer runs until the player launches, and the launch
  // starts the car with its reaction time. With `autoLaunch` the car leaves at the green light
  // by itself, with a reaction of 0.
  void ReactionLaunch(bool autoLaunch);
  void PlayerStart();
  void ReactionOpponentStartLogic();
  void AnimateSemaphore();

  // Mode hooks, in slot order.
  virtual void CreateCars();
  virtual void CreateCarsAsync(Callback<> onComplete);
  virtual std::string GetOpponentName() const;
  virtual void OpponentStartLogic();
  virtual void StartCutScene();
  virtual void SetDefaultStateCutScene(RacingCar* car, float x, float z);
  virtual void StartUserInteraction();
  virtual void InitCountdown();
  virtual void InitAiController();
  virtual void InitPlayerController();
  virtual void Countdown();
  virtual void ShowWinAnimation();
  // Whether a won race shows the win banner before its result.
  virtual bool HasWinScreen() const { return true; }
  virtual void OpenResultView() {}
  virtual void ShowPrizes(Callback<> onShown);
  // Opens the first closed prize box, then fires onShown. When the prizes' popups showed or a box
  // opens, the player has seen the wallet as it now is, and the result counts from there.
  // With openBox false no box is opened.
  void OpenPrizeBoxThen(bool popupsShown, Callback<> onShown, bool openBox = true);
  virtual void SendEndRace() {}
  virtual void RestoreTimeScaleAndQuit();
  virtual void WaitAndReportRaceEnd(float time);

  // Overrides of the drag race.
  void ClearRaceScene(Callback<> continuation) override;
  void InstantiateRaceResultScreens() override;
  void SetAvatarsForRaceResult() override;
  void SetOldAvatarsForRaceResult() override;
  void PrematurelyQuitRace() override;
  void InitRace() override;
  void InitStatistics() override;
  void UpdateAccelarationAndTractionControl() override;
  void PrePhysicsUpdate() override;
  void PostPhysicsUpdate() override;
  uint64_t StateHash() const override;
  void PlayerStartLogic() override;
  void ReportEngineStalled() override;
  void ReportEngineBlown() override;
  void ReportFinish(RacingCar* car, float time) override;
  wire::Distance GetDistance() const override;

  // The whole end of the race has run: the result view is open (or the race was left).
  bool ResultShown() const { return resultShown_; }
  // The wallet (cash, gold) the result's count starts from: as the race's end was sent, before
  // what it paid or charged, or, once the prizes' popups have shown the top bar, as it stood
  // when they closed; none before the end was sent.
  std::optional<std::pair<int32_t, int32_t>> WalletBeforeEnd() const {
    if (!endSent_) return std::nullopt;
    if (walletShownByPrizes_) return walletShownByPrizes_;
    return std::pair{fundsBefore_, premiumFundsBefore_};
  }

 protected:
  void InitCars();
  float StartToFinishDistance(float startX) const;
  // The player's statistics begin their run at the player's start; the distance of the run.
  float StartPlayerStatistics();
  wire::Distance OpponentRunDistance() const;
  // The opponent's time in seconds that an end request hands to offline mode, which has no
  // server to replay the opponent: the time its car crossed the line in, or the largest float
  // when it had not reached the finish by the end of the player's run (its statistics then
  // hold the player's time).
  float OpponentTimeForOfflineEnd() const;
  [[nodiscard]] Routine CountdownRoutine();
  // After the result screen's delay: the maintenance costs and the race's end. An interrupted
  // race skips the costs, and the end too unless `endWhenInterrupted`.
  [[nodiscard]] Routine WaitAndReportRaceEndRoutine(float time, bool endWhenInterrupted = true);
  // The stalled engine's screen: after the stall delay (real time) and the rival's run, the HUD
  // goes, the screen fades and the lost race's win animation leads to its result view.
  [[nodiscard]] Routine ShowEngineShutdownScreen();
  // After the player's run ends short of the line, the rival drives on to it, so that the
  // result shows the winner's time; a rival that cannot get there is not waited for.
  [[nodiscard]] Routine WaitForRivalFinish();
  bool RivalStillDriving() const;
  [[nodiscard]] Routine EndBlownRaceRoutine();
  // Leaves the race for the screens after it: the HUD goes, physics stops, the screen fades to
  // black behind the loading view and the race scene is cleared; then `openNext` runs while the
  // interface is up.
  [[nodiscard]] Routine LeaveRaceFor(Callback<UIManager&> openNext);
  [[nodiscard]] Routine ResultScreenDelayRoutine();
  // The opponent's portrait into the result screen in use, once the opponent is known.
  void LoadOpponentAvatarForRaceResult();
  void CheatCheck();
  void OpponentOverRevCheck();
  void OpponentPrematureStop();
  // Once the end request goes out: notes the balance before it, for the earnings report after
  // it; false when the end was sent already.
  bool BeginEndRequest();
  // A development build's forced result for the end request.
  bool CheatWin() const;
  // Both cars, the opponent's (with its own gearbox tuning, when given) first; `onComplete`
  // once both are set up.
  void CreateBothCars(Callback<> onComplete, const Ptr<wire::GearboxTuning>& opponentGearbox);
  // Whether ReportFinish goes on to ReportFinishWithEvent.
  virtual bool ReportsRaceEnd() const { return false; }
  // The scene object that carries a race car's components, or null.
  static SceneObject* CarObject(RacingCar* car);
  // A `Controller` (an AiEventController) on the opponent's car, or on the race when the car
  // has no object of its own, that replays the opponent's recorded race.
  template <class Controller>
  void InitRecordedAi();

  int aiCarPrematurelyStopedTick_ = 0;
  std::unique_ptr<EngineBlowRandomizer> aiBlowRandomizer_;
  bool resultShown_ = false;
  bool endSent_ = false;
  int32_t fundsBefore_ = 0;
  int32_t premiumFundsBefore_ = 0;
  std::optional<std::pair<int32_t, int32_t>> walletShownByPrizes_;
  // The opponent was still on its way at the player's finish and was timed at the player's time.
  bool opponentTimedAtPlayersFinish_ = false;
  // The recorded run's time, once the end answer has put it on the opponent's card.
  std::optional<float> opponentRecordedTime_;
  Ref<WinRaceScreenController> winScreen_;          // the banner, while it shows
  Ref<RaceRewardsScreenController> rewardsScreen_;  // the older rewards, made hidden beforehand
};
