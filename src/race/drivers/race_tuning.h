#pragma once

// The tuning runs of the player's current car: nothing is sent to the server, each finished run
// is kept in the profile's tuning history for its distance and surface, and the race leads back
// to the tuning screen. `RaceTuning` races a replay of the best earlier run at the same distance
// and surface; `RaceTuningAlone` is the single-car run when there is none. A run that ends
// early (stall, blow-up, quit) is not kept, and the last run reads as none afterwards.
//
// Lifetime: the root component of the race scene, as every race mode.

#include <functional>

#include "race/modes/single_car_race.h"
#include "race/modes/two_car_race.h"

class TuningManager;
namespace wire {
class OpponentGame;
class TuningTestRaceData;
}  // namespace wire

class RaceResultScreen;

namespace TuningRuns {

// The run just driven as an opponent game: the profile's identity, the player car's model,
// details and looks (an empty customization when it has none), its rank when the record holds
// one, and the run's race details.
Ptr<wire::OpponentGame> CreateOpponentGame(const ::PlayerCar& car,
                                           const Ptr<wire::RaceDetails>& details);
// A stored run from the opponent game, the player's statistics and a copy of the gearbox.
Ptr<wire::TuningTestRaceData> Fill(const Ptr<wire::OpponentGame>& game,
                                   const FullPlayerStatistics& stats,
                                   const Ptr<wire::GearboxTuning>& gearbox);
// Makes the run the manager's last race and adds it to the profile's history of the current
// car for the distance and surface.
void Store(TuningManager& tuning, const Ptr<wire::TuningTestRaceData>& run, wire::Distance distance,
           wire::Surface surface);
// Back from a tuning run.
void LoadTuningScreen(UIManager* ui);
// The result screen's restart button (the next tuning run, after the race scene is cleared)
// and its tuning button.
void AddRestartAndTuningButtons(RaceResultScreen& screen, DragRace& race);

}  // namespace TuningRuns

class RaceTuning : public TwoCarRace {
  REFLECTED;

 public:
  Inject<TuningManager> tuningManager{this};
  Ptr<wire::TuningTestRaceData> bestTestRaceData;

  wire::Distance GetDistance() const override;
  void SceneInitialized() override;
  void InitRace() override;
  void ConfigureResultScreen(RaceResultScreen& screen) override;
  void ReportFinish(RacingCar* car, float time) override;
  void CreateCarsAsync(Callback<> onComplete) override;
  void ShowWinAnimation() override;
  void OpenResultView() override;
  void ReportEngineBlown() override;
  void ReportEngineStalled() override;
  void PrematurelyQuitRace() override;
  void ProcessAfterRace() override;
  bool TracksGameStatsRaceCompleted() const override { return false; }
  void OnCarStopped(RacingCar* car) override;

  Ptr<wire::OpponentGame> CreateOpponentGame() const;
  void OpenNotFinishedResultScreen();

 private:
  [[nodiscard]] Routine NotFinishedAfterDelay();
  bool playerStopped_ = false, opponentStopped_ = false;
  bool notFinishedShown_ = false;
};

class RaceTuningAlone : public SingleCarRace {
  REFLECTED;

 public:
  Inject<TuningManager> tuningManager{this};

  wire::Distance GetDistance() const override;
  void SceneInitialized() override;
  void InitRace() override;
  void ConfigureResultScreen(RaceResultScreen& screen) override;
  void PostPhysicsUpdate() override;
  void PlayerStartLogic() override;
  void ReportFinish(RacingCar* car, float time) override;
  void PrematurelyQuitRace() override;
  bool TracksGameStatsRaceCompleted() const override { return false; }
  void ProcessAfterRace() override;
  // Pausing never interrupts a tuning run.
  void OnApplicationPause(bool) override {}

  void CreateRaceCar();
  void Countdown();
  Ptr<wire::OpponentGame> CreateOpponentGame() const;
  void OpenNotFinishedResultScreen();
  bool ResultShown() const { return resultShown_; }

 private:
  [[nodiscard]] Routine StartUserInteraction();
  [[nodiscard]] Routine NotFinishedAfterDelay();
  void ShowResultScreen(bool checkRecord);
  bool resultShown_ = false;
  bool finished_ = false;
};
