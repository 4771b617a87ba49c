#pragma once

// A rating-ladder race: the start request (at the player's last ladder distance) gives the
// token and the opponent, the end request sends the player's run and the answer's result
// decides the result screen; afterwards the race leads back to the lobby. A failed request
// leaves for the lobby.
//
// Lifetime: the root component of a race scene loaded with this mode.

#include "race/modes/two_car_race.h"

class LobbyRequestsManager;
namespace wire {
class RatingLadderStartResponse;
class RatingLadderRaceEndResponse;
}  // namespace wire

class RaceRatingLadder : public TwoCarRace {
  REFLECTED;

 public:
  Inject<LobbyRequestsManager> requestsManager{this};

  void SceneInitialized() override;
  wire::Distance GetDistance() const override;
  void InitRace() override;
  void SendEndRace() override;
  void OpenResultView() override;
  void ProcessAfterRace() override;
  virtual void OnStartSucces(const Ptr<wire::RatingLadderStartResponse>& response);

 protected:
  bool ReportsRaceEnd() const override { return true; }

 private:
  void OnEndSuccess(const Ptr<wire::RatingLadderRaceEndResponse>& response);
};
