#pragma once

// The base of the drift races with a second car: the opponent's car, built from the opponent
// game's car at the opponent's start point before the player's, its controller (ticked by the
// mode) and its statistics for the result screen.
//
// The opponent's body touches are not routed to the tracker. Main thread.

#include <memory>

#include "drift/race/drift_race.h"

class FullStatistics;
namespace wire {
class DriftOpponentGame;
class DriftRealtimeResult;
}  // namespace wire

class DriftTwoCarRace : public DriftRace {
  REFLECTED;

 public:
  const Ptr<PlayerCar>& OpponentCar() const { return opponentCar_; }
  CarDriftRace* OpponentRaceCar() const;
  DriftCarController* OpponentRaceCarController() const { return opponentController_.get(); }
  FullStatistics* OpponentStatistics() const;

  virtual Ptr<wire::DriftRaceCarPoint> GetOpponentRaceStartPoint() = 0;
  virtual Ptr<wire::DriftOpponentGame> GetOpponentGame() = 0;
  virtual std::unique_ptr<DriftCarController> CreateOpponentRaceCarController() = 0;
  virtual void InitOpponentRaceCar();
  virtual void ClearOpponentRaceCar();

  void InitRace() override;
  void InterruptRace() override;
  void EndRace() override;
  // The opponent's score is cleared before the base takes the server's answer.
  void OnRaceEndSuccess(wire::EventType eventType,
                        const Ptr<wire::PlayerCarModifications>& modifications,
                        const Ptr<wire::RaceResult>& result) override;
  void ClearRaceScene(Callback<> continuation) override;

 protected:
  void FixedRaceTick() override;
  void InitOpponentStatistics();
  void ClearOpponentStatistics();
  void StopOpponentRaceCar();
  // The result screen with the opponent's statistics beside the player's.
  void OpenResultScreen(wire::EventType eventType) override;
  void InitResultScreenAvatars(DriftRaceResultScreenController* screen) override;
  // The server's result of a real-time race onto both racers' statistics: draw, winner,
  // awards, the next bet's fee, both total scores (an opponent without a run did not finish)
  // and the league ratings.
  void ApplyRealtimeResult(const Ptr<wire::DriftRealtimeResult>& result);

 private:
  Ptr<CarDriftRace> CreateOpponentRaceCar();

  Ptr<PlayerCar> opponentCar_;
  Ref<CarDriftRace> opponentRaceCar_;
  std::unique_ptr<DriftCarController> opponentController_;
  Ref<FullStatistics> opponentStatistics_;
};
