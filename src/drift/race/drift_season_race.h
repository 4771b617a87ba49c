#pragma once

// The drift stage of the season (the league tournament): the race asks the server for a start
// before the intro, drives the stage's time from the server's start point, reports the run for
// verification at the end and shows the verified score and the awards; after the result and
// rewards it offers the drift offers, then opens the league screen.
//
//   UIManager::LoadRace("Race" + stage track, DriftSeasonRace::StaticType(), ...);
//
// Without a running drift stage the race shows the interrupted popup and sends nothing; a
// failed start or end request leaves for the lobby. The input lock is held while either request
// waits. Main thread.

#include <string>

#include "drift/race/drift_race.h"

class LobbyRequestsManager;
class SeasonManager;
namespace wire {
class SeasonRaceEndResponse;
class SeasonRaceStartResponse;
class SeasonStageInfo;
}  // namespace wire

class DriftSeasonRace : public DriftRace {
  REFLECTED;

 public:
  Inject<SeasonManager> seasonManager{this};
  Inject<LobbyRequestsManager> lobbyRequestsManager{this};

  DriftSeasonRace();
  ~DriftSeasonRace() override;

  void SceneInitialized() override;
  void InitRace() override;
  void OnRaceInitialized() override;
  void EndRace() override;
  void OnRaceEndSuccess(wire::EventType eventType,
                        const Ptr<wire::PlayerCarModifications>& modifications,
                        const Ptr<wire::RaceResult>& result) override;
  void ProcessAfterRace() override;
  void ClearRaceScene(Callback<> continuation) override;

  // The server's start point once it answered, else the scene's point that the stage names.
  Ptr<wire::DriftRaceCarPoint> GetRaceStartPoint() override;
  int GetRaceTimeInSeconds() override;
  std::string GetRaceToken() override { return raceToken_; }
  std::vector<Ptr<wire::DriftRaceBonusPoint>> CreateBonusPoints() override;

  const Ptr<wire::SeasonStageInfo>& Stage() const { return stage_; }

 private:
  void OnStartSuccess(const Ptr<wire::SeasonRaceStartResponse>& response);
  void OnEndSuccess(const Ptr<wire::SeasonRaceEndResponse>& response);
  void ClearStage();

  Ptr<wire::SeasonStageInfo> stage_;
  std::string raceToken_;
  Ptr<wire::DriftRaceCarPoint> raceStartPoint_;
  bool leaving_ = false;
};
