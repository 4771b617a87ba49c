#pragma once

// A drift race against another player, live: each client simulates its own car, sends one
// record of it per fixed tick over the peer link, and drives the opponent's car from the
// records it receives (10 ticks behind the newest). Both begin their countdown at the same
// instant of the network clock: the guest says it is ready, the host answers with a start
// time two seconds ahead. Neither decides the winner: each reports its own run and shows what
// the server answers.
//
//   UIManager::LoadRace("Race" + track, DriftRealtimeRace::StaticType(), ...);
//
// The match is the real-time drift manager's search answer, cloned at set-up. A peer that is
// silent for 30 s at the start, or lost during the race, leaves the player racing alone to the
// normal end; the opponent's car then stays where the physics puts it. Main thread.

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "drift/race/drift_two_car_race.h"

class DriftRealtimeGameManager;
class DriftRTMTickDataSender;
class DriftTicksModel;
class NetworkConnector;
class SmileController;
class TimeManager;
namespace wire {
class DriftRealtimeRace;
class DriftRealtimeRaceEndResponse;
class DriftRealtimeRaceStartResponse;
class DriftRealtimeResult;
}  // namespace wire

class DriftRealtimeRace : public DriftTwoCarRace {
  REFLECTED;

 public:
  static constexpr float START_DELAY = 2.0f;          // s from the host's answer to the countdown
  static constexpr float WAIT_OPPONENT_TIME = 30.0f;  // s
  static constexpr double TICKS_TO_SECONDS = 1e-07;   // a time tick is 100 ns

  Inject<NetworkConnector> networkConnector{this};
  Inject<DriftRealtimeGameManager> realtimeManager{this};
  Inject<TimeManager> timeManager{this};

  DriftRealtimeRace();
  ~DriftRealtimeRace() override;

  DriftTicksModel* OpponentTickModel() const { return opponentTicks_.get(); }
  DriftRTMTickDataSender* TickDataSender() const { return tickDataSender_.get(); }
  bool OpponentDisconnected() const { return opponentDisconnected_; }

  void SceneInitialized() override;
  void InitRace() override;
  Ptr<wire::DriftRaceCarPoint> GetRaceStartPoint() override;
  Ptr<wire::DriftRaceCarPoint> GetOpponentRaceStartPoint() override;
  int GetRaceTimeInSeconds() override;
  std::string GetRaceToken() override;
  Ptr<wire::DriftOpponentGame> GetOpponentGame() override;
  std::vector<Ptr<wire::DriftRaceBonusPoint>> CreateBonusPoints() override;
  std::unique_ptr<DriftCarController> CreateOpponentRaceCarController() override;
  void InitOpponentRaceCar() override;
  void ClearOpponentRaceCar() override;
  void OnRaceInitialized() override;
  void OnIntroPlayed() override;
  void StartRace() override;
  void EndRace() override;
  void InterruptRace() override;
  void ProcessAfterRace() override;
  void ClearRaceScene(Callback<> continuation) override;
  void OnApplicationPause(bool paused) override;

  void OnNetworkChanged(bool connected);
  // The network clock now, in time ticks since the first day of year 1.
  int64_t NetworkTicks() const;
  int64_t GetRtmRaceStartTime() const;
  void UpdateStatistics(const Ptr<wire::DriftRealtimeResult>& result);

 protected:
  virtual std::unique_ptr<DriftTicksModel> CreateOpponentTickModel();
  // Whether a lost opponent is told on the HUD and by its emoji.
  virtual bool ShowsOpponentLoss() const { return true; }
  void PreFixedRaceTick() override;
  // Ticks the opponent's controller once.
  void TickOpponent();

 private:
  [[nodiscard]] Routine SyncPeers();
  [[nodiscard]] Routine PreCountdownRtmRace(int64_t startTime);
  [[nodiscard]] Routine CountdownThenStart();
  void SendSyncStartRtmRace(int64_t startTime);
  void InitOpponentSmiles();
  void InitHudDelayed();
  void OnStartSuccess(const Ptr<wire::DriftRealtimeRaceStartResponse>& response);
  void OnStartFailure();
  void OnRtmRaceEndSuccess(const Ptr<wire::DriftRealtimeRaceEndResponse>& response);
  void OnRtmRaceEndFailure(std::exception_ptr failure);
  void StopLink();

  Ptr<wire::DriftRealtimeRace> race_;
  std::unique_ptr<DriftTicksModel> opponentTicks_;
  std::unique_ptr<DriftRTMTickDataSender> tickDataSender_;
  Ref<SmileController> opponentSmile_;
  std::vector<uint8_t> message_;
  bool opponentDisconnected_ = false;
  bool subscribed_ = false;
};
