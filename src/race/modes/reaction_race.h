#pragma once

// A game event's drag race with a traffic light: the green light comes at the opponent run's
// start tick, the player launches with the launch control and is disqualified for a jump
// start. With the perfect-reaction booster the car leaves at the green light by itself.

#include "race/modes/game_event_race.h"

class ReactionRace : public GameEventRace {
  REFLECTED;

 public:
  void OnStartSucces() override;
  void InitPlayerController() override;
  void InitAiController() override;
  void PlayerStartLogic() override;
  void OpponentStartLogic() override;
  Ptr<wire::RaceDetails> FillRaceDetails(float time, wire::Distance distance) override;
  void PrematurelyQuitRace() override;

  bool PerfectReactionBooster() const;
};
