#pragma once

// A race of the season's league tournament, drag track: the season's active drag stage gives
// the surface, the start request the token and the opponent, the end request sends the
// player's run and the answer decides the result screen. Afterwards the race leads to the
// league tournament. Without an active drag stage the race says it was interrupted and sends
// nothing; a failed request leaves for the lobby.
//
// Lifetime: the root component of a race scene loaded with this mode.

#include <cstdint>
#include <string>

#include "race/modes/two_car_race.h"

class LobbyRequestsManager;
class SeasonManager;
namespace wire {
class SeasonRaceStartResponse;
class SeasonRaceEndResponse;
}  // namespace wire

class LeagueTournamentRace : public TwoCarRace {
  REFLECTED;

 public:
  Inject<LobbyRequestsManager> requestsManager{this};
  Inject<SeasonManager> seasonManager{this};
  std::string opponentName;

  void SceneInitialized() override;
  wire::Distance GetDistance() const override;
  std::string GetOpponentName() const override { return opponentName; }
  void InitRace() override;
  void WaitAndReportRaceEnd(float time) override;
  void SendEndRace() override;
  void OpenResultView() override;
  void ProcessAfterRace() override;
  virtual void OnStartSuccess(const Ptr<wire::SeasonRaceStartResponse>& response);

 protected:
  bool ReportsRaceEnd() const override { return true; }

 private:
  void OnEndSuccess(const Ptr<wire::SeasonRaceEndResponse>& response);
  [[nodiscard]] Routine LeaveRace();

  bool leaving_ = false;
};
