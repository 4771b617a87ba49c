#pragma once

// A real-time drift race watched again: both cars drive the ticks recorded in that race (the
// player's as sent, the opponent's as received with its gaps filled), from the same start
// points on the same track, under the replay HUD (play, pause, speed, next camera, back). It
// ends on the race's result screen with the server's result of that race, from which it can be
// watched again.
//
//   realtimeManager->StartReplayRace();   // loads "Race" + track with this component
//
// The replay data stay in the profile's session (the real-time drift manager's
// `DriftReplayRaceData`) until the next real-time race replaces them; the replay owns
// nothing. A replay never respawns a car and goes on when the application is paused. Main
// thread.

#include <memory>
#include <string>
#include <vector>

#include "drift/race/drift_two_car_race.h"

class DriftRealtimeGameManager;
class DriftTicksModel;
namespace wire {
class DriftRealtimeRace;
class DriftTickData;
}  // namespace wire

class DriftReplayRace : public DriftTwoCarRace {
  REFLECTED;

 public:
  Inject<DriftRealtimeGameManager> realtimeManager{this};
  // A resource holding one compact-protocol replay record to watch in place of the session's;
  // empty in normal use.
  std::string debugReplayRace;

  DriftReplayRace();
  ~DriftReplayRace() override;

  // The watched race's record; none when there is no replay.
  Ptr<wire::DriftRealtimeRace> RaceRecord() const;
  std::vector<Ptr<wire::DriftTickData>> PlayerTicks() const;
  std::vector<Ptr<wire::DriftTickData>> OpponentTicks() const;

  void SceneInitialized() override;
  void InitRace() override;
  Ptr<wire::DriftRaceCarPoint> GetRaceStartPoint() override;
  Ptr<wire::DriftRaceCarPoint> GetOpponentRaceStartPoint() override;
  int GetRaceTimeInSeconds() override;
  std::string GetRaceToken() override;
  Ptr<wire::DriftOpponentGame> GetOpponentGame() override;
  std::vector<Ptr<wire::DriftRaceBonusPoint>> CreateBonusPoints() override;
  std::unique_ptr<DriftCarController> CreateRaceCarController() override;
  std::unique_ptr<DriftCarController> CreateOpponentRaceCarController() override;
  void EndRace() override;
  void ProcessAfterRace() override;
  void RespawnRaceCar() override {}
  bool ShouldSkipApplicationPause() const override { return true; }
  void OnApplicationPause(bool) override {}

  // The replay HUD's buttons: the camera follows the other car; back ends the replay at once
  // while the race runs.
  void SwitchCamera();
  void OnButtonBack();
  // Watches the next real-time drift race of the event.
  void OnRestartRtm();
  // Whether the camera follows the opponent's car.
  bool CameraOnOpponent() const;

 protected:
  void PreFixedRaceTick() override;

 private:
  void LoadDebugReplay();
  void InitHudAndCameras();
  void UpdateStatisticsFromSavedData();
};
