#pragma once

// A career race with a traffic light: the green light comes at the opponent run's start
// tick, the player launches with the launch control, and a jump start ends the race as
// disqualified (the end request carries no run).

#include "race/modes/race_career.h"

class ReactionRaceCareer : public RaceCareer {
  REFLECTED;

 public:
  void OnStartSuccess(const Ptr<wire::CareerRaceStartResponse>& response) override;
  void InitPlayerController() override;
  void InitAiController() override;
  void PlayerStartLogic() override;
  void OpponentStartLogic() override;
  Ptr<wire::RaceDetails> FillRaceDetails(float time, wire::Distance distance) override;
  void PrematurelyQuitRace() override;
  void RestoreTimeScaleAndQuit() override;
};
